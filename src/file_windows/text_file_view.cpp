/*
 * Implements "Select file to view" and "View an ASCII File". SelectTextFileDialog edits
 * GLO:READASCII1 through readAscii1(). TextFileView turns that name into a path with
 * viewedFilePath, opens a TextLines (asking Retry/Cancel while it fails) and runs
 * TextFileViewWindow modally. The window scans the first 256 KB before it shows; after that a
 * zero-interval QTimer scans 4 MB per tick while the event loop is idle. Find, go to line and
 * print scan further on demand, and each then calls TextLinesModel::grow, which inserts the rows
 * found since its last call so the list catches up.
 */
#include "file_windows/text_file_view.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

#include "presenters/help_window.h"
#include "browse_form/window_controller.h"
#include "platform/program_folder.h"
#include "platform/prompt.h"
#include "file_windows/export_names.h"
#include "file_windows/ok_icon_button.h"
#include "file_windows/text_file_print.h"
#include "file_windows/text_lines.h"
#include "tables/table_messages.h"
#include "translation/tp_str.h"
#include "presenters/window_translator.h"

namespace kinovar::file_windows {

using namespace browse_form;

// The list's rows: the lines found so far, each shown by its first characters.
class TextLinesModel : public QAbstractTableModel {
 public:
  // The model keeps a reference, so the TextLines must outlive it. shown_ starts at the rows the
  // first scan found; later rows appear only through grow().
  explicit TextLinesModel(const TextLines& lines) : lines_(lines), shown_(lines.count()), heading_(translated("Data")) {}

  // The row count is shown_, not lines_.count(). A scan adds lines without telling the view, and a
  // count that changed without beginInsertRows would put the view out of step with the model.
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : shown_; }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 1; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    // Each call reads the line from the file, at most kShownChars characters. The fixed row height
    // keeps the view asking only for the rows it shows.
    return lines_.text(index.row(), TextFileViewWindow::kShownChars);
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section == 0) return heading_;
    return {};
  }
  // Shows the lines found since the last call.
  void grow() {
    if (lines_.count() <= shown_) return;
    // For example, with shown_ 500 and 800 lines found, rows 500 to 799 are announced before
    // shown_ becomes 800.
    beginInsertRows({}, shown_, lines_.count() - 1);
    shown_ = lines_.count();
    endInsertRows();
  }

 private:
  const TextLines& lines_;
  int shown_;
  QString heading_;
};

namespace {

// What the window reads at once before it shows (the first screens), and per step after.
constexpr qint64 kFirstScan = 256 * 1024;
constexpr qint64 kScanStep = 4 * 1024 * 1024;

TextFileChooser& chooser() {
  // It stays empty until setTextFileChooser stores a function. It is kept for the life of the
  // program.
  static TextFileChooser instance;
  return instance;
}

QString choose(QWidget* parent) {
  const QString title = translated("Choose a File");
  const QString folder = ProgramFolder::resolve(QStringLiteral("mascii"));
  const QString filter = translated("All Files") + QStringLiteral(" (*.txt)");
  // A set chooser is used in place of the dialog. An empty function falls through to QFileDialog,
  // which returns an empty string when cancelled.
  if (chooser()) return chooser()(parent, title, folder, filter);
  return QFileDialog::getOpenFileName(parent, title, folder, filter);
}

QPushButton* button(const char* text, const char* name, QWidget* parent) {
  auto* b = new QPushButton(QString::fromLatin1(text), parent);
  b->setObjectName(QString::fromLatin1(name));
  // The button is kept from becoming the dialog's default merely by taking focus.
  b->setAutoDefault(false);
  return b;
}

// "Select file to view".
class SelectTextFileDialog : public QDialog {
 public:
  explicit SelectTextFileDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Select file to view"));
    auto* prompt = new QLabel(QStringLiteral("File to view:"), this);
    prompt->setObjectName(QStringLiteral("GLO:READASCII1:PROMPT"));
    // The entry starts from the name kept in GLO:READASCII1.
    entry_ = new QLineEdit(readAscii1(), this);
    entry_->setObjectName(QStringLiteral("GLO:READASCII1"));
    entry_->setMinimumWidth(320);
    // The last name shown again is selected: typing replaces it, as in "Give the file a name".
    entry_->selectAll();
    prompt->setBuddy(entry_);
    QPushButton* lookup = button("...", "LOOKUPFILE", this);
    QPushButton* ok = okIconButton(this);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(entry_, 1);
    layout->addWidget(lookup);
    layout->addWidget(ok);
    connect(lookup, &QPushButton::clicked, this, [this] {
      entry_->setText(choose(this));  // a cancelled choice empties the name
      // The global follows the entry at once, so a cancelled choice empties both.
      readAscii1() = entry_->text();
    });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    TranslateWhenShown(this);
  }

