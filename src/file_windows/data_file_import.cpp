/*
 * Runs the data file import dialog: the operator picks a file and DataFileImportWindow hands it to
 * exchange::ExchangeImport, acting as that run's dialogue. While the run works, it calls back the
 * window's overrides to show progress lines and counters, ask whether two people or two exercises
 * are the same, and open the group synchronisation. When the run returns, the window tells any
 * message and the list of what was left out. A single file chooser, shared by every window and
 * replaceable through setImportFileChooser, supplies the path.
 */
#include "file_windows/data_file_import.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/picture.h"
#include "presenters/help_window.h"
#include "browse_form/window_controller.h"
#include "core/day_time.h"
#include "platform/program_folder.h"
#include "platform/prompt.h"
#include "file_windows/import_groups.h"
#include "translation/tp_str.h"
#include "presenters/window_translator.h"

namespace kinovar::file_windows {

using namespace browse_form;

using tables::Record;

namespace {

// A function-local static: one chooser for every window, empty until setImportFileChooser gives it
// one.
ImportFileChooser& chooser() {
  static ImportFileChooser instance;
  return instance;
}

QPushButton* button(const char* text, const char* name, QWidget* parent) {
  auto* b = new QPushButton(QString::fromLatin1(text), parent);
  b->setObjectName(QString::fromLatin1(name));
  // Not auto-default, so a focused button does not become the dialog's default and Enter in the
  // file name does not press it.
  b->setAutoDefault(false);
  return b;
}

QLabel* label(const QString& text, const char* name, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QString::fromLatin1(name));
  return l;
}

QString birthText(const Record& person) {
  // The stored int32 birth value is turned into a date and shown as day/month/year.
  return daytime::toDate(person.get<int32_t>(u"ATH:BIRTH")).toString(QStringLiteral("dd/MM/yyyy"));
}

QString percentText(const Record& exercise) {
  // Two decimals, e.g. 12.5 shows as 12.50 in the question.
  return shownFigure(exercise.get<double>(u"MAC:BODYWEIGHTPERCENT"), 2);
}

bool ask(const QString& text) {
  PromptRequest question;
  question.title = translated("Question");
  question.text = text;
  question.icon = PromptIcon::Question;
  question.buttons = ButtonYes | ButtonNo;
  question.defaultButton = ButtonYes;
  question.translateTexts = false;  // translated piece by piece; the names stay as they are
  // Any answer other than Yes, closing the box included, counts as no.
  return PromptService::ask(question) == ButtonYes;
}

}  // namespace

// An empty function brings back the standard file dialog (see lookupFile).
void setImportFileChooser(ImportFileChooser newChooser) { chooser() = std::move(newChooser); }

QString importFileFilter() {
  QStringList masks;
  for (const exchange::ExchangeKind& kind : exchange::exchangeKinds())
    masks << QStringLiteral("%1 (*.%2 *.%3)").arg(TranslateString(kind.chooserText), kind.extension, kind.extension.toLower());
  return masks.join(QStringLiteral(";;"));
}

QString samePersonQuestion(const Record& database, const Record& file) {
  const auto name = [](const Record& r) { return r.text(r.table().field(u"ATH:ATHNAME")); };
  // One pass of arg(): a name holding "%1" stays as it is.
  return QStringLiteral("%1\n\n%2 %3 %4\n\n%5\n\n%6 %3 %7")
      .arg(translated("Are these two subjects actually the same person?"), name(database),
           translated("Birth:"), birthText(database), translated("and"),
           name(file), birthText(file));
}

QString sameExerciseQuestion(const Record& database, const Record& file) {
  const auto name = [](const Record& r) { return r.text(r.table().field(u"MAC:MACHINE")); };
  return QStringLiteral("%1\n\n%2 %3 %4\n\n%5\n\n%6 %3 %7")
      .arg(translated("Are these two exercises exactely the same exercise?"), name(database),
           translated("Percent of bw to include:"), percentText(database),
           translated("and"), name(file), percentText(file));
}

