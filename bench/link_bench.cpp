// Reading the unit's frames as a window does, beside the least work that can find them: memchr
// hopping from sync byte to sync byte over the same bytes. A 1 kHz stream of F frames is 31 kB/s;
// the target is that a window's reading and decoding take under 5% of one core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "link/frame_reader.h"
#include "link/frames.h"

// Every allocation of this program is counted, so the tick benchmark can show that a running reader
// makes none.
#include "counted_allocations.h"

using kinovar::bench::allocations;

namespace {

using kinovar::kPayloadF;
using kinovar::kUnitSyncByte;

constexpr size_t kFrames = 32 * 1024;

// F frames whose channels change from frame to frame and pass the sync value now and then (about
// one frame in eight holds a 0xE9, each time at another place), with a stray byte after every
// 100th: on a line that is never idle such a frame is not vouched for and is not handed over. (No
// frame before a stray byte holds 0xE9 first, which with the stray would read as a frame.)
std::vector<uint8_t> fStream(size_t frames) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < frames; ++i) {
    bytes.push_back(kUnitSyncByte);
    for (size_t b = 0; b < kPayloadF; ++b) bytes.push_back(uint8_t((i * 7 + b + 1) % 256));
    if (i % 100 == 99) bytes.push_back(0x11);
  }
  return bytes;
}

constexpr size_t kFramesRead = kFrames - kFrames / 100;

