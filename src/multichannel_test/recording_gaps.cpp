#include "multichannel_test/recording_gaps.h"

#include <cmath>

#include "translation/tp_str.h"
#include "link/frames.h"

namespace kinovar::multichannel_test {

bool RecordingGaps::lost(const StreamGap& gap, bool sampleBefore) {
  if (!gap.lostAny()) return false;
  // Without a frame before the gap, a fill would run from words the unit never sent; with a count
  // that is only a lower bound (a frame cut short, a chunk lost, noise, an overrun) every later
  // sample would stand too early.
  if (!gap.countKnown() || !gap.countExact || gap.lostFrames > kMostFilled || !sampleBefore) {
    ended_ = true;
    pending_ = 0;
    return true;
  }
  pending_ += gap.lostFrames;
  filled_ += gap.lostFrames;
  return false;
}

QString RecordingGaps::saveNote() const {
  if (ended_)
    return translated("Frames were lost on the line: the recording ends where they were lost.");
  if (filled_ == 0) return {};
  return translated("%1 frames were lost on the line and filled in between the samples around them.")
      .arg(filled_);
}

uint16_t filledWord(uint16_t a, uint16_t b, uint64_t k, uint64_t n) {
  const double share = double(k) / double(n + 1);
  return uint16_t(std::lround(double(a) + (double(b) - double(a)) * share));
}

ChannelWords filledWords(const ChannelWords& a, const ChannelWords& b, uint64_t k, uint64_t n) {
  ChannelWords filled = b;
  for (size_t c = 0; c < filled.words.size(); ++c) filled.words[c] = filledWord(a.words[c], b.words[c], k, n);
  const double share = double(k) / double(n + 1);
  const auto encoder = size_t(Channel::Encoder);
  filled.words[encoder] =
      uint16_t(a.words[encoder] + int32_t(std::lround(encoderStep(a.words[encoder], b.words[encoder]) * share)));
  return filled;
}

}  // namespace kinovar::multichannel_test
