#include "spreadsheet/workbook.h"

#include <cmath>

namespace kinovar::spreadsheet {

namespace {

bool inSheet(int row, int column) { return row >= 1 && row <= kMaxRows && column >= 1 && column <= kMaxColumns; }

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
  name.truncate(kMaxSheetName);
  if (name.endsWith(QLatin1Char('\''))) name[name.size() - 1] = QLatin1Char('_');
  return name;
}

bool Worksheet::setValue(int row, int column, CellValue value) {
  if (!inSheet(row, column)) return false;
  if (const double* number = std::get_if<double>(&value); number && !std::isfinite(*number)) value = std::monostate{};
  if (QString* text = std::get_if<QString>(&value)) text->truncate(kMaxCellText);
  cells_[{row, column}].value = std::move(value);
  return true;
}

bool Worksheet::setStyle(int row, int column, int style) {
  if (!inSheet(row, column)) return false;
  cells_[{row, column}].style = style;
  return true;
}

const Cell* Worksheet::cell(int row, int column) const {
  const auto found = cells_.find({row, column});
  return found == cells_.end() ? nullptr : &found->second;
}

Cell* Worksheet::cell(int row, int column) {
  const auto found = cells_.find({row, column});
  return found == cells_.end() ? nullptr : &found->second;
}

void Worksheet::setColumnWidth(int column, double width) {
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
  if (base.isEmpty()) {
    int n = sheetCount() + 1;
    while (nameUsed(QStringLiteral("Sheet%1").arg(n))) ++n;
    base = QStringLiteral("Sheet%1").arg(n);
  }
  QString name = base;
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
  for (size_t i = 0; i < styles_.size(); ++i)
    if (styles_[i] == style) return int(i);
  styles_.push_back(style);
  return int(styles_.size()) - 1;
}

}  // namespace kinovar::spreadsheet
