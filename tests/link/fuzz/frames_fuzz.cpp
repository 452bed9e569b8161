// Fuzz target: any bytes from the port must split and decode without a fault, and the splitter's
// counts must add up.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "link/frames.h"

using namespace kinovar;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  for (FrameFormat format : {FrameFormat::F, FrameFormat::G, FrameFormat::CheckStation, FrameFormat::Com}) {
    // Feed in two chunks split where the first byte says, as a port read would.
    const size_t cut = size ? data[0] % (size + 1) : 0;
    FrameSplitter splitter(format);
    uint64_t payloadBytes = 0;
    const auto onPayload = [&](std::span<const uint8_t> p) {
      if (p.size() != payloadSize(format)) std::abort();
      payloadBytes += p.size() + 1;
      (void)decodeFrameF(p);
      (void)decodeFrameG(p);
      (void)decodeCheckStation(p);
      (void)decodeEventF(p);
      (void)decodeEventG(p);
      (void)decodeComFrame(p);
      (void)decodeComEvent(p);
      (void)decodeStairFrame(p);
    };
    splitter.feed(bytes.first(cut), onPayload);
    splitter.feed(bytes.subspan(cut), onPayload);
    if (payloadBytes + splitter.droppedBytes() > size) std::abort();

    const FrameScan scan = scanFrame(bytes, payloadSize(format));
    if (scan.consumed > size || scan.dropped > scan.consumed) std::abort();
  }
  // The decoders also take payloads of any length.
  (void)decodeFrameG(bytes);
  (void)decodeComEvent(bytes);
  return 0;
}
