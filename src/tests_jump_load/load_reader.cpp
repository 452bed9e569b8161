/*
 * Buffers link bytes and hands encoder frames to LoadTest::onFrame. read appends what the link
 * delivered and feed appends the given bytes; both then call process. process walks from start_,
 * skipping bytes that are not sync bytes and taking frames while the unit's threshold still waits.
 * It then erases the taken prefix, so start_ is 0 between calls.
 */
#include "tests_jump_load/load_reader.h"

#include "link/frames.h"
#include "link/unit_link.h"
#include "tests_jump_load/serial_unit.h"

namespace kinovar::tests_jump_load {
namespace {

// A frame is taken while at least this many bytes wait: the serial unit's two frames, the USB
// units' one frame and a byte.
constexpr size_t kSerialWaiting = 38;
constexpr size_t kUsbWaiting = 32;

}  // namespace

void LoadFrameReader::read(LoadTest& test) {
  const size_t queued = ClearUnitError();
  if (queued > 0) {
    const size_t before = bytes_.size();
    bytes_.resize(before + queued);
    // The buffer shrinks to what ReadUnit actually delivered, so a short read leaves no zero bytes
    // behind.
    bytes_.resize(before + ReadUnit(bytes_.data() + before, queued));
  }
  process(test, isSerialUnit());
}

void LoadFrameReader::feed(LoadTest& test, std::span<const uint8_t> bytes, bool serial) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  process(test, serial);
}

void LoadFrameReader::clear() {
  bytes_.clear();
  start_ = 0;
}

void LoadFrameReader::process(LoadTest& test, bool serial) {
  const size_t payload = serial ? kPayloadCom : kPayloadF;
  const size_t least = serial ? kSerialWaiting : kUsbWaiting;
  while (waiting() >= least) {
    if (bytes_[start_] != kUnitSyncByte) {
      ++start_;
      ++dropped_;
      continue;
    }
    const std::span<const uint8_t> frame(bytes_.data() + start_ + 1, payload);
    test.onFrame(serial ? decodeComFrame(frame)->encoder() : decodeFrameF(frame)->encoder);
    start_ += payload + 1;
    ++frames_;
  }
  // The leftover bytes move to the front and wait for the next call.
  bytes_.erase(bytes_.begin(), bytes_.begin() + std::ptrdiff_t(start_));
  start_ = 0;
}

}  // namespace kinovar::tests_jump_load
