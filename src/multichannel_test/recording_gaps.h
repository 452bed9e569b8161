// Frames the line lost while a multichannel test records. A recording counts its samples as time,
// so a lost frame must not be closed up: where the frames lost are few and the bytes count them
// exactly (StreamGap::countExact: frames garbled in place), their samples are filled in on a
// straight line between the samples around them, and every later sample keeps its time; where they
// are many, counted only as a lower bound (a frame cut short, a chunk lost, noise), not counted at
// all (the receive buffer overflowed) or there is no sample before them to fill from (no frame read
// yet), the recording ends at the gap. The save question then says how many frames were filled in,
// or that the recording ended there. Plain logic, used on the window's thread only.
#pragma once
#include <QString>
#include <cstdint>
#include <utility>

#include "link/frame_reader.h"
#include "multichannel_test/advanced_channels.h"

namespace kinovar::multichannel_test {

class RecordingGaps {
 public:
  // More frames lost at once than this end the recording: a longer line would be made up.
  static constexpr uint64_t kMostFilled = 10;

  // A new recording.
  void reset() { *this = {}; }
  // A gap while recording (one that lost no frame changes nothing); `sampleBefore` says whether a
  // frame was read before it, to fill from. True when the recording must end here.
  bool lost(const StreamGap& gap, bool sampleBefore);
  // The frames to fill in before the next frame; taken once.
  uint64_t takePending() { return std::exchange(pending_, 0); }
  uint64_t filled() const { return filled_; }
  bool endedAtGap() const { return ended_; }
  // The words the save question adds, translated; empty when the recording lost nothing.
  QString saveNote() const;

 private:
  uint64_t pending_ = 0;
  uint64_t filled_ = 0;
  bool ended_ = false;
};

// Sample k (1..n) of n filled in between the words a and b. The encoder counter wraps, so it is
// filled along its step (link/frames.h encoderStep); the other channels along their difference.
ChannelWords filledWords(const ChannelWords& a, const ChannelWords& b, uint64_t k, uint64_t n);
uint16_t filledWord(uint16_t a, uint16_t b, uint64_t k, uint64_t n);

}  // namespace kinovar::multichannel_test
