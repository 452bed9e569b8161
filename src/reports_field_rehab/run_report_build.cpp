/*
 * Lists stored running analyses and builds the RunRep1 and RunRep2 work tables from the marked
 * ones. FillRunList scans RunAnalyse1 in test-number order and keeps the rows that pass the filter
 * check. BuildRunReportTables collects the marked test numbers, then readMarkedRuns reads their
 * headers from RunAnalyse1 and their contact and flight times from RunAnalyse2. rewriteWorkTables
 * then writes one row into each table per marked test that is still stored, with fillRunRep2
 * feeding the mean times into the running-economy model. A read error ends the build before either
 * work table is touched.
 */
#include "reports_field_rehab/run_report_build.h"

#include <QHash>
#include <QSet>

#include "field_test/run_analysis.h"
#include "numeric/run_economy.h"
#include "report_selection/work_table_write.h"
#include "tables/record.h"
#include "tables/table_access.h"

namespace kinovar::reports_field_rehab {

using tables::Prompting;
using tables::Record;
using tables::TableAccess;

namespace {

// What one stored running analysis gives its report rows.
struct StoredRun {
  // TC and TF are left 0 here; fillRunRep2 puts the mean times in.
  RunEconomyInput input;
  int32_t date = 0;
  int32_t time = 0;
  std::vector<double> contacts;
  std::vector<double> flights;
};

// The headers and times of the marked tests, each table read in one pass.
QHash<int32_t, StoredRun> readMarkedRuns(const QSet<int32_t>& marked, QString& error) {
  QHash<int32_t, StoredRun> runs;
  TableAccess& headers = TableAccess::of(u"RunAnalyse1");
  if (!headers.open()) {
    error = headers.errorText();
    return runs;
  }
  const auto* testNo = headers.field(u"RUN1:TESTNO");
  const auto *distance = headers.field(u"RUN1:DISTANCE"), *total = headers.field(u"RUN1:TOTALTIME"),
             *leg = headers.field(u"RUN1:LEGLENGTH"), *sex = headers.field(u"RUN1:SEX"),
             *weight = headers.field(u"RUN1:BODYWEIGHT"), *date = headers.field(u"RUN1:DATE"),
             *time = headers.field(u"RUN1:TIME");
  headers.scan([&](Record& r) {
    const int32_t no = r.get<int32_t>(testNo);
    if (!marked.contains(no)) return true;
    // operator[] creates the entry; a second header with the same TESTNO overwrites the first.
    StoredRun& run = runs[no];
    // The table keeps the leg length in centimetres, the model takes metres.
    run.input = RunEconomyInput{r.get<double>(distance), r.get<double>(total), 0, 0,
                                r.get<double>(leg) / 100.0, r.get<int16_t>(sex), r.get<double>(weight)};
    run.date = r.get<int32_t>(date);
    run.time = r.get<int32_t>(time);
    return true;
  });
  headers.close();

  TableAccess& times = TableAccess::of(u"RunAnalyse2");
  // If the times table fails to open, the headers read so far still come back, but the caller
  // stops on the error.
  if (!times.open()) {
    error = times.errorText();
    return runs;
  }
  const auto *timeTestNo = times.field(u"RUN2:TESTNO"), *kind = times.field(u"RUN2:RESULTTYPE"),
             *result = times.field(u"RUN2:RESULT");
  times.scan([&](Record& r) {
    const auto run = runs.find(r.get<int32_t>(timeTestNo));
    if (run == runs.end()) return true;
    // Every result type other than Flight counts as a contact time.
    const bool flight = r.get<int16_t>(kind) == int16_t(field_test::RunRowKind::Flight);
    (flight ? run->flights : run->contacts).push_back(r.get<double>(result));
    return true;
  });
  times.close();
  return runs;
}

void fillRunRep2(Record& r, const RunListRow& row, const StoredRun& run) {
  const field_test::Spread contact = field_test::spreadOf(run.contacts);
  const field_test::Spread flight = field_test::spreadOf(run.flights);
  // The model works on a copy, so the stored input keeps TC and TF at 0 for any later row.
  RunEconomyInput input = run.input;
  input.TC = contact.mean;
  input.TF = flight.mean;
  RunEconomyResult model;
  RunEconomyCalc(model, input);
  r.set(u"RUNR2:TESTNO", row.testNo);
  r.set(u"RUNR2:ATHID", row.athleteId);
  r.set(u"RUNR2:DATE", run.date);
  r.set(u"RUNR2:TIME", run.time);
  r.set(u"RUNR2:TC", contact.mean);
  r.set(u"RUNR2:TF", flight.mean);
  r.set(u"RUNR2:CVTC", contact.cv);
  r.set(u"RUNR2:CVTF", flight.cv);
  // Every model figure is written as a float under its own RUNR2 field name.
  const std::pair<const char16_t*, float> figures[] = {
      {u"RUNR2:TCT", model.TCT},     {u"RUNR2:TCTCT", model.TCTCT},
      {u"RUNR2:TFT", model.TFT},     {u"RUNR2:TFTFT", model.TFTFT},
      {u"RUNR2:VH", model.VH},       {u"RUNR2:VV", model.VV},
      {u"RUNR2:DV", model.DV},       {u"RUNR2:DVT", model.DVT},
      {u"RUNR2:DVDVT", model.DVDVT}, {u"RUNR2:SL", model.SL},
      {u"RUNR2:SLT", model.SLT},     {u"RUNR2:SLSLT", model.SLSLT},
      {u"RUNR2:SF", model.SF},       {u"RUNR2:SFT", model.SFT},
      {u"RUNR2:SFSFT", model.SFSFT}, {u"RUNR2:LC", model.LC},
      {u"RUNR2:WORKMETER", model.WORKMETER}, {u"RUNR2:WORKMETERT", model.WORKMETERT},
      {u"RUNR2:WMWMT", model.WMWMT}, {u"RUNR2:VO2E", model.VO2E},
      {u"RUNR2:VO2T", model.VO2T},   {u"RUNR2:VO2EVO2T", model.VO2EVO2T},
      {u"RUNR2:AP", model.AP},       {u"RUNR2:PI", model.PI},
      {u"RUNR2:FV", model.FV}};
  for (const auto& [label, value] : figures) r.set(label, value);
}

// Clearing first keeps no field of the previous row in the new one. The insert is silent and its
// result decides whether the build goes on.
bool insertFilled(TableAccess& table, const std::function<void(Record&)>& fill) {
  table.record().clear();
  fill(table.record());
  return table.insert(Prompting::Silent);
}

}  // namespace

std::vector<RunListRow> FillRunList(const report_selection::SelectionFilters& filters) {
  std::vector<RunListRow> rows;
  const report_selection::FilterCheck check(filters);
  const report_selection::PersonDirectory persons;
  TableAccess& tests = TableAccess::of(u"RunAnalyse1");
  if (!tests.open()) return rows;
  const auto *testNo = tests.field(u"RUN1:TESTNO"), *athlete = tests.field(u"RUN1:ATHLETEID"),
             *date = tests.field(u"RUN1:DATE"), *time = tests.field(u"RUN1:TIME"),
             *velocity = tests.field(u"RUN1:AVGVEL");
  // Key order from start 0 gives the list in ascending test number.
  tests.scanInOrder(tests.key(u"RUN1:KeyTestNo"), 0, [&](Record& r) {
    const int32_t personId = r.get<int32_t>(athlete);
    const int32_t day = r.get<int32_t>(date);
    if (!check.passes(personId, day)) return true;
    // The mark keeps its default 0, so a fresh list has nothing marked.
    rows.push_back(RunListRow{.testNo = r.get<int32_t>(testNo),
                              .athlete = persons.of(personId).name,
                              .date = day,
                              .time = r.get<int32_t>(time),
                              .velocity = r.get<float>(velocity),
                              .athleteId = personId});
    return true;
  });
  tests.close();
  return rows;
}

RunBuildOutcome BuildRunReportTables(const std::vector<RunListRow>& rows) {
  RunBuildOutcome outcome;
  QSet<int32_t> marked;
  // A test number marked in more than one row is read only once.
  for (const RunListRow& row : rows)
    if (row.mark) marked.insert(row.testNo);
  const QHash<int32_t, StoredRun> runs = readMarkedRuns(marked, outcome.error);
  // Returning here leaves both work tables as they were.
  if (!outcome.error.isEmpty()) return outcome;

  const report_selection::WorkTableOutcome write = report_selection::rewriteWorkTables(
      {"RunRep1", "RunRep2"}, [&](std::vector<TableAccess*>& tables) {
        TableAccess& rep1 = *tables[0];
        TableAccess& rep2 = *tables[1];
        for (const RunListRow& row : rows) {
          if (!row.mark) continue;
          const auto run = runs.find(row.testNo);
          if (run == runs.end()) {
            outcome.gone.push_back(row.testNo);
            continue;
          }
          // The && skips the RunRep2 row when the RunRep1 insert failed.
          const bool inserted = insertFilled(rep1, [&](Record& r) {
                                  r.set(u"RUNR1:TESTNO", row.testNo);
                                  r.set(u"RUNR1:ATHLETEID", row.athleteId);
                                  r.setText(rep1.field(u"RUNR1:ATHLETE"), row.athlete);
                                }) &&
                                insertFilled(rep2, [&](Record& r) { fillRunRep2(r, row, *run); });
          // Returning false abandons the whole write, so no partial build remains.
          if (!inserted) return false;
        }
        return true;
      });
  // Both fields are taken from the write, which replaces the still empty read error.
  outcome.written = write.written;
  outcome.error = write.error;
  return outcome;
}

}  // namespace kinovar::reports_field_rehab
