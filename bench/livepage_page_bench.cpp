// The page's tick with its redraw. Target: a tick of five packets, with both graphs rebuilt from
// full 30,000-sample histories and painted, under 2 ms. Baseline in the same run: the same tick
// without a page (reading, converting and the test kind only).
#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QImage>
#include <QPainter>
#include <array>
#include <memory>
#include <vector>

#include "charts/chart_view.h"
#include "link/frames.h"
#include "livepage/live_page.h"

namespace {

using namespace kinovar::livepage;

std::vector<uint8_t> packets(int count, int& counter) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < count; ++i) {
    counter += (counter / 200) % 2 ? -20 : 20;  // up and down, 20 counts a sample
    const uint16_t c = uint16_t(int16_t(counter));
    const uint8_t p[kPacketSize] = {kinovar::kUnitSyncByte, uint8_t(c & 0xFF), uint8_t(c >> 8), 100, 1, 0, 0, 50, 2,
                                    0, 0, 10, 3, 0, 0, 0xD0, 7, 0, 4};
    bytes.insert(bytes.end(), p, p + kPacketSize);
  }
  return bytes;
}

// A session (and, asked for, the page) on a socket pair, its histories full.
struct Fixture {
  explicit Fixture(bool withPage) {
    int fds[2];
    socketpair(AF_UNIX, SOCK_STREAM, 0, fds);
    host = fds[0];
    unit = fds[1];
    setSensor(config, kEncoder, 10000, 0, 0, "Encoder", "");
    setSensor(config, kForce, 0.5f, 0, 0, "Force", "");
    setSensor(config, kAngle1, 0.1f, 0, 0, "Knee", "deg");
    for (int c = 1; c <= 4; ++c) setEmgChannel(config, c, 100, "EMG");
    setAxis(config, kForceGraphForcePower, kModeTime, kForceFromSensor, 1, 2, 0, 0);
    send(packets(1, counter));
    session = std::make_unique<Session>(config, host, withPage ? static_cast<SessionEvents&>(relay) : none);
    started = session->start();
    char command[8];
    [[maybe_unused]] const ssize_t n = read(unit, command, sizeof command);
    const std::vector<uint8_t> history = packets(30000, counter);
    for (size_t at = 0; at < history.size(); at += kPacketSize)
      session->processPacket(std::span<const uint8_t, kPacketSize>(history.data() + at, kPacketSize));
    if (withPage) {
      page = std::make_unique<LivePage>(nullptr, *session, config, writer);
      relay.page = page.get();
    }
    send(packets(1, counter));  // the newest packet, which always waits for the next tick
  }
  ~Fixture() {
    page.reset();
    session.reset();
    close(host);
    close(unit);
  }
  void send(const std::vector<uint8_t>& bytes) const {
    [[maybe_unused]] const ssize_t w = write(unit, bytes.data(), bytes.size());
  }
  // The page's redraw: both graphs painted as the window system would.
  void paint(QImage& image) const {
    for (PageGraph g : {PageGraph::Movement, PageGraph::Emg}) {
      QPainter painter(&image);
      page->graph(g)->render(&painter);
    }
  }

  struct Relay : SessionEvents {
    void samplesAdded(size_t n) override { page->samplesAdded(n); }
    LivePage* page = nullptr;
  };
  Config config;
  SessionEvents none;
  Relay relay;
  RecordWriter writer;
  int host = -1, unit = -1, counter = 0;
  std::unique_ptr<Session> session;
  std::unique_ptr<LivePage> page;
  bool started = false;
};

void BM_TickFivePacketsWithoutPage(benchmark::State& state) {
  Fixture f(false);
  if (!f.started) return state.SkipWithError("the session did not start");
  for (auto _ : state) {
    state.PauseTiming();
    f.send(packets(5, f.counter));
    state.ResumeTiming();
    f.session->tick();
  }
  if (f.session->history().appended() != 30000 + 5 * uint64_t(state.iterations()))
    state.SkipWithError("a packet was not processed");
}
BENCHMARK(BM_TickFivePacketsWithoutPage)->Unit(benchmark::kMicrosecond);

void BM_TickFivePacketsWithRedraw(benchmark::State& state) {
  Fixture f(true);
  if (!f.started) return state.SkipWithError("the session did not start");
  f.page->resize(600, 400);
  QImage image(f.page->graph(PageGraph::Movement)->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    state.PauseTiming();
    f.send(packets(5, f.counter));
    state.ResumeTiming();
    f.session->tick();
    f.paint(image);
  }
  if (f.page->samples() != 5 * qulonglong(state.iterations())) state.SkipWithError("a packet was not shown");
  size_t points = 0;
  for (const auto& curve : f.page->graph(PageGraph::Movement)->model().curves) points += curve.y.size();
  state.counters["movement points"] = double(points);
}
BENCHMARK(BM_TickFivePacketsWithRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace
