/*
 * Fills the stair-test list and the three stair report work tables. FillStairTestList scans
 * StairTest1 in person-key order, drops tests whose stored group does not match, then checks
 * person and period through FilterCheck. BuildStairReports runs inside rewriteWorkTables, whose
 * output tables arrive in the order StairRep1, StairRep2, StairRep3. For each marked test it
 * writes a header row, then a row per step read by step number, then the per-side average powers.
 * Marked tests that can no longer be read are collected in `gone`, and any failed insert stops the
 * build with false.
 */
#include "reports_field_rehab/stair_report_tables.h"

#include <array>

#include "field_test/stair_steps.h"
#include "report_selection/person_header.h"
#include "shell/fixed_texts.h"
#include "tables/record.h"
#include "tables/table_access.h"
#include "translation/tp_str.h"

namespace kinovar::reports_field_rehab {

using tables::Prompting;
using tables::Record;
using tables::TableAccess;

namespace {

// Only codes 1 to 3 have a text; any other code gives an empty string.
QString stairTestTypeText(int16_t code) {
  switch (code) {
    case 1: return translated("Normal");
    case 2: return translated("Half");
    case 3: return translated("Crutches");
    default: return {};
  }
}

// The sums and counts of the steps' powers per side (1 both, 2 left, 3 right).
struct StairSideSums {
  // Four slots let the side code index directly; slot 0 is never filled.
  std::array<double, 4> sum{};
  std::array<int, 4> count{};

