// One open page's link to the unit: the start command and synchronisation, the tick that drains
// the packets queued since the last one, their conversion into samples, the history and the test
// kinds. The page and the record files follow it through SessionEvents.
//
// No thread: everything runs on the host's GUI thread, in the calls below and the tick. Every wait
// is bounded by the deadlines of SessionLimits, so a silent unit never freezes the host.
#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "livepage/config.h"
#include "livepage/history.h"
#include "livepage/serial_line.h"
#include "livepage/test_kinds.h"

namespace kinovar {
struct ComFrame;
}

namespace kinovar::livepage {

// A packet is the start byte 0xE9 and 18 bytes: nine little-endian signed words (encoder counter,
// EMG 1..4, angle 1, angle 2, force, accelerometer).
inline constexpr size_t kPacketSize = 19;
// The load bar of the page starts here, and so does the total load.
inline constexpr double kLoadBarStart = 10;

struct SessionLimits {
  // Opening: the start command sent, the first start byte found and its packet read.
  std::chrono::milliseconds startDeadline{1000};
  // A resynchronisation inside a tick; when it runs out the next tick tries again.
  std::chrono::milliseconds resyncDeadline{100};
  // One read waits at most this long for a byte; a read that gets none still counts.
  std::chrono::milliseconds readTimeout{50};
  int syncReads = 100000;        // single-byte reads looking for the start byte
  int syncReadsAccepted = 99800; // a start byte found later than this is a failure
};

// What the session tells the page and the record writer. All calls come from inside tick().
class SessionEvents {
 public:
  virtual ~SessionEvents() = default;
  // A repetition or recording is finished: the record writer takes its samples from the history
  // now, before the next packet moves it on.
  virtual void recordDue(const RecordWrite&, const History&) {}
  // The running test ended by itself.
  virtual void testStopped() {}
  virtual void lampChanged(Lamp) {}
  // A packet did not begin with the start byte (the page beeps); the queues were purged.
  virtual void badPacket() {}
  // The tick appended `count` samples to the history.
  virtual void samplesAdded(size_t) {}
};

class Session {
 public:
  Session(Config& config, int fd, SessionEvents& events, SessionLimits limits = {});

  // Sends the start command and synchronises on the stream; false when the unit does not answer.
  bool start();
  // Processes every whole packet queued beyond the newest one (a tick of the page's timer). Does
  // nothing before start, after close and when called again from inside a tick.
  void tick();
  // Sends the stop byte and frees the history. The descriptor stays open: it is the host's.
  void close();

  // Handles one packet whose start byte has been checked: conversions, history, test kinds.
  // Only while the session is open.
  void processPacket(std::span<const uint8_t, kPacketSize> packet);

  bool ticking() const { return busy_; }
  bool resyncPending() const { return resyncPending_; }
  TestKinds& kinds() { return kinds_; }
  // While the session is open.
  const History& history() const { return *history_; }
  double displacement() const { return displacement_; }
  // The zero button.
  void zeroDisplacement() { displacement_ = 0; }
  // The load bar: the external load in the configured unit.
  void setExternalLoad(double load);
  double totalLoadKg() const { return totalLoadKg_; }

 private:
  size_t drainPackets();
  bool sync(std::chrono::milliseconds budget);
  bool findStartByte(Clock::time_point deadline);
  Sample convert(const ComFrame& frame, double step) const;

  Config& config_;
  SerialLine line_;
  SessionEvents& events_;
  SessionLimits limits_;
  TestKinds kinds_;
  std::unique_ptr<History> history_;
  std::vector<uint8_t> batch_;
  int32_t graphMode_ = kModeTime;  // the page's graphs are laid out once, when it opens
  bool ready_ = false;
  bool busy_ = false;
  bool resyncPending_ = false;
  uint16_t previousCounter_ = 0;
  double displacement_ = 0;
  double totalLoadKg_ = 0;
};

}  // namespace kinovar::livepage
