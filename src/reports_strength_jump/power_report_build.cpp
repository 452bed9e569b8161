/*
 * Builds the power window's report work tables from its list rows, each build one call of
 * rewriteWorkTables whose callback opens the stored tests, skips unmarked rows, reads each marked
 * test by its number and appends output records. The max power build writes one TESTReport row per
 * test. The endurance build writes, per test, a TRAIN1Rep header, a TRAIN2Rep copy of each
 * repetition (kept in memory too) and a TRAIN3Rep row from SummariseTrainTest over those
 * repetitions. A test that cannot be read is collected in `gone` and passed over. A failed insert
 * stops the loop and makes the callback return false.
 */
#include "reports_strength_jump/power_report_build.h"

#include "core/decimal_rounding.h"
#include "numeric/person_maths.h"
#include "reports_strength_jump/train_summary.h"
#include "reports_strength_jump/work_table_write.h"
#include "shell/fixed_texts.h"
#include "shell/global_data.h"
#include "tables/record.h"
#include "tables/table_access.h"

namespace kinovar::reports_strength_jump {

namespace {

using tables::Prompting;
using tables::Record;
using tables::TableAccess;

// Wraps the ASCII field-name literals so they can be appended to a QString prefix.
QLatin1StringView l1(const char* text) { return QLatin1StringView(text); }

// Copies the fields named in `names` from one record to another of the same names under other
// prefixes.
void copyFields(const Record& from, const QString& fromPrefix, Record& to, const QString& toPrefix,
                std::initializer_list<const char*> names) {
  // Each name is looked up under both prefixes, so every listed name has to exist in both tables
  // for the copy to land.
  for (const char* name : names) {
    // The source field is resolved through the record's own table, not a table handle.
    const tables::FieldDef* source = from.table().field(fromPrefix + l1(name));
    const tables::FieldDef* target = to.table().field(toPrefix + l1(name));
    to.setValue(target, from.value(source));
  }
}

// A stored load in the display unit, as the work table's 4-byte real that reads as its decimal.
float displayLoad(float kilograms) { return keptReal(ConvertLoad(kLoadFromKilograms, kilograms, glo().loadUnit)); }

// What both header rows take alike: the listed name and side, the chosen exercise, and the loads
// and body weight in the display unit.
void setListedFields(Record& r, const QString& out, const char* nameField, const char* exerciseField,
                     const PowerListRow& row, const Record& test, const QString& in, const QString& exercise) {
  const tables::TableDef& table = r.table();
  r.setText(table.field(out + l1(nameField)), row.name);
  r.setText(table.field(out + QStringLiteral("SIDE")), row.side);
  r.setText(table.field(out + l1(exerciseField)), exercise);
  for (const char* load : {"LOAD", "EXTERNALLOAD", "BODYWEIGHT"})
    r.set(table.field(out + l1(load)), displayLoad(test.get<float>(in + l1(load))));
}

bool addMaxPowerRow(TableAccess& rep, const PowerListRow& row, const Record& test, const QString& exercise) {
  // The table's one record buffer is reused for every row; clearing it first keeps fields the copy
  // does not set from carrying over from the previous test.
  Record& r = rep.record();
  r.clear();
  const QString tes = QStringLiteral("TES:"), out = QStringLiteral("TESREP:");
  copyFields(test, tes, r, out,
             {"TESTNO", "DATE", "GROUPNO", "TIME", "ATHLETEID", "MACHINEID", "STDMACHINEID", "PERCENTBW",
              "SUBJECTHEIGHT", "AGE", "SEX", "AVGP", "AVGF", "DISPLACEMENT", "AVGV", "PEAKVEL", "TIMETOPEAKVEL",
              "TIMECON", "TIMEECC", "DISPLECC", "AVGPECC", "AVGVECC", "AVGFECC", "EMGUSED", "ANGLEUSED",
              "EMG1DESCRIPTION", "EMG2DESCRIPTION", "EMG3DESCRIPTION", "EMG4DESCRIPTION", "ANGLE1DESCRIPTION",
              "ANGLE2DESCRIPTION", "EMG1", "EMG2", "EMG3", "EMG4", "ANGLE1MIN", "ANGLE1MAX", "ANGLE2MIN",
              "ANGLE2MAX"});
  setListedFields(r, out, "NAME", "MACHINE", row, test, tes, exercise);
  // The stored test type code is written as its name text, not as the number.
  r.setText(rep.field(u"TESREP:TESTTYPE"), LoadTestTypeNames(test.get<int16_t>(u"TES:TESTTYPE")));
  // Silent: a failed insert returns false without a prompt, and the caller's loop breaks on it.
  return rep.insert(Prompting::Silent);
}

bool addTrainHeader(TableAccess& rep, const PowerListRow& row, const Record& test, const QString& exercise) {
  Record& r = rep.record();
  r.clear();
  const QString tr1 = QStringLiteral("TR1:"), out = QStringLiteral("TR1REP:");
  copyFields(test, tr1, r, out,
             {"TESTNO", "GROUPNO", "DATE", "TIME", "ATHLETEID", "MACHINEID", "PERCENTBW", "AGE", "TIMETERMINATION",
              "SETTESTDURATION", "ACTUALTESTDURATION", "TOTAVGPOW", "FEEDBACK", "FEEDBACKBASE", "FEEDBACKPERCENT",
              "TRAINPOWER"});
  setListedFields(r, out, "ATHLETENAME", "MACHINENAME", row, test, tr1, exercise);
  // The exports print the sex as the stored code.
  r.setText(rep.field(u"TR1REP:SEX"), QString::number(test.get<int16_t>(u"TR1:SEX")));
  return rep.insert(Prompting::Silent);
}

// The repetitions of test `testNo` in repetition order, each copied into TRAIN2Rep. They count
// from 1: a row 0, which only data brought in from elsewhere can hold, is passed over, as the
// Excel export passes it over.
bool copyRepetitions(TableAccess& repetitions, TableAccess& copies, int32_t testNo, std::vector<Repetition>& into) {
  // Field handles are resolved once, before the scan, so each repetition costs only the value
  // copies; `from[f]` and `to[f]` pair by position in kRepetitionFields.
  std::vector<const tables::FieldDef*> from, to;
  for (const char* name : kRepetitionFields) {
    from.push_back(repetitions.field(QStringLiteral("TR2:") + l1(name)));
    to.push_back(copies.field(QStringLiteral("TR2REP:") + l1(name)));
  }
  bool ok = true;
  // The callback's return value keeps the scan going; returning a failed insert stops it, and the
  // result needs both the scan and the last insert to have succeeded.
  const bool read = repetitions.scanInOrder(repetitions.key(u"TR2:TestNoKey"), 1, [&](Record& r) {
    Repetition rep;
    rep.repNo = r.get<uint16_t>(u"TR2:REPNO");
    // Returning true here skips the row without stopping the scan.
    if (rep.repNo < 1) return true;
    Record& copy = copies.record();
    copy.clear();
    copy.set(u"TR2REP:TESTNO", testNo);
    copy.set(u"TR2REP:REPNO", rep.repNo);
    for (size_t f = 0; f < from.size(); ++f) {
      rep.values[f] = r.get<double>(from[f]);  // the decimals stored: sums and means round as they read
      // The copy gets the 4-byte value, while `values` keeps the double for the summary's
      // arithmetic.
      copy.set(to[f], r.get<float>(from[f]));
    }
    into.push_back(rep);
    ok = copies.insert(Prompting::Silent);
    return ok;
  });
  return read && ok;
}

bool addTrainSummary(TableAccess& rep, int32_t testNo, const TrainSummary& s) {
  Record& r = rep.record();
  r.clear();
  r.set(u"TR3REP:TESTNO", testNo);
  r.set(u"TR3REP:NOOFREPS", s.repetitions);
  r.set(u"TR3REP:TOTALTIME", s.totalTime);
  // Starts at 1, so the field at index 0 of kRepetitionFields gets no mean in the summary row.
  for (size_t f = 1; f < kRepetitionFields.size(); ++f)
    r.set(rep.field(QStringLiteral("TR3REP:") + l1(kRepetitionFields[f])), s.means[f]);
  r.set(u"TR3REP:TOTALAVGPOW", s.totalAveragePower);
  r.set(u"TR3REP:FATIGUEINDEXWATTPERS", s.wattPerSecond);
  r.set(u"TR3REP:FATIGUEINDEXPERCENTPERS", s.percentPerSecond);
  r.set(u"TR3REP:FATIGUEINDEXWATTPERREP", s.wattPerRepetition);
  r.set(u"TR3REP:FATIGUEINDEXPERCENTPERREP", s.percentPerRepetition);
  // The fatigue line goes into one array field: slope at element 0, intercept at element 1.
  r.set(u"TR3REP:FATIGUECOEFFS", s.slope, 0);
  r.set(u"TR3REP:FATIGUECOEFFS", s.intercept, 1);
  r.set(u"TR3REP:TOTALWORK", s.totalWork);
  r.set(u"TR3REP:FREQUENCY", s.frequency);
  return rep.insert(Prompting::Silent);
}

}  // namespace

PowerBuildResult BuildTESTReport(const std::vector<PowerListRow>& rows, const QString& exercise) {
  PowerBuildResult result;
  // The callback fills `result.gone` while it runs; assigning only the WorkTableOutcome base
  // afterwards sets the write outcome without clearing that list.
  static_cast<WorkTableOutcome&>(result) = rewriteWorkTables({"TESTReport"}, [&](std::vector<TableAccess*>& out) {
    TableAccess& tests = TableAccess::of(u"TESTDATA");
    // Without the tests table the callback fails before any row is written.
    if (!tests.open()) return false;
    bool ok = true;
    for (const PowerListRow& row : rows) {
      if (!row.mark) continue;
      if (!readByKey(tests, "TES:TESTNO", "TES:KeyTestNo", row.testNo)) {
        result.gone.push_back(row.testNo);
        continue;
      }
      // The work tables are used in the order their names are listed, so out[0] here is
      // TESTReport.
      if (!(ok = addMaxPowerRow(*out[0], row, tests.record(), exercise))) break;
    }
    // Closed on both the finished and the broken loop, before the outcome is returned.
    tests.close();
    return ok;
  });
  return result;
}

PowerBuildResult BuildTrainReports(const std::vector<PowerListRow>& rows, const QString& exercise) {
  PowerBuildResult result;
  static_cast<WorkTableOutcome&>(result) =
      rewriteWorkTables({"TRAIN1Rep", "TRAIN2Rep", "TRAIN3Rep"}, [&](std::vector<TableAccess*>& out) {
        TableAccess& tests = TableAccess::of(u"TRAIN1");
        TableAccess& repetitions = TableAccess::of(u"TRAIN2");
        if (!tests.open()) return false;
        // The first table is closed again if the second fails to open, so neither is left open.
        if (!repetitions.open()) {
          tests.close();
          return false;
        }
        bool ok = true;
        for (const PowerListRow& row : rows) {
          if (!row.mark) continue;
          if (!readByKey(tests, "TR1:TESTNO", "TR1:TestNoKey", row.testNo)) {
            result.gone.push_back(row.testNo);
            continue;
          }
          // The load read here in kilograms goes only to the summary; the header takes its loads
          // through the display conversion.
          const double loadKg = tests.record().get<double>(u"TR1:LOAD");
          ok = addTrainHeader(*out[0], row, tests.record(), exercise);
          std::vector<Repetition> queue;
          repetitions.record().clear();
          // Seeds the repetitions record with the test number so the key scan in copyRepetitions
          // starts at this test.
          repetitions.record().set(u"TR2:TESTNO", row.testNo);
          // Each later step runs only when the previous ones succeeded, so a failed header means
          // no repetitions and no summary for that test.
          ok = ok && copyRepetitions(repetitions, *out[1], row.testNo, queue);
          // The queue is moved in; it is rebuilt empty for the next test.
          ok = ok && addTrainSummary(*out[2], row.testNo, SummariseTrainTest(std::move(queue), loadKg));
          if (!ok) break;
        }
        repetitions.close();
        tests.close();
        return ok;
      });
  return result;
}

}  // namespace kinovar::reports_strength_jump
