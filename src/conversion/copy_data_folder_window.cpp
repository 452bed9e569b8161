/*
 * Lets the user pick any file of another data folder, checks that choice, asks for confirmation,
 * and then replaces this program's data-folder files with copies of that folder's files through
 * replaceFolderFiles. The constructor fixes the destination and the suggested folder once.
 * chooseSource only fills the path field; copyData reads that field, so the user may also type or
 * edit a path. After a complete copy, CheckFilesConsistency runs on the new data. The thread
 * context's procedure name is set in the constructor and cleared in the destructor, so it holds
 * only while a window exists.
 */
#include "conversion/copy_data_folder_window.h"

#include "conversion/conversion.h"
#include "conversion/data_folder_copy.h"
#include "core/thread_context.h"
#include "translation/tp_str.h"
#include "presenters/window_translator.h"
#include "platform/program_folder.h"
#include "platform/prompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kinovar::conversion {

namespace {

// A function-local static, so one chooser is shared by every window and lives for the program; an
// empty std::function means none has been set.
CopyDataFolderWindow::FileChooser& fileChooser() {
  static CopyDataFolderWindow::FileChooser chooser;
  return chooser;
}

QString askForFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter) {
  // A chooser set through setFileChooser replaces the system dialog entirely, so tests can answer
  // without a real dialog.
  if (fileChooser()) return fileChooser()(parent, title, folder, filter);
  return QFileDialog::getOpenFileName(parent, title, folder, filter);
}

// Where the data of an earlier installation is found, as this system has it; the line is left out
// when the program knows of no other installation.
QString whereEarlierDataIs(const QString& folder) {
  // An empty folder gives an empty line, which the constructor's label loop skips, so no hint
  // about earlier data is shown.
  if (folder.isEmpty()) return {};
  return translated("If you are upgrading, the previous data is most likely found under '%1'.")
      .arg(QDir::toNativeSeparators(folder));
}

// A source names a data file: a database file of ours, or a name with "TPS" in it as the data
// files of the earlier versions had. A folder name typed by hand is no source.
bool namesDataFile(const QString& path) {
  // The check is case-insensitive and looks at the whole path, so "/old/kv.DB" and
  // "/old/ATHLETE.tps" pass, while a bare folder such as "/old/data" fails.
  const QString upper = path.toUpper();
  return upper.contains(QStringLiteral("TPS")) || upper.endsWith(QStringLiteral(".DB"));
}

QString canonicalFolder(const QString& folder) {
  // canonicalFilePath is empty for a path that does not exist, so the absolute path is used
  // instead; two spellings of one existing folder, such as one through "..", compare equal.
  const QString canonical = QFileInfo(folder).canonicalFilePath();
  return canonical.isEmpty() ? QFileInfo(folder).absoluteFilePath() : canonical;
}

}  // namespace

void CopyDataFolderWindow::setFileChooser(FileChooser chooser) { fileChooser() = std::move(chooser); }

CopyDataFolderWindow::CopyDataFolderWindow(QWidget* parent)
    : QDialog(parent),
      destination_(ProgramFolder::resolve(QStringLiteral("data"))),
      suggested_(ProgramFolder::earlierDataFolder()) {
  setObjectName(QStringLiteral("AskCopyDataFolder"));
  setWindowTitle(QStringLiteral("Copy database"));
  auto* layout = new QVBoxLayout(this);
  const QString lines[] = {
      QStringLiteral("This procedure allows you to COPY the entire database from a selected source"),
      QStringLiteral("This is especially useful if you are upgrading from an earlier version"),
      QStringLiteral(
          "The source data will remain untouched. Select any file from the source below and press COPY DATA button"),
      whereEarlierDataIs(suggested_),
      QStringLiteral("Press EXIT to skip this process and start with a blank database")};
  for (const QString& line : lines) {
    if (line.isEmpty()) continue;
    auto* label = new QLabel(line, this);
    label->setWordWrap(true);
    layout->addWidget(label);
  }
  auto* grid = new QGridLayout;
  auto* choose = new QPushButton(QStringLiteral("..."), this);
  choose->setObjectName(QStringLiteral("BUTTONSELECT"));
  grid->addWidget(choose, 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("Files:"), this), 0, 1);
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("STATUSTEXT"));
  status_->setProperty(kPictureProperty, QStringLiteral("@s50"));
  grid->addWidget(status_, 0, 2);
  source_ = new QLineEdit(this);
  source_->setObjectName(QStringLiteral("SOURCEPATH"));
  source_->setMaxLength(255);
  grid->addWidget(source_, 1, 0, 1, 3);
  layout->addLayout(grid);
  auto* buttons = new QHBoxLayout;
  auto* copy = new QPushButton(QStringLiteral("Copy data"), this);
  copy->setObjectName(QStringLiteral("BUTTONCOPY"));
  auto* exit = new QPushButton(QStringLiteral("Exit"), this);
  exit->setObjectName(QStringLiteral("BUTTONEXIT"));
  buttons->addStretch();
  buttons->addWidget(copy);
  buttons->addWidget(exit);
  layout->addLayout(buttons);
  connect(choose, &QPushButton::clicked, this, &CopyDataFolderWindow::chooseSource);
  connect(copy, &QPushButton::clicked, this, &CopyDataFolderWindow::copyData);
  connect(exit, &QPushButton::clicked, this, &QDialog::accept);

  ThreadContext::current().procedureName = QStringLiteral("AskCopyDataFolder");
  TranslateWhenShown(this);
  help_.Init(QStringLiteral("kvq75x.chm"), 123);
}

