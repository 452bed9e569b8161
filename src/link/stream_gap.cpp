#include "link/stream_gap.h"

#include <algorithm>

namespace kinovar {

std::string describe(const StreamGap& gap) {
  std::string line = gap.overrun ? "receive buffer overrun, " : "";
  line += std::to_string(gap.damagedFrames) + " damaged frames, " + std::to_string(gap.doubtfulFrames) +
          " doubtful frames, " + std::to_string(gap.droppedBytes) + " stray bytes";
  if (gap.countKnown()) line += ", " + std::to_string(gap.lostFrames) + " frames lost";
  if (gap.countExact) line += " (exact)";
  return line;
}

void GapTally::strays(uint64_t bytes) {
  if (bytes == 0) return;
  dropped_ += bytes;
  gap_.droppedBytes += bytes;
  openStrays_ += bytes;
  bytes_ += bytes;
  open_ = true;
}

bool GapTally::lineRested() {
  countStrays();
  straysAreRemains_ = false;
  return eventLine_ && strayFrames_ > 0;
}

void GapTally::remainsFollow() {
  countStrays();
  straysAreRemains_ = true;
}

void GapTally::cutShort(uint64_t bytes) {
  ++damaged_;
  ++gap_.damagedFrames;
  bytes_ += bytes;
  open_ = true;
}

void GapTally::doubtful() {
  countStrays();
  ++doubtful_;
  ++gap_.doubtfulFrames;
  bytes_ += frameBytes_;
  straysAreRemains_ = open_ = true;
}

void GapTally::previousInDoubt() {
  countStrays();
  straysAreRemains_ = gap_.previousInDoubt = open_ = true;
}

void GapTally::overrun(bool frameCut) {
  if (frameCut) {
    ++damaged_;
    ++gap_.damagedFrames;
  }
  gap_.overrun = open_ = true;
}

void GapTally::countStrays() {
  if (straysAreRemains_) {
    strayFrames_ += (openStrays_ + frameBytes_ - 1) / frameBytes_;
  } else {
    // Noise to the nearest frame; but on an event line the tail of a frame that lost its sync byte
    // and more than half of itself would round to none, and the event it carried would go unseen.
    const uint64_t nearest = (openStrays_ + frameBytes_ / 2) / frameBytes_;
    strayFrames_ += eventLine_ && openStrays_ > kMostNoiseBytes ? std::max<uint64_t>(nearest, 1) : nearest;
  }
  openStrays_ = 0;
}

const StreamGap& GapTally::handOver() {
  countStrays();
  handedOver_ = gap_;
  handedOver_.lostFrames = gap_.damagedFrames + gap_.doubtfulFrames + strayFrames_;
  // Every byte between the two frames is accounted for and counted frame by frame: the gap took
  // just that many frames' time (a whole number of frames' bytes lost besides leaves no trace).
  handedOver_.countExact = !gap_.overrun && !gap_.previousInDoubt && bytes_ > 0 && bytes_ % frameBytes_ == 0 &&
                           handedOver_.lostFrames == bytes_ / frameBytes_;
  forget();
  return handedOver_;
}

void GapTally::forget() {
  gap_ = {};
  open_ = straysAreRemains_ = false;
  openStrays_ = strayFrames_ = bytes_ = 0;
}

}  // namespace kinovar