  // However the window closes, the name typed or chosen is the one to view.
  void done(int result) override {
    // accept, reject, Escape and the close button all pass through done(), so even a dismissed
    // window keeps the typed name.
    readAscii1() = entry_->text();
    QDialog::done(result);
  }

 private:
  QLineEdit* entry_ = nullptr;
};

}  // namespace

void setTextFileChooser(TextFileChooser newChooser) { chooser() = std::move(newChooser); }

QString viewedFilePath(const QString& typed) {
  // Blanks around the name are dropped, and a blank name gives an empty path; TextFileView then
  // opens the chooser.
  QString name = typed.trimmed();
  if (name.isEmpty()) return {};
  if (QDir::isAbsolutePath(name)) return QDir::cleanPath(name);
  name.replace(QLatin1Char('\\'), QLatin1Char('/'));
  // This is the fallback, built from the name as typed and without ".txt".
  const QString inMascii = QDir::cleanPath(ProgramFolder::resolve(QStringLiteral("mascii")) + QLatin1Char('/') + name);
  // The exports' files are named by the program folder's resolver, which writes names in lower case.
  // A name without an extension is also the one "Give the file a name" asked for: its file ends in
  // ".txt".
  QStringList names{name};
  if (QFileInfo(name).suffix().isEmpty()) names << name + QStringLiteral(".txt");
  // The candidates are tried in order, and the first one that exists wins. For "jump1":
  // mascii/jump1 joined, then resolve("mascii/jump1"), then resolve("jump1"), and after those the
  // same three with "jump1.txt".
  for (const QString& typedName : names)
    for (const QString& candidate :
         {QDir::cleanPath(ProgramFolder::resolve(QStringLiteral("mascii")) + QLatin1Char('/') + typedName),
          ProgramFolder::resolve(QStringLiteral("mascii/") + typedName), ProgramFolder::resolve(typedName)})
      if (QFileInfo::exists(candidate)) return candidate;
  // When nothing exists, the path in mascii is returned. Opening it then fails and the message
  // names the file the user meant.
  return inMascii;
}

void SelectASCIIFile(QWidget* parent) {
  WindowController controller(QStringLiteral("SelectASCIIFile"));
  // Without a parent, the window that is active now becomes the parent.
  SelectTextFileDialog dialog(parent ? parent : QApplication::activeWindow());
  dialog.setWindowModality(Qt::WindowModal);
  dialog.exec();
}

void TextFileView(QWidget* parent) {
  WindowController controller(QStringLiteral("TextFileView"));
  if (!parent) parent = QApplication::activeWindow();
  QString path = viewedFilePath(readAscii1());
  // A blank or unusable name opens the chooser; cancelling it shows nothing.
  if (path.isEmpty()) path = choose(parent);
  if (path.isEmpty()) return;
  auto lines = std::make_unique<TextLines>();
  // open() resets the TextLines on each try. Retry opens the same path again, and any other answer
  // ends without a window.
  while (!lines->open(path)) {
    PromptRequest question = tables::messagePrompt(tables::TableMessage::FileAccess,
                                                   {QDir::toNativeSeparators(path), lines->errorString()});
    question.buttons = ButtonRetry | ButtonCancel;
    question.defaultButton = ButtonRetry;
    if (PromptService::ask(question) != ButtonRetry) return;
  }
  TextFileViewWindow window(std::move(lines), parent);
  window.setWindowModality(Qt::WindowModal);
  window.exec();
}

