#include "file_windows/file_name_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include "presenters/help_window.h"
#include "browse_form/window_controller.h"
#include "platform/program_folder.h"
#include "platform/prompt.h"
#include "file_windows/export_names.h"
#include "file_windows/ok_icon_button.h"
#include "tables/catalogue/catalogue.h"
#include "translation/tp_str.h"
#include "presenters/window_translator.h"

namespace kinovar::file_windows {

using namespace browse_form;

namespace {

// The longest name the entry takes.
constexpr int kNameLength = 8;

struct Naming {
  const char* procedure;
  const char* prompt;
  const char* helpTopic;
  // The declared file a name writes, when it is known before the export: an existing one is
  // replaced only when the user agrees.
  QString (*target)(const QString& name) = nullptr;
};

class FileNameDialog : public QDialog {
 public:
  FileNameDialog(const Naming& naming, const QString& lastName, QWidget* parent)
      : QDialog(parent), naming_(naming), controller_(QString::fromLatin1(naming.procedure)) {
    setWindowTitle(QStringLiteral("Give the file a name"));
    controller_.setHelpTopic(QString::fromLatin1(naming.helpTopic));
    auto* prompt = new QLabel(QString::fromLatin1(naming.prompt), this);
    prompt->setObjectName(QStringLiteral("FILENAME:PROMPT"));
    entry_ = new QLineEdit(lastName, this);
    entry_->setObjectName(QStringLiteral("FILENAME"));
    entry_->setMaxLength(kNameLength);
    // Typing replaces the name shown again, and the box says how long a name it keeps: a longer
    // one was cut without a word.
    entry_->selectAll();
    prompt->setBuddy(entry_);
    auto* length = new QLabel(translated("(%1 characters at most)").arg(kNameLength), this);
    length->setObjectName(QStringLiteral("FILENAME:LENGTH"));
    // A character past the last one kept is not taken: the note beside the entry then stands out,
    // where the keystroke would otherwise vanish without a word.
    QFont emphasized = length->font();
    emphasized.setBold(true);
    length->setMinimumWidth(QFontMetrics(emphasized).horizontalAdvance(length->text()) + 2);  // room for it
    connect(entry_, &QLineEdit::inputRejected, length, [length, emphasized] {
      length->setFont(emphasized);
      QPalette palette = length->palette();
      palette.setColor(QPalette::WindowText, QColor(0xb0, 0, 0));
      length->setPalette(palette);
    });
    QPushButton* ok = okIconButton(this);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(entry_);
    layout->addWidget(length);
    layout->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &FileNameDialog::tryAccept);
    showHelpOnF1(this, [this] { controller_.showHelp(); });
    TranslateWhenShown(this);
    entry_->setFocus();
  }

  QString name() const { return entry_->text(); }

 private:
  void tryAccept() {
    const QString problem = exportNameProblem(name());
    if (problem.isEmpty() && replaceAgreed()) {
      controller_.setResponse(Response::Completed);
      accept();
      return;
    }
    if (!problem.isEmpty()) PromptService::tell(problem, windowTitle(), PromptIcon::Exclamation);
    entry_->setFocus();
    entry_->selectAll();
  }

  // An earlier export of the same name is kept unless the user says to replace it.
  bool replaceAgreed() const {
    if (!naming_.target) return true;
    const QString path = ProgramFolder::resolve(naming_.target(name()));
    if (!QFileInfo::exists(path)) return true;
    const QString text = translated("The file %1 exists already. Replace it?").arg(path);
    return PromptService::ask({.title = translated("Question"), .text = text,
                               .icon = PromptIcon::Question, .buttons = ButtonYes | ButtonNo,
                               .defaultButton = ButtonNo, .translateTexts = false}) == ButtonYes;
  }

  Naming naming_;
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
  if (!askName({"AsciiName", "File Name:", "1085.htm", textExportName}, lastName, parent, &name)) return false;
  tables::catalogue::asciiFileName() = textExportName(name);
  userNamedTextExport() = tables::catalogue::asciiFileName();
  ProgramFolder::makeFolderOf(tables::catalogue::asciiFileName());
  return true;
}

bool ExportDataFileName(QWidget* parent) {
  static QString lastName;
  QString name;
  if (!askName({"ExportDataFileName", "File name (without extension):", "1088.htm"}, lastName, parent, &name))
    return false;
  exchangeName() = exchangeBaseName(name);
  ProgramFolder::makeFolderOf(exchangeName());
  return true;
}

}  // namespace kinovar::file_windows
