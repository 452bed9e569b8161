/*
 * Keeps the newest samples in a fixed ring. append writes at next_ and overwrites the oldest once
 * the ring is full. appended_ counts every append, so size() is the smaller of that count and the
 * capacity. Readers index backwards from the newest sample.
 */
#include "livepage/history.h"

#include "livepage/config.h"

namespace kinovar::livepage {

float Sample::value(Channel channel) const {
  switch (channel) {
    case Channel::Velocity: return velocity;
    case Channel::Force: return force;
    case Channel::Power: return power;
    case Channel::Displacement: return displacement;
    case Channel::Angle1: return angle[0];
    case Channel::Angle2: return angle[1];
    case Channel::Emg1: return emg[0];
    case Channel::Emg2: return emg[1];
    case Channel::Emg3: return emg[2];
    case Channel::Emg4: return emg[3];
  }
  // Reached only for a value outside the listed channels.
  return 0;
}

size_t historyCapacity(int32_t graphMode) { return graphMode == kModeTime ? kTimeHistory : kXYHistory; }

// A capacity of 0 becomes 1, so next_ always has a slot to wrap to.
History::History(size_t capacity) : ring_(capacity == 0 ? 1 : capacity) {}

void History::append(const Sample& sample) {
  ring_[next_] = sample;
  next_ = next_ + 1 == ring_.size() ? 0 : next_ + 1;
  ++appended_;
}

Sample History::fromNewest(size_t i) const {
  if (i >= size()) return Sample{};
  const size_t back = i + 1;
  // This wraps around the ring end. With capacity 5, next_ 1 and i 2, back is 3, which exceeds
  // next_, so the index is 1 + 5 - 3 = 3.
  return ring_[next_ >= back ? next_ - back : next_ + ring_.size() - back];
}

std::vector<float> History::last(Channel channel, size_t n, size_t endOffset) const {
  std::vector<float> values(n);
  // k = 0 reads the farthest place back, so the result runs oldest first.
  for (size_t k = 0; k < n; ++k) values[k] = fromNewest(endOffset + n - 1 - k).value(channel);
  return values;
}

}  // namespace kinovar::livepage
