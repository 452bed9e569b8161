/*
 * Stores a finished reaction test as one React1 header and one React2 row per trial, both under
 * the same new test number. It asks for confirmation, works out the mean and standard deviation of
 * the times, and writes both tables inside one `TestSave::run`. The result is Declined, Saved or
 * Failed.
 */
#include "field_test/reaction_save.h"

#include "tables/table_access.h"
#include "trials/list_actions.h"
#include "trials/person_copy.h"
#include "trials/test_save.h"

namespace kinovar::field_test {

ReactionSaved SaveReactionTest(const ReactionTestOf& of, const trials::TestClock& clock) {
  // Confirmation is asked first, even when there are no rows; either no or no rows declines
  // without writing.
  if (!trials::confirmSaveTest() || of.test.rows().empty()) return ReactionSaved::Declined;
  // One stamp, so the date and the time come from the same reading.
  const trials::ClockStamp at = clock.stamp();
  const int32_t today = at.day;
  const std::vector<ReactionRow>& rows = of.test.rows();
  const ReactionSummary summary = summariseReactionTimes(rows);
  tables::TableAccess& header = tables::TableAccess::of(u"React1");
  trials::TestSave save(TestFamily::React1, header, of.person);
  const bool stored = save.run([&](trials::TestSave& s) {
    // The person is read inside the run, so a person not in the register fails the save instead of
    // storing a header without data.
    const std::optional<trials::PersonCopy> person = trials::readPerson(of.person, today);
    if (!person) return s.fail(QStringLiteral("The person is not in the register."));
    const int32_t testNo = s.nextNumber();
    // The trial rows are added only when the single header record went in.
    return s.add(header, 1,
                 [&](tables::Record& r, int) {
                   r.set(u"REA1:TESTNO", testNo);
                   r.set(u"REA1:DATE", today);
                   r.set(u"REA1:TIME", at.hundredths);
                   r.set(u"REA1:ATHLETEID", of.person);
                   r.set(u"REA1:GROUPNO", of.group);
                   r.set(u"REA1:SIDE", of.side);
                   r.set(u"REA1:DOMINANTSIDE", of.dominantSide);
                   // Counts every row, failed trials included.
                   r.set(u"REA1:NOOFRUNS", int32_t(rows.size()));
                   r.set(u"REA1:VISUAL", int32_t(of.test.visual));
                   r.set(u"REA1:AUDIBLE", int32_t(of.test.audible));
                   r.set(u"REA1:AVERAGETIME", summary.mean);
                   r.set(u"REA1:STD", summary.sd);
                   r.set(u"REA1:FAILURES", of.test.failures());
                   r.set(u"REA1:PROTOCOL", 0);
                   trials::writePersonGeneralData(r, u"REA1:", *person);
                 }) &&
           s.add(tables::TableAccess::of(u"React2"), int(rows.size()), [&](tables::Record& r, int i) {
             r.set(u"REA2:TESTNO", testNo);
             r.set(u"REA2:TRIALNO", rows[size_t(i)].trial);
             r.set(u"REA2:REACTIONTIME", rows[size_t(i)].time);
           });
  });
  // Failed covers any step of the run that did not go through.
  return stored ? ReactionSaved::Saved : ReactionSaved::Failed;
}

}  // namespace kinovar::field_test