CopyDataFolderWindow::~CopyDataFolderWindow() {
  help_.Kill();
  ThreadContext::current().procedureName.clear();
}

QString CopyDataFolderWindow::statusText() const { return status_->text(); }
QString CopyDataFolderWindow::sourcePath() const { return source_->text(); }
void CopyDataFolderWindow::setSourcePath(const QString& path) { source_->setText(path); }

void CopyDataFolderWindow::setStatus(const QString& text) {
  status_->setText(text);
  // Repaints the label while the copy is still running from its progress callback. User input is
  // excluded, so clicks cannot start another copy midway.
  if (isVisible()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CopyDataFolderWindow::chooseSource() {
  setStatus(QString());
  const QString chosen = askForFile(this, translated("Find directory"), suggested_,
                                    translated("Data files") + QStringLiteral(" (*.db *.tps)"));
  if (!chosen.isEmpty()) source_->setText(chosen);
}

void CopyDataFolderWindow::copyData() {
  // Paths of the earlier versions were written with backslashes.
  const QString path = QString(source_->text().trimmed()).replace(QLatin1Char('\\'), QLatin1Char('/'));
  const QString folder = QFileInfo(path).absolutePath();
  // Both conditions must hold: a data-file name whose containing folder does not exist is refused
  // just like a bare folder name.
  if (!namesDataFile(path) || !QFileInfo(folder).isDir()) {
    PromptService::tell(QStringLiteral("Select a valid data source"));
    return;
  }
  // Copying the data folder onto itself is refused before the overwrite question is ever asked.
  if (canonicalFolder(folder) == canonicalFolder(destination_)) {
    setStatus(translated("Source = Destination"));
    return;
  }
  const PromptButton answer = PromptService::ask(
      QStringLiteral("Current data will be overwritten! Source data will not be touched. Press OK to contineue or "
                     "Cancel to exit"),
      QStringLiteral("Question"), PromptIcon::Question, ButtonOk | ButtonCancel, ButtonOk);
  if (answer != ButtonOk) {
    setStatus(translated("Cancelled"));
    return;
  }
  const FolderCopyResult result =
      replaceFolderFiles(folder, destination_, [this](const QString& name) { setStatus(name); });
  if (!result.succeeded()) {
    // When the copy fails, replaceFolderFiles leaves the destination as it was, so no consistency
    // check is run here.
    setStatus(translated("Not copied"));
    // The file names and reasons are shown as they are; only the sentence is translated.
    PromptService::tellTranslated(
        translated("The data were not copied; the current data are unchanged.") +
            QStringLiteral("\n\n") + result.failures.join(QLatin1Char('\n')),
        translated("Copy database"));
    return;
  }
  setStatus(translated("Finished"));
  // Runs only after every file has been copied and moved into place.
  CheckFilesConsistency(this);
}

void AskCopyDataFolder(QWidget* parent) {
  // The window lives on the stack, so its destructor runs as soon as exec returns; this stops help
  // and clears the procedure name.
  CopyDataFolderWindow window(parent);
  window.exec();
}

}  // namespace kinovar::conversion
