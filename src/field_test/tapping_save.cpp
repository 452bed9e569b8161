/*
 * Writes a tapping test to the FittsPad1 and FittsPad2 tables. SaveFittsTest refuses lists of
 * fewer than two rows. Otherwise, inside one TestSave run, it takes the next test number, adds one
 * header record filled by fillHeader, and adds one detail record per listed row, all under that
 * number. The result tells the window whether anything was stored.
 */
#include "field_test/tapping_save.h"

#include <cmath>

#include "platform/prompt.h"
#include "tables/table_access.h"
#include "trials/test_save.h"

namespace kinovar::field_test {
namespace {

using tables::Record;
using tables::TableAccess;

// Every field is set on purpose; the person fields no window of the test reads stay 0 from the
// cleared record.
void fillHeader(Record& r, const TappingTestOf& of, int32_t testNo, const trials::TestClock& clock) {
  const TappingTest& test = of.test;
  const TappingType* type = tappingType(test.savedType());
  r.set(u"FITS1:TESTNO", testNo);
  r.set(u"FITS1:TESTTYPE", test.savedType());
  r.set(u"FITS1:GROUPNO", of.group);
  r.set(u"FITS1:ATHID", of.person);
  // An unknown saved type still stores two targets and a duration end.
  r.set(u"FITS1:NOOFTARGETS", int16_t(type ? type->targets : 2));
  r.set(u"FITS1:TARGETDISTANCE", of.setup.targetDistance);
  r.set(u"FITS1:TARGETSIZE", of.setup.targetSize);
  r.set(u"FITS1:SETDURATION", of.setup.duration);
  r.set(u"FITS1:SETCYCLES", of.setup.cycles);
  r.set(u"FITS1:SETTYPE", int32_t(type ? type->end : TappingEnd::Duration));
  r.set(u"FITS1:LD", of.setup.ld);
  r.setText(&r.table().requireField(u"FITS1:DESCR"), of.comment);
  r.set(u"FITS1:NOOFTRIALS", int32_t(test.rows().size()));
  r.set(u"FITS1:NOOFHITS", test.hits());
  r.set(u"FITS1:NOOFFAIL", test.fails());
  r.set(u"FITS1:MEANMOVEMENTTIME", test.listedMeanTime());
  r.set(u"FITS1:PERCENTHIT", float(test.percentOk()));
  r.set(u"FITS1:POINTS", 0.0);
  r.set(u"FITS1:BLOCKSMOVED", int32_t(0));
  // The last row's time in whole seconds, cut toward zero, so 109.57 stores 109. The caller's
  // check for at least two rows makes back() valid here.
  r.set(u"FITS1:TOTALTIME", int32_t(std::trunc(double(test.rows().back().time))));
  const trials::ClockStamp at = clock.stamp();
  r.set(u"FITS1:DATE", at.day);
  r.set(u"FITS1:TIME", at.hundredths);
  r.set(u"FITS1:SIDE", int16_t(of.setup.side));
}

}  // namespace

TappingSaved SaveFittsTest(const TappingTestOf& of, const trials::TestClock& clock) {
  const auto& rows = of.test.rows();
  if (rows.size() < 2) {
    PromptService::tell(QStringLiteral("Nothing to save"));
    return TappingSaved::NothingToSave;
  }
  trials::TestSave save(TestFamily::FittsPad1, TableAccess::of(u"FittsPad1"), of.person);
  const bool stored = save.run([&](trials::TestSave& s) {
    // Taken inside the run, so the header and every detail row share one number.
    const int32_t testNo = s.nextNumber();
    // The && adds no detail rows when adding the header returned false.
    return s.add(TableAccess::of(u"FittsPad1"), 1, [&](Record& r, int) { fillHeader(r, of, testNo, clock); }) &&
           s.add(TableAccess::of(u"FittsPad2"), int(rows.size()), [&](Record& r, int i) {
             const TappingRow& row = rows[size_t(i)];
             r.set(u"FITS2:TESTNO", testNo);
             r.set(u"FITS2:HITNO", row.cycle);
             r.set(u"FITS2:TIME", row.time);
             r.set(u"FITS2:PADNO", row.pad);
             r.set(u"FITS2:POSITION", wholePosition(row.pos));
             r.set(u"FITS2:DTIME", row.dt);
             r.set(u"FITS2:PASS", row.pass);
           });
  });
  // Any false result of the run reads as Failed.
  return stored ? TappingSaved::Saved : TappingSaved::Failed;
}

}  // namespace kinovar::field_test
