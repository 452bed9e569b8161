/*
 * Reads the stored tapping tests into report rows and writes the marked ones into an Excel
 * workbook. ReportTable opens a table by its dictionary label with an access object of its own and
 * closes it when it goes out of scope; a missing or unopened table leaves open false, and the
 * callers then return or skip. FillFittsReportList makes one pass over FittsPad1, taking names
 * from one pass over ATHLETE. ExportFittsToExcel fetches each marked test's header record again by
 * its test number and lists that test's FittsPad2 trials under the header.
 */
#include "field_windows/tapping_report.h"

#include <QHash>
#include <cmath>
#include <memory>
#include <type_traits>

#include "core/picture.h"
#include "core/thread_context.h"
#include "core/work_progress.h"
#include "shell/fixed_texts.h"
#include "spreadsheet/excel_run.h"
#include "tables/dictionary.h"
#include "tables/table_access.h"
#include "translation/tp_str.h"

namespace kinovar::field_windows {
namespace {

using tables::Record;
using tables::TableAccess;

// A table object of the caller's context but its own buffer, so a window's buffers stay put.
struct ReportTable {
  // With no table of that label, def is null, access stays null and open is false; the destructor
  // then closes nothing, so only an opened table is closed.
  explicit ReportTable(QStringView label)
      : def(tables::Dictionary::instance().table(label)),
        access(def ? std::make_unique<TableAccess>(*def, ThreadContext::current()) : nullptr),
        open(access && access->open()) {}
  ~ReportTable() {
    if (open) access->close();
  }
  const tables::TableDef* def;
  std::unique_ptr<TableAccess> access;
  bool open;
};

// Maps person id to trimmed name in one pass. When ATHLETE cannot be opened the map is empty, and
// names.value gives each report row an empty name. A repeated id keeps the name of the last record
// read, since insert replaces.
QHash<int32_t, QString> personNames() {
  QHash<int32_t, QString> names;
  ReportTable persons(u"ATHLETE");
  if (!persons.open) return names;
  const tables::FieldDef* id = &persons.def->requireField(u"ATH:ATHID");
  const tables::FieldDef* name = &persons.def->requireField(u"ATH:ATHNAME");
  persons.access->scan([&](Record& r) {
    names.insert(r.get<int32_t>(id), r.text(name).trimmed());
    return true;
  });
  return names;
}

QString trimmedText(const Record& r, QStringView label) { return r.text(&r.table().requireField(label)).trimmed(); }

}  // namespace

// One row per FittsPad1 record in the order scanned, with mark left at 0. The description is
// trimmed before it is cut to 30 characters. The file gives the rows' code and side through
// FittsTestCodes and SideNames.
std::vector<TappingReportRow> FillFittsReportList() {
  std::vector<TappingReportRow> rows;
  ReportTable tests(u"FittsPad1");
  if (!tests.open) return rows;
  const QHash<int32_t, QString> names = personNames();
  tests.access->scan([&](Record& r) {
    rows.push_back({.testNo = r.get<int32_t>(u"FITS1:TESTNO"),
                    .code = FittsTestCodes(r.get<int32_t>(u"FITS1:TESTTYPE")),
                    .name = names.value(r.get<int32_t>(u"FITS1:ATHID")),
                    .description = trimmedText(r, u"FITS1:DESCR").left(30),
                    .side = SideNames(r.get<int16_t>(u"FITS1:SIDE")),
                    .date = r.get<int32_t>(u"FITS1:DATE"),
                    .time = r.get<int32_t>(u"FITS1:TIME"),
                    .targetSize = r.get<int32_t>(u"FITS1:TARGETSIZE"),
                    .targetDistance = r.get<int32_t>(u"FITS1:TARGETDISTANCE")});
    return true;
  });
  return rows;
}

bool ExportFittsToExcel(const std::vector<TappingReportRow>& rows) {
  // The one Excel flow, in a workbook of its own: a cancelled run writes nothing.
  spreadsheet::ExcelRun run(spreadsheet::ExcelVariant::OutsideSession);
  spreadsheet::EasyExcel& excel = run.excel();
  ReportTable headers(u"FittsPad1");
  ReportTable trials(u"FittsPad2");
  int row = 1, column = 1;
  bool firstSheet = true;
  // An empty text is not written, so its cell stays empty; numbers are always written. row and
  // column follow every written cell for placeSessionAt at the end.
  const auto write = [&](int r, int c, const auto& value) {
    if constexpr (std::is_same_v<std::decay_t<decltype(value)>, QString>)
      if (value.isEmpty()) return;  // an empty text leaves its cell empty
    excel.WRITE(r, c, value);
    row = r;
    column = c;
  };
  // Rounding steps per figure: LD and the trial times to 0.01, the mean movement time to 0.001,
  // the percent success to 0.1.
  const auto rounded = spreadsheet::roundedTo;
  // One progress step per listed row, marked or not; a false next() stops the loop before the row
  // is written.
  WorkSteps steps(int64_t(rows.size()));
  for (const TappingReportRow& listed : rows) {
    if (!steps.next()) break;
    if (listed.mark == 0 || !headers.open) continue;
    Record& h = headers.access->record();
    h.clear();
    h.set(u"FITS1:TESTNO", listed.testNo);
    // The header is fetched again by test number. A test no longer stored is skipped and gets no
    // sheet.
    if (!headers.access->fetch(headers.access->key(u"FITS1:KeyTestNo"))) continue;
    // The first test written uses the workbook's first sheet, and each later test adds one; a
    // skipped test adds none.
    if (!firstSheet) excel.ADDSHEET();
    firstSheet = false;
    const char* labels[] = {"Test",        "Name",           "Description",     "Side",
                            "Date",        "Time",           "Target Size",     "Target Distance",
                            "LD",          "Correct Cycles", "Mean movement time", "Percent success"};
    // Labels go in column 1, rows 1 to 12, and each value goes beside its label in column 2: the
    // date, for example, is in row 5, column 2.
    for (int i = 0; i < 12; ++i) write(i + 1, 1, translated(labels[i]));
    write(1, 2, listed.code);
    write(2, 2, listed.name);
    write(3, 2, listed.description);
    write(4, 2, listed.side);
    write(5, 2, formatPicture(u"@D5", double(h.get<int32_t>(u"FITS1:DATE"))));
    write(6, 2, formatPicture(u"@T4", double(h.get<int32_t>(u"FITS1:TIME"))));
    write(7, 2, double(h.get<int32_t>(u"FITS1:TARGETSIZE")));
    write(8, 2, double(h.get<int32_t>(u"FITS1:TARGETDISTANCE")));
    write(9, 2, rounded(h.get<double>(u"FITS1:LD"), 0.01));
    write(10, 2, double(h.get<int32_t>(u"FITS1:NOOFHITS")));
    write(11, 2, rounded(h.get<double>(u"FITS1:MEANMOVEMENTTIME"), 0.001));
    write(12, 2, rounded(h.get<double>(u"FITS1:PERCENTHIT"), 0.1));
    const char* titles[] = {"HitNo", "Time", "PadNo", "Position", "dTime", "Pass"};
    for (int c = 0; c < 6; ++c) write(13, c + 1, translated(titles[c]));
    if (!trials.open) continue;
    // r is raised before each trial's cells, so the first trial lands on row 14, under the titles
    // in row 13.
    int r = 13;
    trials.access->record().clear();
    trials.access->record().set(u"FITS2:TESTNO", listed.testNo);
    trials.access->scanInOrder(trials.access->key(u"FITS2:KeyTestNo"), 1, [&](Record& t) {
      ++r;
      write(r, 1, double(t.get<int32_t>(u"FITS2:HITNO")));
      write(r, 2, rounded(t.get<double>(u"FITS2:TIME"), 0.01));
      write(r, 3, double(t.get<int32_t>(u"FITS2:PADNO")));
      write(r, 4, double(t.get<int32_t>(u"FITS2:POSITION")));
      write(r, 5, rounded(t.get<double>(u"FITS2:DTIME"), 0.01));
      write(r, 6, double(t.get<int32_t>(u"FITS2:PASS")));
      return true;
    });
  }
  // The session's place follows the last cell written.
  run.placeSessionAt(row, column);
  return run.finish();
}

}  // namespace kinovar::field_windows
