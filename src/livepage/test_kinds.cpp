#include "livepage/test_kinds.h"

namespace kinovar::livepage {

bool TestKinds::choose(int32_t kind) {
  if (kind < kConcentric || kind > kFreeSixSeconds) return false;
  config_.chosenKind = kind;
  return true;
}

void TestKinds::start() {
  running_ = config_.chosenKind;
  lamp_ = Lamp::Started;
}

void TestKinds::stop() {
  if (running_ >= kIso60) {
    stopRequest_ = true;
    return;
  }
  repetition_ = 0;
  state_ = 0;
  running_ = kNoKind;
  lamp_ = Lamp::Off;
}

TestKinds::Step TestKinds::step(double d, double dp) {
  Step out;
  switch (running_) {
    case kConcentric: concentric(d, dp, out); break;
    case kEccentricConcentric: eccentricConcentric(d, dp, out); break;
    case kEndurance: endurance(d, dp, out); break;
    case kIso60: timed(kIso60Samples, out); break;
    case kIsoMax:
    case kFreeSixSeconds: timed(kLongestRepetition, out); break;
    default: break;
  }
  return out;
}

// Counts from the first rising sample (plus the lead-in before it); a lift of at least T that ends
// in a pause or a descent is the repetition, and the test ends with it. A pause or a descent
// before T starts over.
void TestKinds::concentric(double d, double dp, Step& out) {
  if (d > dp) {
    direction_ = Rising;
    if (state_ == 0) {
      count_ = leadInCount();
      start_ = d;
      state_ = 1;
      lamp_ = Lamp::On;
    } else if (state_ == 1) {
      ++count_;
    }
  } else if (d < dp) {
    direction_ = Falling;
    // The falling sample itself is not part of the lift.
    if (state_ == 1 && d - start_ >= filter_) finish(count_, 1, out);
    state_ = 0;
  } else if (direction_ == Rising && state_ == 1) {
    if (d - start_ >= filter_) finish(count_, 0, out);
    direction_ = Level;
    count_ = leadInCount();
    state_ = 0;
  } else if (direction_ != Rising) {
    count_ = leadInCount();
    state_ = 0;
  }
}

// A descent of at least T (state 1), the turn at the bottom (state 2), and a rise of at least T
// from the bottom ending in a pause or a new descent make the repetition.
void TestKinds::eccentricConcentric(double d, double dp, Step& out) {
  const auto restart = [&] {
    start_ = d;
    count_ = 1;
    state_ = 1;
  };
  if (d < dp) {
    direction_ = Falling;
    if (state_ == 0) {
      restart();
      lamp_ = Lamp::On;
    } else if (state_ == 1) {
      ++count_;
    } else if (state_ == 2) {
      ++count_;
      if (d - bottom_ >= filter_) finish(count_, 0, out);
      else restart();
    }
  } else if (d > dp) {
    direction_ = Rising;
    ++count_;
    if (state_ == 1) {
      bottom_ = d;
      state_ = start_ - bottom_ >= filter_ ? 2 : 0;
    }
  } else if (direction_ == Rising) {
    if (state_ == 2) {
      if (d - bottom_ >= filter_) finish(count_, 0, out);
      else restart();
    }
    direction_ = Level;
  } else {
    ++count_;
  }
}

// Every down-and-up of at least T is a repetition of one set, written when the next descent
// begins or the rise ends in a pause; the set runs until the user stops it.
void TestKinds::endurance(double d, double dp, Step& out) {
  if (d < dp) {
    direction_ = Falling;
    if (state_ == 0) {
      setSampleCount_ = 1;
      state_ = 1;
      count_ = 1;
      start_ = d;
      downReached_ = upReached_ = false;
      firstRepetition_ = true;
      lamp_ = Lamp::On;
    } else if (state_ == 1) {
      if (start_ - d >= filter_) downReached_ = true;
      if (upReached_ && downReached_) {
        write(count_, 0, out);
        count_ = 0;
        start_ = d;
        downReached_ = upReached_ = firstRepetition_ = false;
      }
      ++count_;
      ++setSampleCount_;
    }
    bottom_ = d;
  } else if (state_ == 1) {
    endurancePacket(d, dp, out);
  }
}

void TestKinds::endurancePacket(double d, double dp, Step& out) {
  ++count_;
  ++setSampleCount_;
  if (d > dp) {
    direction_ = Rising;
    if (downReached_ && d - bottom_ >= filter_) upReached_ = true;
  } else {
    if (direction_ == Rising && downReached_ && upReached_) {
      write(count_, 0, out);
      downReached_ = upReached_ = firstRepetition_ = false;
      start_ = d;
      count_ = 0;
    }
    direction_ = Level;
  }
  restartSetUntilDown(d);
}

// Until the first descent of the set reaches T, a rise or pause starts the set over from here.
void TestKinds::restartSetUntilDown(double d) {
  if (!firstRepetition_ || downReached_) return;
  setSampleCount_ = 1;
  start_ = d;
  count_ = 0;
  downReached_ = upReached_ = false;
}

void TestKinds::timed(int limit, Step& out) {
  if (state_ == 0) {
    count_ = 0;
    state_ = 1;
    return;
  }
  ++count_;
  lamp_ = (count_ / 100) % 2 == 0 ? Lamp::Flash : Lamp::On;
  if (count_ >= limit || stopRequest_) {
    finish(count_, 0, out);
    stopRequest_ = false;
    count_ = 0;
  }
}

void TestKinds::write(int samples, int endOffset, Step& out) {
  RecordWrite w;
  w.kind = running_;
  w.samples = samples;
  w.endOffset = endOffset;
  w.setSampleCount = float(setSampleCount_);
  if (running_ == kIso60) {
    if (samples <= kIso60Shortest) return;
    w.records = RecordSet::Iso60;
  } else {
    if (samples < 1 || samples > kLongestRepetition) return;
    if (running_ == kIsoMax) {
      w.records = RecordSet::IsoMax;
      w.setSampleCount = 0;
    }
  }
  // A set's repetitions share its test number; a repetition that is not written takes no number.
  if (running_ == kEndurance) {
    w.newTest = repetition_ == 0;
    w.repetition = ++repetition_;
  }
  if (w.newTest) ++config_.lastTestNumber;
  w.testNumber = config_.lastTestNumber;
  out.write = w;
}

// Writes and ends the test. Every kind then waits in state 0, so the next start begins afresh
// rather than where the last repetition left off.
void TestKinds::finish(int samples, int endOffset, Step& out) {
  write(samples, endOffset, out);
  running_ = kNoKind;
  state_ = 0;
  out.stopped = true;
}

}  // namespace kinovar::livepage
