// Decoding speed of the unit's frames: a 1 kHz F stream is 31 kB/s, so the target of 50 MB/s
// leaves the window tick more than a thousand times the line rate.
#include <benchmark/benchmark.h>

#include <vector>

#include "link/frames.h"

namespace {

std::vector<uint8_t> fStream(size_t frames) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < frames; ++i) {
    bytes.push_back(kinovar::kUnitSyncByte);
    for (size_t b = 0; b < kinovar::kPayloadF; ++b) bytes.push_back(uint8_t(i * 7 + b));
    if (i % 100 == 0) bytes.push_back(0x11);  // a little noise
  }
  return bytes;
}

void BM_DecodeFrameFStream(benchmark::State& state) {
  const std::vector<uint8_t> bytes = fStream(32 * 1024);
  for (auto _ : state) {
    kinovar::FrameSplitter splitter(kinovar::FrameFormat::F);
    uint32_t sum = 0;
    splitter.feed(std::span<const uint8_t>(bytes.data(), bytes.size()), [&](std::span<const uint8_t> p) {
      const auto f = kinovar::decodeFrameF(p);
      sum += f->encoder + f->ad[2];
    });
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_DecodeFrameFStream);

// The same stream arriving in small reads, as a window tick takes it from the receive buffer.
void BM_DecodeFrameFChunks(benchmark::State& state) {
  const std::vector<uint8_t> bytes = fStream(32 * 1024);
  for (auto _ : state) {
    kinovar::FrameSplitter splitter(kinovar::FrameFormat::F);
    uint32_t sum = 0;
    for (size_t at = 0; at < bytes.size(); at += 100) {
      const size_t n = std::min<size_t>(100, bytes.size() - at);
      splitter.feed(std::span<const uint8_t>(bytes.data() + at, n),
                    [&](std::span<const uint8_t> p) { sum += kinovar::decodeFrameF(p)->encoder; });
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_DecodeFrameFChunks);

}  // namespace
