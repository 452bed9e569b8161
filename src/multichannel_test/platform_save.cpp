// Saving a force-platform test: the header in ForcePlatformTest1 and the twins' blocks copied
// into ForcePlatformTest2 and ForcePlatformTest3 under its number, in one call of the save
// helper, so the test is stored whole or not at all.
#include <optional>

#include "core/last_test_numbers.h"
#include "multichannel_test/multichannel_save.h"
#include "multichannel_test/platform_test.h"
#include "tables/table_access.h"
#include "trials/test_save.h"

namespace kinovar::multichannel_test {

using tables::Record;
using tables::TableAccess;

bool PlatformTest::SavePlatformTest() {
  // The flag stays set for the whole save question and is cleared whether or not the test was
  // stored.
  graphsPaused_ = true;
  // A failed save has told why; the twins keep the blocks for another try.
  const bool stored = askUntilSaved([this] { return storeTest(); }, [this] { ResetPlatformRecording(); }, gaps_.saveNote());
  graphsPaused_ = false;
  if (stored && hooks.saved) hooks.saved();
  return stored;
}

bool PlatformTest::storeTest() {
  TableAccess& header = TableAccess::of(u"ForcePlatformTest1");
  const trials::ClockStamp at = clock_.stamp();
  // One stamp gives both TIME and DATE, and the same day is passed to storeRecording.
  const int32_t today = at.day;
  // storeRecording picks the test number and calls the lambda with it; it gives the number, or
  // nothing when the save failed. twinFailure_ is passed along so a recording with a lost block is
  // not stored as whole.
  const std::optional<int32_t> stored = storeRecording(
      TestFamily::ForcePlatformTest1, header, person_, today, twinFailure_,
      [&](trials::TestSave& s, const PersonAtSave& person, int32_t testNo) {
    Record& r = header.record();
    const auto f = [](const char* name) { return QStringLiteral("FPLT1:") + QLatin1StringView(name); };
    // The '#' in a pattern is replaced by the index, e.g. n("ANG#G", 2) gives "FPLT1:ANG2G".
    const auto n = [&f](const char* pattern, int k) { return f(pattern).replace(u'#', QString::number(k)); };
    r.set(f("TESTNO"), testNo);
    r.set(f("GROUPNO"), headerTexts.group);
    r.set(f("EXERCISENO"), exercise_);
    r.setText(header.field(u"FPLT1:TESTDESCR"), headerTexts.description);
    r.set(f("TIME"), at.hundredths);
    r.set(f("DATE"), today);
    r.set(f("SAMPLES"), frameCounter_);
    r.set(f("WEIGHT"), weight_);
    r.set(f("SWAYTESTTYPE"), headerTexts.swayTestType);
    r.set(f("SWAYRESULT"), swayPath_);
    r.set(f("POSX1"), startX_);
    r.set(f("POSZ1"), startZ_);
    r.set(f("SIDE"), headerTexts.side);
    for (int i = 0; i < 4; ++i) {
      // These three fields are arrays: the extra argument is the element, 0 to 3 for cells 1 to 4.
      r.set(f("FPO"), calibration.cellOffset[size_t(i)], i);
      r.set(f("FPG"), calibration.cellGain[size_t(i)], i);
      r.set(f("FPZ"), calibration.cellZero[size_t(i)], i);
    }
    for (int k = 1; k <= 2; ++k) {
      const AngleCalibration& angle = calibration.angle[size_t(k - 1)];
      r.set(n("ANG#G", k), angle.gain);
      r.set(n("ANG#O1", k), angle.sensorOffset);
      r.set(n("ANG#O2", k), angle.calibration);
      const bool used = settings.angleInUse[size_t(k - 1)];
      r.set(n("ANGLE#", k), used ? 1 : 0);
      r.setText(header.field(n("ANGLE#DESCR", k)), used ? headerTexts.angleJoint[size_t(k - 1)] : QString());
    }
    r.set(f("DIMX"), calibration.dimX);
    r.set(f("DIMZ"), calibration.dimZ);
    r.set(f("EMGMODE"), int32_t(settings.emgMode));
    for (int k = 1; k <= 8; ++k) {
      // EMGMAX is indexed 0 to 7 while the EMG# names run 1 to 8.
      r.set(f("EMGMAX"), settings.emgReference[size_t(k - 1)], k - 1);
      const bool used = settings.emgInUse[size_t(k - 1)];
      r.set(n("EMG#", k), used ? 1 : 0);
      r.setText(header.field(n("EMG#DESCR", k)), used ? headerTexts.emgMuscle[size_t(k - 1)] : QString());
    }
    r.set(f("SUBJECTIDCODE"), person_);
    r.set(f("AGE"), person.age);
    r.set(f("SAMPLERATE"), kPlatformRate);
    r.setBytes(header.field(u"FPLT1:GENERALDATA"), person.generalData);
    // The header goes in first; if that fails, no blocks are copied.
    if (!s.insert(header)) return false;
    tables::RawCurveBlocks cells(TableAccess::of(u"ForcePlatformTest2"));
    if (!cells.copyFrom(cellTwin_, testNo))
      return s.fail(cells.table().errorCode() ? cells.table().errorText() : cellTwin_.table().errorText());
    tables::RawCurveBlocks channels(TableAccess::of(u"ForcePlatformTest3"));
    if (!channels.copyFrom(channelTwin_, testNo))
      return s.fail(channels.table().errorCode() ? channels.table().errorText() : channelTwin_.table().errorText());
    return true;
  });
  // The last test number changes only on a successful save.
  if (stored) lastTestNumber_ = *stored;
  return stored.has_value();
}

}  // namespace kinovar::multichannel_test
