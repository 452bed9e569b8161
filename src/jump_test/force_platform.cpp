/*
 * Records and analyses a jump on a four-cell force platform. ReadPlatformFrames passes each
 * frame's four cell words to ForcePlatform::onCells, which applies the sensor's offsets and gains
 * and stores the force in samples_. StartStopPlatformJump starts a recording. checkStanding then
 * waits for a steady force and takes it as body weight. A second StartStopPlatformJump, or a full
 * buffer, runs analyse(). AnalyseForcePlatformJump finds the push and take-off, estimates where
 * the force reaches zero, and integrates net force over mass into a take-off velocity, which gives
 * flight time and height.
 */
#include "jump_test/force_platform.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "translation/tp_str.h"
#include "link/frames.h"
#include "numeric/regression.h"
#include "numeric/sensor_type.h"
#include "tables/table_access.h"
#include "trials/family_reader.h"
#include "trials/gap_drop.h"
#include "trials/serial_unit.h"

namespace kinovar::jump_test {
namespace {

constexpr double kG = 9.81;
constexpr double kSampleTime = 0.01;
constexpr double kMinBodyWeight = 100.0;  // N
constexpr int kFitPoints = 4;             // samples before the take-off the zero line runs through


// Positions are 1-based as the recording counts them: sample p is samples[p - 1].
std::optional<int> firstFrom(std::span<const float> samples, int from, auto&& test) {
  for (int p = from; p <= int(samples.size()); ++p)
    if (test(samples[size_t(p - 1)])) return p;
  return std::nullopt;
}

PlatformJumpKind classify(float lowest, float bodyWeight) {
  // The lowest force before the push, as a share of body weight, sets the kind. Above 0.9 is a
  // squat. Strictly between 0.5 and 0.9 is undefined. Anything else, including exactly 0.9 or 0.5,
  // is a counter movement. For 700 N, a lowest force of 600 N (0.857) is undefined.
  if (lowest > 0.9 * bodyWeight) return PlatformJumpKind::Squat;
  if (lowest > 0.5 * bodyWeight && lowest < 0.9 * bodyWeight) return PlatformJumpKind::Undefined;
  return PlatformJumpKind::CounterMovement;
}

}  // namespace

std::optional<PlatformCells> LoadPlatformSensor() {
  tables::TableAccess& sensors = tables::TableAccess::of(u"Sensor");
  // A table that does not open gives no sensor. Otherwise the first record in file order that is a
  // force platform marked default is used.
  if (!sensors.open()) return std::nullopt;
  std::optional<PlatformCells> found;
  sensors.setOrder(nullptr);  // file order
  while (!found && sensors.next()) {
    const tables::Record& r = sensors.record();
    if (r.get<int32_t>(u"SEN:SENSORTYPE") != kSensorForcePlatform || r.get<uint8_t>(u"SEN:DEFAULT") != 1) continue;
    found.emplace();
    for (int c = 0; c < 4; ++c) {
      found->offset[size_t(c)] = r.get<float>(u"SEN:OFFSETP", c);
      found->gain[size_t(c)] = r.get<float>(u"SEN:GAINP", c);
    }
  }
  sensors.close();
  return found;
}

std::optional<PlatformResult> AnalyseForcePlatformJump(std::span<const float> samples, float bodyWeight) {
  // The negated test also turns away NaN. A body weight under 100 N gives no result.
  if (!(bodyWeight >= kMinBodyWeight)) return std::nullopt;
  const double mass = bodyWeight / kG;
  const std::optional<int> push = firstFrom(samples, 1, [&](float f) { return f > 1.15 * bodyWeight; });
  if (!push) return std::nullopt;
  // Take-off is the first sample after the push at or below 20 % of body weight. It needs more
  // than kFitPoints samples before it for the fit.
  const std::optional<int> takeOff = firstFrom(samples, *push + 1, [&](float f) { return f <= 0.2 * bodyWeight; });
  if (!takeOff || *takeOff <= kFitPoints) return std::nullopt;

  // The x values, the positions takeOff-4 to takeOff-1, fill the first half; the forces at them
  // fill the second.
  std::array<double, 2 * kFitPoints> points{};
  for (int k = 0; k < kFitPoints; ++k) {
    const int p = *takeOff - kFitPoints + k;
    points[size_t(k)] = p;
    points[size_t(k + kFitPoints)] = samples[size_t(p - 1)];
  }
  const LinearFit line = LinearRegression(points, kFitPoints, kFitPoints);
  if (line.slope == 0.0) return std::nullopt;
  // This is the position where the fitted line crosses zero force. For f = 7000 - 70 p it is
  // -round(7000 / -70) = 100.
  const double zeroAt = -std::round(line.intercept / line.slope);
  if (zeroAt < 1 || zeroAt > double(samples.size())) return std::nullopt;
  const auto n = size_t(zeroAt);

  double velocity = 0;
  // Each sample up to the zero point adds its net force times 0.01 s over mass, giving the
  // take-off velocity in m/s.
  for (size_t i = 0; i < n; ++i) velocity += (samples[i] - bodyWeight) * kSampleTime / mass;
  const float lowest = *std::min_element(samples.begin(), samples.begin() + *push);
  return PlatformResult{.kind = classify(lowest, bodyWeight),
                        .flightTime = float(velocity * 2000 / kG),
                        .height = float(velocity * velocity / (2 * kG) * 100)};
}

void ForcePlatform::onCells(const CellWords& words) {
  lastWords_ = words;
  // A full buffer ends a jump in progress with an analysis, and the counter starts again at 1.
  if (counter_ > kRecorded) {
    if (recording_ && standing_) StartStopPlatformJump();
    counter_ = 1;
  }
  float force = 0;
  for (size_t c = 0; c < words.size(); ++c) force += (float(words[c]) - cells.offset[c]) * cells.gain[c];
  samples_[size_t(counter_)] = force;
  force_ = force;
  if (recording_) {
    if (hooks.graphUpdate) hooks.graphUpdate(force);
    // Once standing is found, it is not checked again until the next START.
    if (!standing_) checkStanding();
  }
  ++counter_;
}

// Standing still: the last 100 forces all within 2 % of their mean. The ring keeps the values of
// earlier passes; START clears it.
void ForcePlatform::checkStanding() {
  ring_[size_t(ringIndex_)] = force_;
  // The mean covers the whole ring. While any slot still holds a 0 from START, the lowest is 0 and
  // the test cannot pass, so standing needs kRing forces after START.
  const float mean = std::accumulate(ring_.begin(), ring_.end(), 0.0f) / kRing;
  const float highest = std::max(0.0f, *std::max_element(ring_.begin(), ring_.end()));
  const float lowest = std::min(1000000.0f, *std::min_element(ring_.begin(), ring_.end()));
  if (highest < 1.02f * mean && lowest > 0.98f * mean) {
    bodyWeight_ = mean;
    standing_ = true;
    counter_ = 0;  // the next sample is sample 1 of the recording
    setStatus("Jump now");
  }
  ringIndex_ = (ringIndex_ + 1) % kRing;
}

void ForcePlatform::StartStopPlatformJump() {
  if (recording_) {
    recording_ = false;
    analyse();
  } else {
    recording_ = true;
    ring_.fill(0);
    samples_.fill(0);
    standing_ = false;
    if (hooks.openGraph) hooks.openGraph();
    setStatus("Stand still..");
  }
}

// An analysis without a result gives no row for any type: an earlier result is never reused. A
// type the platform does not measure (a drop jump kept from the mat) is ready for the next jump
// without a row.
void ForcePlatform::analyse() {
  // Samples run from 1 to counter_ - 1, clamped to the buffer.
  const int recorded = std::clamp(counter_ - 1, 0, kRecorded);
  result_ = AnalyseForcePlatformJump(std::span<const float>(samples_).subspan(1, size_t(recorded)), bodyWeight_);
  const JumpType type = jumps_.choices.jumpType;
  // Without a result, a jump type or a person (id 0), nothing is added.
  if (!result_ || type == JumpType::None || jumps_.person.id == 0) return setStatus("Undefined Jump");
  const PlatformJumpKind kind = result_->kind;
  if (type == JumpType::SquatJump && kind != PlatformJumpKind::Squat) return setStatus("Too much counter movement");
  if (type == JumpType::CounterMovementJump && kind != PlatformJumpKind::CounterMovement)
    return setStatus("Too slow eccentric");
  // Only these three types add a row, with the flight time clamped into the uint16_t range.
  if (type == JumpType::SquatJump || type == JumpType::CounterMovementJump || type == JumpType::ArmSwingJump)
    jumps_.addPlatformJump(result_->height, uint16_t(std::clamp(result_->flightTime, 0.0f, 65535.0f)));
  setStatus("Ready");
}

void ForcePlatform::streamGap(const StreamGap& gap) {
  if (gap.lostAny()) endJumpUnderWay(trials::gapDropText(trials::GapDrop::Jump));
}

void ForcePlatform::endJumpUnderWay(const char* why) {
  // The recording ends without an analysis, and result_ is left as it was.
  if (!recording_) return;
  recording_ = false;
  standing_ = false;
  setStatus(why);
}

void ForcePlatform::ZeroPlate() {
  // The last raw words become the offsets, so the present load reads as zero force; the gains
  // stay.
  for (size_t c = 0; c < lastWords_.size(); ++c) cells.offset[c] = float(lastWords_[c]);
}

void ForcePlatform::setStatus(const char* text) {
  status_ = translated(text);
  if (hooks.stateChanged) hooks.stateChanged();
}

ReadTick ReadPlatformFrames(ForcePlatform& platform, FrameReader& reader) {
  const bool serial = trials::isSerialUnit();
  return trials::familyReader(reader, FrameFamily::ForcePlatform, serial).tick(
      [&](std::span<const uint8_t> payload) {
        // Both frame layouts give the cells A to D in that order, and stream gaps go to streamGap.
        readDataFrame(
            payload, serial, [&](const ComFrame& f) { platform.onCells({f.cellA(), f.cellB(), f.cellC(), f.cellD()}); },
            [&](const UnitFrameF& f) { platform.onCells({f.cellA(), f.cellB(), f.cellC(), f.cellD()}); });
      },
      [&](const StreamGap& gap) { platform.streamGap(gap); });
}

}  // namespace kinovar::jump_test
