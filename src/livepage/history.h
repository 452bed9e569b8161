// The page's live data: one sample per packet, kept in a ring so the record writer can take a
// finished repetition's samples back out, as the live graphs' data sets keep their history.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kinovar::livepage {

// The channels of a repetition record, by their stored codes.
enum class Channel : int16_t {
  Velocity = 1,
  Force = 2,
  Power = 3,
  Displacement = 4,
  Angle1 = 5,
  Angle2 = 6,
  Emg1 = 7,
  Emg2 = 8,
  Emg3 = 9,
  Emg4 = 10,
};

struct Sample {
  float velocity = 0;      // m/s
  float displacement = 0;  // cm
  float force = 0;         // N; 0 without the force graph
  float power = 0;         // W
  float angle[2] = {0, 0};
  float emg[4] = {0, 0, 0, 0};
  float x = 0;  // the X-Y graphs' x: displacement (mode 2) or angle 1 (mode 3); 0 in mode 1

  float value(Channel channel) const;
};

// Points kept: 30000 (5 minutes) for the time graphs, 6000 for the X-Y graphs.
inline constexpr size_t kTimeHistory = 30000;
inline constexpr size_t kXYHistory = 6000;
size_t historyCapacity(int32_t graphMode);

class History {
 public:
  explicit History(size_t capacity);

  void append(const Sample& sample);
  size_t capacity() const { return ring_.size(); }
  size_t size() const { return appended_ < ring_.size() ? size_t(appended_) : ring_.size(); }
  uint64_t appended() const { return appended_; }

  // The sample i places before the newest (0 the newest); a place the history does not reach
  // reads as a zero sample, as a fresh data set does.
  Sample fromNewest(size_t i) const;
  // n values of one channel, oldest first, the last of them endOffset places before the newest.
  std::vector<float> last(Channel channel, size_t n, size_t endOffset = 0) const;

 private:
  std::vector<Sample> ring_;
  size_t next_ = 0;
  uint64_t appended_ = 0;
};

}  // namespace kinovar::livepage
