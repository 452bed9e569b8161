/*
 * Implements the process-wide session object and the conversions between column numbers and
 * letters. The start place and sheet names are plain state that exports read and move; each setter
 * emits startPlaceChanged only on a real change. begin resets the place to A1 before it runs the
 * installed window starter, so the window starts out showing A1. end empties the sheet names,
 * drops the workbook (emitting workbookChanged only if there was one), and emits ended only when a
 * session was open.
 */
#include "spreadsheet/excel_session.h"

#include "spreadsheet/workbook.h"

namespace kinovar::spreadsheet {

namespace {

// A function-local static, so the starter exists before anyone installs or runs it; it stays
// empty, and begin skips it, until setWindowStarter is called.
std::function<void()>& windowStarter() {
  static std::function<void()> starter;
  return starter;
}

}  // namespace

QString columnLetters(int column) {
  if (column < 1 || column > kMaxColumns) return {};
  QString letters;
  // Bijective base 26 with no zero digit: for 28, (28-1)%26 = 1 gives 'B', then n = 27/26 = 1
  // gives 'A', so the result is "AB".
  for (int n = column; n > 0; n = (n - 1) / 26) letters.prepend(QChar(u'A' + (n - 1) % 26));
  return letters;
}

int columnNumber(QStringView letters) {
  if (letters.isEmpty() || letters.size() > 3) return 0;
  int column = 0;
  for (QChar c : letters) {
    const char16_t upper = c.toUpper().unicode();
    if (upper < u'A' || upper > u'Z') return 0;
    column = column * 26 + (upper - u'A' + 1);
  }
  // Three letters reach ZZZ = 18278, beyond kMaxColumns, so this final check is still needed.
  return column <= kMaxColumns ? column : 0;
}

ExcelSession& ExcelSession::instance() {
  static ExcelSession session;
  return session;
}

void ExcelSession::begin() {
  open_ = true;
  row_ = 1;
  column_ = 1;
  emit startPlaceChanged();
  if (windowStarter()) windowStarter()();
}

void ExcelSession::end() {
  const bool wasOpen = open_;
  open_ = false;
  sheetNames_.clear();
  givenSheetNames_.clear();
  if (workbook_) {
    workbook_.reset();
    emit workbookChanged();
  }
  if (wasOpen) emit ended();
}

void ExcelSession::keepSheetName(const QString& wanted, const QString& given) {
  sheetNames_ << wanted;
  givenSheetNames_.insert(wanted, given);
}

QString ExcelSession::givenSheetName(const QString& wanted) const { return givenSheetNames_.value(wanted, wanted); }

void ExcelSession::restore(const Mark& mark) {
  sheetNames_ = mark.sheetNames;
  givenSheetNames_ = mark.givenSheetNames;
  // setColumn and setRow each ignore an unchanged or out-of-range value, so only the parts that
  // differ emit startPlaceChanged.
  setColumn(mark.column);
  setRow(mark.row);
}

void ExcelSession::setRow(int row) {
  // Rows below 1 leave the place as it was; no upper row bound is checked here.
  if (row < 1 || row == row_) return;
  row_ = row;
  emit startPlaceChanged();
}

void ExcelSession::setColumn(int column) {
  if (column < 1 || column > kMaxColumns || column == column_) return;
  column_ = column;
  emit startPlaceChanged();
}

void ExcelSession::adopt(const std::shared_ptr<Workbook>& workbook) {
  // The first workbook stays the session's: a later adopt, or a null one, changes nothing and
  // emits nothing.
  if (workbook_ || !workbook) return;
  workbook_ = workbook;
  emit workbookChanged();
}

void ExcelSession::setWindowStarter(std::function<void()> starter) { windowStarter() = std::move(starter); }

}  // namespace kinovar::spreadsheet
