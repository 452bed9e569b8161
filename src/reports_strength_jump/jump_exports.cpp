/*
 * Writes the jump work tables out in two forms: as blocks on an Excel session through ExcelRun,
 * and as text lines through TextExport. The column tables from columnsOf supply the titles and
 * fields for kinds 1, 2 and 4. The Excel titles always come from these tables, and the text titles
 * come from them only for kind 1. Kinds 3 and 5 walk each test row of JumpRep3a and then its jumps
 * in JumpRep3b. ExportJumpHeights builds the CMJas.txt and CMJ.txt lines from the list rows first,
 * then hands them to writeAutomaticExports as writers that run later.
 */
#include "reports_strength_jump/jump_exports.h"

#include <QDir>

#include "core/latin1.h"
#include "file_windows/text_export.h"
#include "file_windows/text_line.h"
#include "report_selection/export_steps.h"
#include "reports_strength_jump/jump_codes.h"
#include "reports_strength_jump/work_table_rows.h"
#include "spreadsheet/excel_run.h"
#include "tables/catalogue/catalogue.h"

namespace kinovar::reports_strength_jump {

using file_windows::clipped;
using file_windows::fieldLine;
using file_windows::titleLine;
using file_windows::Titles;
using spreadsheet::ExcelRun;
using tables::Record;

namespace {

// A Stored cell is a height or power kept as stored: written with the two places the report prints.
enum class Cell { Text, Date, Time, Number, Stored };
// One export column: its Latin-1 title, the work-table field it reads, and how its cell is
// written.
struct JumpColumn {
  const char* title;
  const char16_t* field;
  Cell cell;
};

// The three tables are built once and kept. Summary has 14 columns, drops 9 and loads 6. Any kind
// other than SingleJumps or DropJumps, None included, gets the load columns, so callers pass only
// kinds 1, 2 and 4.
const std::vector<JumpColumn>& columnsOf(JumpReportKind kind) {
  static const std::vector<JumpColumn> summary{
      {"Name", u"JMPR1:ATHLETE", Cell::Text},           {"Date", u"JMPR1:DATE", Cell::Date},
      {"Time", u"JMPR1:TIME", Cell::Time},              {"Side", u"JMPR1:SIDE", Cell::Text},
      {"hcg SJ[cm]", u"JMPR1:HCGSJ", Cell::Number},     {"hcg CMJ[cm]", u"JMPR1:HCGCMJ", Cell::Number},
      {"Elastic[%]", u"JMPR1:ELASTIC", Cell::Number},  {"hcg CMJas[cm]", u"JMPR1:HCGCMJAS", Cell::Number},
      {"LJbw hcg[cm]", u"JMPR1:HCGLJBW", Cell::Number}, {"LJ bw[%]", u"JMPR1:BWPERCENT", Cell::Number},
      {"LJ bw/2 hcg[cm]", u"JMPR1:HCGLJBW2", Cell::Number}, {"LJ bw/2[%]", u"JMPR1:BW2PERCENT", Cell::Number},
      {"FT[%]", u"JMPR1:FT", Cell::Number},             {"Sensor", u"JMPR1:SENSORTYPE", Cell::Text}};
  static const std::vector<JumpColumn> drops{
      {"Name", u"JMPR2:ATHLETE", Cell::Text},  {"Date", u"JMPR2:DATE", Cell::Date},
      {"Time", u"JMPR2:TIME", Cell::Time},     {"Side", u"JMPR2:SIDE", Cell::Text},
      {"Drop height[cm]", u"JMPR2:DROPHEIGHT", Cell::Number}, {"hcg[cm]", u"JMPR2:HCG", Cell::Stored},
      {"tc[ms]", u"JMPR2:TC", Cell::Number},   {"tf[ms]", u"JMPR2:TF", Cell::Number},
      {"Power[W/kg]", u"JMPR2:POWER", Cell::Stored}};
  static const std::vector<JumpColumn> loads{
      {"Name", u"JMPR2:ATHLETE", Cell::Text}, {"Date", u"JMPR2:DATE", Cell::Date},
      {"Time", u"JMPR2:TIME", Cell::Time},    {"Load", u"JMPR2:LOAD", Cell::Number},
      {"hcg[cm]", u"JMPR2:HCG", Cell::Stored}, {"tf[ms]", u"JMPR2:TF", Cell::Number}};
  return kind == JumpReportKind::SingleJumps ? summary : kind == JumpReportKind::DropJumps ? drops : loads;
}

QStringList titlesOf(const std::vector<JumpColumn>& columns) {
  QStringList titles;
  for (const JumpColumn& c : columns) titles << latin1(c.title);
  return titles;
}

// Series titles are the first five rebound titles, without "Power[W/kg]". This matches the five
// cells that testsToExcel writes for a series, and the optional power field in testsToText.
const QStringList& jumpTitles(bool withPower) {
  static const QStringList rebound{latin1("Time[s]"), latin1("Jump no."), latin1("hcg[cm]"), latin1("tc[ms]"), latin1("tf[ms]"), latin1("Power[W/kg]")};
  static const QStringList series = rebound.mid(0, 5);
  return withPower ? rebound : series;
}

// The jumps of one test of JumpRep3b in key order, each a step of the export.
template <typename Each>
void eachJump(int32_t testNo, WorkSteps& steps, Each each) {
  // The same `steps` is passed for every test, so callers make it once from rowSteps before
  // walking the tests.
  eachRowOfTest(u"JumpRep3b", u"JMPR3B:KeyTestNo", u"JMPR3B:TESTNO", testNo, steps, each);
}

// Kinds 1, 2 and 4: a title row, a row per work-table row, an empty row.
void tableToExcel(ExcelRun& run, JumpReportKind kind) {
  // A local row counter runs from the session's current row, and the session is only moved at the
  // end, by the difference.
  int row = run.row();
  const std::vector<JumpColumn>& columns = columnsOf(kind);
  // Only the name, date and time columns get explicit widths.
  run.setWidth(0, 25);
  run.setWidth(1, 15);
  run.setWidth(2, 15);
  run.writeHeader(row++, titlesOf(columns));
  // Drop jumps and load jumps both read JumpRep2, each through its own column set.
  eachRow(kind == JumpReportKind::SingleJumps ? u"JumpRep1" : u"JumpRep2", [&](const Record& r) {
    for (int k = 0; k < int(columns.size()); ++k) {
      const JumpColumn& c = columns[size_t(k)];
      switch (c.cell) {
        // Texts without the blanks that fill the work table's field (the sensor's "Contact mat" too).
        case Cell::Text: run.writeText(row, k, clipped(txt(r, c.field))); break;
        case Cell::Date: run.writeDate(row, k, whole(r, c.field)); break;
        case Cell::Time: run.writeTime(row, k, whole(r, c.field)); break;
        case Cell::Number: run.writeNumber(row, k, num(r, c.field)); break;
        case Cell::Stored: run.writeNumber(row, k, num(r, c.field), 0.01); break;
      }
    }
    ++row;
  });
  // The `+ 1` leaves one empty row below the block. For example, starting at row 10 with three
  // records: the header is on 10, the records on 11 to 13, row ends at 14, and the session moves
  // by 5 to row 15.
  run.advanceRow(row + 1 - run.row());
}

// Kinds 3 and 5: per test its name, date, time (and description), a title row, its jumps and
// an empty row.
void testsToExcel(ExcelRun& run, JumpReportKind kind) {
  // Rebound tests get no description line and add the power column.
  const bool rebound = kind == JumpReportKind::ReboundJumps;
  int row = run.row();
  WorkSteps steps = rowSteps(u"JumpRep3b");
  eachTestRow(u"JumpRep3a", [&](const Record& test) {
    // Each heading sits in column 0 and its value in column 1 of the same row, and the value's
    // write advances the row.
    run.writeHeader(row, {latin1("Name")});
    run.writeText(row++, 1, clipped(txt(test, u"JMPR3A:ATHLETE")));
    run.writeHeader(row, {latin1("Date")});
    run.writeDate(row++, 1, whole(test, u"JMPR3A:DATE"));
    run.writeHeader(row, {latin1("Time")});
    run.writeTime(row++, 1, whole(test, u"JMPR3A:TIME"));
    if (!rebound) {
      run.writeHeader(row, {latin1("Description")});
      run.writeText(row++, 1, clipped(txt(test, u"JMPR3A:DESCRIPTION")));
    }
    run.writeHeader(row++, jumpTitles(rebound));
    eachJump(whole(test, u"JMPR3A:TESTNO"), steps, [&](const Record& jump) {
      // The height and power, kept as stored, with the two places the report prints.
      const std::pair<const char16_t*, double> cells[] = {{u"JMPR3B:JUMPTIME", 0}, {u"JMPR3B:JUMPNO", 0},
                                                          {u"JMPR3B:HCG", 0.01},   {u"JMPR3B:TC", 0},
                                                          {u"JMPR3B:TF", 0},       {u"JMPR3B:POWER", 0.01}};
      // `cells` always holds six entries, but a series writes only the first five, which skips
      // power. An entry with 0 as its second value is written as the number is.
      for (int k = 0; k < (rebound ? 6 : 5); ++k) run.writeNumber(row, k, num(jump, cells[k].first), cells[k].second);
      ++row;
    });
    // The empty row after each test is already counted in `row`, so the final advance adds no
    // extra row, unlike tableToExcel.
    ++row;
  });
  run.advanceRow(row - run.row());
}

// The text export writes dates and times as formatted text through these pictures, where the Excel
// block writes them as date and time cells.
QString longDate(const Record& r, QStringView field) { return formatPicture(u"@D18", num(r, field)); }
QString longTime(const Record& r, QStringView field) { return formatPicture(u"@T8", num(r, field)); }

void testsToText(QStringList& lines, JumpReportKind kind) {
  const bool rebound = kind == JumpReportKind::ReboundJumps;
  WorkSteps steps = rowSteps(u"JumpRep3b");
  eachTestRow(u"JumpRep3a", [&](const Record& test) {
    // Unlike the Excel block, no empty line separates one test from the next.
    lines << latin1("Name: ") + clipped(txt(test, u"JMPR3A:ATHLETE")) << latin1("Date: ") + longDate(test, u"JMPR3A:DATE")
          << latin1("Time: ") + longTime(test, u"JMPR3A:TIME");
    if (!rebound) lines << latin1("Description: ") + clipped(txt(test, u"JMPR3A:DESCRIPTION"));
    lines << titleLine(jumpTitles(rebound), Titles::AsGiven, u"; ");
    eachJump(whole(test, u"JMPR3A:TESTNO"), steps, [&](const Record& jump) {
      // The jump time is written with Sign::Shown. Height and power use one place, matching the
      // one place that the build notes for the text export.
      QStringList fields{comma(jump, u"JMPR3B:JUMPTIME", 7, 2, Sign::Shown), comma(jump, u"JMPR3B:JUMPNO", 3, 0),
                         comma(jump, u"JMPR3B:HCG", 5, 1), comma(jump, u"JMPR3B:TC", 5, 0),
                         comma(jump, u"JMPR3B:TF", 5, 0)};
      if (rebound) fields << comma(jump, u"JMPR3B:POWER", 5, 1);
      lines << fieldLine(fields);
    });
  });
}

// Kind 4: the "Name: ", "Date: " and "Time: " lines before each person-and-date group (the
// build numbers each group), then its rows.
void loadJumpsToText(QStringList& lines) {
  // The title line is made once and repeated for every group.
  const QString title = titleLine({latin1("Load"), latin1("hcg[cm]"), latin1("tf[ms]")}, Titles::AsGiven, u"; ");
  bool first = true;
  int32_t group = 0;
  eachRow(u"JumpRep2", [&](const Record& r) {
    // A group starts whenever TESTNO changes. `first` makes the first row open a group whatever
    // its number, since `group` starts at 0.
    if (first || whole(r, u"JMPR2:TESTNO") != group) {
      first = false;
      group = whole(r, u"JMPR2:TESTNO");
      lines << latin1("Name: ") + clipped(txt(r, u"JMPR2:ATHLETE")) << latin1("Date: ") + longDate(r, u"JMPR2:DATE")
            << latin1("Time: ") + longTime(r, u"JMPR2:TIME") << title;
    }
    lines << fieldLine({comma(r, u"JMPR2:LOAD", 5, 1), comma(r, u"JMPR2:HCG", 5, 1), comma(r, u"JMPR2:TF", 5, 0)});
  });
  // With no rows at all, the file still gets the title line.
  if (first) lines << title;
}

}  // namespace

// None writes nothing and leaves the session's row where it was.
void JumpResultsToExcel(ExcelRun& run, JumpReportKind kind) {
  switch (kind) {
    case JumpReportKind::SingleJumps:
    case JumpReportKind::DropJumps:
    case JumpReportKind::LoadJumps: tableToExcel(run, kind); break;
    case JumpReportKind::ReboundJumps:
    case JumpReportKind::Series: testsToExcel(run, kind); break;
    case JumpReportKind::None: break;
  }
}

// Every kind collects its lines first, and they reach the export in one add. For None the export
// gets an empty list.
bool JumpTextExport(JumpReportKind kind) {
  file_windows::TextExport out;
  QStringList lines;
  switch (kind) {
    case JumpReportKind::SingleJumps:
      lines << titleLine(titlesOf(columnsOf(kind)), Titles::AsGiven, u"; ");
      eachRow(u"JumpRep1", [&](const Record& r) {
        // Name and side are taken as txt returns them, not passed through clipped as the Excel
        // block does.
        QStringList fields{txt(r, u"JMPR1:ATHLETE"), longDate(r, u"JMPR1:DATE"), longTime(r, u"JMPR1:TIME"),
                           txt(r, u"JMPR1:SIDE")};
        for (const char16_t* field : {u"JMPR1:HCGSJ", u"JMPR1:HCGCMJ", u"JMPR1:ELASTIC", u"JMPR1:HCGCMJAS",
                                      u"JMPR1:HCGLJBW", u"JMPR1:BWPERCENT", u"JMPR1:HCGLJBW2", u"JMPR1:BW2PERCENT"})
          fields << comma(r, field, 5, 1, field == QStringView(u"JMPR1:ELASTIC") ? Sign::Shown : Sign::Hidden);
        fields << comma(r, u"JMPR1:FT", 3, 0) << txt(r, u"JMPR1:SENSORTYPE");
        lines << fieldLine(fields);
      });
      break;
    case JumpReportKind::DropJumps:
      // The drop-jump text titles are written here, with colons on the first three, rather than
      // taken from columnsOf.
      lines << titleLine({latin1("Name:"), latin1("Date:"), latin1("Time:"), latin1("Side"), latin1("Drop height[cm]"), latin1("hcg[cm]"), latin1("tc[ms]"),
                          latin1("tf[ms]"), latin1("Power[W/kg]")},
                         Titles::AsGiven, u"; ");
      eachRow(u"JumpRep2", [&](const Record& r) {
        lines << fieldLine({txt(r, u"JMPR2:ATHLETE"), longDate(r, u"JMPR2:DATE"), longTime(r, u"JMPR2:TIME"),
                            txt(r, u"JMPR2:SIDE"), comma(r, u"JMPR2:DROPHEIGHT", 5, 1), comma(r, u"JMPR2:HCG", 5, 1),
                            comma(r, u"JMPR2:TC", 5, 0), comma(r, u"JMPR2:TF", 5, 0), comma(r, u"JMPR2:POWER", 5, 1)});
      });
      break;
    case JumpReportKind::LoadJumps: loadJumpsToText(lines); break;
    case JumpReportKind::ReboundJumps:
    case JumpReportKind::Series: testsToText(lines, kind); break;
    case JumpReportKind::None: break;
  }
  out.add(lines);
  return out.finish();
}

QString JumpHeightsTitleLine() {
  return titleLine({latin1("Name"), latin1("Date"), latin1("Time"), latin1("Side"), latin1("hcg[cm]")}, Titles::AsGiven, u"; ");
}

bool ExportJumpHeights(const std::vector<JumpListRow>& rows, const QString& folder) {
  std::vector<report_selection::AutomaticFile> files;
  // CMJas.txt is prepared before CMJ.txt. Each file takes only the marked rows of its own code, in
  // the order the rows are given.
  for (const auto& [code, file] : {std::pair{JumpTypeCode::CMJas, "CMJas.txt"}, {JumpTypeCode::CMJ, "CMJ.txt"}}) {
    QStringList lines;
    for (const JumpListRow& row : rows)
      if (row.mark && row.jumpTypeCode == code)
        lines << fieldLine({row.name, formatPicture(u"@D5", row.date), formatPicture(u"@T4", row.time), row.side,
                            commaNumber(row.hcg, 5, 1)});
    // A type with no marked row adds no entry, so its file is never touched.
    if (lines.isEmpty()) continue;
    // The lines are captured by value so that the writer still has them after this loop iteration
    // ends. The catalogue's ASCII file name is set to `path` before the TextExport is made, so
    // that the export lands at that path.
    files.push_back({.path = QDir(folder).filePath(latin1(file)), .write = [lines](const QString& path) {
                       tables::catalogue::asciiFileName() = path;
                       file_windows::TextExport out;
                       out.add(JumpHeightsTitleLine());
                       out.add(lines);
                       return out.finish();
                     }});
  }
  return report_selection::writeAutomaticExports(files);
}

}  // namespace kinovar::reports_strength_jump
