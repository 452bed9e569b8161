// Fuzz target: any bytes from the port must be read into frames and decoded without a fault, read
// the same whatever pieces they arrive in, and read as the plain byte-by-byte reading of the wire
// description reads them; a scan must never claim more than it saw.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "../plain_frame_reading.h"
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
  if (size < 2) return 0;
  // The first two bytes pick the rule; the rest is the stream.
  const size_t minQueued = data[0] % 128;
  const int maxFrames = data[1] % 4;
  const StreamKind stream = data[1] & 4 ? StreamKind::Events : StreamKind::Continuous;
  const std::span<const uint8_t> bytes(data + 2, size - 2);
  for (FrameFormat format : {FrameFormat::F, FrameFormat::G, FrameFormat::CheckStation, FrameFormat::Com}) {
    const FrameRule rule{format, minQueued, maxFrames, stream};
    const plain::Reading want = plain::readStream(bytes, format, minQueued, stream);
    for (size_t piece : plain::kPieceSizes) {
      const plain::Reading got = plain::readInPieces(rule, bytes, piece);
      if (!(got == want)) std::abort();
    }
    for (const auto& payload : want.payloads) decodeAll(payload);

    for (LineState line : {LineState::Sending, LineState::Quiet}) {
      const FrameScan scan = scanFrame(bytes, payloadSize(format), line);
      if (scan.consumed > bytes.size() || scan.dropped + scan.damaged > scan.consumed) std::abort();
      if (scan.found() && scan.consumed != scan.dropped + payloadSize(format) + 1) std::abort();
    }
  }
  // The decoders also take payloads of any length.
  decodeAll(bytes);
  return 0;
}