TextFileViewWindow::TextFileViewWindow(std::unique_ptr<TextLines> lines, QWidget* parent)
    : QDialog(parent), lines_(std::move(lines)) {
  setWindowTitle(QStringLiteral("View an ASCII File"));
  help_.Init(QString::fromLatin1(kHelpFile), 123);
  help_.SetTopic(QStringLiteral("ASCII_VIEW.htm"));
  // The first scan comes before the model is built, so the model's first rows are the lines this
  // scan found.
  lines_->scan(kFirstScan);
  model_ = std::make_unique<TextLinesModel>(*lines_);

  list_ = new QTableView(this);
  list_->setObjectName(QStringLiteral("ASCIIBOX"));
  list_->setModel(model_.get());
  list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setShowGrid(false);
  list_->setWordWrap(false);
  list_->verticalHeader()->hide();
  // Rows of one height: the view then never measures the lines it does not show.
  list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Every row has the font's height plus 4 pixels.
  list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 4);
  // A line shows its first kShownChars characters whole: the column is at least that wide, and a
  // window narrower than it scrolls sideways.
  const int lineWidth = list_->fontMetrics().horizontalAdvance(QString(kShownChars, QLatin1Char('W'))) + 12;
  list_->horizontalHeader()->setMinimumSectionSize(lineWidth);
  list_->horizontalHeader()->setStretchLastSection(true);
  list_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  list_->setTextElideMode(Qt::ElideNone);
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(list_, &QWidget::customContextMenuRequested, this, &TextFileViewWindow::showMenu);

  QPushButton* print = button("&Print", "ASCIIPRINT", this);
  QPushButton* search = button("&Find...", "ASCIISEARCH", this);
  QPushButton* repeat = button("Find Next", "ASCIIREPEAT", this);
  QPushButton* close = button("&Close", "CLOSE", this);
  connect(print, &QPushButton::clicked, this, &TextFileViewWindow::print);
  connect(search, &QPushButton::clicked, this, &TextFileViewWindow::findFirst);
  connect(repeat, &QPushButton::clicked, this, &TextFileViewWindow::findNext);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(print);
  buttons->addWidget(search);
  buttons->addWidget(repeat);
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addLayout(buttons);
  // Wide enough for a whole line where the screen allows.
  const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry() : QRect(0, 0, 800, 600);
  // The width is lineWidth + 48, kept between 760 and the larger of 760 and 90 % of the screen. On
  // a 1920-pixel screen with lineWidth 852 it is 900. On an 800-pixel screen it is always 760.
  resize(std::clamp(lineWidth + 48, 760, std::max(760, screen.width() * 9 / 10)), 520);

  const std::pair<QKeySequence, void (TextFileViewWindow::*)()> keys[] = {
      {QKeySequence::Find, &TextFileViewWindow::findFirst},
      {QKeySequence::FindNext, &TextFileViewWindow::findNext},
      {QKeySequence(Qt::CTRL | Qt::Key_G), &TextFileViewWindow::goToLine},
      {QKeySequence::Print, &TextFileViewWindow::print}};
  // Each key sequence gets its own QShortcut child, connected to the member it names.
  for (const auto& [key, action] : keys) connect(new QShortcut(key, this), &QShortcut::activated, this, action);
  showHelpOnF1(this, [this] { help_.ShowTopic(); });

  // The rest of the file is scanned while the window waits for the user.
  scanner_ = new QTimer(this);
  connect(scanner_, &QTimer::timeout, this, &TextFileViewWindow::scanOn);
  // A 0 ms timer fires whenever the event loop has nothing else to do. It never starts when the
  // first scan already reached the end.
  if (!lines_->complete()) scanner_->start(0);
  if (lines_->count() > 0) setCurrentLine(0);
  TranslateWhenShown(this);
}

