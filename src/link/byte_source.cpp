#include "link/byte_source.h"

#include <algorithm>

namespace kinovar {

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
  taken_ += n;
  return taken;
}

}  // namespace kinovar
