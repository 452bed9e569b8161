#include "multichannel_test/rehab_store.h"

#include <span>

#include "core/day_time.h"
#include "core/thread_context.h"
#include "multichannel_test/rehab_smoothing.h"
#include "numeric/rep_curve.h"
#include "tables/dictionary.h"
#include "tables/sqlite_database.h"
#include "tables/table_access.h"

namespace kinovar::multichannel_test {
namespace {

using tables::Record;
using tables::TableAccess;

constexpr int32_t kMinimumSamples = 10;
constexpr int16_t kSampleRate = 100;

TableAccess& rehabTrials() { return TableAccess::of(u"Rehab1D"); }

// Smooths a dynamic trial into power and analyses its curve; the displacements then start from
// the lowest point. An isometric trial's forces are analysed as they are.
RepCurveAnalysis analyse(RehabTrial& trial, const RehabChoices& choices) {
  const std::span<float> values(trial.values.data(), size_t(trial.length));
  RepCurveAnalysis result;
  if (choices.type == RehabType::Isometric) {
    AnalyseRepCurve(values, kRepRise, kRehabInterval, result);
    return result;
  }
  SmoothRehabTrial(values, choices.variant, choices.useAd ? RehabCurve::Power : RehabCurve::Velocity, choices.totalLoad);
  AnalyseRepCurve(values, int32_t(choices.variant), kRehabInterval, result);
  for (int32_t i = 0; i < trial.length; ++i) trial.positions[size_t(i)] -= trial.lowest;
  return result;
}

// The person's age today and the copy of their changing data, read through a table object of its
// own so the window's person buffer stays as it is. A person not in the register leaves both 0.
void copyPerson(Record& r, int32_t person, int32_t today) {
  const tables::TableDef* def = tables::Dictionary::instance().table(u"ATHLETE");
  if (!def || person == 0) return;
  TableAccess persons(*def, ThreadContext::current());
  if (!persons.open()) return;
  persons.record().set(u"ATH:ATHID", person);
  if (persons.fetch(persons.key(u"ATH:AthIdCodeKey"))) {
    r.set(u"REH1D:AGE", daytime::completedYears(persons.record().get<int32_t>(u"ATH:BIRTH"), today));
    r.setBytes(r.table().field(u"REH1D:GENERALDATA"), persons.record().bytes(persons.field(u"ATH:GENERALDATA")));
  }
  persons.close();
}

void fillRecord(Record& r, const RehabTrial& trial, const RepCurveAnalysis& a, const RehabChoices& choices,
                const RehabHeader& header, const trials::TestClock& clock) {
  const bool isometric = choices.type == RehabType::Isometric;
  const trials::ClockStamp at = clock.stamp();
  const int32_t today = at.day;
  r.clear();  // the curve's rows past the trial are 0
  r.set(u"REH1D:TESTTYPE", int32_t(choices.type));
  r.set(u"REH1D:SUBTYPE", isometric ? 0 : int32_t(choices.variant));
  r.set(u"REH1D:GROUPNO", header.group);
  r.set(u"REH1D:SUBJECTIDCODE", header.person);
  r.set(u"REH1D:EXERCISENO", header.exercise);
  r.set(u"REH1D:STDMACHINEID", header.standardExercise);
  r.set(u"REH1D:SAMPLERATE", kSampleRate);
  r.set(u"REH1D:TIME", at.hundredths);
  r.set(u"REH1D:DATE", today);
  r.setText(r.table().field(u"REH1D:TESTDESCR"), header.description);
  r.set(u"REH1D:SAMPLES", trial.length);
  r.set(u"REH1D:THRESHOLD", choices.forceThreshold);
  r.set(u"REH1D:SHIFTPOINT", a.endPosition);
  r.set(u"REH1D:SIDE", header.side);
  r.set(u"REH1D:EXTERNALLOAD", header.externalLoad);
  r.set(u"REH1D:TOTALLOAD", choices.totalLoad);
  r.set(u"REH1D:PERCENTBW", header.percentBw);
  r.set(u"REH1D:ADCH1", int16_t(choices.useAd));
  r.set(u"REH1D:AD1TYPE", choices.ad1Type);
  r.set(u"REH1D:SETANGLE", choices.useAngle1 ? 0.0f : header.startAngle);
  r.set(u"REH1D:USEANGLE1", int16_t(choices.useAngle1));
  if (choices.useAngle1) r.setText(r.table().field(u"REH1D:ANGLEDESCR"), header.angleName);
  r.set(u"REH1D:ANGLESTART", trial.angleStart);
  r.set(u"REH1D:ANGLESHIFT", trial.angleShift);
  r.set(u"REH1D:ANGLEEND", trial.angleEnd);
  r.set(u"REH1D:MAXECC", a.minimumValue);
  r.set(u"REH1D:AVGECC", a.secondMean);
  r.set(u"REH1D:MAXCON", a.peakValue);
  r.set(u"REH1D:AVGCON", a.firstMean);
  r.set(u"REH1D:MAXECCAT", a.minimumTime);
  r.set(u"REH1D:MAXCONAT", a.peakTime);
  r.set(u"REH1D:RFD", isometric ? a.slope : 0.0f);
  const tables::FieldDef* data = r.table().field(u"REH1D:DATA");
  for (int32_t i = 0; i < trial.length; ++i) {
    r.set(data, trial.values[size_t(i)], 2 * i);
    r.set(data, trial.positions[size_t(i)], 2 * i + 1);
  }
  copyPerson(r, header.person, today);
}

}  // namespace

RehabStored StoreRehabTrial(RehabTrial& trial, const RehabChoices& choices, const RehabHeader& header,
                            const trials::TestClock& clock, RehabTrialList& list) {
  if (!choices.ready) return RehabStored::NotReady;
  if (list.rowCount() >= kRehabListRows) return RehabStored::ListFull;
  if (trial.length < kMinimumSamples) return RehabStored::TooShort;
  const RepCurveAnalysis analysis = analyse(trial, choices);
  TableAccess& table = rehabTrials();
  if (!table.open()) return RehabStored::Failed;
  fillRecord(table.record(), trial, analysis, choices, header, clock);
  // The temporary number is the highest stored + 1, taken inside the insert's transaction.
  const bool stored = table.insert(tables::Prompting::Interactive, TableAccess::Numbering::Next);
  if (stored) {
    list.AddRehabTrialRow(table.record());
    list.RefreshRehabResults();
  }
  table.close();
  return stored ? RehabStored::Stored : RehabStored::Failed;
}

bool openRehabTrials() {
  TableAccess& table = rehabTrials();
  if (table.open()) return true;
  // A table that cannot be opened is made anew; the trials in it are lost, as they would be with
  // a damaged file of their own.
  QString why;
  tables::SqliteDatabase* db = tables::Databases::forKind(table.table().database, {}, &why);
  if (!db || db->readOnly()) return false;
  const QString name = table.table().storedName();
  if (!db->exec("DROP TABLE IF EXISTS \"" + name.toStdString() + '"')) return false;
  db->state(name) = {};
  return table.open();
}

}  // namespace kinovar::multichannel_test
