// A unit's line in simulated time, the one road on which the kit's tables play a live window at
// the unit's own pace: the window reads a queued port instead of the unit's, and the bytes of a
// unitsim script (script_line.h) reach that port when the script says the unit sent them, each
// stamped with its arrival. The test moves the script's clock; nothing waits on the wall clock, so
// a row takes the time its ticks take, not the script's seconds, however busy the machine is. The
// simulated unit itself stays silent and only answers the window's commands: the mode they left it
// in lays out the line.
#pragma once
#include <utility>
#include <vector>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <QDateTime>

#include "link/byte_source.h"
#include "script_line.h"

namespace kinovar::simulated_line {

// Whether the unit streams in the state it was left in (a serial unit's mode, a USB unit's stream).
bool streaming(const unitsim::UnitState& state, bool serial);

class SimulatedLine {
 public:
  // A fresh port, with nothing sent: every live test window opened from now on reads it. The
  // script's clock stands at 0 an hour before now on the arrival clock and the wall clock, so that a
  // time taken when a byte is read and not when it came is an hour late; the port is heard at the
  // script's time (QueuedBytes::setNow), until the line plays at `heardFrom`: where the line will
  // begin (its rest's start, or a time it is skipped to), since time heard on a port before it
  // went back or jumped would count as quiet the family never saw.
  void open(double heardFrom = 0);
  // The line starts at the script's time 0 in the mode `state` holds, the port emptied; `onePass`:
  // the stream ends with the script's pass.
  void start(unitsim::UnitScript script, bool serial, const unitsim::UnitState& state, bool onePass = false);
  bool started() const { return line_.has_value(); }
  // What the unit sent up to `seconds` of the script reaches the port, stamped when it was sent;
  // the port's clock (ByteSource::now()) stands there.
  void sendUntil(double seconds);
  // `seconds` of the script on the arrival clock.
  ArrivalClock::time_point at(double seconds) const;
  // Noise (`bytes` not of the unit) comes on the line at `seconds` of the script, between what the
  // unit sent before and after.
  void noiseAt(double seconds, std::vector<uint8_t> bytes);
  // The line starts at `seconds` of the script: what the unit sent before never reaches the port.
  void skipTo(double seconds);
  // The line is at rest for `seconds` before the script's time `at` (where it plays on from), as a
  // unit at rest sends it.
  void restBefore(double at, double seconds);
  // The unit goes away: what it sent is read, and then the port tells it is gone.
  void goAway();
  // The unit's frames per second on a continuous line; 0 for an event line or before it started.
  double frameRate() const { return line_ && !line_->events() ? line_->frameRate() : 0.0; }
  // One pass: whether all of it has reached the port.
  bool passSent() const { return line_ && line_->passSent(); }
  // The bytes that reached the port and wait there, unread by the window.
  size_t unread() const { return port_ ? port_->size() : 0; }
  // The wall clock's day and time of day when the script's clock stood at 0.
  int32_t startDay() const { return startDay_; }
  int32_t startTime() const { return startTime_; }

 private:
  std::unique_ptr<QueuedBytes> port_;
  std::optional<ScriptLine> line_;
  std::vector<std::pair<double, std::vector<uint8_t>>> noise_;  // by time
  ArrivalClock::time_point start_{};
  int32_t startDay_ = 0, startTime_ = 0;
};

}  // namespace kinovar::simulated_line
