/*
 * Stores a finished shuttle run after the operator confirms it: one ShuttleRun record per runner
 * in list order. Every record is stamped with the same date and time, taken once. Each runner's
 * person is read from the register as of that date before the record is filled. All records go in
 * under one TestSave run, which stops at the first runner that fails.
 */
#include "field_test/shuttle_save.h"

#include "tables/table_access.h"
#include "trials/list_actions.h"
#include "trials/person_copy.h"
#include "trials/test_save.h"

namespace kinovar::field_test {

ShuttleSaved SaveShuttleTest(const ShuttleTestOf& test, const trials::TestClock& clock) {
  // An empty list returns Declined before the confirmation prompt, so nothing is asked.
  if (test.runners.empty()) return ShuttleSaved::Declined;
  if (!trials::confirmSaveTest()) return ShuttleSaved::Declined;
  // One stamp for the whole save, so every runner's record carries the same DATE and TIME.
  const auto [today, now] = clock.stamp();
  tables::TableAccess& table = tables::TableAccess::of(u"ShuttleRun");
  // front() is valid here because an empty list returned above.
  trials::TestSave save(TestFamily::ShuttleRun, table, test.runners.front().person);
  const bool stored = save.run([&](trials::TestSave& s) {
    for (const Runner& runner : test.runners) {
      const std::optional<trials::PersonCopy> person = trials::readPerson(runner.person, today);
      // A runner who has left the register fails the whole run, and the runner's name is given as
      // the cause.
      if (!person) return s.fail(QStringLiteral("%1 is no longer in the person register.").arg(runner.name));
      // Each runner draws a test number of its own, so the records share time and date but not
      // TESTNO.
      const int32_t testNo = s.nextNumber();
      const bool added = s.add(table, 1, [&](tables::Record& r, int) {
        r.set(u"SHUT:TESTNO", testNo);
        r.set(u"SHUT:ATHLETEID", runner.person);
        r.set(u"SHUT:GROUPNO", test.group);
        r.set(u"SHUT:TIME", now);
        r.set(u"SHUT:DATE", today);
        r.setText(&r.table().requireField(u"SHUT:DESCRIPTION"), test.description);
        r.set(u"SHUT:LEVEL", runner.level);
        r.set(u"SHUT:SHUTTLE", runner.shuttle);
        r.set(u"SHUT:VO2", runner.vo2);
        trials::writePersonGeneralData(r, u"SHUT:", *person);
      });
      if (!added) return false;
    }
    return true;
  });
  // Declined is returned only for an empty list or a No; any failure inside the run gives Failed.
  return stored ? ShuttleSaved::Saved : ShuttleSaved::Failed;
}

}  // namespace kinovar::field_test
