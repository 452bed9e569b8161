#include "file_windows/file_name_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "browse_form/window_controller.h"
#include "platform/prompt.h"
#include "file_windows/export_names.h"
#include "file_windows/ok_icon_button.h"
#include "tables/catalogue/catalogue.h"
#include "translation/window_translator.h"

namespace kinovar::file_windows {

using namespace browse_form;

namespace {

// The longest name the entry takes.
constexpr int kNameLength = 8;

struct Naming {
  const char* procedure;
  const char* prompt;
  const char* helpTopic;
};

class FileNameDialog : public QDialog {
 public:
  FileNameDialog(const Naming& naming, const QString& lastName, QWidget* parent)
      : QDialog(parent), controller_(QString::fromLatin1(naming.procedure)) {
    setWindowTitle(QStringLiteral("Give the file a name"));
    controller_.setHelpTopic(QString::fromLatin1(naming.helpTopic));
    auto* prompt = new QLabel(QString::fromLatin1(naming.prompt), this);
    prompt->setObjectName(QStringLiteral("FILENAME:PROMPT"));
    entry_ = new QLineEdit(lastName, this);
    entry_->setObjectName(QStringLiteral("FILENAME"));
    entry_->setMaxLength(kNameLength);
    prompt->setBuddy(entry_);
    QPushButton* ok = okIconButton(this);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(entry_);
    layout->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &FileNameDialog::tryAccept);
    showHelpOnF1(this, [this] { controller_.showHelp(); });
    TranslateWhenShown(this);
  }

  QString name() const { return entry_->text(); }

 private:
  void tryAccept() {
    const QString problem = exportNameProblem(name());
    if (problem.isEmpty()) {
      controller_.setResponse(Response::Completed);
      accept();
      return;
    }
    PromptService::tell(problem, windowTitle(), PromptIcon::Exclamation);
    entry_->setFocus();
    entry_->selectAll();
  }

  WindowController controller_;
  QLineEdit* entry_ = nullptr;
};

// Runs the dialog; on OK keeps the name for the next call and gives it back.
bool askName(const Naming& naming, QString& lastName, QWidget* parent, QString* given) {
  FileNameDialog dialog(naming, lastName, parent ? parent : QApplication::activeWindow());
  dialog.setWindowModality(Qt::WindowModal);
  if (dialog.exec() != QDialog::Accepted) return false;
  lastName = dialog.name();
  *given = lastName;
  return true;
}

}  // namespace

bool AsciiName(QWidget* parent) {
  static QString lastName;  // FILENAME, for the run
  QString name;
  if (!askName({"AsciiName", "File Name:", "1085.htm"}, lastName, parent, &name)) return false;
  tables::catalogue::asciiFileName() = textExportName(name);
  makeFolderOf(tables::catalogue::asciiFileName());
  return true;
}

bool ExportDataFileName(QWidget* parent) {
  static QString lastName;
  QString name;
  if (!askName({"ExportDataFileName", "File name (without extension):", "1088.htm"}, lastName, parent, &name))
    return false;
  exchangeName() = exchangeBaseName(name);
  makeFolderOf(exchangeName());
  return true;
}

}  // namespace kinovar::file_windows
