/*
 * Reads the stored reaction tests (React1) and their trials (React2) for the selection window,
 * computes a test's trial statistics, and writes the ReactRep1 and ReactRep2 work tables that the
 * reports and exports read. FillReactionTestList scans the tests in person order and keeps those
 * passing the selection and stimuli filters. It then reads each kept test's trials for the list's
 * average. BuildReactionReports runs inside rewriteWorkTables: it reopens both source tables,
 * reads each marked test by number, and writes one ReactRep1 row and one ReactRep2 row per trial.
 * Both paths read trials through storedReactionTimes, which places the test number in the cleared
 * record as the key value of the scan.
 */
#include "reports_field_rehab/reaction_report_tables.h"

#include <cmath>

#include "numeric/statistics.h"
#include "report_selection/person_header.h"
#include "shell/fixed_texts.h"
#include "tables/record.h"
#include "tables/table_access.h"

namespace kinovar::reports_field_rehab {

using report_selection::MarkedRowsBuild;
using tables::Prompting;
using tables::Record;
using tables::TableAccess;

namespace {

// The reaction times of one test, in REA2:KeyTestNo order; `trials` must be open.
std::vector<double> storedReactionTimes(TableAccess& trials, int32_t testNo, std::vector<int32_t>* trialNumbers = nullptr) {
  std::vector<double> times;
  // Cleared first, so only the test number set next is in the key value the scan reads from.
  trials.record().clear();
  trials.record().set(u"REA2:TESTNO", testNo);
  const tables::FieldDef* time = trials.field(u"REA2:REACTIONTIME");
  const tables::FieldDef* trialNo = trials.field(u"REA2:TRIALNO");
  trials.scanInOrder(trials.key(u"REA2:KeyTestNo"), 1, [&](Record& r) {
    times.push_back(r.get<double>(time));  // the decimals stored, so a mean on a half rounds as it reads
    // trialNumbers[i] belongs to times[i]: BuildReactionReports writes the two together as one
    // ReactRep2 row.
    if (trialNumbers) trialNumbers->push_back(r.get<int32_t>(trialNo));
    return true;
  });
  return times;
}

// Combines the listed row (test number, name), the React1 record just read (date, time, sides,
// flags) and the statistics into one ReactRep1 row, and returns the insert's result; a false
// return stops the caller's build.
bool addReactionTestRow(TableAccess& out, const ReactionListRow& listed, const Record& test, const ReactionStatistics& stats) {
  Record& r = out.record();
  report_selection::copyPersonHeader(
      r, {listed.testNo, listed.name, test.get<int32_t>(u"REA1:DATE"), test.get<int32_t>(u"REA1:TIME")});
  r.set(u"RCTREP1:ATHLETEID", test.get<int32_t>(u"REA1:ATHLETEID"));
  r.set(u"RCTREP1:GROUPNO", test.get<int32_t>(u"REA1:GROUPNO"));
  r.setText(out.field(u"RCTREP1:SIDE"), SideNames(test.get<int16_t>(u"REA1:SIDE")));
  r.setText(out.field(u"RCTREP1:DOMINANTSIDE"), SideNames(test.get<int16_t>(u"REA1:DOMINANTSIDE")));
  r.set(u"RCTREP1:NOOFRUNS", stats.count);
  r.set(u"RCTREP1:AVERAGETIME", stats.mean);
  r.set(u"RCTREP1:STD", stats.sd);
  r.set(u"RCTREP1:CV", stats.cv);
  // These five fields have the same suffix in React1 and ReactRep1, so each pair of names is built
  // from its table prefix.
  for (const char16_t* name : {u"VISUAL", u"AUDIBLE", u"FAILURES", u"PROTOCOL", u"AGE"}) {
    const QString field = QStringView(name).toString();
    r.set(QStringLiteral("RCTREP1:") + field, test.get<int32_t>(QStringLiteral("REA1:") + field));
  }
  return out.insert(Prompting::Silent);
}

}  // namespace

// Returns an empty list when React1 cannot be opened; when only React2 fails, the rows keep an
// averageTime of 0.
std::vector<ReactionListRow> FillReactionTestList(const report_selection::SelectionFilters& filters,
                                                  const StimuliFilter& stimuli) {
  std::vector<ReactionListRow> rows;
  const report_selection::FilterCheck check(filters);
  const report_selection::PersonDirectory persons;
  TableAccess& tests = TableAccess::of(u"React1");
  TableAccess& trials = TableAccess::of(u"React2");
  if (!tests.open()) return rows;
  const bool trialsOpen = trials.open();
  // The tests that pass first, then their trials: the trial reads never run inside the test scan.
  std::vector<ReactionListRow> kept;
  tests.record().clear();
  tests.scanInOrder(tests.key(u"REA1:KeyAthleteId"), 0, [&](Record& r) {
    const int32_t personId = r.get<int32_t>(u"REA1:ATHLETEID");
    const int32_t date = r.get<int32_t>(u"REA1:DATE");
    // Returning true skips this test but goes on scanning.
    if (!check.passes(personId, date)) return true;
    if (!stimuli.passes(r.get<int32_t>(u"REA1:VISUAL"), r.get<int32_t>(u"REA1:AUDIBLE"))) return true;
    rows.push_back({.name = persons.of(personId).name,
                    .date = date,
                    .time = r.get<int32_t>(u"REA1:TIME"),
                    .side = SideNames(r.get<int16_t>(u"REA1:SIDE")),
                    .dominantSide = SideNames(r.get<int16_t>(u"REA1:DOMINANTSIDE")),
                    .testNo = r.get<int32_t>(u"REA1:TESTNO")});
    return true;
  });
  if (trialsOpen) {
    // A test without trials gets 0; trials of 0.250 and 0.270 s give 0.260.
    for (ReactionListRow& row : rows) row.averageTime = float(trialStatistics(storedReactionTimes(trials, row.testNo)).mean);
    trials.close();
  }
  tests.close();
  return rows;
}

ReactionStatistics trialStatistics(std::span<const double> times) {
  ReactionStatistics stats;
  stats.count = int32_t(times.size());
  MeanAndSD(times, kSampleSD, stats.mean, stats.sd);  // sd stays 0 below two trials
  // The guard covers a test without trials, whose mean is 0, so the division never runs on it.
  stats.cv = stats.mean != 0 ? stats.sd * 100 / stats.mean : 0.0;
  return stats;
}

// Returns all zeros when React2 cannot be opened, the same result as for a test without trials.
ReactionStatistics ReactionTrialStatistics(int32_t testNo) {
  TableAccess& trials = TableAccess::of(u"React2");
  if (!trials.open()) return {};
  const ReactionStatistics stats = trialStatistics(storedReactionTimes(trials, testNo));
  trials.close();
  return stats;
}

// One marked row enables both the reports and the exports; zero disables both.
ReactionMenuStates UpdateReactionMenus(int marked) { return {marked >= 1, marked >= 1}; }

MarkedRowsBuild BuildReactionReports(const std::vector<ReactionListRow>& rows) {
  MarkedRowsBuild result;
  // rewriteWorkTables hands over ReactRep1 and ReactRep2 as out[0] and out[1], in the order they
  // are named.
  static_cast<report_selection::WorkTableOutcome&>(result) =
      report_selection::rewriteWorkTables({"ReactRep1", "ReactRep2"}, [&](std::vector<TableAccess*>& out) {
        TableAccess& tests = TableAccess::of(u"React1");
        TableAccess& trials = TableAccess::of(u"React2");
        if (!tests.open()) return false;
        // React1 is closed before returning, so a failed open of React2 leaves no table open.
        if (!trials.open()) {
          tests.close();
          return false;
        }
        bool ok = true;
        for (const ReactionListRow& row : rows) {
          if (!row.mark) continue;
          if (!report_selection::readByKey(tests, "REA1:TESTNO", "REA1:KeyTestNo", row.testNo)) {
            // A marked test no longer in React1 is recorded in gone and skipped; it does not fail
            // the build.
            result.gone.push_back(row.testNo);
            continue;
          }
          std::vector<int32_t> trialNumbers;
          const std::vector<double> times = storedReactionTimes(trials, row.testNo, &trialNumbers);
          // ok is overwritten for each test; it was true here, because a false value breaks out
          // below.
          ok = addReactionTestRow(*out[0], row, tests.record(), trialStatistics(times));
          TableAccess& trialRows = *out[1];
          // The trial rows stop at the first failed insert, and the check after the loop then ends
          // the whole build with false.
          for (size_t i = 0; ok && i < times.size(); ++i) {
            Record& r = trialRows.record();
            r.clear();
            r.set(u"RCTREP2:TESTNO", row.testNo);
            r.set(u"RCTREP2:TRIALNO", trialNumbers[i]);
            r.set(u"RCTREP2:REACTIONTIME", times[i]);
            ok = trialRows.insert(Prompting::Silent);
          }
          if (!ok) break;
        }
        trials.close();
        tests.close();
        return ok;
      });
  return result;
}

}  // namespace kinovar::reports_field_rehab