TextFileViewWindow::~TextFileViewWindow() {
  // model_ is destroyed after this body, while list_, a child widget, is deleted later by the
  // QDialog base. Detaching the model first keeps the view from holding a destroyed model.
  list_->setModel(nullptr);
  help_.Kill();
}

const TextLines& TextFileViewWindow::lines() const { return *lines_; }

void TextFileViewWindow::scanOn() {
  lines_->scan(kScanStep);
  model_->grow();
  // The timer stops once the last line end has been found.
  if (lines_->complete()) scanner_->stop();
}

int TextFileViewWindow::currentLine() const {
  const QModelIndex current = list_->currentIndex();
  return current.isValid() ? current.row() : -1;
}

void TextFileViewWindow::setCurrentLine(int line) {
  // grow() comes first because find or goToLine may have scanned past the shown rows, and index()
  // is invalid for any row at or past rowCount.
  model_->grow();
  const QModelIndex index = model_->index(line, 0);
  // A negative row gives an invalid index too, as from goToLine on a file without lines.
  if (!index.isValid()) return;
  list_->setCurrentIndex(index);
  list_->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void TextFileViewWindow::findFirst() {
  bool ok = false;
  const QString what = QInputDialog::getText(this, translated("Find"),
                                             translated("Find what:"), QLineEdit::Normal,
                                             searched_, &ok);
  if (!ok || what.isEmpty()) return;
  searched_ = what;
  find(std::max(currentLine(), 0));
}

void TextFileViewWindow::findNext() {
  if (searched_.isEmpty()) {
    findFirst();
    return;
  }
  find(currentLine() + 1);
}

void TextFileViewWindow::find(int from) {
  // TextLines::find scans on as it searches, so a search in a large file can read up to its end.
  // It never wraps round to the top.
  const int found = lines_->find(searched_, from);
  if (found >= 0) {
    setCurrentLine(found);
    return;
  }
  // The chosen line stays as it was when nothing is found.
  PromptService::tell(translated("The text was not found."), windowTitle(), PromptIcon::Information);
}

void TextFileViewWindow::goToLine() {
  bool ok = false;
  const int line = QInputDialog::getInt(this, translated("Go to line"),
                                        translated("Line number:"), currentLine() + 1, 1,
                                        INT_MAX, 1, &ok);
  if (!ok) return;
  // reach() scans until the asked line exists or the file ends. With 1200 lines and 5000 asked,
  // the row becomes min(5000, 1200) - 1 = 1199.
  lines_->reach(line - 1);
  setCurrentLine(std::min(line, lines_->count()) - 1);
}

void TextFileViewWindow::print() {
  // printTextFile reads on to the file's end itself, so the timer is stopped first. grow() then
  // shows the lines that reading found.
  scanner_->stop();
  printTextFile(*lines_, this);
  model_->grow();
}

void TextFileViewWindow::showMenu(const QPoint& at) {
  QMenu menu(this);
  menu.addAction(translated("&Find..."), this, &TextFileViewWindow::findFirst);
  menu.addAction(translated("Find &Next"), this, &TextFileViewWindow::findNext);
  menu.addAction(translated("&Go to line..."), this, &TextFileViewWindow::goToLine);
  menu.addAction(translated("&Print"), this, &TextFileViewWindow::print);
  // The menu opens at the clicked point, mapped from viewport coordinates to the screen.
  menu.exec(list_->viewport()->mapToGlobal(at));
}

}  // namespace kinovar::file_windows
