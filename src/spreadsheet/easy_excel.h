// EasyExcel (EASYEXCELA): the spreadsheet operations every Excel export makes, one object per
// export run. The operations keep the names the exports know them by; they fill workbooks in
// memory, and KILL writes the workbooks the run changed to their files (workbook_files.h).
// Rows and columns are 1-based. No operation fails towards its caller: a call that finds no
// workbook or no sheet does nothing, and a file that cannot be written is reported once by KILL.
//
// What the spreadsheet automation's other calls are here: INIT is the construction; DATE2EXCEL
// and TIME2EXCEL are daytime::toSpreadsheetDate and daytime::toSpreadsheetTime
// (core/day_time.h).
//
// GUI thread only.
#pragma once
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace kinovar::spreadsheet {

class Workbook;

enum class WorkbookUse {
  Session,  // the Excel session's workbook, when the session has none yet
  Own,      // the run's own workbook, never the session's (a new workbook every run)
};

// SETFONT's style: a weight (700 bold) plus these flags.
inline constexpr int kFontWeightBold = 700;
inline constexpr int kFontItalic = 4096;
// The header font of every export: green, bold italic.
inline constexpr uint32_t kHeaderColour = 0x008000;
inline constexpr int kHeaderStyle = kFontWeightBold + kFontItalic;
// SETFORMAT kinds: a date from day, month and year parts, a time from hours, minutes, seconds.
inline constexpr int kDateFormat = 5;
inline constexpr int kTimeFormat = 6;

class EasyExcel {
 public:
  EasyExcel();
  // Ends the run as KILL does, when the caller did not.
  ~EasyExcel();
  EasyExcel(const EasyExcel&) = delete;
  EasyExcel& operator=(const EasyExcel&) = delete;

  // A new workbook, "Sheet1" active, written to from now on.
  void ADDWORKBOOK(WorkbookUse use = WorkbookUse::Session);
  // The session's workbook written to from now on; a new one when the session has none.
  void ACTIVATEWORKBOOK();
  // Appends a worksheet and makes it active; returns the name it got (workbook.h tells how a
  // wanted name is made acceptable), empty without a workbook.
  QString ADDSHEET(const QString& name = {});
  // Makes the sheet of that name active; an unknown name keeps the active sheet.
  void SELECTSHEET(const QString& name);
  // Selects cells for SETFONT and COLUMNWIDTH; first row 0 with last row and last column 0
  // selects the whole first column.
  void SELECTRANGE(int firstRow, int firstColumn, int lastRow, int lastColumn);
  // A cell of the active sheet; it keeps the value's type (a text stays a text).
  void WRITE(int row, int column, double value);
  void WRITE(int row, int column, const QString& text);
  // The font of every selected cell, empty ones too: colour as the system keeps colours
  // (0x00BBGGRR), style a weight plus kFontItalic.
  void SETFONT(uint32_t colour, int style);
  // The number format of the cell written last: kDateFormat with "dd", "mm", "yy" gives
  // "dd.mm.yy", kTimeFormat with "hh", "mm", "ss" gives "hh:mm:ss"; other kinds change nothing.
  void SETFORMAT(int kind, const QString& first, const QString& second, const QString& third);
  // The width in characters of the selected columns.
  void COLUMNWIDTH(double characters);
  // Ends the run: writes the workbooks it changed; false when a file could not be written
  // (the user has been told).
  bool KILL();
  // Ends a cancelled run instead: the workbooks it changed are put back as they were before it
  // (kept only while the run can be cancelled, core/work_progress.h) and no file is written.
  void discard();

  // The workbook written to; null before ADDWORKBOOK or ACTIVATEWORKBOOK.
  Workbook* workbook() const { return current_.get(); }

 private:
  void switchTo(std::shared_ptr<Workbook> workbook, bool isNew);
  // Marks the current workbook for KILL to write.
  void changed();

  struct Selection {
    int firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
    bool wholeColumns = false;
  };

  std::shared_ptr<Workbook> current_;
  std::vector<std::shared_ptr<Workbook>> changed_;
  // The workbooks this run switched to, as they were then; kept only for a run that can be
  // cancelled.
  std::vector<std::pair<std::shared_ptr<Workbook>, std::unique_ptr<Workbook>>> before_;
  Selection selection_;
  int lastSheet_ = -1, lastRow_ = 0, lastColumn_ = 0;
  bool killed_ = false;
};

}  // namespace kinovar::spreadsheet