// The receive buffer as the link gives it: memcpy out of memory that is already there.
class BufferSource final : public kinovar::ByteSource {
 public:
  explicit BufferSource(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  void refill(size_t upTo) { end_ = std::min(upTo, bytes_.size()); }
  void rewind() { at_ = end_ = 0; }
  Take take(uint8_t* data, size_t max) override {
    const size_t n = std::min(max, end_ - at_);
    std::memcpy(data, bytes_.data() + at_, n);
    at_ += n;
    return {n, 0, false, false};
  }
  uint64_t generation() override { return 0; }

 private:
  const std::vector<uint8_t>& bytes_;
  size_t at_ = 0;
  size_t end_ = 0;
};

// The least work that finds the frames: memchr finding every 0xE9 of the stream, sync bytes and
// data alike.
void BM_MemchrFindsEverySync(benchmark::State& state) {
  const std::vector<uint8_t> bytes = fStream(kFrames);
  const size_t syncValued = size_t(std::count(bytes.begin(), bytes.end(), kUnitSyncByte));
  size_t found = 0;
  for (auto _ : state) {
    found = 0;
    const uint8_t* at = bytes.data();
    const uint8_t* end = at + bytes.size();
    while ((at = static_cast<const uint8_t*>(std::memchr(at, kUnitSyncByte, size_t(end - at))))) {
      ++found;
      if (++at >= end) break;
    }
    benchmark::DoNotOptimize(found);
  }
  if (found != syncValued) state.SkipWithError("memchr did not find every 0xE9");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_MemchrFindsEverySync);

// Beside it, in the same run: a window's reader finding the same stream's frames as they come in
// 16 kB ticks (the bytes copied out of the receive buffer stay in the cache, as on a window's
// tick), with the in-step check where a frame holds 0xE9, handing each payload over (one byte of
// it read). Target: within 1.2x of the memchr scan above; run the two interleaved
// (--benchmark_enable_random_interleaving) on a busy machine, and over several processes
// (scripts/bench-spread.py, as scripts/bench.sh does): a process is now and then slowed by what
// runs beside it on the machine, the reader more than memchr.
void BM_ReaderFindsEveryFrame(benchmark::State& state) {
  constexpr size_t kPiece = 16 * 1024;
  const std::vector<uint8_t> bytes = fStream(kFrames);
  BufferSource source(bytes);
  kinovar::FrameReader reader({kinovar::FrameFormat::F}, source);
  uint64_t frames = 0;
  uint32_t sum = 0;
  const auto take = [&](std::span<const uint8_t> p) { sum += p[0]; };
  for (auto _ : state) {
    source.rewind();
    const uint64_t before = reader.framesRead();
    for (size_t queued = 0; queued < bytes.size();) {
      queued = std::min(queued + kPiece, bytes.size());
      source.refill(queued);
      reader.tick(take);
    }
    reader.tick(take);  // the line falls quiet: the last frame, which waited for a byte after it, is read
    frames = reader.framesRead() - before;
  }
  benchmark::DoNotOptimize(sum);
  if (frames != kFramesRead) state.SkipWithError("the reader lost frames");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ReaderFindsEveryFrame);

// A window's reader, kept for its life, finds a stream queued whole or in the 1,500-byte pieces a
// USB line hands over, and decodes every frame. Target: the cost of the memchr scan above (1.0x),
// never above 1.2x in a process the machine does not slow, whole or in pieces; read it as the
// ratio's spread over processes, each running the pair interleaved (scripts/bench.sh).
void BM_KeptReaderDecodesAStream(benchmark::State& state) {
  const std::vector<uint8_t> bytes = fStream(kFrames);
  const size_t piece = state.range(0) > 0 ? size_t(state.range(0)) : bytes.size();
  BufferSource source(bytes);
  kinovar::FrameReader reader({kinovar::FrameFormat::F}, source);
  uint64_t frames = 0;
  uint32_t sum = 0;
  const auto decode = [&](std::span<const uint8_t> p) { sum += kinovar::decodeFrameF(p)->encoder; };
  for (auto _ : state) {
    source.rewind();
    const uint64_t before = reader.framesRead();
    for (size_t queued = 0; queued < bytes.size();) {
      queued = std::min(queued + piece, bytes.size());
      source.refill(queued);
      reader.tick(decode);
    }
    reader.tick(decode);  // the line falls quiet: the last frame, which waited for a byte after it, is read
    frames = reader.framesRead() - before;
  }
  benchmark::DoNotOptimize(sum);
  if (frames != kFramesRead) state.SkipWithError("the reader lost frames");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_KeptReaderDecodesAStream)->Arg(0)->Arg(1500);

// The window's road: a tick every 50 ms at 1 kHz finds 50 frames (and a partial one) queued. A
// stream of 1,000 frames per second takes 1000 / frames_per_s of one core. Once the reader has
// run, a tick allocates nothing (allocations_per_tick).
void BM_FrameReaderTickAt1kHz(benchmark::State& state) {
  const std::vector<uint8_t> bytes = fStream(kFrames);
  constexpr size_t kTickBytes = 50 * (kPayloadF + 1) + 15;
  BufferSource source(bytes);
  kinovar::FrameReader reader({kinovar::FrameFormat::F}, source);
  size_t queued = 0;
  uint32_t sum = 0;
  int64_t frames = 0;
  uint64_t tickAllocations = 0;
  const auto decode = [&](std::span<const uint8_t> p) { sum += kinovar::decodeFrameF(p)->ad[2]; };
  reader.tick(decode);  // the window's first tick
  for (auto _ : state) {
    if (queued + kTickBytes > bytes.size()) {
      state.PauseTiming();
      source.rewind();
      reader.clear();
      queued = 0;
      state.ResumeTiming();
    }
    queued += kTickBytes;
    source.refill(queued);
    const uint64_t allocatedBefore = allocations.load(std::memory_order_relaxed);
    const kinovar::ReadTick tick = reader.tick(decode);
    tickAllocations += allocations.load(std::memory_order_relaxed) - allocatedBefore;
    // A frame that holds 0xE9 elsewhere than the frames before it waits for three frames after it.
    if (tick.frames < 45) state.SkipWithError("a tick found too few frames");
    frames += tick.frames;
  }
  benchmark::DoNotOptimize(sum);
  state.counters["frames_per_s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
  state.counters["allocations_per_tick"] = double(tickAllocations) / double(state.iterations());
}
BENCHMARK(BM_FrameReaderTickAt1kHz);

// An event line as the mat and the photocells send it, each event stamped by the port's thread as
// it came, stray bytes 2 ms after every tenth, read by a window tick every 50 ms, every event queued
// taken. Arg 20: an event every 20 ms and three noise bytes, a line that never rests between two
// ticks (the arrivals looked at, the noise counted). Arg 60: an event every 60 ms and ten stray
// bytes (the tail of a frame that lost its head), so the line rests between events and some ticks
// bring nothing: the rests placed and passed, and the frame lost handed over at its rest.
class StampedTicks final : public kinovar::ByteSource {
 public:
  struct Tick {
    std::vector<uint8_t> bytes;
    std::vector<kinovar::ByteArrival> arrivals;
  };
  explicit StampedTicks(std::vector<Tick> ticks) : ticks_(std::move(ticks)) {}
  bool done() const { return next_ >= ticks_.size(); }
  void rewind() { next_ = 0; }
  void advance() { ++next_; }
  Take take(uint8_t* data, size_t max) override {
    if (done() || given_ == next_ + 1) return {};
    const Tick& tick = ticks_[next_];
    const size_t n = std::min(max, tick.bytes.size());
    std::memcpy(data, tick.bytes.data(), n);
    given_ = next_ + 1;
    Take taken{n, 0, false, false};
    taken.arrivals = tick.arrivals;
    return taken;
  }
  uint64_t generation() override { return 0; }

 private:
  std::vector<Tick> ticks_;
  size_t next_ = 0;
  size_t given_ = 0;
};

std::vector<StampedTicks::Tick> eventLine(size_t events, int spacingMs) {
  using namespace std::chrono;
  const kinovar::ArrivalClock::time_point start{};
  const size_t strays = milliseconds(spacingMs) > kinovar::FrameReader::kLineRest ? 10 : 3;
  std::vector<StampedTicks::Tick> ticks(events * size_t(spacingMs) / 50 + 2);
  for (size_t i = 0; i < events; ++i) {
    const int ms = int(i) * spacingMs;
    StampedTicks::Tick& tick = ticks[size_t(ms / 50)];
    std::vector<uint8_t> frame(kPayloadF + 1, 0);
    frame[0] = kUnitSyncByte;
    frame[2] = uint8_t(i % 2);
    for (int b = 0; b < 4; ++b) frame[size_t(3 + b)] = uint8_t(((i * 20 + 1) >> (8 * b)) & 0x7F);
    tick.bytes.insert(tick.bytes.end(), frame.begin(), frame.end());
    tick.arrivals.push_back({tick.bytes.size(), start + milliseconds(ms)});
    if (i % 10 == 9) {
      StampedTicks::Tick& noiseTick = ticks[size_t((ms + 2) / 50)];
      noiseTick.bytes.insert(noiseTick.bytes.end(), strays, 0x11);
      noiseTick.arrivals.push_back({noiseTick.bytes.size(), start + milliseconds(ms + 2)});
    }
  }
  return ticks;
}

void BM_EventLineTick(benchmark::State& state) {
  StampedTicks source(eventLine(10000, int(state.range(0))));
  kinovar::FrameReader reader({kinovar::FrameFormat::F, 0, 0, kinovar::StreamKind::Events}, source);
  uint32_t sum = 0;
  int64_t frames = 0;
  const auto take = [&](std::span<const uint8_t> p) { sum += p[1]; };
  for (auto _ : state) {
    if (source.done()) {
      state.PauseTiming();
      source.rewind();
      reader.clear();
      state.ResumeTiming();
    }
    frames += reader.tick(take, [](const kinovar::StreamGap&) {}).frames;
    source.advance();
  }
  benchmark::DoNotOptimize(sum);
  if (frames == 0) state.SkipWithError("the reader read no event");
  state.counters["events_per_s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EventLineTick)->Arg(20)->Arg(60);

}  // namespace
