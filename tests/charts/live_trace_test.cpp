// A live trace drawn tick by tick equals, pixel for pixel, the same samples drawn whole: over 30 s
// of eight EMG channels at 1 kHz and a single trace, through the first scroll, a resize and a
// change of scale in the middle; a tick draws only its new columns; bad settings draw without a crash.
#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>

#include "charts/live_graph_calls.h"
#include "charts/live_graph_window.h"
#include "charts/live_trace_image.h"

namespace kinovar::charts {
namespace {

class LiveTraceTest : public ::testing::Test {
 protected:
  void TearDown() override { LiveGraph::resetAll(); }

  // The picture a window of this size would show if drawn now from nothing.
  static QImage drawnWhole(const LiveGraph& graph) {
    LiveTraceImage whole;
    whole.follow(graph, graph.window()->size());
    return whole.image();
  }
  static void expectSamePicture(const LiveGraph& graph, const char* when) {
    const QImage kept = graph.window()->trace().image();
    const QImage whole = drawnWhole(graph);
    ASSERT_EQ(kept.size(), whole.size()) << when;
    int differing = 0;
    for (int y = 0; y < kept.height(); ++y)
      for (int x = 0; x < kept.width(); ++x) differing += kept.pixel(x, y) != whole.pixel(x, y);
    EXPECT_EQ(differing, 0) << when;
  }

  QWidget testWindow;
};

// Frame k of the script: each channel a different shape (slow and fast waves, spikes, steps,
// values beyond the scale and a gap of NaN).
void scriptedFrame(uint64_t k, float* emg) {
  const double t = double(k) / 1000;
  emg[0] = float(2 * std::sin(t * 3));
  emg[1] = float(std::sin(t * 40) + 0.5 * std::sin(t * 311));
  emg[2] = k % 997 == 0 ? 4.5f : 0.1f;
  emg[3] = float(int(t) % 3) - 1.5f;
  emg[4] = float(t / 10 - 1.5);
  emg[5] = t > 12 && t < 12.5 ? NAN : float(std::cos(t * 7));
  emg[6] = float(9 * std::sin(t));  // beyond the scale most of the time
  emg[7] = float((k * 7919) % 1000) / 250 - 2;
}

TEST_F(LiveTraceTest, TickByTickEqualsTheSamplesDrawnWhole) {
  LiveGraph& emg = LiveGraph::of(LiveFamily::EMGs);
  LiveGraph& vel = LiveGraph::of(LiveFamily::Vel);
  for (LiveGraph* graph : {&emg, &vel}) {
    graph->setSampleRate(1000);
    graph->scaleY(-3, 3);
  }
  TranslateEMGs(1, QStringLiteral("Time[s]"));
  TranslateEMGs(2, QStringLiteral("EMG[mV]"));
  EMGsPutPos({0, 0, 520, 420});
  GOEMGs(&testWindow, 1);
  GOVel(&testWindow, 0);
  emg.window()->advance();  // drawn whole once, as at its first paint
  vel.window()->advance();
  const int openingRedraws = emg.window()->trace().redraws();
  const QRect plot = emg.window()->trace().plotPixels();
  ASSERT_GT(plot.width(), 100);

  float frame[8];
  for (uint64_t k = 0, tick = 0; k < 30'000; ++tick) {
    for (int f = 0; f < 50; ++f, ++k) {
      scriptedFrame(k, frame);
      EMGsUpdate(frame);
      VelUpdate(frame[1]);
    }
    if (tick == 20) {
      // Before the trace reaches the right edge a tick draws only the columns it completed.
      const QRect changed = emg.window()->advance();
      EXPECT_LE(changed.width(), 50 * plot.width() / 10'000 + 1);
      EXPECT_EQ(changed.height(), plot.height());
      EXPECT_EQ(emg.window()->trace().redraws(), openingRedraws);
    }
    LiveGraph::refreshAll();
    if (k == 5'000) expectSamePicture(emg, "5 s, before the trace reached the right edge");
    if (k == 12'000) expectSamePicture(emg, "12 s, scrolling");
    if (k == 15'000) {
      EXPECT_EQ(emg.window()->trace().redraws(), openingRedraws) << "ticks never draw the whole picture";
      emg.window()->resize(430, 300);
      vel.window()->resize(300, 180);
      QApplication::processEvents();
    }
    if (k == 15'050) expectSamePicture(emg, "after a resize");
    if (k == 20'000) EMGsScaleY(-5, 5);
    if (k == 25'000) EMGsSetMode(2);
  }
  expectSamePicture(emg, "30 s");
  expectSamePicture(vel, "30 s, one trace");
  EXPECT_EQ(emg.window()->trace().redraws(), openingRedraws + 3);  // resize, scale, mode
}

TEST_F(LiveTraceTest, BadSettingsAndTinyWindowsDrawWithoutACrash) {
  struct Case {
    const char* name;
    float lower, upper;
    double rate;
    QSize size;
  };
  const Case cases[] = {
      {"a Y range of 0", 5, 5, 1000, {360, 240}},
      {"limits that are not finite", NAN, INFINITY, 1000, {360, 240}},
      {"the largest floats", -3.4e38f, 3.4e38f, 1000, {360, 240}},
      {"a rate far above the ring", 0, 10, 1e9, {360, 240}},
      {"a rate of 0", 0, 10, 0, {360, 240}},
      {"a window of one pixel", 0, 10, 1000, {1, 1}},
      {"a window two pixels wide", 0, 10, 1000, {2, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LiveGraph::resetAll();
    LiveGraph& vel = LiveGraph::of(LiveFamily::Vel);
    vel.scaleY(c.lower, c.upper);
    vel.setSampleRate(c.rate);
    GOVel(&testWindow, 0);
    vel.window()->setMinimumSize(0, 0);
    vel.window()->resize(c.size);
    QApplication::processEvents();
    for (int i = 0; i < 40'000; ++i) {
      VelUpdate(i % 3 ? float(i) : NAN);
      if (i % 50 == 0) LiveGraph::refreshAll();
    }
    QApplication::processEvents();
    expectSamePicture(vel, c.name);
  }
}

}  // namespace
}  // namespace kinovar::charts
