// The user's Cancel where no progress window runs: a WorkProgress (core/work_progress.h) that
// cancels the work at a given step, as a click on Cancel during that step would.
#pragma once
#include <cstdint>

#include "core/work_progress.h"

namespace kinovar::testing {

class CancellingProgress final : public WorkProgress {
 public:
  // Cancels at step `atStep` (0: the first step told).
  explicit CancellingProgress(int64_t atStep = 0) : at_(atStep) {}

  // The steps heard, the cancelling one included.
  int64_t steps() const { return steps_; }

 private:
  bool onStep(int64_t, int64_t) override { return steps_++ < at_; }

  int64_t at_;
  int64_t steps_ = 0;
};

}  // namespace kinovar::testing
