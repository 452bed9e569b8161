/*
 * Turns the load test's lists into table records. Each save entry point first checks that a person
 * and an exercise are chosen, then asks, then hands TestSave a filler. The filler builds one
 * Header per save and fills every record from it and from a row. Lift rows go to TESTDATA, each
 * under a test number of its own. An endurance set takes one number, shared by its TRAIN1 record
 * and all of its TRAIN2 rows. The list is emptied only after the save's run reports success.
 */
#include "load_test/load_save.h"

#include <cmath>
#include <optional>

#include "core/decimal_rounding.h"
#include "core/thread_context.h"
#include "numeric/person_maths.h"
#include "numeric/phase_averages.h"
#include "platform/prompt.h"
#include "tables/dictionary.h"
#include "tables/table_access.h"
#include "trials/list_actions.h"
#include "load_test/load_lists.h"
#include "trials/person_copy.h"
#include "trials/test_save.h"

namespace kinovar::load_test {
namespace {

using tables::Record;
using tables::TableAccess;


TableAccess& liftTests() { return TableAccess::of(u"TESTDATA"); }
TableAccess& sets() { return TableAccess::of(u"TRAIN1"); }

// The standard exercise of an exercise (MAC:STDMACHINEID), through a table object of its own.
int32_t standardExercise(int32_t exercise) {
  // Any failure on the way (no table definition, a table that does not open, no record with that
  // id) gives 0 as the standard exercise.
  const tables::TableDef* def = tables::Dictionary::instance().table(u"MACHINE");
  if (!def) return 0;
  TableAccess machines(*def, ThreadContext::current());
  if (!machines.open()) return 0;
  machines.record().set(u"MAC:MACHINEID", exercise);
  const int32_t standard =
      machines.fetch(machines.key(u"MAC:MachineIdKey")) ? machines.record().get<int32_t>(u"MAC:STDMACHINEID") : 0;
  machines.close();
  return standard;
}

// What every record of a save shares: who, on what, in which group, and the person's copy.
struct Header {
  int32_t person, exercise, standard, group;
  trials::PersonCopy copy;
};

std::optional<Header> headerOf(const LoadTest& test) {
  // The person is read as of today. A person that is not found makes the whole save fail with the
  // register message.
  const std::optional<trials::PersonCopy> copy = trials::readPerson(test.personId, test.clock().today());
  if (!copy) return std::nullopt;
  return Header{test.personId, test.exerciseId, standardExercise(test.exerciseId), test.controls().group, *copy};
}

// The person part of a record; `p` is the table's prefix ("TES:" or "TR1:").
// The age is the one on `day`, the day the record stores.
void fillPerson(Record& r, const QString& p, const Header& h, int32_t day) {
  // f joins the prefix and a field name: "TES:" and "ATHLETEID" give "TES:ATHLETEID".
  const auto f = [&p](const char* name) { return p + QLatin1String(name); };
  r.set(f("ATHLETEID"), h.person);
  r.set(f("MACHINEID"), h.exercise);
  r.set(f("STDMACHINEID"), h.standard);
  r.set(f("GROUPNO"), h.group);
  trials::writePersonCopy(r, p, h.copy.agedOn(day));
}

void fillLift(Record& r, const LoadTest& test, const LiftRow& row, LoadTestType type) {
  // The load is converted once, and the same kilogram value is written as TES:LOAD and feeds the
  // lowering values derived below.
  const float load = test.kilograms(row.load);
  r.set(u"TES:DATE", row.date);
  r.set(u"TES:TIME", row.time);
  r.set(u"TES:SIDE", row.sideCode);
  r.set(u"TES:LOAD", load);
  r.set(u"TES:EXTERNALLOAD", test.kilograms(row.externalLoad));
  r.set(u"TES:PERCENTBW", row.percentBw);
  r.set(u"TES:TESTTYPE", int16_t(type));
  r.set(u"TES:AVGP", row.avgPower);
  r.set(u"TES:AVGF", row.avgForce);
  r.set(u"TES:AVGV", row.avgVelocity);
  r.set(u"TES:DISPLACEMENT", row.displacement);
  // The magnitude is stored, so a negative peak velocity is kept as a positive one.
  r.set(u"TES:PEAKVEL", std::fabs(row.peakVelocity));
  r.set(u"TES:TIMETOPEAKVEL", row.timeToPeak);
  r.set(u"TES:TIMECON", row.timeCon);
  r.set(u"TES:REFDISPL", row.refPos);
  // The concentric list keeps the lowering before a lift only as a displacement; no lowering time,
  // velocity, force or power is written for it.
  if (type == LoadTestType::Concentric) {
    r.set(u"TES:DISPLECC", row.displEcc);
    return;
  }
  const StoredLowering e = storedLowering(row.timeEcc, row.displEcc, load);
  r.set(u"TES:TIMEECC", e.time);
  r.set(u"TES:DISPLECC", e.displacement);
  r.set(u"TES:AVGVECC", e.velocity);
  r.set(u"TES:AVGFECC", e.force);
  r.set(u"TES:AVGPECC", e.power);
}

bool storeLifts(trials::TestSave& save, const LoadTest& test, LoadTestType type, const std::vector<LiftRow>& rows) {
  const std::optional<Header> header = headerOf(test);
  if (!header) return save.fail(QStringLiteral("The person is not in the register."));
  return save.add(liftTests(), int(rows.size()), [&](Record& r, int i) {
    // Each lift draws the next number, so a list of three lifts uses three test numbers. Each
    // record's age is taken on that lift's own date.
    r.set(u"TES:TESTNO", save.nextNumber());
    fillPerson(r, QStringLiteral("TES:"), *header, rows[size_t(i)].date);
    fillLift(r, test, rows[size_t(i)], type);
  });
}

void fillSet(Record& r, const LoadTest& test, int32_t testNo) {
  const SetSummary& s = test.set.summary;
  r.set(u"TR1:TESTNO", testNo);
  r.set(u"TR1:DATE", s.usedTrainDate);
  r.set(u"TR1:TIME", s.usedTrainTime);
  r.set(u"TR1:SIDE", s.sideUsed);
  r.set(u"TR1:LOAD", test.kilograms(s.loadUsed));
  r.set(u"TR1:EXTERNALLOAD", test.kilograms(s.externalLoadUsed));
  r.set(u"TR1:PERCENTBW", test.set.usedPercentBw);
  // A group of fields is written only when the set used that setting. Termination on repetitions
  // is written only inside the feedback group, never on its own.
  if (s.usedEnduranceTime) {
    r.set(u"TR1:TIMETERMINATION", uint8_t(1));
    r.set(u"TR1:SETTESTDURATION", s.usedEnduranceDuration);
    r.set(u"TR1:ACTUALTESTDURATION", s.totTime);
    r.set(u"TR1:TOTAVGPOW", s.totAvgPower);
  }
  if (s.usedEnduranceFeedback) {
    r.set(u"TR1:FEEDBACK", uint8_t(1));
    r.set(u"TR1:TRAINPOWER", s.usedFeedbackPower);
    r.set(u"TR1:FEEDBACKBASE", s.usedFeedbackBase);
    r.set(u"TR1:FEEDBACKPERCENT", s.usedFeedbackPercent);
    if (s.usedEnduranceTerminate) {
      r.set(u"TR1:ENDURANCETERMINATE", uint8_t(1));
      r.set(u"TR1:TERMINATEREPS", s.usedTerminateReps);
    }
  }
}

void fillRepetition(Record& r, int32_t testNo, const EnduranceRow& row, float load) {
  r.set(u"TR2:TESTNO", testNo);
  r.set(u"TR2:TIME", row.time);
  r.set(u"TR2:REPNO", row.repNo);
  r.set(u"TR2:AVGP", row.avgPower);
  r.set(u"TR2:AVGF", row.avgForce);
  r.set(u"TR2:AVGV", float(row.avgVelocity));
  r.set(u"TR2:PEAKVEL", std::fabs(row.peakVelocity));
  r.set(u"TR2:TIMETOPEAKVEL", row.timeToPeak);
  r.set(u"TR2:DISPLACEMENT", row.displacement);
  r.set(u"TR2:TIMECON", row.timeCon);
  const StoredLowering e = storedLowering(row.timeEcc, row.displEcc, load);
  r.set(u"TR2:TIMEECC", e.time);
  r.set(u"TR2:DISPLECC", e.displacement);
  r.set(u"TR2:AVGVECC", e.velocity);
  r.set(u"TR2:AVGFECC", e.force);
  r.set(u"TR2:AVGPECC", e.power);
}

bool storeSet(trials::TestSave& save, const LoadTest& test) {
  const std::optional<Header> header = headerOf(test);
  if (!header) return save.fail(QStringLiteral("The person is not in the register."));
  TableAccess& table = sets();
  const int32_t testNo = save.nextNumber();
  // The shared record is cleared first, so no field left from an earlier insert is carried into
  // this set's record.
  table.record().clear();
  fillPerson(table.record(), QStringLiteral("TR1:"), *header, test.set.summary.usedTrainDate);
  fillSet(table.record(), test, testNo);
  // The set record goes in before its repetitions. When that insert fails, no repetition is
  // stored.
  if (!save.insert(table)) return false;
  // One kilogram load serves every repetition: the load in use at the set's first repetition.
  const float load = test.kilograms(test.set.summary.loadUsed);
  const auto& repetitions = test.endurance.rows();
  return save.add(TableAccess::of(u"TRAIN2"), int(repetitions.size()),
                  [&](Record& r, int i) { fillRepetition(r, testNo, repetitions[size_t(i)], load); });
}

// No save without a person and an exercise; a lift record cannot hold a large exercise id.
bool mayStore(const LoadTest& test, bool lifts) {
  // The comma expression tells the user to select a person and then yields false.
  if (test.personId == 0) return trials::tellSelectPerson(), false;
  if (test.exerciseId == 0) {
    PromptService::tell(QStringLiteral("Select exercise"), QStringLiteral("Error"), PromptIcon::Exclamation);
    return false;
  }
  // Only lift saves are checked against kLargestLiftExercise, and a negative id is refused there
  // too.
  if (lifts && (test.exerciseId < 0 || test.exerciseId > kLargestLiftExercise)) {
    PromptService::tell(QStringLiteral("The exercise number %1 is too large to be stored with a load test; the "
                                       "test was not saved.")
                            .arg(test.exerciseId),
                        QStringLiteral("Error"), PromptIcon::Exclamation);
    return false;
  }
  return true;
}

}  // namespace

bool SaveLiftList(LoadTest& test, LoadTestType type) {
  trials::TrialList<LiftRow>* list = liftList(test, type);
  // An empty list, or a missing person or exercise, returns false before the question is asked.
  if (!list || list->empty() || !mayStore(test, true)) return false;
  if (!trials::confirmSaveAll()) return false;
  trials::TestSave save(TestFamily::TESTDATA, liftTests(), test.personId);
  if (!save.run([&](trials::TestSave& s) { return storeLifts(s, test, type, list->rows()); })) return false;
  // This is reached only when the run succeeded. On failure the rows stay in the list for another
  // try.
  list->clear();
  if (test.hooks.chartChanged) test.hooks.chartChanged();
  return true;
}

bool SaveEnduranceSet(LoadTest& test) {
  // Nothing is saved while the set runs, or when it holds no repetitions.
  if (test.set.running() || test.endurance.empty() || !mayStore(test, false)) return false;
  if (!trials::confirmSaveTest()) return false;
  trials::TestSave save(TestFamily::TRAIN1, sets(), test.personId);
  if (!save.run([&](trials::TestSave& s) { return storeSet(s, test); })) return false;
  test.endurance.clear();
  // After a successful save the repetitions are emptied, then ResetEnduranceSet begins a new set.
  test.ResetEnduranceSet();
  if (test.hooks.chartChanged) test.hooks.chartChanged();
  return true;
}

}  // namespace kinovar::load_test
