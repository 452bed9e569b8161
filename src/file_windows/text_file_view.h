// Looking at exported text files again: "Select file to view" (SelectASCIIFile) names the file,
// "View an ASCII File" (TextFileView) shows it line by line in a fixed-pitch list with find,
// find next, go to line and print. Both run modally on the caller's logical thread:
//
//   SelectASCIIFile(this);
//   TextFileView(this);
//
// The chooser starts in the folder mascii and a bare typed name is looked for there; the
// program's current folder is never changed.
#pragma once
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

#include "platform/help_viewer.h"

class QLabel;
class QTableView;
class QTimer;

namespace kinovar::file_windows {

class TextLines;
class TextLinesModel;

// Sets GLO:READASCII1 to the typed or chosen file; a cancelled chooser empties it.
void SelectASCIIFile(QWidget* parent = nullptr);
// Shows the file GLO:READASCII1 names; a blank name asks for one first. A file that cannot be
// read asks whether to try again; giving up closes the window.
void TextFileView(QWidget* parent = nullptr);

// The file chooser both windows use ("Choose a File", *.txt); returns the chosen path, empty
// when cancelled. Tests replace it; an empty function restores the system's.
using TextFileChooser = std::function<QString(QWidget* parent, const QString& title, const QString& folder,
                                              const QString& filter)>;
void setTextFileChooser(TextFileChooser chooser);

// The path GLO:READASCII1 stands for: an absolute path as it is, else a name in mascii (or a
// name relative to the program folder, as the export names are written).
QString viewedFilePath(const QString& name);

// The window of TextFileView, over an open file.
class TextFileViewWindow : public QDialog {
 public:
  // Shown characters of each line.
  static constexpr int kShownChars = 100;

  TextFileViewWindow(std::unique_ptr<TextLines> lines, QWidget* parent = nullptr);
  ~TextFileViewWindow() override;

  // "&Find...": asks for a text and looks from the chosen line (the first when none).
  void findFirst();
  // "Find Next": the same text, from the line after the chosen one.
  void findNext();
  // Asks for a line number and goes there (the last line when the file is shorter).
  void goToLine();
  // "&Print": the whole file through the report preview.
  void print();

  // The chosen line, 0-based; -1 when none.
  int currentLine() const;
  void setCurrentLine(int line);
  const TextLines& lines() const;

 private:
  void find(int from);
  void scanOn();
  void showMenu(const QPoint& at);

  std::unique_ptr<TextLines> lines_;
  std::unique_ptr<TextLinesModel> model_;
  HelpViewer help_;
  QTableView* list_ = nullptr;
  QTimer* scanner_ = nullptr;
  QString searched_;
};

}  // namespace kinovar::file_windows
