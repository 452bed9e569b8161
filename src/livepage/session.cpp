/*
 * Turns the unit's packet stream into samples for one open page. start() sends the start command
 * ended by CR, synchronises on a start byte and sizes the history for the graph mode read then.
 * Each tick() either retries a pending resynchronisation or drains the whole packets queued beyond
 * the newest. Every packet moves the running displacement by its encoder step, appends a converted
 * sample to the history, advances the test kinds and reports what changed through SessionEvents.
 * ready_ gates all of this, and busy_ stops a tick from re-entering itself.
 */
#include "livepage/session.h"

#include <cmath>

#include "link/frames.h"
#include "link/unit_commands.h"
#include "livepage/conversions.h"

namespace kinovar::livepage {
namespace {

// A value the host's calibration turns into an infinity or NaN is shown and stored as 0.
float sampleValue(double value) {
  // Narrowing a large double to float gives an infinity, which is caught here together with NaN.
  const float f = float(value);
  return std::isfinite(f) ? f : 0.0f;
}

ComFrame decodePacket(std::span<const uint8_t, kPacketSize> packet) {
  // subspan<1> drops the start byte, so the frame decoder sees only the 18 data bytes.
  return *decodeComFrame(packet.subspan<1>());
}

}  // namespace

Session::Session(Config& config, int fd, SessionEvents& events, SessionLimits limits)
    : config_(config), line_(fd), events_(events), limits_(limits), kinds_(config) {}

bool Session::start() {
  // A second start sends nothing and fails.
  if (ready_) return false;
  const auto deadline = Clock::now() + limits_.startDeadline;
  std::array<uint8_t, comtext::Muscle.size() + 1> command{};
  std::copy(comtext::Muscle.begin(), comtext::Muscle.end(), command.begin());
  command.back() = kCarriageReturn;
  if (!line_.write(command, deadline)) return false;
  // Synchronising gets only what the command write left of the same start deadline.
  if (!sync(std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()))) return false;
  graphMode_ = config_.axis.graphMode;
  // The history is sized once, for the graph mode at start; later config changes leave it as it
  // is.
  history_ = std::make_unique<History>(historyCapacity(graphMode_));
  setExternalLoad(kLoadBarStart);
  ready_ = true;
  return true;
}

void Session::tick() {
  if (!ready_ || busy_) return;
  // Set before any event can fire, so a tick called from an event handler returns at once.
  busy_ = true;
  size_t added = 0;
  if (resyncPending_) {
    // The flag stays set until a sync succeeds; no packets are drained during such a tick.
    resyncPending_ = !sync(limits_.resyncDeadline);
  } else {
    added = drainPackets();
  }
  busy_ = false;
  if (added > 0) events_.samplesAdded(added);
}

// Reads every whole packet queued beyond the newest one, which waits for the next tick: exactly
// 19 queued bytes are left alone. Packets are read in batches, one read for all that are queued.
size_t Session::drainPackets() {
  size_t added = 0;
  for (size_t queued = line_.queued(); ready_ && queued > kPacketSize; queued = line_.queued()) {
    // 40 queued bytes give (39 / 19) x 19 = 38, which is two packets with 2 bytes left; 38 queued
    // give 19, which leaves one whole packet for the next tick.
    batch_.resize((queued - 1) / kPacketSize * kPacketSize);
    if (!line_.read(batch_, Clock::now() + limits_.resyncDeadline, limits_.readTimeout)) break;
    // ready_ is checked per packet, so a close() made inside an event handler stops the batch.
    for (size_t at = 0; at < batch_.size() && ready_; at += kPacketSize) {
      const std::span<const uint8_t, kPacketSize> packet(batch_.data() + at, kPacketSize);
      if (packet[0] != kUnitSyncByte) {
        // The rest of the batch goes with the purged queues.
        events_.badPacket();
        line_.purge();
        // The flag is raised only when the immediate resync fails.
        resyncPending_ = ready_ && !sync(limits_.resyncDeadline);
        return added;
      }
      processPacket(packet);
      ++added;
    }
  }
  return added;
}

void Session::close() {
  if (!ready_) return;
  ready_ = false;
  const uint8_t stop = kLineFeed;
  // The stop byte gets one read time-out to go out; a failure is not reported.
  line_.write(std::span(&stop, 1), Clock::now() + limits_.readTimeout);
  history_.reset();
}

void Session::setExternalLoad(double load) { totalLoadKg_ = loadFigures(load, config_.general).totalKg; }

bool Session::sync(std::chrono::milliseconds budget) {
  const auto deadline = Clock::now() + budget;
  if (!findStartByte(deadline)) return false;
  std::array<uint8_t, kPacketSize> packet{kUnitSyncByte};
  if (!line_.read(std::span(packet).subspan(1), deadline, limits_.readTimeout)) return false;
  // The first packet's values are not shown, but its counter is where the movement starts from.
  previousCounter_ = decodePacket(packet).encoder();
  return true;
}

bool Session::findStartByte(Clock::time_point deadline) {
  // A read that times out still uses up one of syncReads.
  for (int reads = 1; reads <= limits_.syncReads; ++reads) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0 || line_.broken()) return false;
    if (line_.readByte(std::min(limits_.readTimeout, left)) == kUnitSyncByte)
      return reads <= limits_.syncReadsAccepted;
  }
  return false;
}

void Session::processPacket(std::span<const uint8_t, kPacketSize> packet) {
  const ComFrame frame = decodePacket(packet);
  const int16_t diff = encoderStep(previousCounter_, frame.encoder());
  const double step = encoderDisplacement(diff, config_.encoder);
  const double before = displacement_;
  displacement_ += step;
  // Updated only after the step is taken, because the step is computed from the old counter.
  previousCounter_ = frame.encoder();
  history_->append(convert(frame, step));

  // The lamp is taken before step(), so a change is reported once, after it.
  const Lamp lamp = kinds_.lamp();
  const TestKinds::Step result = kinds_.step(displacement_, before);
  if (result.write) events_.recordDue(*result.write, *history_);
  if (result.stopped) events_.testStopped();
  if (kinds_.lamp() != lamp) events_.lampChanged(kinds_.lamp());
}

Sample Session::convert(const ComFrame& frame, double step) const {
  const auto raw = [](uint16_t word) { return static_cast<int16_t>(word); };
  Sample s;
  s.velocity = sampleValue(step);  // cm per 0.01 s is m/s
  s.displacement = sampleValue(displacement_);
  // Outside the force/power graph mode, force and power keep their default values.
  if (config_.axis.forceGraph == kForceGraphForcePower) {
    const double force = config_.axis.forceSource == kForceFromAccelerometer
                             ? accelerometerForce(raw(frame.analogue2()), config_.accelerometer, totalLoadKg_)
                             : sensorForce(raw(frame.analogue1()), config_.force);
    s.force = sampleValue(force);
    s.power = sampleValue(power(force, step));
  }
  for (int i = 0; i < kEmgChannels; ++i)
    s.emg[i] = sampleValue(emgValue(raw(frame.emg(i + 1)), config_.emg[size_t(i)]));
  s.angle[0] = sampleValue(angleValue(raw(frame.angle1()), config_.angle[0]));
  s.angle[1] = sampleValue(angleValue(raw(frame.angle2()), config_.angle[1]));
  if (graphMode_ == kModeVelocityDisplacement) s.x = s.displacement;
  else if (graphMode_ == kModeVelocityAngle) s.x = s.angle[0];
  return s;
}

}  // namespace kinovar::livepage
