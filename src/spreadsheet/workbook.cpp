/*
 * Keeps a workbook's sheets, cells, column formats and style table in memory. Cells reach a sheet
 * only through place, which grows the row table to the requested row, keeps each row sorted by
 * column and counts each new cell once; setValue and setStyle both go through it, so either may
 * create a cell. Sheet names pass through acceptableSheetName when added and, as a fallback, when
 * selected, and they are compared without regard to letter case. styleIndex returns the index of
 * an equal style already in the table, so cells with the same look share one index.
 */
#include "spreadsheet/workbook.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kinovar::spreadsheet {

namespace {

bool inSheet(int row, int column) { return row >= 1 && row <= kMaxRows && column >= 1 && column <= kMaxColumns; }

// Where a column's cell is, or would go, in a row kept in column order.
template <typename Row>
auto columnPlace(Row& row, int column) {
  // Appending past the row's last column skips the binary search; otherwise lower_bound finds the
  // first cell at or after the wanted column.
  if (row.empty() || row.back().column < column) return row.end();
  return std::lower_bound(row.begin(), row.end(), column,
                          [](const RowCell& placed, int wanted) { return placed.column < wanted; });
}

// Characters a sheet name cannot hold: the ones the file format reserves, and control characters.
bool refusedInSheetName(QChar c) {
  static const QString reserved = QStringLiteral("[]:*?/\\");
  return c.unicode() < 0x20 || reserved.contains(c);
}

}  // namespace

QString acceptableSheetName(const QString& wanted) {
  QString name = wanted;
  for (QChar& c : name)
    if (refusedInSheetName(c)) c = QLatin1Char('_');
  // A sheet name may not begin or end with an apostrophe (formulas quote sheet names with it).
  if (name.startsWith(QLatin1Char('\''))) name[0] = QLatin1Char('_');
  // The cut comes before the end check because truncating can leave an apostrophe at the new end,
  // as when a 40-character name has an apostrophe as its 31st character.
  name.truncate(kMaxSheetName);
  if (name.endsWith(QLatin1Char('\''))) name[name.size() - 1] = QLatin1Char('_');
  return name;
}

Cell* Worksheet::place(int row, int column) {
  if (!inSheet(row, column)) return nullptr;
  // Every row up to the requested one is created empty, so rows_ stays indexed by row - 1.
  if (size_t(row) > rows_.size()) rows_.resize(size_t(row));
  SheetRow& cells = rows_[size_t(row) - 1];
  // A new row is usually as wide as the one above it: room for that many cells at once.
  if (cells.empty() && row > 1) cells.reserve(rows_[size_t(row) - 2].size());
  const auto at = columnPlace(cells, column);
  if (at != cells.end() && at->column == column) return &at->cell;
  // Only an inserted cell is counted, so cellCount_ matches the number of cells SheetCells walks.
  ++cellCount_;
  return &cells.insert(at, RowCell{column, {}})->cell;
}

bool Worksheet::setValue(int row, int column, CellValue value) {
  Cell* cell = place(row, column);
  if (!cell) return false;
  // The cell already exists at this point, so an infinite or NaN number leaves a cell that keeps
  // its style and holds no value.
  if (const double* number = std::get_if<double>(&value); number && !std::isfinite(*number)) value = std::monostate{};
  if (QString* text = std::get_if<QString>(&value)) text->truncate(kMaxCellText);
  cell->value = std::move(value);
  return true;
}

bool Worksheet::setStyle(int row, int column, int style) {
  Cell* cell = place(row, column);
  if (!cell) return false;
  cell->style = style;
  return true;
}

const Cell* Worksheet::cell(int row, int column) const {
  if (row < 1 || size_t(row) > rows_.size()) return nullptr;
  const SheetRow& cells = rows_[size_t(row) - 1];
  const auto at = columnPlace(cells, column);
  return at != cells.end() && at->column == column ? &at->cell : nullptr;
}

Cell* Worksheet::cell(int row, int column) {
  // The const overload does the lookup; the pointer it returns refers to this non-const sheet, so
  // removing const from it is allowed.
  return const_cast<Cell*>(std::as_const(*this).cell(row, column));
}

void Worksheet::setColumnWidth(int column, double width) {
  // Columns outside the sheet and negative widths are ignored; a width of 0 is kept.
  if (column >= 1 && column <= kMaxColumns && width >= 0) widths_[column] = width;
}

std::optional<double> Worksheet::columnWidth(int column) const {
  const auto found = widths_.find(column);
  if (found == widths_.end()) return std::nullopt;
  return found->second;
}

void Worksheet::setColumnStyle(int column, int style) {
  if (column >= 1 && column <= kMaxColumns) columnStyles_[column] = style;
}

int Worksheet::columnStyle(int column) const {
  const auto found = columnStyles_.find(column);
  return found == columnStyles_.end() ? 0 : found->second;
}

std::vector<int> Worksheet::formattedColumns() const {
  std::vector<int> columns;
  for (const auto& [column, width] : widths_) columns.push_back(column);
  // A column with both a width and a style is listed once; the sort merges the ascending orders of
  // the two maps.
  for (const auto& [column, style] : columnStyles_)
    if (!widths_.count(column)) columns.push_back(column);
  std::sort(columns.begin(), columns.end());
  return columns;
}

Workbook::Workbook() { sheets_.emplace_back(QStringLiteral("Sheet1")); }

bool Workbook::nameUsed(const QString& name) const { return sheetIndex(name) >= 0; }

int Workbook::sheetIndex(const QString& name) const {
  for (size_t i = 0; i < sheets_.size(); ++i)
    if (sheets_[i].name().compare(name, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

QString Workbook::addSheet(const QString& wanted) {
  QString base = acceptableSheetName(wanted);
  // An empty acceptable name takes Sheet<n> counting up from the sheet count plus one: with Sheet1
  // and Sheet3 present, n starts at 3, finds Sheet3 taken and gives Sheet4.
  if (base.isEmpty()) {
    int n = sheetCount() + 1;
    while (nameUsed(QStringLiteral("Sheet%1").arg(n))) ++n;
    base = QStringLiteral("Sheet%1").arg(n);
  }
  QString name = base;
  // Each try rebuilds from the base, so suffixes never stack, and the suffix replaces the base's
  // tail instead of lengthening it: a 31-character base with " (2)" keeps its first 27 characters.
  for (int n = 2; nameUsed(name); ++n) {
    const QString suffix = QStringLiteral(" (%1)").arg(n);
    name = base.left(kMaxSheetName - int(suffix.size())) + suffix;
  }
  sheets_.emplace_back(name);
  active_ = sheetCount() - 1;
  return name;
}

bool Workbook::selectSheet(const QString& name) {
  // A name as the caller first wanted it finds the sheet that got its acceptable form.
  int index = sheetIndex(name);
  if (index < 0) index = sheetIndex(acceptableSheetName(name));
  if (index < 0) return false;
  active_ = index;
  return true;
}

int Workbook::styleIndex(const CellStyle& style) {
  // Linear search by equality; the default style placed at index 0 on construction makes an
  // all-default style map to 0.
  for (size_t i = 0; i < styles_.size(); ++i)
    if (styles_[i] == style) return int(i);
  styles_.push_back(style);
  return int(styles_.size()) - 1;
}

}  // namespace kinovar::spreadsheet