DataFileImportWindow::DataFileImportWindow(QWidget* parent) : QDialog(parent) {
  // The counter labels start at 0 and both groups stay hidden until info() shows them.
  setWindowTitle(QStringLiteral("Data file import"));
  info_ = label(translated("Select file to import data from"), "INFOSTRING", this);
  info_->setMinimumWidth(420);
  duplicateGroup_ = new QGroupBox(this);
  duplicateGroup_->setObjectName(QStringLiteral("GROUPDUPLICATE"));
  auto* duplicateRow = new QHBoxLayout(duplicateGroup_);
  duplicateRow->addWidget(label(QStringLiteral("Duplicates found:"), "STRING3", duplicateGroup_));
  duplicates_ = label(QStringLiteral("0"), "DUPLICATES", duplicateGroup_);
  duplicateRow->addWidget(duplicates_);
  importedGroup_ = new QGroupBox(this);
  importedGroup_->setObjectName(QStringLiteral("GROUPIMPORTED"));
  auto* importedRow = new QHBoxLayout(importedGroup_);
  importedRow->addWidget(label(QStringLiteral("Records imported:"), "STRING4", importedGroup_));
  imported_ = label(QStringLiteral("0"), "RECORDSIMPORTED", importedGroup_);
  importedRow->addWidget(imported_);
  duplicateGroup_->hide();
  importedGroup_->hide();
  QLabel* prompt = label(QStringLiteral("File to import data from:"), "IMPORTFILENAME:PROMPT", this);
  fileName_ = new QLineEdit(this);
  fileName_->setObjectName(QStringLiteral("IMPORTFILENAME"));
  fileName_->setMaxLength(300);
  prompt->setBuddy(fileName_);
  QPushButton* lookup = button("...", "LOOKUPFILE", this);
  lookup->setToolTip(QStringLiteral("Select file to import"));
  QPushButton* start = button("Start file import", "BUTTONSTARTIMPORT", this);
  QPushButton* exit = button("Exit", "BUTTONEXIT", this);

  auto* layout = new QGridLayout(this);
  layout->addWidget(info_, 0, 0, 1, 3);
  layout->addWidget(duplicateGroup_, 1, 0, 1, 3);
  layout->addWidget(importedGroup_, 2, 0, 1, 3);
  layout->addWidget(prompt, 3, 0);
  layout->addWidget(fileName_, 3, 1);
  layout->addWidget(lookup, 3, 2);
  layout->addWidget(start, 4, 0);
  layout->addWidget(exit, 4, 2);
  connect(lookup, &QPushButton::clicked, this, &DataFileImportWindow::lookupFile);
  connect(start, &QPushButton::clicked, this, &DataFileImportWindow::startImport);
  // Exit accepts the dialog; the destructor still clears the working copy and pairs.
  connect(exit, &QPushButton::clicked, this, &QDialog::accept);
  TranslateWhenShown(this);
}

DataFileImportWindow::~DataFileImportWindow() {
  // However the window closes: no working copy and no group pairs are left behind.
  exchange::removeImportWorkingCopy();
  exchange::groupXrefQueue().clear();
}

void DataFileImportWindow::lookupFile() {
  const QString title = translated("Choose a File");
  const QString folder = ProgramFolder::resolve(QStringLiteral("export"));
  // A chooser set by setImportFileChooser takes the place of the dialog; a cancelled choice
  // returns empty text, which replaces the field.
  fileName_->setText(chooser() ? chooser()(this, title, folder, importFileFilter())
                               : QFileDialog::getOpenFileName(this, title, folder, importFileFilter()));
}

void DataFileImportWindow::startImport() {
  importedGroup_->hide();
  const QString file = fileName_->text().trimmed();
  // Only a name ending in MP5, in any case, keeps the duplicate counter: "a.mp5" sets it, "a.mp4"
  // does not.
  keepDuplicates_ = file.right(3).compare(QStringLiteral("MP5"), Qt::CaseInsensitive) == 0;
  // The run gets this window as its dialogue, so questions and progress come back through the
  // overrides while run(file) works.
  exchange::ExchangeImport run(*this);
  const exchange::ImportOutcome outcome = run.run(file);
  // After the run the duplicate counter stays visible only for an MP5 file.
  if (!keepDuplicates_) duplicateGroup_->hide();
  if (!outcome.message.isEmpty()) PromptService::tell(outcome.message, windowTitle(), PromptIcon::Exclamation);
  if (!outcome.listed.isEmpty())
    PromptService::tell(translated("Not imported, or imported without their group:") +
                            QStringLiteral("\n\n") + outcome.listed.join(u'\n'),
                        windowTitle(), PromptIcon::Information);
}

void DataFileImportWindow::setInfo(const QString& line) {
  info_->setText(TranslateString(line));
  // repaint() paints at once rather than waiting for the event loop, which the import holds while
  // it runs.
  info_->repaint();
}

void DataFileImportWindow::info(const QString& line) {
  // This line resets the duplicate count and shows it; any other line hides it unless the file is
  // MP5.
  if (line == u"Checking for duplicate Tests") {
    duplicates_->setText(QStringLiteral("0"));
    duplicateGroup_->show();
  } else if (!keepDuplicates_) {
    duplicateGroup_->hide();
  }
  if (line == u"Importing...") {
    imported_->setText(QStringLiteral("0"));
    importedGroup_->show();
  }
  setInfo(line);
}

// Unlike imported(), no repaint: the new count shows at the next paint.
void DataFileImportWindow::duplicatesFound(int count) { duplicates_->setText(QString::number(count)); }

void DataFileImportWindow::imported(int count) {
  imported_->setText(QString::number(count));
  imported_->repaint();
}

bool DataFileImportWindow::samePerson(const Record& database, const Record& file) {
  return ask(samePersonQuestion(database, file));
}

bool DataFileImportWindow::sameExercise(const Record& database, const Record& file) {
  return ask(sameExerciseQuestion(database, file));
}

void DataFileImportWindow::synchroniseGroups(std::vector<exchange::GroupRow> database,
                                             std::vector<exchange::GroupRow> file) {
  // The two lists are moved into ImportGroups with this window as parent.
  ImportGroups(std::move(database), std::move(file), this);
}

void DataFileImport(QWidget* parent) {
  WindowController controller(QStringLiteral("DataFileImport"));
  controller.setHelpTopic(QStringLiteral("1080.htm"));
  // Without a parent the active window is used; the dialog lives on this stack frame and exec()
  // blocks until it closes.
  DataFileImportWindow window(parent ? parent : QApplication::activeWindow());
  // F1 in the dialog opens the controller's help topic.
  showHelpOnF1(&window, [&controller] { controller.showHelp(); });
  window.setWindowModality(Qt::WindowModal);
  window.exec();
}

}  // namespace kinovar::file_windows
