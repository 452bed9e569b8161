/*
 * Saves a finished stair test and loads the stair settings. SaveStairTest returns false without
 * saving when there is no event, and otherwise runs storeStair inside TestSave::run. storeStair
 * fetches the person's general-data bytes, takes one test number, adds the StairTest1 header and
 * then one StairTest2 row per detected step. A failed add stops the save. bindStairSetup reads the
 * set-up values, keeping each number within int16 range.
 */
#include "field_test/stair_save.h"

#include "core/thread_context.h"
#include "tables/dictionary.h"
#include "tables/table_access.h"
#include "trials/test_save.h"

namespace kinovar::field_test {
namespace {

using tables::Record;
using tables::TableAccess;

// ATH:GENERALDATA of the person as laid out in the record; nothing when there is no such person.
std::optional<QByteArray> stairPersonData(int32_t id) {
  const tables::TableDef* def = tables::Dictionary::instance().table(u"ATHLETE");
  // A missing table or a failed open gives nullopt, which storeStair reports the same way as an
  // unknown person.
  if (!def) return std::nullopt;
  // A table object of its own: the window's person buffer stays as it is.
  TableAccess persons(*def, ThreadContext::current());
  if (!persons.open()) return std::nullopt;
  Record& r = persons.record();
  r.set(u"ATH:ATHID", id);
  std::optional<QByteArray> data;
  // Looks the person up by ATH:ATHID on the id key; data stays empty when no record is found, and
  // the table is closed either way.
  if (persons.fetch(persons.key(u"ATH:AthIdCodeKey"))) data = r.bytes(persons.field(u"ATH:GENERALDATA"));
  persons.close();
  return data;
}

bool storeStair(trials::TestSave& save, const StairTestOf& test) {
  const std::optional<QByteArray> person = stairPersonData(test.person);
  if (!person) return save.fail(QStringLiteral("The person is not in the register."));
  // Shared by the header and every step row to link them.
  const int32_t testNo = save.nextNumber();
  const StairSetupValues& s = test.setup;
  if (!save.add(TableAccess::of(u"StairTest1"), 1, [&](Record& r, int) {
        r.set(u"STAIR1:TESTNO", testNo);
        r.set(u"STAIR1:PERSONID", test.person);
        r.set(u"STAIR1:GROUPNO", test.group);
        r.set(u"STAIR1:DATE", test.date);
        r.set(u"STAIR1:TIME", test.time);
        r.setText(&r.table().requireField(u"STAIR1:COMMENTS"), s.comments);
        r.set(u"STAIR1:SUPPORT", int16_t(s.support));
        r.set(u"STAIR1:TESTTYPE", int16_t(s.testType));
        r.set(u"STAIR1:NOOFSTEPS", int16_t(s.noOfSteps));
        r.set(u"STAIR1:STEPHIGHT", int16_t(s.stepHeight));
        r.set(u"STAIR1:STEPDEPTH", int16_t(s.stepDepth));
        // Reads the last event, which exists because SaveStairTest refuses a test with no events.
        r.set(u"STAIR1:TOTALTIME", test.detector.events().back().time);
        r.setBytes(r.table().field(u"STAIR1:GENERALDATA"), *person);
      }))
    return false;
  const auto& steps = test.detector.steps();
  // Zero steps asks for zero rows, and the header already added is the whole result.
  return save.add(TableAccess::of(u"StairTest2"), int(steps.size()), [&](Record& r, int i) {
    const StairStepRow& step = steps[size_t(i)];
    r.set(u"STAIR2:TESTNO", testNo);
    r.set(u"STAIR2:STEPNO", step.number);
    r.set(u"STAIR2:SIDE", int16_t(step.side));
    r.set(u"STAIR2:STEPTIME", step.time);
  });
}

}  // namespace

void bindStairSetup(trials::WindowSettings& settings, StairSetupValues& setup) {
  settings.bind(QStringLiteral("Comments"), &setup.comments, QString());
  // Cut to 40 characters right after reading.
  setup.comments.truncate(40);
  const auto bindNumber = [&](const char* name, int32_t* value, int32_t fallback) {
    // Range limited to int16 because the header stores these values as int16. For Support, whose
    // default is 0, the zero rule changes nothing.
    settings.bind(QString::fromLatin1(name), value, fallback, INT16_MIN, INT16_MAX);
    trials::zeroReadsAs(*value, fallback);
  };
  bindNumber("Support", &setup.support, 0);
  bindNumber("TestType", &setup.testType, 1);
  bindNumber("NoOfSteps", &setup.noOfSteps, 5);
  bindNumber("StepHight", &setup.stepHeight, 170);
  bindNumber("StepDepth", &setup.stepDepth, 300);
  bindNumber("MinTime", &setup.minTime, 20);
}

bool SaveStairTest(const StairTestOf& test) {
  if (test.detector.events().empty()) return false;
  trials::TestSave save(TestFamily::StairTest1, TableAccess::of(u"StairTest1"), test.person);
  return save.run([&](trials::TestSave& s) { return storeStair(s, test); });
}

}  // namespace kinovar::field_test
