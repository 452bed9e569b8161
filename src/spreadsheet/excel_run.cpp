#include "spreadsheet/excel_run.h"

#include <cmath>

#include "core/day_time.h"
#include "core/decimal_rounding.h"
#include "core/work_progress.h"
#include "spreadsheet/excel_session.h"

namespace kinovar::spreadsheet {

void beginSessionIfClosed() {
  ExcelSession& session = ExcelSession::instance();
  if (!session.isOpen()) session.begin();
}

double roundedTo(double value, double step) {
  if (!(step > 0) || !std::isfinite(value)) return value;
  // A step of 1, 0.1, 0.01 ... rounds in decimal to its places and gives the double nearest to
  // the result: -61.39 is written -61.39, not the -61.390000000000001 of 6139 steps of 0.01.
  double scale = 1;
  for (int places = 0; places <= 9; ++places, scale *= 10)
    if (std::fabs(step * scale - 1) < 1e-9) return roundedToPlaces(value, places);
  return roundedScaled(value / step, 0) * step;
}

ExcelRun::ExcelRun(ExcelVariant variant) : variant_(variant) {
  ExcelSession& session = ExcelSession::instance();
  switch (variant) {
    case ExcelVariant::SessionWorkbook:
      if (session.isOpen()) {
        excel_.ACTIVATEWORKBOOK();
      } else {
        excel_.ADDWORKBOOK(WorkbookUse::Session);
        session.begin();
        beganSession_ = true;
      }
      break;
    case ExcelVariant::CallerStartsSession:
      excel_.ACTIVATEWORKBOOK();
      break;
    case ExcelVariant::OwnWorkbookInSession:
      beganSession_ = !session.isOpen();
      beginSessionIfClosed();
      excel_.ADDWORKBOOK(WorkbookUse::Own);
      break;
    case ExcelVariant::OutsideSession:
      excel_.ADDWORKBOOK(WorkbookUse::Own);
      return;  // from A1, whatever the session holds
  }
  // A workbook of its own starts at its first row: the session's row counts the rows of the
  // session's workbook, and a new workbook that took it over began with rows of nothing.
  row_ = variant == ExcelVariant::OwnWorkbookInSession ? 1 : session.row();
  column_ = session.column();
  before_ = session.mark();
}

ExcelRun::~ExcelRun() {
  if (!finished_) finish();
}

void ExcelRun::writeHeader(int row, const QStringList& texts, int firstK) {
  if (texts.isEmpty()) return;
  for (int i = 0; i < texts.size(); ++i) excel_.WRITE(row, columnAt(firstK + i), texts[i]);
  excel_.SELECTRANGE(row, columnAt(firstK), row, columnAt(firstK + int(texts.size()) - 1));
  excel_.SETFONT(kHeaderColour, kHeaderStyle);
}

void ExcelRun::setWidth(int k, double characters) {
  excel_.SELECTRANGE(0, columnAt(k), 0, 0);
  excel_.COLUMNWIDTH(characters);
}

void ExcelRun::writeText(int row, int k, const QString& text) { excel_.WRITE(row, columnAt(k), text); }

void ExcelRun::writeNumber(int row, int k, double value, double step) {
  excel_.WRITE(row, columnAt(k), roundedTo(value, step));
}

void ExcelRun::writeDate(int row, int k, int32_t day) {
  excel_.WRITE(row, columnAt(k), double(daytime::toSpreadsheetDate(day)));
  excel_.SETFORMAT(kDateFormat, QStringLiteral("dd"), QStringLiteral("mm"), QStringLiteral("yy"));
}

void ExcelRun::writeTime(int row, int k, int32_t hundredths) {
  excel_.WRITE(row, columnAt(k), daytime::toSpreadsheetTime(hundredths));
  excel_.SETFORMAT(kTimeFormat, QStringLiteral("hh"), QStringLiteral("mm"), QStringLiteral("ss"));
}

void ExcelRun::advanceRow(int rows) {
  // Only a block in the session's workbook moves its row.
  if (variant_ == ExcelVariant::OutsideSession || variant_ == ExcelVariant::OwnWorkbookInSession || rows <= 0) return;
  ExcelSession::instance().setRow(row_ + rows);
}

void ExcelRun::placeSessionAt(int row, int column) { placeAfter_ = {row, column}; }

bool ExcelRun::finish() {
  finished_ = true;
  if (WorkProgress::cancelled()) {
    excel_.discard();
    // A session this run began ends with it: it would name a workbook never written.
    if (beganSession_) ExcelSession::instance().end();
    else if (variant_ != ExcelVariant::OutsideSession) ExcelSession::instance().restore(before_);
    return false;
  }
  if (placeAfter_) {
    ExcelSession::instance().setRow(placeAfter_->first);
    ExcelSession::instance().setColumn(placeAfter_->second);
  }
  return excel_.KILL();
}

NextExportRepeat::NextExportRepeat(QObject* window, std::function<void()> exportAgain) {
  connection_ = QObject::connect(&ExcelSession::instance(), &ExcelSession::nextExportRequested, window,
                                 std::move(exportAgain));
}

NextExportRepeat::~NextExportRepeat() { QObject::disconnect(connection_); }

}  // namespace kinovar::spreadsheet
