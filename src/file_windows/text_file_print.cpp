#include "file_windows/text_file_print.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <climits>

#include "file_windows/text_lines.h"
#include "report/report_layout.h"
#include "report/report_run.h"
#include "report/row_source.h"

namespace kinovar::file_windows {

namespace {

// Characters of one printed line: what fits across a portrait page in the 8-point fixed font.
constexpr int kPrintedChars = 100;
// The most of one file line that is printed (a binary file is one endless "line").
constexpr int kLongestLine = 1 << 15;

report::ReportLayout layoutFor(const QString& path) {
  using namespace report;
  ReportFont fixed;
  // The face the system's fixed font resolves to ("monospace" itself names no face).
  fixed.family = QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
  fixed.pointSize = 8;
  ReportLayout layout;
  layout.title = QDir::toNativeSeparators(path);
  layout.variables.insert(QStringLiteral("FILE"), layout.title);
  layout.pageHeader = band(9, {field({0, 0, 150, 5}, QStringLiteral("FILE"), QStringLiteral("@s255")),
                               pageNumber({150, 0, 30, 5}, QStringLiteral("Page %1 of %2")).aligned(Align::Right),
                               line(0, 6.5, 180, 6.5)});
  layout.detail = band(3.6, {field({0, 0, 180, 3.6}, QStringLiteral("A1:TEXTLINE"), QStringLiteral("@s255")).withFont(fixed)});
  return layout;
}

}  // namespace

void printTextFile(TextLines& lines, QWidget* parent) {
  lines.reach(INT_MAX);
  int line = 0;
  QString rest;  // what of the current line is still to print
  bool inLine = false;
  auto rows = std::make_unique<report::CallbackRows>(
      [&](report::RowWriter& row) {
        if (!inLine) {
          if (line >= lines.count()) return false;
          rest = lines.text(line++, kLongestLine);
          inLine = true;
        }
        row.set(QStringLiteral("A1:TEXTLINE"), rest.left(kPrintedChars));
        rest.remove(0, kPrintedChars);
        inLine = !rest.isEmpty();
        return true;
      },
      lines.count());
  report::ReportRun(QStringLiteral("TextFileView"), layoutFor(lines.path()), std::move(rows)).run(parent);
}

}  // namespace kinovar::file_windows
