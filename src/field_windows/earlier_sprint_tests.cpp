#include "field_windows/earlier_sprint_tests.h"

#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/picture.h"
#include "field_test/sprint_save.h"
#include "platform/help_viewer.h"
#include "platform/prompt.h"
#include "testkit/test_window.h"
#include "testkit/window_controls.h"
#include "translation/window_translator.h"

namespace kinovar::field_windows {

void EarlierSprintTests(const QString& name, int32_t person, testkit::TestWindow& window) {
  const testkit::TestWindow::TickHold hold = window.holdTicks();
  EarlierSprintTests(name, person, static_cast<QWidget*>(&window));
}

void EarlierSprintTests(const QString& name, int32_t person, QWidget* parent) {
  using testkit::tr_;
  const auto tests = field_test::collectEarlierSprintTests(person);
  if (!tests) PromptService::tell(QStringLiteral("The stored sprint tests could not be read."));
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("EarlierSprintTests"));
  dialog.setWindowTitle(tr_("Earlier sprint tests"));
  HelpViewer help;
  help.Init(QStringLiteral("kvq75x.chm"));
  help.SetTopic(QStringLiteral("1091.htm"));
  showHelpOnF1(&dialog, [&help] { help.ShowTopic(); });
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(testkit::named(new QLabel(name.left(29)), "ATHLETENAME"));
  auto* list = testkit::named(new QTableWidget(0, 2), "LIST1");
  list->setHorizontalHeaderLabels({tr_("Date"), tr_("Distance[m]")});
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->verticalHeader()->hide();
  for (const field_test::EarlierSprint& test : tests.value_or(std::vector<field_test::EarlierSprint>{})) {
    const int row = list->rowCount();
    list->insertRow(row);
    list->setItem(row, 0, new QTableWidgetItem(formatPicture(u"@d6", double(test.date))));
    list->setItem(row, 1, new QTableWidgetItem(QString::number(double(test.distance), 'f', 1)));
  }
  layout->addWidget(list);
  layout->addWidget(testkit::button("BUTTONOK", "OK", &dialog, [&dialog] { dialog.accept(); }));
  TranslateWhenShown(&dialog);
  dialog.exec();
  help.Kill();
}

}  // namespace kinovar::field_windows
