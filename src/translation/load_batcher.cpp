/*
 * Paces the reading of records: step reads in batches and resizes batch_ from the clock time each
 * pass took, and percent reports read_ against total_.
 */
#include "translation/load_batcher.h"

#include <algorithm>

namespace kinovar {

void LoadBatcher::step(const ReadOne& readOne) {
  if (complete_) return;
  const int64_t readAtStart = read_;
  const int64_t startedAt = clock_();
  int64_t elapsed = 0;
  for (;;) {
    while (read_ - readAtStart < batch_) {
      if (!readOne()) {
        complete_ = true;
        return;
      }
      ++read_;
    }
    elapsed = clock_() - startedAt;
    // With kTargetMs 1000, a pass under 800 ms doubles the batch, and the step ends once 500 ms
    // have passed.
    if (elapsed * 5 < kTargetMs * 4) batch_ *= 2;
    if (elapsed * 2 >= kTargetMs) break;
  }
  // A step over 1500 ms halves the batch, which never drops below 1.
  if (elapsed * 2 > kTargetMs * 3 && batch_ > 1) batch_ /= 2;
}

int LoadBatcher::percent() const {
  // A count of 0 or -1 reads as finished.
  if (total_ <= 0) return 100;
  return int(std::min<int64_t>(100, read_ * 100 / total_));
}

}  // namespace kinovar
