/*
 * Loads a stored advanced test into a LoadedTest. readHeader fills the figures and channel slots
 * from the Advanced1 record. LoadTestCurves then builds the time axis, reads the raw words of
 * every present channel from Advanced2 in one pass, and converts them into curves. Order matters:
 * encoderCurves fills velocity before adCurves multiplies it into power, a calculated force is
 * smoothed between them, angles and EMG follow, and reduceColumns runs last over the whole queue.
 * powerSourceOf sets the power tab's controls from the header and the window's choices.
 */
#include "curve_analysis/test_curves.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/picture.h"
#include "curve_analysis/curve_smoothing.h"
#include "curve_analysis/raw_channels.h"
#include "link/frames.h"
#include "multichannel_test/advanced_channels.h"
#include "numeric/person_maths.h"
#include "platform/shown_text.h"
#include "tables/table_access.h"
#include "translation/tp_str.h"

namespace kinovar::curve_analysis {

using tables::TableAccess;

// Pointers to the 23 columns in a fixed order: time, position, velocity, four A/D, four power, two
// angle, two angular velocity and eight EMG.
std::array<const std::vector<float>*, 23> SampleQueue::columns() const {
  return {&time,     &position, &velocity, &ad[0],    &ad[1],    &ad[2],    &ad[3],    &power[0],
          &power[1], &power[2], &power[3], &angle[0], &angle[1], &angularVelocity[0], &angularVelocity[1],
          &emg[0],   &emg[1],   &emg[2],   &emg[3],   &emg[4],   &emg[5],   &emg[6],   &emg[7]};
}

// Slot index of an A/D channel number, or -1 when the test does not record that channel.
int LoadedTest::adSlotOf(int channel) const {
  for (size_t k = 0; k < ad.size(); ++k)
    if (ad[k].channel == channel) return int(k);
  return -1;
}

// The same lookup for the angle channels.
int LoadedTest::angleSlotOf(int channel) const {
  for (size_t k = 0; k < angles.size(); ++k)
    if (angles[k].channel == channel) return int(k);
  return -1;
}

namespace {

constexpr float kGravity = 9.81f;
using multichannel_test::Channel;

// The raw curve block code of a channel; `number` counts from 1 within its family.
int16_t codeOf(Channel first, int number = 1) {
  // Each family's codes sit consecutively in kChannelCodes, so Ad1 with number 3 reads the entry
  // two past Ad1's.
  return multichannel_test::kChannelCodes[size_t(int(first) + number - 1)];
}
const int16_t kEncoderCode = codeOf(Channel::Encoder);

// Text fields read without their trailing blanks.
QString clipped(const tables::Record& r, TableAccess& header, const QString& label) {
  return r.text(header.field(label));
}

QString headerLabel(const char* pattern, int k) {
  // Replaces every # in the pattern with k: "AD#GAIN" with k 2 becomes "ADV1:AD2GAIN".
  return QStringLiteral("ADV1:") + QString::fromLatin1(pattern).replace(u'#', QString::number(k));
}

// Step 3: the power-source controls. The radios show on every linear-encoder test with A/D
// channels, whatever an earlier test left in CALCPOWER; the calculated force only where no A/D
// channel would overwrite it.
PowerSourceState powerSourceOf(const LoadedTest& test, const LoadChoices& choices) {
  PowerSourceState state;
  state.calcPower = choices.calcPower;
  const bool linear = test.encoder == Encoder::Linear;
  const bool external = test.exerciseType == kExternalLoadPower;
  // For exercise type kExternalLoadPower, encoderCurves computes power from the external load, so
  // neither control is shown.
  if (linear && test.ad.empty() && !external) {
    state.calculateForceShown = true;
    // Without A/D channels there is no channel to pick, so CALCPOWER resets to 0.
    state.calcPower = 0;
  } else if (linear && !test.ad.empty() && !external) {
    state.radiosShown = true;
    for (const AdSlot& slot : test.ad) state.radioEnabled[size_t(slot.channel - 1)] = true;
    // A remembered channel outside 1..4, or not recorded in this test, falls back to 0: CALCPOWER
    // 3 on a test with channels 1 and 2 becomes 0.
    if (state.calcPower < 1 || state.calcPower > 4 || !state.radioEnabled[size_t(state.calcPower - 1)])
      state.calcPower = 0;
  }
  return state;
}

// Fills %1 with the test number and, when a value is given, %2 with it as a whole number.
QString refusal(const char* text, int32_t testNo, std::optional<double> value = std::nullopt) {
  const QString message = translated(text).arg(testNo);
  return value ? message.arg(shownWhole(*value)) : message;
}

// The header's figures and channels; a message when the header cannot describe curves.
QString readHeader(const LoadChoices& choices, LoadedTest& test) {
  TableAccess& header = TableAccess::of(u"Advanced1");
  if (!header.open()) return refusal(shownText("Test %1 cannot be read."), choices.testNo);
  tables::Record& r = header.record();
  r.clear();
  r.set(header.field(u"ADV1:TESTNO"), choices.testNo);
  // The record is cleared and given only the test number before the fetch, so the lookup is by
  // this test number alone.
  const bool found = header.fetch(header.key(u"KeyTestNo"));
  const auto number = [&](const QString& label, int element = 0) {
    return r.get<double>(header.field(label), element);
  };
  QString message;
  if (!found) {
    message = refusal(shownText("Test %1 is not stored."), choices.testNo);
  } else {
    test.testNo = choices.testNo;
    const double rate = number(QStringLiteral("ADV1:SAMPLERATE"));
    const double samples = number(QStringLiteral("ADV1:SAMPLES"));
    const int encoder = int(number(QStringLiteral("ADV1:ENCODER")));
    // ENCODER 1 is linear, 2 is flywheel, and any other value means no encoder.
    test.encoder = encoder == 1 ? Encoder::Linear : encoder == 2 ? Encoder::Flywheel : Encoder::None;
    test.ticksPerMetre = uint32_t(number(QStringLiteral("ADV1:ENCODERTICKSMETER")));
    // Range checks run in order and only the first failure becomes the message; a rate of 0 would
    // otherwise divide by zero when the time axis is built.
    if (rate < 1 || rate > kHighestSampleRate)
      message = refusal(shownText("Test %1 cannot be shown: its sample rate %2 is not 1 to 10000 per second."),
                        choices.testNo, rate);
    else if (samples < 0 || samples > kMostSamples)
      message = refusal(shownText("Test %1 cannot be shown: its sample count %2 is not 0 to 4000000."), choices.testNo,
                        samples);
    else if (test.encoder != Encoder::None && test.ticksPerMetre == 0)
      message = refusal(shownText("Test %1 cannot be shown: its encoder has no counts per metre."), choices.testNo);
    test.sampleRate = int32_t(rate);
    test.samples = int32_t(samples);
  }
  // Loads, A/D, angle and EMG slots are read only when the header passed, so a refused test has no
  // channels.
  if (message.isEmpty()) {
    test.firstEncoderPosition = uint16_t(number(QStringLiteral("ADV1:FIRSTENCPOS")));
    test.externalLoadKg = float(number(QStringLiteral("ADV1:EXTERNALLOAD")));
    test.totalLoadKg = float(number(QStringLiteral("ADV1:TOTALLOAD")));
    // The kg figures drive the power formulas; these copies are in the window's load unit.
    test.externalLoad = ConvertLoad(kLoadFromKilograms, test.externalLoadKg, choices.loadUnit);
    test.totalLoad = ConvertLoad(kLoadFromKilograms, test.totalLoadKg, choices.loadUnit);
    test.exerciseType = choices.exerciseType;
    for (int k = 1; k <= 4; ++k) {
      // A flag of 1 marks a recorded channel, and slots are appended in channel order, so slot k
      // need not be channel k+1.
      if (number(headerLabel("ADCH#", k)) != 1) continue;
      AdSlot slot;
      slot.channel = k;
      // Only channels 1 and 2 may carry an accelerometer.
      slot.type = k <= 2 ? int16_t(number(headerLabel("AD#TYPE", k))) : kForceChannel;
      slot.description = clipped(r, header, headerLabel("AD#DESCR", k));
      slot.gain = float(number(headerLabel("AD#GAIN", k)));
      slot.offset = float(number(headerLabel("AD#OFFSET", k)));
      test.ad.push_back(slot);
    }
    for (int k = 1; k <= 2; ++k)
      if (number(headerLabel("ANGLE#", k)) == 1)
        test.angles.push_back({k, clipped(r, header, headerLabel("ANGLE#DESCR", k)),
                               float(number(headerLabel("ANGG#", k))), float(number(headerLabel("ANG#O1", k))),
                               float(number(headerLabel("ANG#O2", k)))});
    // EMGMAX is read by element, with element k-1 belonging to EMG channel k.
    for (int k = 1; k <= 8; ++k)
      if (number(headerLabel("EMG#", k)) == 1)
        test.emg.push_back({k, int32_t(number(QStringLiteral("ADV1:EMGMAX"), k - 1)),
                            clipped(r, header, headerLabel("EMG#DESCR", k))});
  }
  header.close();
  return message;
}

// Steps 5 and 7: velocity (and position) from the encoder counts. The count difference is signed
// 16-bit, so a count that wraps from 65530 to 4 moved +10.
void encoderCurves(LoadedTest& test, const RawChannel& counts) {
  SampleQueue& q = test.curves;
  const float ticks = float(test.ticksPerMetre);
  const float dt = test.sampleInterval();
  // The first step is measured from the header's first encoder position, not from zero.
  uint16_t previous = test.firstEncoderPosition;
  double position = 0;
  // Starts at 10000 m, so the first position recorded sets the least.
  float least = 10000;
  const bool externalPower = test.exerciseType == kExternalLoadPower;
  for (size_t i = 0; i < counts.filled; ++i) {
    const int16_t d = encoderStep(previous, counts.words[i]);
    previous = counts.words[i];
    if (test.encoder == Encoder::Linear) {
      // Counts over ticks per metre give the metres moved in one sample, and dividing by dt gives
      // m/s: at 1000 ticks/m and 1000 Hz, a step of 5 counts is 5 m/s.
      q.velocity[i] = (float(d) / ticks) / dt;
      position += double(d) / ticks;
      q.position[i] = float(position);
      least = std::min(least, q.position[i]);
      // Power from the external load alone: kg times g times velocity, in W.
      if (externalPower) q.power[0][i] = test.externalLoadKg * kGravity * q.velocity[i];
    } else {
      // For the flywheel, rate times counts over ticks gives a speed, and fabs drops its
      // direction.
      q.velocity[i] = std::fabs(float(test.sampleRate) * float(d) / ticks);
    }
  }
  if (test.encoder == Encoder::Linear) {
    // Subtracting the least position puts the lowest point at 0 whatever its sign.
    if (counts.filled > 0)
      for (float& p : q.position) p -= least;
    SmoothCurve(1, test);
  } else {
    SmoothCurve(1, test);
    SmoothCurve(3, test);
  }
}

void adCurves(LoadedTest& test, std::map<int16_t, RawChannel>& raw) {
  SampleQueue& q = test.curves;
  // Power needs the linear velocity; for the external-load exercise, encoderCurves has already
  // written it.
  const bool withPower = test.encoder == Encoder::Linear && test.exerciseType != kExternalLoadPower;
  for (size_t slot = 0; slot < test.ad.size(); ++slot) {
    const AdSlot& ad = test.ad[slot];
    const RawChannel& channel = raw[codeOf(Channel::Ad1, ad.channel)];
    std::vector<float>& values = q.ad[slot];
    // Each A/D curve spans all samples; rows past the channel's filled count stay 0.
    values.assign(size_t(test.samples), 0.0f);
    // resize keeps whatever encoderCurves already wrote into power[0].
    q.power[slot].resize(size_t(test.samples), 0.0f);
    // Raw word minus offset, times gain: word 2100, offset 2048 and gain 0.5 give 26.
    for (size_t i = 0; i < channel.filled; ++i) values[i] = (float(channel.words[i]) - ad.offset) * ad.gain;
    if (!withPower) continue;
    for (size_t i = 0; i < values.size(); ++i) {
      // A force channel is used as it is; an accelerometer reading plus g, times the total load,
      // gives force, so 1.19 m/s² with 100 kg is 1100 N.
      const float force = ad.force() ? values[i] : (values[i] + kGravity) * test.totalLoadKg;
      q.power[slot][i] = force * q.velocity[i];
    }
  }
}

void angleAndEmgCurves(LoadedTest& test, std::map<int16_t, RawChannel>& raw) {
  SampleQueue& q = test.curves;
  // Channel 2 first, as the stored procedure runs; each channel's smoothing reads only its slot.
  for (int channel = 2; channel >= 1; --channel) {
    const int slot = test.angleSlotOf(channel);
    if (slot < 0) continue;
    const RawChannel& words = raw[codeOf(Channel::Angle1, channel)];
    const AngleSlot& angle = test.angles[size_t(slot)];
    std::vector<float>& values = q.angle[size_t(slot)];
    values.assign(size_t(test.samples), 0.0f);
    for (size_t i = 0; i < words.filled; ++i)
      values[i] = (float(words.words[i]) - angle.sensorOffset - angle.calibrationOffset) * angle.gain;
    SmoothCurve(channel == 2 ? 6 : 5, test);
    SmoothCurve(channel == 2 ? 16 : 15, test);
  }
  for (size_t slot = 0; slot < test.emg.size(); ++slot) {
    const RawChannel& words = raw[codeOf(Channel::Emg1, test.emg[slot].channel)];
    // EMG copies the raw words unscaled, the whole buffer including any unfilled zeros.
    q.emg[slot].assign(words.words.begin(), words.words.end());
  }
}

}  // namespace

LoadOutcome LoadTestCurves(const LoadChoices& choices) {
  LoadOutcome outcome;
  // The window's CALCPOWER is returned even when the header refuses the test.
  outcome.powerSource.calcPower = choices.calcPower;
  LoadedTest test;
  outcome.message = readHeader(choices, test);
  // On refusal, test stays empty and no raw curves are read.
  if (!outcome.message.isEmpty()) return outcome;

  outcome.powerSource = powerSourceOf(test, choices);
  // The calculated force applies only where its box is shown, whatever the window's stored choice.
  test.calculatedForce = outcome.powerSource.calculateForceShown && choices.calculateForce;
  outcome.xAxis.distance = test.encoder == Encoder::Linear;
  for (const AngleSlot& angle : test.angles) (angle.channel == 1 ? outcome.xAxis.jointAngle1 : outcome.xAxis.jointAngle2) = true;

  const size_t n = size_t(test.samples);
  SampleQueue& q = test.curves;
  q.time.resize(n);
  // Time starts one interval in: at 1000 Hz, row 0 is 0.001 s.
  for (size_t k = 0; k < n; ++k) q.time[k] = float(double(k + 1) / test.sampleRate);
  q.position.assign(n, 0.0f);
  q.velocity.assign(n, 0.0f);
  // Only power[0] is sized here, for external-load power; adCurves sizes the power slots it uses.
  q.power[0].assign(n, 0.0f);

  std::vector<int16_t> codes;
  if (test.encoder != Encoder::None) codes.push_back(kEncoderCode);
  for (const AdSlot& ad : test.ad) codes.push_back(codeOf(Channel::Ad1, ad.channel));
  for (const AngleSlot& angle : test.angles) codes.push_back(codeOf(Channel::Angle1, angle.channel));
  for (const EmgSlot& emg : test.emg) codes.push_back(codeOf(Channel::Emg1, emg.channel));
  // All channel codes are read in one pass over the block table.
  std::map<int16_t, RawChannel> raw = readRawChannels(u"Advanced2", test.testNo, test.samples, codes);

  // Encoder curves come first, because adCurves multiplies A/D force by this velocity.
  if (test.encoder != Encoder::None) encoderCurves(test, raw[kEncoderCode]);
  // The calculated force is smoothed after velocity exists and before the A/D curves are built.
  if (test.calculatedForce) SmoothCurve(12, test);
  adCurves(test, raw);
  angleAndEmgCurves(test, raw);
  // reduceColumns runs once, after every column is complete.
  reduceColumns(test.curves);
  outcome.test = std::move(test);
  return outcome;
}

}  // namespace kinovar::curve_analysis