  void add(int side, double power) {
    if (side < 1 || side > 3) return;  // an unknown side counts in none
    sum[size_t(side)] += power;
    ++count[size_t(side)];
  }
  // A side with no counted steps averages to 0 rather than dividing by zero.
  double average(int side) const { return count[size_t(side)] ? sum[size_t(side)] / count[size_t(side)] : 0.0; }
};

// The test type is copied from the list row, which already holds its text, rather than recomputed
// from the code. The insert is silent, so a failure only shows in the return value.
bool addStairTestRow(TableAccess& out, const StairListRow& listed, const Record& test) {
  Record& r = out.record();
  report_selection::copyPersonHeader(
      r, {listed.testNo, listed.name, test.get<int32_t>(u"STAIR1:DATE"), test.get<int32_t>(u"STAIR1:TIME")});
  r.setText(out.field(u"STRREP1:COMMENTS"), test.text(&test.table().requireField(u"STAIR1:COMMENTS")));
  r.set(u"STRREP1:SUPPORT", test.get<int16_t>(u"STAIR1:SUPPORT"));
  r.setText(out.field(u"STRREP1:TESTTYPE"), listed.testType);
  r.set(u"STRREP1:NOOFSTEPS", test.get<int16_t>(u"STAIR1:NOOFSTEPS"));
  r.set(u"STRREP1:STEPHIGHT", test.get<int16_t>(u"STAIR1:STEPHIGHT"));
  r.set(u"STRREP1:STEPDEPTH", test.get<int16_t>(u"STAIR1:STEPDEPTH"));
  r.set(u"STRREP1:TOTALTIME", test.get<float>(u"STAIR1:TOTALTIME"));
  return out.insert(Prompting::Silent);
}

}  // namespace

std::vector<StairListRow> FillStairTestList(const report_selection::SelectionFilters& filters) {
  std::vector<StairListRow> rows;
  // Only the person and period filters through FilterCheck: the group is the stored one.
  report_selection::SelectionFilters withoutGroup = filters;
  // The group is taken out of FilterCheck so that a person's current groups do not decide. The
  // scan below compares STAIR1:GROUPNO instead.
  withoutGroup.groupId = report_selection::kAllPersons;
  const report_selection::FilterCheck check(withoutGroup);
  const report_selection::PersonDirectory persons;
  TableAccess& tests = TableAccess::of(u"StairTest1");
  if (!tests.open()) return rows;
  const tables::FieldDef* comments = tests.field(u"STAIR1:COMMENTS");
  tests.record().clear();
  // Every path of the callback returns true, so a rejected test is skipped and the scan goes on.
  tests.scanInOrder(tests.key(u"STAIR1:KeyPersonId"), 0, [&](Record& r) {
    const int32_t personId = r.get<int32_t>(u"STAIR1:PERSONID");
    const int32_t date = r.get<int32_t>(u"STAIR1:DATE");
    if (filters.groupId != report_selection::kAllPersons && r.get<int32_t>(u"STAIR1:GROUPNO") != filters.groupId)
      return true;
    if (!check.passes(personId, date)) return true;
    // The description keeps only the first 30 characters of the comments.
    rows.push_back({.name = persons.of(personId).name,
                    .description = r.text(comments).left(30),
                    .testType = stairTestTypeText(r.get<int16_t>(u"STAIR1:TESTTYPE")),
                    .date = date,
                    .time = r.get<int32_t>(u"STAIR1:TIME"),
                    .testNo = r.get<int32_t>(u"STAIR1:TESTNO")});
    return true;
  });
  tests.close();
  return rows;
}

report_selection::MarkedRowsBuild BuildStairReports(const std::vector<StairListRow>& rows) {
  report_selection::MarkedRowsBuild result;
  // Only the WorkTableOutcome part of result is assigned, so the `gone` list filled inside the
  // callback survives.
  static_cast<report_selection::WorkTableOutcome&>(result) = report_selection::rewriteWorkTables(
      {"StairRep1", "StairRep2", "StairRep3"}, [&](std::vector<TableAccess*>& out) {
        TableAccess& tests = TableAccess::of(u"StairTest1");
        TableAccess& steps = TableAccess::of(u"StairTest2");
        if (!tests.open()) return false;
        // When the step table fails to open, the test table already opened is closed before
        // failing.
        if (!steps.open()) {
          tests.close();
          return false;
        }
        const tables::KeyDef* stepKey = steps.key(u"STAIR2:KeyTestNo");
        bool ok = true;
        for (const StairListRow& row : rows) {
          if (!row.mark) continue;
          // A marked test that can no longer be read is noted in `gone` and skipped, and the other
          // tests still build.
          if (!report_selection::readByKey(tests, "STAIR1:TESTNO", "STAIR1:KeyTestNo", row.testNo)) {
            result.gone.push_back(row.testNo);
            continue;
          }
          const int32_t height = tests.record().get<int16_t>(u"STAIR1:STEPHIGHT");
          if (!(ok = addStairTestRow(*out[0], row, tests.record()))) break;
          StairSideSums sides;
          TableAccess& stepRows = *out[2];
          // The step loop also ends when a step insert fails. The check after it then stops the
          // whole build.
          for (int32_t n = 1; ok; ++n) {
            steps.record().clear();
            steps.record().set(u"STAIR2:TESTNO", row.testNo);
            steps.record().set(u"STAIR2:STEPNO", n);
            if (!steps.fetch(stepKey)) break;  // the first missing step ends the test
            const int side = steps.record().get<int16_t>(u"STAIR2:SIDE");
            // The step time as the decimal it was stored for, as it is printed: 100 mm in 0.2 s is
            // 4.905 W/kg, where the real's binary 0.200000003 gives 4.9049999.
            const double time = steps.record().get<double>(u"STAIR2:STEPTIME");
            const double power = field_test::stairStepPower(height, time);
            // A step without a time has no power to average.
            if (time > 0) sides.add(side, power);
            // A step is written even without a time, with whatever power stairStepPower returned
            // for it. Only the average leaves it out.
            Record& r = stepRows.record();
            r.clear();
            r.set(u"STRREP3:TESTNO", row.testNo);
            r.set(u"STRREP3:STEPNO", n);
            r.setText(stepRows.field(u"STRREP3:SIDE"), SideNames(side));
            r.set(u"STRREP3:STEPTIME", time);
            r.set(u"STRREP3:POWER", power);
            ok = stepRows.insert(Prompting::Silent);
          }
          if (!ok) break;
          TableAccess& averages = *out[1];
          Record& a = averages.record();
          a.clear();
          a.set(u"STRREP2:TESTNO", row.testNo);
          // Side 1 is both, 2 is left and 3 is right. Left steps of 4 and 6 W/kg give APL 5, and
          // with no right steps APR is 0.
          a.set(u"STRREP2:APB", sides.average(1));
          a.set(u"STRREP2:APL", sides.average(2));
          a.set(u"STRREP2:APR", sides.average(3));
          if (!(ok = averages.insert(Prompting::Silent))) break;
        }
        // Both source tables are closed whether the build succeeded or stopped.
        steps.close();
        tests.close();
        return ok;
      });
  return result;
}

}  // namespace kinovar::reports_field_rehab
