/*
 * Shows one radio button per unit model, in a group whose ids are the model numbers. A click
 * stores the model at once through choose, and OK, through confirm, accepts only when some model
 * is stored. SelectKVType runs the dialog modally under a ProcedureScope with its own help viewer
 * and reads its result from unitLink. So a model that was clicked before the window was left
 * through the close box still counts as chosen.
 */
#include "shell/select_kv_type.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

#include "shell/global_settings.h"
#include "shell/procedure_scope.h"
#include "shell/shell.h"
#include "shell/shell_services.h"
#include "link/unit_link.h"
#include "platform/help_viewer.h"
#include "platform/settings_store.h"
#include "presenters/window_owner.h"

namespace kinovar {

SelectKVTypeDialog::SelectKVTypeDialog(QWidget* parent) : QDialog(parent), models_(new QButtonGroup(this)) {
  setObjectName(QStringLiteral("SelectKVType"));
  setWindowTitle(QStringLiteral("Select Kinovar model"));

  auto* box = new QGroupBox(QStringLiteral("Model"), this);
  box->setObjectName(QStringLiteral("GLO:KVTYPE"));
  auto* boxLayout = new QVBoxLayout(box);
  // The order on the window is not the order of the model numbers.
  const std::pair<const char*, int> radios[] = {{"Q62x", 1}, {"Q75x", 5}, {"Q71", 2},
                                                {"Q78", 6},  {"Q71x", 3}, {"Q73", 4}};
  for (const auto& [text, model] : radios) {
    auto* radio = new QRadioButton(QString::fromLatin1(text), box);
    radio->setObjectName(QStringLiteral("KVTYPE%1").arg(model));
    models_->addButton(radio, model);
    boxLayout->addWidget(radio);
  }
  // QButtonGroup::button returns nullptr for an id it lacks, so when the stored model is 0 no
  // radio is checked.
  if (QAbstractButton* current = models_->button(unitLink().kvType)) current->setChecked(true);
  // Focus goes to the first radio in window order, Q62x, not to the checked one.
  models_->buttons().first()->setFocus();
  connect(models_, &QButtonGroup::idClicked, this, &SelectKVTypeDialog::choose);

  // Enter presses OK from the radios; Escape is the close box.
  auto* ok = new QPushButton(QStringLiteral("&OK"), this);
  ok->setObjectName(QStringLiteral("BUTTONOK"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &SelectKVTypeDialog::confirm);

  // The names alone do not tell a new user which unit is which; the cable does.
  auto* connection = new QLabel(QStringLiteral("Q62x connects to a serial (COM) port, every other model by USB."), this);
  connection->setObjectName(QStringLiteral("CONNECTIONHINT"));
  connection->setWordWrap(true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(box);
  layout->addWidget(connection);
  layout->addWidget(ok, 0, Qt::AlignRight);
}

void SelectKVTypeDialog::choose(int model) {
  unitLink().kvType = model;
  SettingsStore::writeInt(QString::fromLatin1(kGlobalsKey), QStringLiteral("KVType"), model);
  // Flushed at once, so the choice is kept even if the window is then closed.
  SettingsStore::sync();
}

void SelectKVTypeDialog::confirm() {
  if (unitLink().kvType != 0) accept();
}

bool SelectKVType(QWidget* parent) {
  ProcedureScope scope(QStringLiteral("SelectKVType"));
  HelpViewer help;
  help.Init(QStringLiteral("kvq75x.chm"), 123);
  SelectKVTypeDialog dialog(parent ? parent : dialogOwner());
  callHook(shellServices().translateWindow, &dialog);
  fitTitle(&dialog);
  qCInfo(startLog) << "question: the unit model";
  // The exec result is not used; whether a model was chosen is read from unitLink.
  dialog.exec();
  help.Kill();
  return unitLink().kvType != 0;
}

}  // namespace kinovar
