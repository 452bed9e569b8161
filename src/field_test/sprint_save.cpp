/*
 * Saves a finished sprint run and reads back what the sprint window needs. SaveSprintTest asks for
 * confirmation and then hands store to TestSave::run. store reads the person as of the clock's day
 * and takes one test number. It writes the header through fillHeader, then one SprintTest2 row per
 * split when photocells are in use, then one SprintTest3 record of the velocity meter's samples
 * when the meter is on. The first add that fails stops the rest. The two readers each open a
 * TableAccess of their own and close it when done.
 */
#include "field_test/sprint_save.h"

#include "core/thread_context.h"
#include "platform/prompt.h"
#include "tables/dictionary.h"
#include "tables/table_access.h"
#include "trials/person_copy.h"
#include "trials/test_save.h"

namespace kinovar::field_test {
namespace {

using tables::Record;
using tables::TableAccess;

// Needs at least one split row because back() is read. SaveSprintTest returns before saving on an
// empty run, so that always holds here.
void fillHeader(Record& r, const SprintTestOf& test, const trials::PersonCopy& person, int32_t testNo,
                const trials::ClockStamp& at) {
  const SplitRow& last = test.run.rows().back();
  r.set(u"SPRT1:TESTNO", testNo);
  r.set(u"SPRT1:GROUPNO", test.group);
  r.set(u"SPRT1:ATHLETEID", test.person);
  trials::writePersonCopy(r, u"SPRT1:", person);
  r.set(u"SPRT1:LEGLENGTH", person.legLength);  // the sprint header keeps the leg length too
  r.set(u"SPRT1:LEGLENGTHRECORDED", person.legLengthRecorded);
  r.set(u"SPRT1:DATE", at.day);
  r.set(u"SPRT1:TIME", at.hundredths);
  r.set(u"SPRT1:TOTALDISTANCE", last.dist);
  r.set(u"SPRT1:TOTALTIME", last.time);
  r.set(u"SPRT1:REACTIONTIME", 0.0F);  // the sprint test measures none
  r.set(u"SPRT1:STARTMODE", int16_t(test.setup.startMode));
  r.set(u"SPRT1:NOOFPHOTOCELLS", int16_t(test.setup.cells));
  r.set(u"SPRT1:USEVELOCITYMETER", int16_t(test.setup.useVelocityMeter));
}

bool store(trials::TestSave& save, const SprintTestOf& test, const trials::TestClock& clock) {
  const trials::ClockStamp at = clock.stamp();  // the row's day and the age on it, from one reading
  const std::optional<trials::PersonCopy> person = trials::readPerson(test.person, at.day);
  // The fail result becomes store's result, so no row is added for an unknown person.
  if (!person) return save.fail(QStringLiteral("The person is not in the register."));
  // The same number goes into the header, every split row and the meter record; it is what links
  // them.
  const int32_t testNo = save.nextNumber();
  const auto& rows = test.run.rows();
  // If the header cannot be added, the split and meter rows are never tried.
  if (!save.add(TableAccess::of(u"SprintTest1"), 1, [&](Record& r, int) { fillHeader(r, test, *person, testNo, at); }))
    return false;
  // With 0 cells the && short-circuits, so no SprintTest2 rows are written and the save carries on
  // to the meter.
  if (test.setup.cells > 0 && !save.add(TableAccess::of(u"SprintTest2"), int(rows.size()), [&](Record& r, int i) {
        const SplitRow& row = rows[size_t(i)];
        r.set(u"SPRT2:TESTNO", testNo);
        // The int16 conversion cuts toward zero, so a split at 9.7 m is stored as 9.
        r.set(u"SPRT2:DISTANCE", int16_t(row.dist));  // whole metres, cut
        r.set(u"SPRT2:TIME", row.time);
        r.set(u"SPRT2:AVGVEL", row.av);
        r.set(u"SPRT2:INTVEL", row.intV);
      }))
    return false;
  if (test.setup.useVelocityMeter == 0) return true;
  const VelocityMeter& meter = test.run.meter();
  return save.add(TableAccess::of(u"SprintTest3"), 1, [&](Record& r, int) {
    r.set(u"SPRT3:TESTNO", testNo);
    // The field is looked up once and filled interleaved: velocity in element 2i, position in
    // 2i+1. For example, slot 3 fills elements 6 and 7.
    const tables::FieldDef* data = &r.table().requireField(u"SPRT3:VELDATA");
    for (int i = 0; i < VelocityMeter::kSlots; ++i) {
      r.set(data, float(meter.velocity[size_t(i)]), 2 * i);
      r.set(data, float(meter.position[size_t(i)]), 2 * i + 1);
    }
  });
}

}  // namespace

SprintSaved SaveSprintTest(const SprintTestOf& test, const trials::TestClock& clock) {
  // An empty run is declined before any prompt.
  if (test.run.rows().empty()) return SprintSaved::Declined;
  const PromptButton answer = PromptService::ask(QStringLiteral("Session will be saved. OK?"), QStringLiteral("Question"),
                                                 PromptIcon::Question, ButtonYes | ButtonNo, ButtonYes);
  if (answer != ButtonYes) return SprintSaved::Declined;
  trials::TestSave save(TestFamily::SprintTest1, TableAccess::of(u"SprintTest1"), test.person);
  // Saved only when run reports true; a declined prompt never reaches here.
  return save.run([&](trials::TestSave& s) { return store(s, test, clock); }) ? SprintSaved::Saved : SprintSaved::Failed;
}

double velocityMeterTicksPerMeter(const QString& sensor) {
  double ticks = 0;
  const tables::TableDef* def = tables::Dictionary::instance().table(u"Sensor");
  if (def) {
    // A table object of its own: the window's sensor buffer stays as it is.
    TableAccess sensors(*def, ThreadContext::current());
    if (sensors.open()) {
      sensors.scan([&](Record& r) {
        // Both sides are trimmed before comparing. A non-matching record returns true and the
        // first match returns false, so the first match in record order gives the value.
        if (r.text(&r.table().requireField(u"SEN:SENSORDESCR")).trimmed() != sensor.trimmed()) return true;
        ticks = r.get<double>(u"SEN:ENCODERTICKSMETER");
        return false;
      });
      sensors.close();
    }
  }
  // A missing table, a failed open, no match or a stored 0 all give 1.0, so the result is never
  // zero.
  return ticks == 0 ? 1.0 : ticks;
}

std::optional<std::vector<EarlierSprint>> collectEarlierSprintTests(int32_t person) {
  std::vector<EarlierSprint> found;
  const tables::TableDef* def = tables::Dictionary::instance().table(u"SprintTest1");
  // Only a missing table definition yields nullopt here; person 0 gets an empty list without
  // opening the table.
  if (!def) return std::nullopt;
  if (person == 0) return found;
  TableAccess tests(*def, ThreadContext::current());
  if (!tests.open()) return std::nullopt;
  Record& r = tests.record();
  r.clear();
  r.set(u"SPRT1:ATHLETEID", person);
  // The record buffer holds only the athlete id, and the position is set on the person key so that
  // next() walks that person's tests.
  tests.setPosition(tests.key(u"SPRT1:KeyAthleteId"));
  // The loop ends at the first record whose athlete id differs, or at the end of the table.
  while (tests.next() && r.get<int32_t>(u"SPRT1:ATHLETEID") == person)
    found.push_back({r.get<int32_t>(u"SPRT1:DATE"), r.get<float>(u"SPRT1:TOTALDISTANCE"),
                     r.get<int16_t>(u"SPRT1:USEVELOCITYMETER")});
  tests.close();
  return found;
}

}  // namespace kinovar::field_test
