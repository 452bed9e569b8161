#include "link/byte_source.h"

#include <algorithm>

namespace kinovar {

namespace {
// Runs of arrival kept before a run joins the one before it: at a thousand runs a second (a frame
// a millisecond, each read apart) about a minute of a reading held up.
constexpr size_t kMostRuns = 64 * 1024;
}  // namespace

void ArrivalLog::arrived(uint64_t upTo, ArrivalClock::time_point at) {
  if (runs_.size() > first_ && (runs_.size() - first_ >= kMostRuns || runs_.back().at >= at)) {
    runs_.back() = {std::max(upTo, runs_.back().upTo), std::max(at, runs_.back().at)};
    return;
  }
  if (first_ >= 64 && first_ >= runs_.size() / 2) {  // move the runs still known to the front
    runs_.erase(runs_.begin(), runs_.begin() + std::ptrdiff_t(first_));
    first_ = 0;
  }
  runs_.push_back({upTo, at});
}

void ArrivalLog::take(uint64_t from, size_t count, std::vector<ByteArrival>& taken) {
  taken.clear();
  const uint64_t to = from + count;
  for (size_t i = first_; i < runs_.size() && count > 0; ++i) {
    const Run& run = runs_[i];
    if (run.upTo <= from) continue;
    taken.push_back({size_t(std::min(run.upTo, to) - from), run.at});
    if (run.upTo >= to) break;
  }
  forget(to);
}

std::optional<ArrivalClock::time_point> ArrivalLog::arrivalOf(uint64_t count) const {
  const auto begin = runs_.begin() + std::ptrdiff_t(first_);
  const auto run = std::lower_bound(begin, runs_.end(), count, [](const Run& r, uint64_t c) { return r.upTo < c; });
  if (run == runs_.end()) return std::nullopt;
  return run->at;
}

void ArrivalLog::forget(uint64_t count) {
  while (first_ < runs_.size() && runs_[first_].upTo <= count) ++first_;
  if (first_ == runs_.size()) clear();
}

ByteSource::Take QueuedBytes::take(uint8_t* data, size_t max) {
  const size_t n = std::min(max, bytes_.size());
  std::copy_n(bytes_.begin(), n, data);
  bytes_.erase(bytes_.begin(), bytes_.begin() + std::ptrdiff_t(n));
  Take taken{n, generation_, lost_ && bytes_.empty()};
  if (!breaks_.empty()) {  // one break a take, as a port tells the first since it was last asked
    taken.overrun = true;
    taken.overrunAfter = breaks_.front() - taken_;
    breaks_.pop_front();
  }
  arrived_.take(taken_, n, taking_);
  taken_ += n;
  taken.arrivals = taking_;
  return taken;
}

}  // namespace kinovar
