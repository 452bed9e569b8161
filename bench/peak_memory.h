// The peak resident size of the benchmark process so far: reported beside a benchmark's figures,
// so memory that grows from run to run shows.
#pragma once
#include <sys/resource.h>

namespace kinovar::bench {

inline double peakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;
}

}  // namespace kinovar::bench
