#include "spreadsheet/xlsx_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <algorithm>
#include <vector>
#include <xlsxwriter.h>

#include "platform/file_replacement.h"
#include "spreadsheet/workbook.h"

namespace kinovar::spreadsheet {

namespace {

// The system keeps colours as 0x00BBGGRR; the file wants 0xRRGGBB, and black spelled apart
// from "no colour".
lxw_color_t fileColour(uint32_t systemColour) {
  const uint32_t red = systemColour & 0xFF;
  const uint32_t green = (systemColour >> 8) & 0xFF;
  const uint32_t blue = (systemColour >> 16) & 0xFF;
  const uint32_t rgb = (red << 16) | (green << 8) | blue;
  return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : rgb;
}

// The formats of one workbook's style table, made as the cells need them (style 0: none).
class Formats {
 public:
  Formats(lxw_workbook* file, const Workbook& workbook)
      : file_(file), styles_(workbook.styles()), made_(styles_.size(), nullptr) {}

  lxw_format* of(int style) {
    if (style <= 0 || size_t(style) >= styles_.size()) return nullptr;
    lxw_format*& format = made_[size_t(style)];
    if (!format) format = make(styles_[size_t(style)]);
    return format;
  }

 private:
  lxw_format* make(const CellStyle& style) {
    lxw_format* format = workbook_add_format(file_);
    if (style.colour) format_set_font_color(format, fileColour(*style.colour));
    if (style.bold) format_set_bold(format);
    if (style.italic) format_set_italic(format);
    if (!style.numberFormat.isEmpty()) format_set_num_format(format, style.numberFormat.toUtf8().constData());
    return format;
  }

  lxw_workbook* file_;
  const std::vector<CellStyle>& styles_;
  std::vector<lxw_format*> made_;
};

// Texts reach the library as UTF-8 through one buffer that grows to the longest text, not through
// a new array per cell. Text with a lone surrogate takes QString's own conversion, so it comes out
// as it always has ('?' where the encoder would put U+FFFD).
class Utf8Texts {
 public:
  const char* of(const QString& text) {
    const size_t needed = size_t(encoder_.requiredSpace(text.size())) + 1;
    if (buffer_.size() < needed) buffer_.resize(needed);
    char* end = encoder_.appendToBuffer(buffer_.data(), text);
    if (encoder_.hasError()) {
      encoder_.resetState();
      const QByteArray converted = text.toUtf8();
      end = std::copy(converted.begin(), converted.end(), buffer_.data());
    }
    *end = '\0';
    return buffer_.data();
  }

 private:
  QStringEncoder encoder_{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
  std::vector<char> buffer_;
};

void writeCell(lxw_worksheet* sheet, int row, int column, const CellValue& value, lxw_format* format,
               Utf8Texts& texts) {
  const lxw_row_t r = lxw_row_t(row - 1);
  const lxw_col_t c = lxw_col_t(column - 1);
  if (const double* number = std::get_if<double>(&value)) {
    worksheet_write_number(sheet, r, c, *number, format);
  } else if (const QString* text = std::get_if<QString>(&value); text && !text->isEmpty()) {
    worksheet_write_string(sheet, r, c, texts.of(*text), format);
  } else if (format) {
    worksheet_write_blank(sheet, r, c, format);
  }
}

bool writeSheet(lxw_workbook* file, const Worksheet& sheet, Formats& formats, Utf8Texts& texts, bool active) {
  lxw_worksheet* out = workbook_add_worksheet(file, sheet.name().toUtf8().constData());
  if (!out) return false;
  if (active) worksheet_activate(out);
  for (int column : sheet.formattedColumns()) {
    const lxw_col_t c = lxw_col_t(column - 1);
    worksheet_set_column(out, c, c, sheet.columnWidth(column).value_or(LXW_DEF_COL_WIDTH),
                         formats.of(sheet.columnStyle(column)));
  }
  // Row by row, each in column order, as the file lists them.
  const std::vector<SheetRow>& rows = sheet.rows();
  for (size_t r = 0; r < rows.size(); ++r)
    for (const RowCell& placed : rows[r]) {
      // A cell without a style of its own shows its column's, as in the spreadsheet program.
      const int style = placed.cell.style ? placed.cell.style : sheet.columnStyle(placed.column);
      writeCell(out, int(r) + 1, placed.column, placed.cell.value, formats.of(style), texts);
    }
  return true;
}

}  // namespace

bool writeXlsx(const Workbook& workbook, const QString& path, QString* reason) {
  if (!makeFolderFor(path, reason)) return false;
  // The library names no reason when it cannot create its file; making it first gives one.
  const QString part = makeAsideFile(path, reason);
  if (part.isEmpty()) return false;
  const QByteArray partName = QFile::encodeName(part);
  lxw_workbook_options options{};
  lxw_workbook* file = workbook_new_opt(partName.constData(), &options);
  if (!file) {
    if (reason) *reason = QStringLiteral("out of memory");
    dropAsideFile(part, reason);
    return false;
  }
  Formats formats(file, workbook);
  Utf8Texts texts;
  QString refusedSheet;
  for (int i = 0; i < workbook.sheetCount() && refusedSheet.isEmpty(); ++i)
    if (!writeSheet(file, workbook.sheet(i), formats, texts, i == workbook.activeIndex()))
      refusedSheet = workbook.sheet(i).name();
  errno = 0;
  const lxw_error closed = workbook_close(file);
  // The library's words name its step; the system's reason (a full disk) is the one the user can act on.
  const int systemError = errno;
  if (closed != LXW_NO_ERROR || !refusedSheet.isEmpty()) {
    if (reason)
      *reason = !refusedSheet.isEmpty() ? QStringLiteral("the sheet name %1 is refused").arg(refusedSheet)
                : systemError != 0      ? QStringLiteral("%1 (%2)").arg(QString::fromUtf8(lxw_strerror(closed)), qt_error_string(systemError))
                                        : QString::fromUtf8(lxw_strerror(closed));
    dropAsideFile(part, reason);
    return false;
  }
  return replaceWithPart(part, path, reason);
}

}  // namespace kinovar::spreadsheet
