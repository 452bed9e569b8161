/*
 * The export operations run on an in-memory current workbook. switchTo sets that workbook and,
 * while work progress is watched, keeps one copy of each workbook as it was when first met.
 * changed() lists each touched workbook at most once. WRITE records the last cell for SETFORMAT,
 * and SELECTRANGE records a clamped rectangle for SETFONT and COLUMNWIDTH. Styles go through the
 * workbook's style table by index. KILL saves the listed workbooks, discard restores the kept
 * copies instead, and the destructor calls KILL when neither has run.
 */
#include "spreadsheet/easy_excel.h"

#include <algorithm>

#include "core/work_progress.h"

#include "spreadsheet/excel_session.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/workbook_files.h"

namespace kinovar::spreadsheet {

EasyExcel::EasyExcel() = default;

EasyExcel::~EasyExcel() {
  if (!killed_) KILL();
}

void EasyExcel::switchTo(std::shared_ptr<Workbook> workbook, bool isNew) {
  // Entries are compared by pointer identity, so a workbook already kept is not copied again and
  // its earliest state survives.
  const auto kept = [&](const auto& entry) { return entry.first == workbook; };
  if (WorkProgress::watched() && workbook && std::none_of(before_.begin(), before_.end(), kept))
    before_.emplace_back(workbook, std::make_unique<Workbook>(*workbook));
  current_ = std::move(workbook);
  // The reset selection has first column 0, so SETFONT and COLUMNWIDTH do nothing until the next
  // SELECTRANGE. lastSheet_ -1 marks that no cell has been written in this workbook yet.
  selection_ = {};
  lastSheet_ = -1;
  // A new workbook is marked as changed before anything is written, so KILL writes it even when it
  // stays empty.
  if (isNew) changed();
}

void EasyExcel::changed() {
  if (current_ && std::find(changed_.begin(), changed_.end(), current_) == changed_.end())
    changed_.push_back(current_);
}

void EasyExcel::ADDWORKBOOK(WorkbookUse use) {
  std::shared_ptr<Workbook> workbook = WorkbookFiles::create();
  if (use == WorkbookUse::Session) ExcelSession::instance().adopt(workbook);
  switchTo(std::move(workbook), true);
}

void EasyExcel::ACTIVATEWORKBOOK() {
  // Reusing the session's workbook does not mark it as changed; only a later operation that
  // changes it does.
  if (const std::shared_ptr<Workbook>& session = ExcelSession::instance().workbook())
    switchTo(session, false);
  else
    ADDWORKBOOK(WorkbookUse::Session);
}

QString EasyExcel::ADDSHEET(const QString& name) {
  if (!current_) return {};
  changed();
  return current_->addSheet(name);
}

void EasyExcel::SELECTSHEET(const QString& name) {
  if (current_) current_->selectSheet(name);
}

void EasyExcel::SELECTRANGE(int firstRow, int firstColumn, int lastRow, int lastColumn) {
  Selection s;
  // Reversed corners are swapped and clamped: SELECTRANGE(5, 4, 2, 2) selects rows 2 to 5 and
  // columns 2 to 4. SELECTRANGE(0, 3, 0, 0) sets wholeColumns and selects column 3 alone.
  s.wholeColumns = firstRow == 0 && lastRow == 0;
  s.firstRow = std::max(1, std::min(firstRow, lastRow));
  s.lastRow = std::min(kMaxRows, std::max(firstRow, lastRow));
  if (lastColumn == 0) lastColumn = firstColumn;
  s.firstColumn = std::max(1, std::min(firstColumn, lastColumn));
  s.lastColumn = std::min(kMaxColumns, std::max(firstColumn, lastColumn));
  selection_ = s;
}

void EasyExcel::WRITE(int row, int column, double value) {
  // When setValue refuses the value, the workbook stays unmarked and the last written cell is
  // unchanged.
  if (!current_ || !current_->active().setValue(row, column, value)) return;
  changed();
  lastSheet_ = current_->activeIndex();
  lastRow_ = row;
  lastColumn_ = column;
}

void EasyExcel::WRITE(int row, int column, const QString& text) {
  if (!current_ || !current_->active().setValue(row, column, text)) return;
  changed();
  lastSheet_ = current_->activeIndex();
  lastRow_ = row;
  lastColumn_ = column;
}

void EasyExcel::SETFONT(uint32_t colour, int style) {
  if (!current_ || selection_.firstColumn == 0) return;
  Worksheet& sheet = current_->active();
  auto restyle = [&](int old) {
    // restyle copies the old style, changes only its colour, bold and italic, and gets that
    // combination's index from styleIndex.
    CellStyle font = current_->styles()[size_t(old)];
    font.colour = colour;
    // The low 12 bits carry the weight. kHeaderStyle 4796 gives 4796 & 0xFFF = 700, so bold, and
    // the 4096 bit sets italic.
    font.bold = (style & 0xFFF) >= kFontWeightBold;
    font.italic = (style & kFontItalic) != 0;
    return current_->styleIndex(font);
  };
  const Selection& s = selection_;
  // For whole columns, each column's own style changes, and so does every existing cell in those
  // columns whose style is not 0.
  if (s.wholeColumns) {
    for (int c = s.firstColumn; c <= s.lastColumn; ++c) sheet.setColumnStyle(c, restyle(sheet.columnStyle(c)));
    // Restyling a cell that exists changes it in place, so the walk stays valid.
    for (const PlacedCell placed : sheet.cells())
      if (placed.column >= s.firstColumn && placed.column <= s.lastColumn && placed.cell.style != 0)
        sheet.setStyle(placed.row, placed.column, restyle(placed.cell.style));
  } else {
    // In a rectangle every cell gets a style; a cell that does not exist yet starts from its
    // column's style.
    for (int r = s.firstRow; r <= s.lastRow; ++r)
      for (int c = s.firstColumn; c <= s.lastColumn; ++c) {
        const Cell* cell = sheet.cell(r, c);
        sheet.setStyle(r, c, restyle(cell ? cell->style : sheet.columnStyle(c)));
      }
  }
  changed();
}

void EasyExcel::SETFORMAT(int kind, const QString& first, const QString& second, const QString& third) {
  // Only the cell written last on the sheet that is still active is formatted.
  if (!current_ || lastSheet_ != current_->activeIndex()) return;
  QString separator;
  if (kind == kDateFormat) separator = QStringLiteral(".");
  if (kind == kTimeFormat) separator = QStringLiteral(":");
  if (separator.isEmpty()) return;
  Worksheet& sheet = current_->active();
  const Cell* cell = sheet.cell(lastRow_, lastColumn_);
  if (!cell) return;
  // A style of 0 falls back to the column's style as the base for the new format.
  CellStyle format = current_->styles()[size_t(cell->style ? cell->style : sheet.columnStyle(lastColumn_))];
  format.numberFormat = QStringList{first, second, third}.join(separator);
  sheet.setStyle(lastRow_, lastColumn_, current_->styleIndex(format));
  changed();
}

void EasyExcel::COLUMNWIDTH(double characters) {
  if (!current_ || selection_.firstColumn == 0) return;
  for (int c = selection_.firstColumn; c <= selection_.lastColumn; ++c) current_->active().setColumnWidth(c, characters);
  changed();
}

bool EasyExcel::KILL() {
  killed_ = true;
  current_.reset();
  std::vector<std::shared_ptr<Workbook>> changed = std::move(changed_);
  // Clearing after the move leaves changed_ surely empty, so later operations start a fresh list.
  changed_.clear();
  return WorkbookFiles::save(changed);
}

void EasyExcel::discard() {
  killed_ = true;
  current_.reset();
  changed_.clear();
  // Each kept copy is moved back into the shared workbook object, so every holder of that pointer,
  // the session included, sees the earlier content.
  for (auto& [workbook, before] : before_) *workbook = std::move(*before);
  before_.clear();
}

}  // namespace kinovar::spreadsheet
