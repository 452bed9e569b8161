// The Excel session: several exports collected one below the other in one workbook while the
// session window is open. The exporters read the start place (row and column) from here and
// leave the row below what they wrote; the session window lets the user move the start place,
// ask the open curve or report window for its next export (Ctrl+E), and end the session.
//
// One process-wide object, used on the GUI thread only. In the system's other words:
// GLO:EXCELOPEN is ExcelSessionOpen, GLO:EXCELCOLUMN is ExcelStartColumn, the GLO:EXCELSHEETNAME
// list is ExcelSheetNames; GLO:EXCELTHREAD and the posted events 1621 and 1622 are the signals
// below.
//
// An export run in the session is an ExcelRun (excel_run.h), which reads and moves the start
// place as its variant says.
#pragma once
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace kinovar::spreadsheet {

class Workbook;

// The highest start column the session window offers (HZ).
inline constexpr int kSessionColumns = 234;

// Column letters: 1 "A" ... 26 "Z", 27 "AA" ... 234 "HZ" ... 16384 "XFD"; empty outside.
QString columnLetters(int column);
// The column of its letters (any letter case); 0 when they name none.
int columnNumber(QStringView letters);

class ExcelSession : public QObject {
  Q_OBJECT

 public:
  static ExcelSession& instance();

  // Whether a session is open (its window is open).
  bool isOpen() const { return open_; }
  // Starts a session: start place A1, the session window opened. Exports call it when they
  // find no session open.
  void begin();
  // Ends the session ("Terminate Excel session"): the sheet names are emptied and the session's
  // workbook is forgotten (its file stays); the next export starts a new session.
  void end();

  // Start row of the next export, 1 = first row; start column, 1 = column A.
  int row() const { return row_; }
  int column() const { return column_; }
  void setRow(int row);
  void setColumn(int column);

  // The names of the result sheets made in this session, as the exports wanted them.
  QStringList& sheetNames() { return sheetNames_; }
  // Adds a wanted name with the name ADDSHEET gave its sheet (cut, cleaned, made unique), which
  // selects it from then on.
  void keepSheetName(const QString& wanted, const QString& given);
  // The name given to the sheet wanted as `wanted`; the wanted name when none was kept.
  QString givenSheetName(const QString& wanted) const;

  // What an export run moves: the start place and the sheet names. A cancelled run puts them
  // back as they were when it began.
  struct Mark {
    int row = 1, column = 1;
    QStringList sheetNames;
    QHash<QString, QString> givenSheetNames;
  };
  Mark mark() const { return {row_, column_, sheetNames_, givenSheetNames_}; }
  void restore(const Mark& mark);

  // The session's workbook: the first one an export added for the session; null before.
  const std::shared_ptr<Workbook>& workbook() const { return workbook_; }
  // Makes `workbook` the session's when it has none yet.
  void adopt(const std::shared_ptr<Workbook>& workbook);

  // Ctrl+E in the session window: the open window that exports to Excel does it again.
  void requestNextExport() { emit nextExportRequested(); }

  // Opens the session window; installed where the windows are provided.
  static void setWindowStarter(std::function<void()> starter);

 signals:
  // The start place changed (by an export or in the session window).
  void startPlaceChanged();
  void nextExportRequested();
  void workbookChanged();
  void ended();

 private:
  ExcelSession() = default;

  bool open_ = false;
  int row_ = 1;
  int column_ = 1;
  QStringList sheetNames_;
  QHash<QString, QString> givenSheetNames_;
  std::shared_ptr<Workbook> workbook_;
};

}  // namespace kinovar::spreadsheet
