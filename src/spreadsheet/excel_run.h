// ExcelRun: the flow every Excel export follows, once. A run opens its workbook as its variant
// says, writes a block whose column k lies at the start column + k, and ends by leaving the
// session's start row below what it wrote and writing the workbook files.
//
//   ExcelRun run(ExcelVariant::SessionWorkbook);
//   const int row = run.row();
//   run.writeHeader(row, {translated("Name"), translated("Date")});
//   run.setWidth(1, 20);
//   run.writeText(row + 1, 0, name);
//   run.writeDate(row + 1, 1, day);
//   run.writeNumber(row + 1, 2, power, 0.01);  // rounded to 0.01 before it is written
//   run.advanceRow(2);
//   run.finish();
//
// Like the spreadsheet operations, a run takes no result from them: the session advances as
// if the block had been written, and a file that cannot be written is the one message of
// EasyExcel::KILL, the workbook waiting in memory for the next run's KILL.
//
// GUI thread only.
#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "core/decimal_rounding.h"
#include "spreadsheet/easy_excel.h"
#include "spreadsheet/excel_session.h"

namespace kinovar::spreadsheet {

enum class ExcelVariant {
  // The session's workbook (the report windows): an open session's workbook is written to;
  // without a session a new workbook is added and the session begins at A1.
  SessionWorkbook,
  // The caller starts the session (the curve windows, see beginSessionIfClosed): the session's
  // workbook is written to, and added when the session has none yet.
  CallerStartsSession,
  // A new workbook every run, written from its first row at the session's column; the session
  // begins when none is open, and its row stays where the session's workbook needs it.
  OwnWorkbookInSession,
  // A new workbook outside the session, written from A1; the session is neither read nor moved.
  OutsideSession,
};

// Starts a session when none is open, as a window does before an export of the caller-starts
// variant (its Excel command, or the session's next-export request).
void beginSessionIfClosed();

// `value` rounded half away from zero to a multiple of `step` (0.01, 0.001, 1) as its decimal
// reads (2.675 to 2.68), the nearest double of the result (core/decimal_rounding.h). A step of 0
// or less leaves the value as it is.
double roundedTo(double value, double step);

class ExcelRun {
 public:
  explicit ExcelRun(ExcelVariant variant);
  // Ends the run as finish() does, when the caller did not.
  ~ExcelRun();
  ExcelRun(const ExcelRun&) = delete;
  ExcelRun& operator=(const ExcelRun&) = delete;

  // Where the block starts: the session's row and column as the run began (A1 outside it; row 1
  // of a workbook of its own).
  int row() const { return row_; }
  int column() const { return column_; }
  // The sheet column of layout column k.
  int columnAt(int k) const { return column_ + k; }

  // The operations themselves, for sheets and anything the helpers below do not cover.
  EasyExcel& excel() { return excel_; }

  // A header row: the texts from layout column `firstK` on, then the header font over them.
  void writeHeader(int row, const QStringList& texts, int firstK = 0);
  // The width in characters of layout column k (the whole sheet column).
  void setWidth(int k, double characters);
  void writeText(int row, int k, const QString& text);
  // A number rounded to a multiple of `step` before it is written (0: as it is).
  void writeNumber(int row, int k, double value, double step = 0);
  // A 4-byte real as the decimal it was stored for: 8.155 stored is written 8.155 (rounded to
  // 0.01: 8.16), not 8.1549997329711914.
  template <std::same_as<float> Real>
  void writeNumber(int row, int k, Real value, double step = 0) {
    writeNumber(row, k, storedDecimal(value), step);
  }
  // A day number as a date serial formatted dd.mm.yy; hundredths since midnight as a day
  // fraction formatted hh:mm:ss.
  void writeDate(int row, int k, int32_t day);
  void writeTime(int row, int k, int32_t hundredths);

  // Leaves the session's start row `rows` below where this run began (only in the session's
  // workbook).
  void advanceRow(int rows);
  // Leaves the session's start row and column at (`row`, `column`) when the run finishes
  // uncancelled, whatever its variant: a run of its own workbook whose last cell the session's
  // place follows (the tapping report).
  void placeSessionAt(int row, int column);
  // Ends the run: writes the workbooks it changed; false when a file could not be written (the
  // user has been told once). A cancelled run (core/work_progress.h) writes nothing and leaves the
  // workbooks and the session's place and sheet names as they were before it; false.
  bool finish();

 private:
  EasyExcel excel_;
  ExcelVariant variant_;
  int row_ = 1;
  int column_ = 1;
  ExcelSession::Mark before_;
  std::optional<std::pair<int, int>> placeAfter_;
  bool beganSession_ = false;
  bool finished_ = false;
};

// The session's next-export request answered by one window: while the window lives (and until
// this object is destroyed), `exportAgain` runs each time the user asks the session window for
// the next export. A window keeps it as a member, so a window that is gone is never called.
class NextExportRepeat {
 public:
  NextExportRepeat(QObject* window, std::function<void()> exportAgain);
  ~NextExportRepeat();
  NextExportRepeat(const NextExportRepeat&) = delete;
  NextExportRepeat& operator=(const NextExportRepeat&) = delete;

 private:
  QMetaObject::Connection connection_;
};

}  // namespace kinovar::spreadsheet
