/*
 * Turns the unit's frame payloads into the sensor form's live values. feed decodes a payload by
 * its format and counts it. By the sensor type it then passes the chosen channel's word to
 * takeRaw, the encoder counter to takeEncoder, or the four cells to takeCells. takeRaw scales the
 * word with the record's offset and gain, and takeEncoder keeps a running step total across
 * counter words. takeCells feeds the block averager; when a block closes and the automatic
 * calibration is active, it passes the block to the calibration and the resulting step to
 * onAutoStep. restart clears the frame count, raw values, encoder state, averager and live values,
 * but keeps the channel and the last block means.
 */
#include "registers/sensor_live.h"

#include <algorithm>

#include "link/unit_link.h"

namespace kinovar::registers {

// The model is checked first, so a Q62x unit gets a Com rule for every type. Only a Fitts pad on a
// Q75x unit gets G frames. Every other case gets F frames of one byte plus kPayloadF.
FrameRule SensorLive::frameRule(int32_t type, int32_t model) {
  if (model == int32_t(UnitModel::Q62x)) {
    // More than 38 bytes, more than 36 for the force platform.
    return FrameRule{FrameFormat::Com, type == kSensorForcePlatform ? 37u : 39u, 0};
  }
  if (type == kSensorFittsPad && model == int32_t(UnitModel::Q75x)) return FrameRule{FrameFormat::G, 100, 0};
  return FrameRule{FrameFormat::F, 1 + kPayloadF, 0};
}

void SensorLive::restart() {
  frames_ = 0;
  raw_ = 0;
  cells_ = {};
  haveCounter_ = false;
  steps_ = 0;
  averager_ = PlatformBlockAverager{};
  live_ = LiveValues{};
}

// A payload that does not decode is dropped without being counted. One that decodes is counted
// even when the sensor type takes nothing from it, so hasReading can be true before any live value
// is set.
void SensorLive::feed(std::span<const uint8_t> payload, FrameFormat format, const SensorValues& values, double loadKg) {
  const int32_t type = values.type;
  const bool second = channel_ == 2;
  if (format == FrameFormat::F) {
    const std::optional<UnitFrameF> frame = decodeFrameF(payload);
    if (!frame) return;
    ++frames_;
    if (type == kSensorAngle) takeRaw(second ? frame->ang2 : frame->ang1, values);
    else if (type == kSensorForce || type == kSensorAccelerometer) takeRaw(second ? frame->ad[1] : frame->ad[0], values);
    else if (type == kSensorRotaryEncoder || type == kSensorLinearEncoder) takeEncoder(frame->encoder, values);
    else if (type == kSensorForcePlatform) takeCells({double(frame->cellA()), double(frame->cellB()), double(frame->cellC()), double(frame->cellD())}, values, loadKg);
  } else if (format == FrameFormat::Com) {
    const std::optional<ComFrame> frame = decodeComFrame(payload);
    if (!frame) return;
    ++frames_;
    if (type == kSensorAngle) takeRaw(second ? frame->angle2() : frame->angle1(), values);
    else if (type == kSensorForce || type == kSensorAccelerometer) takeRaw(second ? frame->analogue2() : frame->analogue1(), values);
    else if (type == kSensorRotaryEncoder || type == kSensorLinearEncoder) takeEncoder(frame->encoder(), values);
    else if (type == kSensorForcePlatform) takeCells({double(frame->cellA()), double(frame->cellB()), double(frame->cellC()), double(frame->cellD())}, values, loadKg);
  } else if (format == FrameFormat::G) {
    const std::optional<UnitFrameG> frame = decodeFrameG(payload);
    if (!frame) return;
    ++frames_;
    // Pad channels 1..4 index ang[0..3], and a channel outside that range is clamped; for example,
    // channel 6 reads ang[3] and channel 0 reads ang[0].
    if (type == kSensorFittsPad) takeRaw(frame->ang[size_t(std::clamp(channel_, 1, 4) - 1)], values);
  }
}

void SensorLive::takeRaw(uint16_t raw, const SensorValues& values) {
  raw_ = raw;
  switch (values.type) {
    case kSensorAngle: live_.angle = sensorValue(raw, values.offset, values.gain); break;
    // The scaled force is divided by kGravity to give kilograms.
    case kSensorForce: live_.forceKg = sensorValue(raw, values.offset, values.gain) / kGravity; break;
    case kSensorAccelerometer: live_.acceleration = sensorValue(raw, values.offset, values.gain); break;
    case kSensorFittsPad: live_.padPosition = fittsPadPosition(raw, values.offsetP[0], values.offsetP[1]); break;
    default: break;
  }
}

// The first counter word of a stream only sets where the counting starts from, so a stream
// that begins far from zero does not count as a movement.
void SensorLive::takeEncoder(uint16_t counter, const SensorValues& values) {
  if (haveCounter_) steps_ = addEncoderSteps(steps_, counter_, counter);
  counter_ = counter;
  haveCounter_ = true;
  // Both values are worked out again from the running total on every counter word, so zeroEncoder
  // shows at the next frame.
  live_.revolutions = encoderRevolutions(steps_, values.ticksPerRevolution);
  live_.displacementCm = encoderDisplacementCm(steps_, values.ticksPerMetre);
}

void SensorLive::takeCells(const CellValues& cells, const SensorValues& values, double loadKg) {
  cells_ = cells;
  // The averager returns a block only when one closes. Until then only the latest cells change,
  // and the live kilograms keep the previous block's values.
  const std::optional<PlatformBlock> block = averager_.add(cells, values.offsetP, values.gainP);
  if (!block) return;
  live_.cellKg = block->loadKg;
  live_.totalKg = block->totalKg;
  blockMeans_ = block->meanRaw;
  // The automatic calibration sees only closed blocks. It gets the block means, the record's
  // offsetP and the load passed to feed.
  if (!autoCalibration_.active()) return;
  const PlatformAutoCalibration::Step step = autoCalibration_.onBlock(block->meanRaw, values.offsetP, loadKg);
  if (onAutoStep) onAutoStep(step);
}

}  // namespace kinovar::registers
