// The plug-in's reading work. Targets: 10,000 packets (100 s of data) decoded and run through a
// muscle endurance set in under 5 ms; one tick of five packets under 50 microseconds. Each sits
// beside a baseline in the same run: decoding alone, and reading the same bytes raw.
#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <vector>

#include "link/frames.h"
#include "livepage/session.h"

namespace {

using namespace kinovar::livepage;

constexpr size_t kPackets = 10000;
constexpr int kPeriod = 200;  // one repetition: 20 cm down in 1 s and up again

std::array<uint8_t, kPacketSize> packetFor(int16_t counter) {
  std::array<uint8_t, kPacketSize> p{};
  p[0] = kinovar::kUnitSyncByte;
  p[1] = uint8_t(uint16_t(counter) & 0xFF);
  p[2] = uint8_t(uint16_t(counter) >> 8);
  for (size_t i = 3; i < kPacketSize; ++i) p[i] = uint8_t(i * 13);
  return p;
}

// The encoder of a set of repetitions, at 10000 counts per metre (20 counts a sample).
std::vector<std::array<uint8_t, kPacketSize>> enduranceStream() {
  std::vector<std::array<uint8_t, kPacketSize>> packets;
  for (size_t i = 0; i < kPackets; ++i) {
    const int phase = int(i % kPeriod);
    packets.push_back(packetFor(int16_t(phase < kPeriod / 2 ? -20 * phase : -20 * (kPeriod - phase))));
  }
  return packets;
}

// The record writer's share of the work: every repetition's channels are copied out.
struct CopyingWriter : SessionEvents {
  void recordDue(const RecordWrite& write, const History& history) override {
    for (Channel c : {Channel::Velocity, Channel::Displacement, Channel::Emg1})
      copied += history.last(c, size_t(write.samples), size_t(write.endOffset)).size();
    ++repetitions;
  }
  size_t repetitions = 0;
  size_t copied = 0;
};

// A started session on a socket pair, its unit end kept for writing packets.
struct OpenSession {
  OpenSession() {
    int fds[2];
    socketpair(AF_UNIX, SOCK_STREAM, 0, fds);
    host = fds[0];
    unit = fds[1];
    setSensor(config, kEncoder, 10000, 0, 0, "Encoder", "");
    setEmgChannel(config, 1, 1000, "EMG");
    setAxis(config, kForceGraphForcePower, kModeTime, kForceFromSensor, 1, 2, 0, 0);
    send(packetFor(0).data(), kPacketSize);
    session = std::make_unique<Session>(config, host, writer);
    started = session->start();
    char command[8];
    [[maybe_unused]] const ssize_t n = read(unit, command, sizeof command);  // "MUSCLE\r"
  }
  ~OpenSession() {
    session.reset();
    close(host);
    close(unit);
  }
  void send(const uint8_t* bytes, size_t n) const { [[maybe_unused]] const ssize_t w = write(unit, bytes, n); }

  Config config;
  CopyingWriter writer;
  int host = -1, unit = -1;
  std::unique_ptr<Session> session;
  bool started = false;
};

void BM_DecodeOnly10000Packets(benchmark::State& state) {
  const auto packets = enduranceStream();
  for (auto _ : state) {
    uint32_t sum = 0;
    for (const auto& p : packets) sum += kinovar::decodeComFrame(std::span<const uint8_t>(p).subspan(1))->encoder();
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_DecodeOnly10000Packets)->Unit(benchmark::kMillisecond);

void BM_EnduranceSet10000Packets(benchmark::State& state) {
  const auto packets = enduranceStream();
  OpenSession open;
  if (!open.started) return state.SkipWithError("the session did not start");
  open.session->kinds().choose(kEndurance);
  open.session->kinds().start();
  size_t passes = 0;
  for (auto _ : state) {
    for (const auto& p : packets) open.session->processPacket(p);
    ++passes;
  }
  // A pass of 50 periods finishes 50 repetitions (the first pass one fewer: its first waits for
  // the next descent).
  if (open.writer.repetitions != passes * kPackets / kPeriod - 1)
    state.SkipWithError("the set did not find every repetition");
  state.counters["repetitions"] = double(open.writer.repetitions);
}
BENCHMARK(BM_EnduranceSet10000Packets)->Unit(benchmark::kMillisecond);

void BM_ReadFivePacketsRaw(benchmark::State& state) {
  OpenSession open;
  const auto p = packetFor(0);
  std::vector<uint8_t> five;
  for (int i = 0; i < 5; ++i) five.insert(five.end(), p.begin(), p.end());
  std::array<uint8_t, kPacketSize> buffer{};
  size_t read = 0;
  for (auto _ : state) {
    state.PauseTiming();
    open.send(five.data(), five.size());
    state.ResumeTiming();
    for (int i = 0; i < 5; ++i) read += size_t(::read(open.host, buffer.data(), buffer.size()));
  }
  if (read != size_t(state.iterations()) * 5 * kPacketSize) state.SkipWithError("short reads");
}
BENCHMARK(BM_ReadFivePacketsRaw)->Unit(benchmark::kMicrosecond);

void BM_TickOfFivePackets(benchmark::State& state) {
  OpenSession open;
  if (!open.started) return state.SkipWithError("the session did not start");
  Session& session = *open.session;
  std::vector<uint8_t> five;
  for (int16_t c = 1; c <= 5; ++c) {
    const auto p = packetFor(c);
    five.insert(five.end(), p.begin(), p.end());
  }
  open.send(five.data(), kPacketSize);  // the newest packet always waits for the next tick
  const uint64_t before = session.history().appended();
  for (auto _ : state) {
    state.PauseTiming();
    open.send(five.data(), five.size());
    state.ResumeTiming();
    session.tick();
  }
  if (session.history().appended() - before != uint64_t(state.iterations()) * 5)
    state.SkipWithError("a tick did not take its five packets");
}
BENCHMARK(BM_TickOfFivePackets)->Unit(benchmark::kMicrosecond);

}  // namespace
