/*
 * Lays out and runs the two printed reaction reports and writes the two Excel exports, all from
 * the ReactRep1 and ReactRep2 tables that BuildReactionReports has just filled. Both reports read
 * ReactRep1 in RCTREP1:KeyTestNo order. The detailed one joins ReactRep2 by test number and prints
 * a block per test with a line per trial. The compact one prints one line per test. The exports
 * read ReactRep1 in stored order through reactionSheetRows, which is the list's order. The
 * detailed export also scans ReactRep2 by test number for each test.
 */
#include "reports_field_rehab/reaction_reports.h"

#include <memory>
#include <vector>

#include "core/latin1.h"
#include "core/work_progress.h"
#include "report/row_source.h"
#include "reports_field_rehab/product_name_item.h"
#include "spreadsheet/excel_run.h"
#include "tables/record.h"
#include "tables/table_access.h"
#include "platform/shown_text.h"
#include "translation/tp_str.h"

namespace kinovar::reports_field_rehab {

using namespace report;
using spreadsheet::ExcelRun;
using spreadsheet::ExcelVariant;

namespace {

// The two stimulus check boxes of both reports.
std::vector<ReportItem> stimulusBoxes(double x, double y) {
  // The boxes are 22 and 24 mm wide and the second starts 23 mm right of the first. At x 134 in
  // the compact report they span 134 to 181, inside the 48 mm Stimuli column.
  return {checkBox({x, y, 22, 5}, latin1("RCTREP1:VISUAL"), latin1("Visual")),
          checkBox({x + 23, y, 24, 5}, latin1("RCTREP1:AUDIBLE"), latin1("Audible"))};
}

// A ReactRep1 row as the exports write it.
struct ReactionSheetRow {
  int32_t testNo = 0;
  QString name, side, dominantSide;
  int32_t date = 0, time = 0, runs = 0, failures = 0;
  // Flags are true for any nonzero stored value.
  bool visual = false, audible = false;
  double average = 0, sd = 0, cv = 0;
};

// ReactRep1 in stored order: the order of the marked rows in the window's list.
std::vector<ReactionSheetRow> reactionSheetRows() {
  // The result is empty when ReactRep1 cannot be opened, and then the exports write no test rows.
  std::vector<ReactionSheetRow> rows;
  tables::TableAccess& tests = tables::TableAccess::of(u"ReactRep1");
  if (!tests.open()) return rows;
  tests.scan([&](tables::Record& r) {
    // Text fields are trimmed of surrounding spaces before they reach the sheet.
    const auto text = [&](const char16_t* field) { return r.text(tests.field(field)).trimmed(); };
    rows.push_back({.testNo = r.get<int32_t>(u"RCTREP1:TESTNO"),
                    .name = text(u"RCTREP1:NAME"),
                    .side = text(u"RCTREP1:SIDE"),
                    .dominantSide = text(u"RCTREP1:DOMINANTSIDE"),
                    .date = r.get<int32_t>(u"RCTREP1:DATE"),
                    .time = r.get<int32_t>(u"RCTREP1:TIME"),
                    .runs = r.get<int32_t>(u"RCTREP1:NOOFRUNS"),
                    .failures = r.get<int32_t>(u"RCTREP1:FAILURES"),
                    .visual = r.get<int32_t>(u"RCTREP1:VISUAL") != 0,
                    .audible = r.get<int32_t>(u"RCTREP1:AUDIBLE") != 0,
                    .average = r.get<double>(u"RCTREP1:AVERAGETIME"),  // the decimals stored, as the list shows them
                    .sd = r.get<double>(u"RCTREP1:STD"),
                    .cv = r.get<double>(u"RCTREP1:CV")});
    return true;
  });
  tests.close();
  return rows;
}

// Used by both exports for the two stimulus flags, in the user's language.
QString yesNo(bool yes) { return translated(yes ? shownText("Yes") : shownText("No")); }

}  // namespace

ReportLayout reactionCompactLayout() {
  ReportLayout layout;
  layout.title = latin1("Reaction time test");
  layout.page.orientation = QPageLayout::Landscape;
  struct Column {
    double x, w;
    const char* title;
  };
  // The date and the time take their whole picture (10 and 8 characters) and the name its 50 mm
  // (about 25 characters): the columns fill the landscape page's 267 mm between its margins, and
  // the side, whose words are short, gives a millimetre.
  const Column columns[] = {{0, 50, "Name"},        {51, 21, "Date"},      {73, 16, "time of day|Time"},
                            {90, 19, "Side"},       {110, 23, "Dominant side"}, {134, 48, "Stimuli"},
                            {183, 16, "No of trials"}, {200, 14, "Failures"}, {215, 22, "Average time[s]"},
                            {238, 14, "STD"},       {253, 14, "CV [%]"}};
  // The title's 205 mm and the product name's 62 mm together fill the 267 mm between the landscape
  // margins.
  std::vector<ReportItem> header{text({0, 0, 205, 8}, layout.title).withFont(boldFont(14)),
                                 productNameItem({205, 0, 62, 8}, "Kinovar", "Impact")};
  for (const Column& c : columns) {
    // The threshold 183 picks the last five columns (trials, failures, average, STD, CV), whose
    // titles align right over their numbers, while "Dominant side" at 110 stays left.
    const bool number = c.x >= 183;
    header.push_back(text({c.x, 11, c.w, 5}, latin1(c.title)).withFont(boldFont(8)).aligned(number ? Align::Right : Align::Left));
  }
  // The rule at 17 mm lies under the 5 mm titles at 11 mm, and the band's 19 mm leaves 2 mm below
  // it.
  header.push_back(line(0, 17, 267, 17));
  layout.pageHeader = band(19, header);
  // The lines print one after another as one group: no break of their own.
  std::vector<ReportItem> detail{
      field({0, 0, 50, 5}, latin1("RCTREP1:NAME"), latin1("@s30")),
      field({51, 0, 21, 5}, latin1("RCTREP1:DATE"), latin1("@D6")),
      field({73, 0, 16, 5}, latin1("RCTREP1:TIME"), latin1("@T4")),
      field({90, 0, 19, 5}, latin1("RCTREP1:SIDE"), latin1("@s10")),
      field({110, 0, 23, 5}, latin1("RCTREP1:DOMINANTSIDE"), latin1("@s10")),
      field({183, 0, 16, 5}, latin1("RCTREP1:NOOFRUNS"), latin1("@n_3")),
      field({200, 0, 14, 5}, latin1("RCTREP1:FAILURES"), latin1("@n_6")),
      field({215, 0, 22, 5}, latin1("RCTREP1:AVERAGETIME"), latin1("@n7.3")),
      field({238, 0, 14, 5}, latin1("RCTREP1:STD"), latin1("@n7.3")),
      field({253, 0, 14, 5}, latin1("RCTREP1:CV"), latin1("@n5.1"))};
  // The two stimulus boxes sit under the "Stimuli" column title at 134 mm.
  for (ReportItem& box : stimulusBoxes(134, 0)) detail.push_back(std::move(box));
  // The 5 mm band height matches every field's 5 mm height, so lines follow without a gap.
  layout.detail = band(5, detail);
  return layout;
}

// One group per RCTREP1:TESTNO, kept together: a 63 mm heading with the test's fields and
// statistics, a trial line per ReactRep2 row, and a 10 mm footer with "--o--". The heading's
// labels step 5 mm from 10 to 30, the rule is at 36, the statistics run 38 to 48, the column
// titles are at 55 and the rule is at 61.
ReportLayout reactionDetailLayout() {
  ReportLayout layout;
  layout.title = latin1("Reaction time test");
  const auto label = [](double y, const char* caption) { return text({0, y, 40, 5}, latin1(caption)); };
  std::vector<ReportItem> heading{
      text({0, 0, 140, 8}, layout.title).withFont(boldFont(14)), productNameItem({140, 0, 40, 8}, "Kinovar", "Impact"),
      label(10, "Date / time:"), field({41, 10, 20, 5}, latin1("RCTREP1:DATE"), latin1("@D6")),
      field({62, 10, 15, 5}, latin1("RCTREP1:TIME"), latin1("@T4")),
      label(15, "Name:"), field({41, 15, 70, 5}, latin1("RCTREP1:NAME"), latin1("@s30")),
      label(20, "Stimuli:"),
      label(25, "Side:"), field({41, 25, 30, 5}, latin1("RCTREP1:SIDE"), latin1("@s10")),
      label(30, "Dominant side:"), field({41, 30, 30, 5}, latin1("RCTREP1:DOMINANTSIDE"), latin1("@s10")),
      line(0, 36, 180, 36),
      label(38, "Standard deviation:"), field({41, 38, 20, 5}, latin1("RCTREP1:STD"), latin1("@n7.3")),
      label(43, "CV[%]:"), field({41, 43, 20, 5}, latin1("RCTREP1:CV"), latin1("@n5.1")),
      label(48, "Average time:"), field({41, 48, 20, 5}, latin1("RCTREP1:AVERAGETIME"), latin1("@n7.3")),
      text({0, 55, 20, 5}, latin1("Trial")).withFont(boldFont(8)).aligned(Align::Right),
      text({25, 55, 40, 5}, latin1("Reaction time[s]")).withFont(boldFont(8)).aligned(Align::Right),
      line(0, 61, 180, 61)};
  // The boxes stand at x 41 on the "Stimuli:" label's line at 20 mm, in line with the other
  // values.
  for (ReportItem& box : stimulusBoxes(41, 20)) heading.push_back(std::move(box));
  layout.groups.push_back(
      group(latin1("RCTREP1:TESTNO"), band(63, heading), band(10, {text({0, 2, 180, 5}, latin1("--o--")).aligned(Align::Center)}))
          .keptTogether());
  // The trial number and reaction time sit under the "Trial" (0, 20 mm) and "Reaction time[s]"
  // (25, 40 mm) titles, both right-aligned there.
  layout.detail = band(5, {field({0, 0, 20, 5}, latin1("RCTREP2:TRIALNO"), latin1("@n_3")),
                           field({25, 0, 40, 5}, latin1("RCTREP2:REACTIONTIME"), latin1("@n7.3"))});
  return layout;
}

ReportOutcome ReactReport(QWidget* parent) {
  // ReactRep1 in test number order, each row joined to its ReactRep2 rows where RCTREP2:TESTNO
  // equals RCTREP1:TESTNO.
  auto rows = std::make_unique<TableRows>(
      TableOrder{latin1("ReactRep1"), latin1("RCTREP1:KeyTestNo")},
      std::vector<JoinedTable>{
          {latin1("ReactRep2"), latin1("RCTREP2:KeyTestNo"), {{latin1("RCTREP1:TESTNO"), latin1("RCTREP2:TESTNO")}}, true}});
  return ReportRun(latin1("ReactReport"), reactionDetailLayout(), std::move(rows)).run(parent);
}

ReportOutcome ReactReport2(QWidget* parent) {
  // No join: one line per ReactRep1 row.
  auto rows = std::make_unique<TableRows>(TableOrder{latin1("ReactRep1"), latin1("RCTREP1:KeyTestNo")});
  return ReportRun(latin1("ReactReport2"), reactionCompactLayout(), std::move(rows)).run(parent);
}

void ReactionCompactToExcel() {
  const std::vector<ReactionSheetRow> tests = reactionSheetRows();
  ExcelRun run(ExcelVariant::SessionWorkbook);
  // The header goes on the session's current row and the tests follow from the next row.
  int row = run.row();
  QStringList titles;
  for (const char* title : {shownText("Name"), shownText("Date"), shownText("Time"), shownText("Side"),
                            shownText("Dominant side"), shownText("Visual stimuli"), shownText("Audible stimuli"),
                            shownText("Trials"), shownText("Failures"), shownText("Average time[s]"), shownText("STD"),
                            shownText("CV[%]")})
    titles << translated(title);
  run.writeHeader(row, titles);
  // Only the name column is widened, to 25.
  run.setWidth(0, 25);
  WorkSteps steps(int64_t(tests.size()));
  for (const ReactionSheetRow& test : tests) {
    // When steps.next() refuses, the loop stops and the rows already written stay.
    if (!steps.next()) break;
    ++row;
    run.writeText(row, 0, test.name);
    run.writeDate(row, 1, test.date);
    run.writeTime(row, 2, test.time);
    run.writeText(row, 3, test.side);
    run.writeText(row, 4, test.dominantSide);
    run.writeText(row, 5, yesNo(test.visual));
    run.writeText(row, 6, yesNo(test.audible));
    run.writeNumber(row, 7, test.runs);
    run.writeNumber(row, 8, test.failures);
    // Rounded to 0.001 for average and STD and to 0.1 for CV, the steps the compact report's @n7.3
    // and @n5.1 pictures print.
    run.writeNumber(row, 9, test.average, 0.001);
    run.writeNumber(row, 10, test.sd, 0.001);
    run.writeNumber(row, 11, test.cv, 0.1);
  }
  // For 3 tests this advances 5 rows: the header, three tests and the empty row.
  run.advanceRow(int(tests.size()) + 2);  // the header, a row per test and an empty row
  run.finish();
}

void ReactionDetailToExcel() {
  const std::vector<ReactionSheetRow> tests = reactionSheetRows();
  tables::TableAccess& trials = tables::TableAccess::of(u"ReactRep2");
  // If ReactRep2 cannot be opened, each block is still written, only without trial rows.
  const bool trialsOpen = trials.open();
  ExcelRun run(ExcelVariant::SessionWorkbook);
  int row = run.row();
  // Writes the label in column 0 and returns the row before moving past it, so each value lands in
  // column 1 beside its label.
  const auto labelled = [&](const char* label) {
    run.writeHeader(row, {translated(label)});
    return row++;
  };
  WorkSteps steps(int64_t(tests.size()));
  for (const ReactionSheetRow& test : tests) {
    if (!steps.next()) break;
    run.writeText(labelled(shownText("Name")), 1, test.name);
    run.writeDate(labelled(shownText("Date")), 1, test.date);
    run.writeTime(labelled(shownText("Time")), 1, test.time);
    run.writeText(labelled(shownText("Side")), 1, test.side);
    run.writeText(labelled(shownText("Dominant side")), 1, test.dominantSide);
    run.writeText(labelled(shownText("Visual stimuli")), 1, yesNo(test.visual));
    run.writeText(labelled(shownText("Audible stimuli")), 1, yesNo(test.audible));
    run.writeNumber(labelled(shownText("Failures")), 1, test.failures);
    run.writeHeader(row++, {translated("Trial"), translated("Reaction time[s]")});
    if (trialsOpen) {
      trials.record().clear();
      trials.record().set(u"RCTREP2:TESTNO", test.testNo);
      // Scans ReactRep2 by RCTREP2:KeyTestNo from this test's number, giving its trials in trial
      // number order.
      trials.scanInOrder(trials.key(u"RCTREP2:KeyTestNo"), 1, [&](tables::Record& r) {
        run.writeNumber(row, 0, r.get<int32_t>(u"RCTREP2:TRIALNO"));
        // The time is read as a float and written rounded to 0.001 s.
        run.writeNumber(row, 1, r.get<float>(u"RCTREP2:REACTIONTIME"), 0.001);
        ++row;
        return true;
      });
    }
    ++row;  // the empty row
  }
  if (trialsOpen) trials.close();
  // Advances by the rows actually written; one test with 3 trials takes 8 labels, the trial
  // header, 3 trials and the empty row, 13 in all.
  run.advanceRow(row - run.row());
  run.finish();
}

}  // namespace kinovar::reports_field_rehab
