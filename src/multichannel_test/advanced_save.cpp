// Saving an advanced test: the header in Advanced1 and the twin's blocks copied into Advanced2
// under its number, in one call of the save helper, so the test is stored whole or not at all.
#include <optional>

#include "core/last_test_numbers.h"
#include "multichannel_test/advanced_test.h"
#include "multichannel_test/multichannel_save.h"
#include "tables/table_access.h"
#include "trials/test_save.h"

namespace kinovar::multichannel_test {

using tables::Record;
using tables::TableAccess;

// graphsPaused_ stays set for as long as the question and its stores take, so frames read
// meanwhile feed no graphs; it is cleared whether or not the test was stored.
bool AdvancedTest::SaveAdvancedTest() {
  graphsPaused_ = true;
  // A failed save has told why; the twin keeps the blocks for another try.
  const bool stored =
      askUntilSaved([this] { return storeTest(); }, [this] { ResetAdvancedRecording(); }, gaps_.saveNote());
  graphsPaused_ = false;
  if (stored && hooks.saved) hooks.saved();
  return stored;
}

bool AdvancedTest::storeTest() {
  TableAccess& header = TableAccess::of(u"Advanced1");
  // One stamp serves both DATE and TIME, so the two come from the same moment.
  const trials::ClockStamp at = clock_.stamp();
  const int32_t today = at.day;
  // storeRecording has already refused a twin failure or a person no longer in the register, taken
  // the number and cleared the header buffer before this writer runs; a false return fails the
  // whole save.
  const std::optional<int32_t> stored = storeRecording(
      TestFamily::Advanced1, header, person_, today, twinFailure_,
      [&](trials::TestSave& s, const PersonAtSave& person, int32_t testNo) {
    Record& r = header.record();
    const auto f = [](const char* name) { return QStringLiteral("ADV1:") + QLatin1StringView(name); };
    // n fills the channel number into a pattern: n("AD#GAIN", 3) gives "ADV1:AD3GAIN".
    const auto n = [&f](const char* pattern, int k) { return f(pattern).replace(u'#', QString::number(k)); };
    r.set(f("TESTNO"), testNo);
    r.set(f("GROUPNO"), headerTexts.group);
    // All eight references go into element i of the one EMGMAX field.
    for (int i = 0; i < 8; ++i) r.set(f("EMGMAX"), settings.emgReference[size_t(i)], i);
    r.set(f("SUBJECTIDCODE"), person_);
    r.set(f("EXERCISENO"), exercise_);
    r.set(f("DATE"), today);
    r.set(f("TIME"), at.hundredths + 1);
    r.set(f("AGE"), person.age);
    r.setBytes(header.field(u"ADV1:GENERALDATA"), person.generalData);
    r.set(f("SAMPLERATE"), settings.rate);
    r.set(f("SAMPLES"), sampleCount_);
    r.setText(header.field(u"ADV1:TESTDESCR"), headerTexts.description);
    r.set(f("SIDE"), headerTexts.side);
    r.set(f("EXTERNALLOAD"), headerTexts.externalLoad);
    r.set(f("TOTALLOAD"), headerTexts.totalLoad);
    r.set(f("PERCENTBW"), headerTexts.percentBw);
    // A switched-off encoder stores type 0, whatever type is set.
    r.set(f("ENCODER"), settings.encoderInUse ? settings.encoderType : int16_t(0));
    r.set(f("ENCODERTICKSMETER"), calibration.ticksPerMetre);
    r.set(f("FIRSTENCPOS"), firstEncoderPosition_);
    // A channel switched off keeps the gain and offset of its sensor, with flag, type and text blank.
    for (int k = 1; k <= 4; ++k) {
      const bool used = settings.adInUse[size_t(k - 1)];
      r.set(n("ADCH#", k), used ? 1 : 0);
      // Only A/D channels 1 and 2 have a type field.
      if (k <= 2) r.set(n("AD#TYPE", k), used ? settings.adType[size_t(k - 1)] : int16_t(0));
      r.set(n("AD#GAIN", k), calibration.adGain[size_t(k - 1)]);
      r.set(n("AD#OFFSET", k), calibration.adOffset[size_t(k - 1)]);
      r.setText(header.field(n("AD#DESCR", k)), used ? headerTexts.adDescription[size_t(k - 1)] : QString());
    }
    for (int k = 1; k <= 2; ++k) {
      const bool used = settings.angleInUse[size_t(k - 1)];
      const AngleCalibration& angle = calibration.angle[size_t(k - 1)];
      r.set(n("ANGLE#", k), used ? 1 : 0);
      r.setText(header.field(n("ANGLE#DESCR", k)), used ? headerTexts.angleJoint[size_t(k - 1)] : QString());
      r.set(n("ANGG#", k), angle.gain);
      r.set(n("ANG#O1", k), angle.sensorOffset);
      r.set(n("ANG#O2", k), angle.calibration);
    }
    for (int k = 1; k <= 8; ++k) {
      const bool used = settings.emgInUse[size_t(k - 1)];
      r.set(n("EMG#", k), used ? 1 : 0);
      r.setText(header.field(n("EMG#DESCR", k)), used ? headerTexts.emgMuscle[size_t(k - 1)] : QString());
    }
    // The header goes in first; when it fails, the blocks are not copied.
    if (!s.insert(header)) return false;
    tables::RawCurveBlocks blocks(TableAccess::of(u"Advanced2"));
    // The copy into Advanced2 runs inside the same save, so the header and its blocks are kept or
    // dropped together.
    if (blocks.copyFrom(twin_, testNo)) return true;
    // The reason is Advanced2's error when that table holds a code, otherwise the twin's, which
    // the copy reads from.
    const QString reason = blocks.table().errorCode() ? blocks.table().errorText() : twin_.table().errorText();
    return s.fail(reason);
  });
  // lastTestNumber_ changes only when the test was stored.
  if (stored) lastTestNumber_ = *stored;
  return stored.has_value();
}

}  // namespace kinovar::multichannel_test
