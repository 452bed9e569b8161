// Fuzz target: any bytes from the port must be read into frames and decoded without a fault, the
// reader's counts must add up whatever the chunks, and a scan must never claim more than it saw.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "link/frame_reader.h"
#include "link/frames.h"

using namespace kinovar;

namespace {

void decodeAll(std::span<const uint8_t> p) {
  (void)decodeFrameF(p);
  (void)decodeFrameG(p);
  (void)decodeCheckStation(p);
  (void)decodeEventF(p);
  (void)decodeEventG(p);
  (void)decodeComFrame(p);
  (void)decodeComEvent(p);
  (void)decodeStairFrame(p);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  for (FrameFormat format : {FrameFormat::F, FrameFormat::G, FrameFormat::CheckStation, FrameFormat::Com}) {
    // Two chunks split where the first byte says, as port reads would; the second byte picks the rule.
    const size_t cut = size ? data[0] % (size + 1) : 0;
    const FrameRule rule{format, size > 1 ? size_t(data[1] % 128) : 0, size > 2 ? int(data[2] % 4) : 0};
    QueuedBytes source;
    FrameReader reader(rule, source);
    uint64_t frameBytes = 0;
    const auto onPayload = [&](std::span<const uint8_t> p) {
      if (p.size() != payloadSize(format)) std::abort();
      frameBytes += p.size() + 1;
      decodeAll(p);
    };
    source.add(bytes.first(cut));
    reader.tick(onPayload);
    source.add(bytes.subspan(cut));
    for (int t = 0; t < 4; ++t) reader.tick(onPayload);
    if (frameBytes + reader.droppedBytes() + reader.pendingBytes() > size) std::abort();

    const FrameScan scan = scanFrame(bytes, payloadSize(format));
    if (scan.consumed > size || scan.dropped + scan.damaged > scan.consumed) std::abort();
    if (scan.found() && scan.consumed != scan.dropped + payloadSize(format) + 1) std::abort();
  }
  // The decoders also take payloads of any length.
  (void)decodeFrameG(bytes);
  (void)decodeComEvent(bytes);
  return 0;
}
