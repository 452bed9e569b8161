// A workbook in memory, as the Excel exports fill it: ordered worksheets with one active, sparse
// cells holding text or a number, per-cell font colour, bold, italic and number format, and
// column widths. Rows and columns are 1-based as the exports count them. xlsx_file.h writes it.
//
// Not thread-safe; every export runs on the GUI thread.
#pragma once
#include <QString>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace kinovar::spreadsheet {

// The largest sheet a spreadsheet file holds; cells outside are not kept.
inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxColumns = 16384;
// Longest sheet name and longest text of one cell.
inline constexpr int kMaxSheetName = 31;
inline constexpr int kMaxCellText = 32767;

struct CellStyle {
  // Font colour as the system keeps colours (0x00BBGGRR); none: the default colour.
  std::optional<uint32_t> colour;
  bool bold = false;
  bool italic = false;
  QString numberFormat;  // empty: General

  bool operator==(const CellStyle&) const = default;
};

// No value (a cell that only carries a style), a number or a text.
using CellValue = std::variant<std::monostate, double, QString>;

struct Cell {
  CellValue value;
  int style = 0;  // index into Workbook::styles(); 0 is the plain style
};

// A cell of a row with its column; a row keeps them in column order.
struct RowCell {
  int column = 0;
  Cell cell;
};
using SheetRow = std::vector<RowCell>;

// A cell with its place, as a sheet's cells are walked.
struct PlacedCell {
  int row;
  int column;
  const Cell& cell;
};

// Every cell of a sheet in row order, then column order.
class SheetCells {
 public:
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = PlacedCell;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = PlacedCell;

    Iterator(const std::vector<SheetRow>* rows, size_t row, size_t at) : rows_(rows), row_(row), at_(at) { skipEmptyRows(); }
    PlacedCell operator*() const {
      const RowCell& placed = (*rows_)[row_][at_];
      return {int(row_) + 1, placed.column, placed.cell};
    }
    Iterator& operator++() {
      ++at_;
      skipEmptyRows();
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const Iterator& other) const { return row_ == other.row_ && at_ == other.at_; }

   private:
    void skipEmptyRows() {
      while (row_ < rows_->size() && at_ >= (*rows_)[row_].size()) {
        ++row_;
        at_ = 0;
      }
    }

    const std::vector<SheetRow>* rows_;
    size_t row_;
    size_t at_;
  };

  SheetCells(const std::vector<SheetRow>& rows, size_t count) : rows_(rows), count_(count) {}
  Iterator begin() const { return {&rows_, 0, 0}; }
  Iterator end() const { return {&rows_, rows_.size(), 0}; }
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }

 private:
  const std::vector<SheetRow>& rows_;
  size_t count_;
};

// A sheet keeps its cells row by row: one array per row, indexed by row number, each holding its
// cells in column order. Exports write row after row, or a block column after column, so a new
// cell almost always goes at the end of its row; a sheet of a million cells then costs about
// one allocation per row instead of one per cell, and is written in order without sorting.
class Worksheet {
 public:
  explicit Worksheet(QString name) : name_(std::move(name)) {}

  const QString& name() const { return name_; }

  // Sets the value and keeps the cell's style. A number that is not finite has no spreadsheet
  // value and leaves the cell empty; a text is cut to kMaxCellText. False outside the sheet.
  bool setValue(int row, int column, CellValue value);
  // Sets the style of one cell, creating it empty when it holds nothing yet.
  bool setStyle(int row, int column, int style);
  const Cell* cell(int row, int column) const;
  Cell* cell(int row, int column);

  // Cells in row order, then column order.
  SheetCells cells() const { return {rows_, cellCount_}; }
  // Row r of the sheet is rows()[r - 1]; rows after the last one used are not there.
  const std::vector<SheetRow>& rows() const { return rows_; }

  // Width in characters of a whole column; the default width where none was set.
  void setColumnWidth(int column, double width);
  std::optional<double> columnWidth(int column) const;
  // The style of every cell of a column that has none of its own (a whole column selected).
  void setColumnStyle(int column, int style);
  int columnStyle(int column) const;
  // Columns with a width or a style of their own.
  std::vector<int> formattedColumns() const;

 private:
  // The cell at (row, column), made empty when the sheet has none there; null outside the sheet.
  Cell* place(int row, int column);

  QString name_;
  std::vector<SheetRow> rows_;
  size_t cellCount_ = 0;
  std::map<int, double> widths_;
  std::map<int, int> columnStyles_;
};

class Workbook {
 public:
  // One worksheet, "Sheet1", active.
  Workbook();

  int sheetCount() const { return int(sheets_.size()); }
  Worksheet& sheet(int index) { return sheets_[size_t(index)]; }
  const Worksheet& sheet(int index) const { return sheets_[size_t(index)]; }
  int activeIndex() const { return active_; }
  Worksheet& active() { return sheets_[size_t(active_)]; }

  // Appends a worksheet and makes it active; returns the name it got. A spreadsheet refuses some
  // names, so the wanted name is made acceptable: characters a sheet name cannot hold become '_',
  // it is cut to 31 characters, an empty name becomes "Sheet<n>", and a name already used (in any
  // letter case) gets " (2)", " (3)" ... The caller keeps the returned name to select the sheet.
  QString addSheet(const QString& wanted = {});
  // Makes the sheet of that name (any letter case) active; false, and the active sheet kept, when
  // there is none.
  bool selectSheet(const QString& name);
  // The index of a sheet by name (any letter case), -1 when none.
  int sheetIndex(const QString& name) const;

  // The index of a style in this workbook's style table, added when new.
  int styleIndex(const CellStyle& style);
  const std::vector<CellStyle>& styles() const { return styles_; }

  // The file the workbook is written to, and whether it has been written yet (set by whoever
  // keeps the workbook).
  QString file;
  bool written = false;

 private:
  bool nameUsed(const QString& name) const;

  std::vector<Worksheet> sheets_;
  int active_ = 0;
  std::vector<CellStyle> styles_{CellStyle{}};
};

// A wanted sheet name with the characters a spreadsheet refuses replaced and cut to 31.
QString acceptableSheetName(const QString& wanted);

}  // namespace kinovar::spreadsheet
