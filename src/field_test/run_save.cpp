/*
 * Binds the run's settings to the window's settings and saves a run. SaveRunAnalysis declines for
 * an empty row list or a No. Otherwise it runs storeRun inside a trials::TestSave, which writes
 * one RunAnalyse1 header and one RunAnalyse2 row per contact or flight, all under the same test
 * number. If storeRun returns false, the save fails.
 */
#include "field_test/run_save.h"

#include "platform/prompt.h"
#include "tables/table_access.h"
#include "trials/person_copy.h"
#include "trials/test_save.h"

namespace kinovar::field_test {
namespace {

using tables::Record;
using tables::TableAccess;

bool storeRun(trials::TestSave& save, const RunAnalysis& run, int32_t group, const trials::TestClock& clock) {
  const int32_t person = run.runner().person;
  // The person copy and the stored date and time all come from this one stamp.
  const trials::ClockStamp at = clock.stamp();  // the row's day and the age on it, from one reading
  const std::optional<trials::PersonCopy> copy = trials::readPerson(person, at.day);
  // A person missing from the register on that day ends the save with this message.
  if (!copy) return save.fail(QStringLiteral("The person is not in the register."));
  const RunLegLength leg = runLegLengthOf(*copy);
  const RunAnalysisSetup& setup = run.setup();
  // A run that has not ended stores a total of 0, and then 0 as its velocity too.
  const float total = run.ended() ? run.totalTime() : 0.0f;
  // The run's velocity is the model's, worked out on the distance and time as decimals.
  const float average = total > 0 ? run.figures().model.VH : 0.0f;
  // Taken once, so the header and every row carry the same number.
  const int32_t testNo = save.nextNumber();
  if (!save.add(TableAccess::of(u"RunAnalyse1"), 1, [&](Record& r, int) {
        r.set(u"RUN1:TESTNO", testNo);
        r.set(u"RUN1:GROUPNO", group);
        r.set(u"RUN1:ATHLETEID", person);
        trials::writePersonCopy(r, u"RUN1:", *copy);
        r.set(u"RUN1:LEGLENGTH", leg.storedCm);
        r.set(u"RUN1:LEGLENGTHRECORDED", leg.recorded);
        r.set(u"RUN1:DATE", at.day);
        r.set(u"RUN1:TIME", at.hundredths);
        r.set(u"RUN1:RUNTESTTYPE", int16_t(setup.runTestType));
        r.set(u"RUN1:LIGHTMATDATA", int16_t(0));
        r.set(u"RUN1:DISTANCE", setup.distance);
        r.set(u"RUN1:TOTALTIME", total);
        r.set(u"RUN1:AVGVEL", average);
      }))
    return false;
  const auto& rows = run.rows();
  // Rows are written in list order, so rows deleted as marked are not stored. The kind is stored
  // as its value: 1 for a contact, 2 for a flight.
  return save.add(TableAccess::of(u"RunAnalyse2"), int(rows.size()), [&](Record& r, int i) {
    r.set(u"RUN2:TESTNO", testNo);
    r.set(u"RUN2:RESULTTYPE", int16_t(rows[size_t(i)].kind));
    r.set(u"RUN2:RESULT", rows[size_t(i)].time);
  });
}

}  // namespace

void bindRunAnalysisSetup(trials::WindowSettings& settings, RunAnalysisSetup& setup) {
  settings.bind(QStringLiteral("Distance"), &setup.distance, 5.0f, -1e9f, 1e9f);
  settings.bind(QStringLiteral("RunTestType"), &setup.runTestType, 2, INT16_MIN, INT16_MAX);
  settings.bind(QStringLiteral("IntervalFilter"), &setup.intervalFilter, 0.3f, -1e9f, 1e9f);
  settings.bind(QStringLiteral("Mintc"), &setup.minTc, 0.05f, -1e9f, 1e9f);
  settings.bind(QStringLiteral("Mintf"), &setup.minTf, 0.05f, -1e9f, 1e9f);
  // Applied after binding, so a stored 0 takes the default.
  trials::zeroReadsAs(setup.distance, 5.0f);
  trials::zeroReadsAs(setup.runTestType, 2);
  trials::zeroReadsAs(setup.intervalFilter, 0.3f);
  trials::zeroReadsAs(setup.minTc, 0.05f);
  trials::zeroReadsAs(setup.minTf, 0.05f);
}

RunSaved SaveRunAnalysis(const RunAnalysis& run, int32_t group, const trials::TestClock& clock) {
  // Checked before the prompt, so an empty list asks nothing.
  if (run.rows().empty()) return RunSaved::Declined;
  const PromptButton answer = PromptService::ask(QStringLiteral("Session will be saved. OK?"), QStringLiteral("Question"),
                                                 PromptIcon::Question, ButtonYes | ButtonNo, ButtonYes);
  if (answer != ButtonYes) return RunSaved::Declined;
  trials::TestSave save(TestFamily::RunAnalyse1, TableAccess::of(u"RunAnalyse1"), run.runner().person);
  // Saved only when storeRun and its transaction both succeed.
  return save.run([&](trials::TestSave& s) { return storeRun(s, run, group, clock); }) ? RunSaved::Saved
                                                                                        : RunSaved::Failed;
}

}  // namespace kinovar::field_test
