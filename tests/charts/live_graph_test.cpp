// The live graph windows: opened once, reopened after the user closed them, rectangles kept,
// EMG display modes, sway zoom limits, and no painting except once per tick while open.
#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include "charts/chart_model.h"
#include "charts/live_graph_calls.h"
#include "charts/live_graph_window.h"

namespace kinovar::charts {
namespace {

class LiveGraphTest : public ::testing::Test {
 protected:
  // LiveGraph::of keeps one object per family across calls, so every window, sample, zoom and
  // rectangle a test leaves behind would reach the next test without this reset.
  void TearDown() override { LiveGraph::resetAll(); }

  // A few passes of the event loop let events posted by close or refreshAll, such as window
  // deletion and paints, reach their targets before the test reads any state.
  static void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }

  // Parent handed to each GO call that opens a graph window.
  QWidget testWindow;
};

TEST_F(LiveGraphTest, OpensOnceAndAgainAfterTheUserClosedIt) {
  // Status is 0 while no window of the family is open and 1 while one is.
  EXPECT_EQ(VelStatus(), 0);
  TranslateVel(0, QStringLiteral("Velocity"));
  GOVel(&testWindow, 0);
  LiveGraphWindow* first = LiveGraph::of(LiveFamily::Vel).window();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(VelStatus(), 1);
  EXPECT_EQ(first->windowTitle(), QStringLiteral("Velocity"));
  GOVel(&testWindow, 0);
  EXPECT_EQ(LiveGraph::of(LiveFamily::Vel).window(), first);

  // After the window is closed and the posted events run, the status falls back to 0, and the next
  // GOVel opens a window again instead of finding the closed one.
  LiveGraph::of(LiveFamily::Vel).close();
  settle();
  EXPECT_EQ(VelStatus(), 0);
  GOVel(&testWindow, 0);
  EXPECT_EQ(VelStatus(), 1);
  EXPECT_EQ(LoadtraceStatus(), 0);  // each family has its own window
}

TEST_F(LiveGraphTest, RectanglesOpenAsPutAndReadBackAfterAMoveAndAfterClosing) {
  // GraphRect reads as left, top, right, bottom: setGeometry(150, 160, 320, 200) below gives right
  // 150+320=470 and bottom 160+200=360.
  F1PutPos({100, 120, 400, 360});
  GOF1(&testWindow, QStringLiteral("Force 1"));
  EXPECT_EQ(F1GetPos(), (GraphRect{100, 120, 400, 360}));
  LiveGraph::of(LiveFamily::F1).window()->setGeometry(150, 160, 320, 200);
  EXPECT_EQ(F1GetPos(), (GraphRect{150, 160, 470, 360}));
  LiveGraph::of(LiveFamily::F1).close();
  settle();
  // Closing keeps the last rectangle, and reopening uses it rather than the one first put.
  EXPECT_EQ(F1GetPos(), (GraphRect{150, 160, 470, 360}));
  GOF1(&testWindow, QStringLiteral("Force 1"));
  EXPECT_EQ(F1GetPos(), (GraphRect{150, 160, 470, 360}));
}

TEST_F(LiveGraphTest, EmgModeChoosesTheYTitle) {
  TranslateEMGs(2, QStringLiteral("EMG[mV]"));
  TranslateEMGs(3, QStringLiteral("EMG[%]"));
  // The Y title is the text registered under mode + 1: mode 2 shows the text of index 3, and
  // EMGsSetMode(1) shows that of index 2.
  GOEMGs(&testWindow, 2);
  const LiveGraph& emg = LiveGraph::of(LiveFamily::EMGs);
  EXPECT_EQ(liveChartModel(emg).y.title, QStringLiteral("EMG[%]"));
  EMGsSetMode(1);
  EXPECT_EQ(liveChartModel(emg).y.title, QStringLiteral("EMG[mV]"));
  const float frame[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // One update carries one value per channel, eight in all, so curve 7's newest point is frame[7]
  // = 8.
  EMGsUpdate(frame);
  const ChartModel model = liveChartModel(emg);
  ASSERT_EQ(model.curves.size(), 8u);
  EXPECT_EQ(model.curves[7].y.back(), 8);
}

TEST_F(LiveGraphTest, SwayZoomIsAPowerOfTwoFromOneTo128) {
  // Zoom is held to 1..128 and taken down to a power of two: 3 gives 2, 1000 gives 128, 0 and -4
  // give 1; it can be set before any window is open.
  const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 2}, {64, 64}, {128, 128}, {1000, 128}, {-4, 1}};
  for (const auto& [asked, got] : cases) {
    ZoomSway(asked);
    EXPECT_EQ(LiveGraph::of(LiveFamily::Sway).zoom(), got) << asked;
  }
  GOSway(&testWindow, 400, 600, QStringLiteral("Sway"));
  ZoomSway(4);
  SwayUpdate(10, -20);
  const ChartModel model = liveChartModel(LiveGraph::of(LiveFamily::Sway));
  EXPECT_DOUBLE_EQ(model.x.high, 50);   // 400 mm / 2 / 4
  EXPECT_DOUBLE_EQ(model.y.low, -75);   // 600 mm / 2 / 4
}

TEST_F(LiveGraphTest, SamplesComeInWhileClosedAndAnOpenWindowPaintsOncePerTick) {
  LiveGraph& vel = LiveGraph::of(LiveFamily::Vel);
  // With no window, samples are still stored in channel 0 and refreshAll paints nothing.
  for (int i = 0; i < 500; ++i) VelUpdate(float(i));
  LiveGraph::refreshAll();
  settle();
  EXPECT_EQ(vel.paints(), 0);
  EXPECT_EQ(vel.channel(0).size(), 500u);

  GOVel(&testWindow, 0);
  settle();
  // Baseline taken after opening, whatever number of paints opening needed.
  const int shown = vel.paints();
  LiveGraph::refreshAll();  // nothing new: no paint
  settle();
  EXPECT_EQ(vel.paints(), shown);
  // Updates only store samples; the paint comes at the next refreshAll, once, however many samples
  // arrived in between.
  for (int i = 0; i < 50; ++i) VelUpdate(1.0f);  // one tick's samples
  EXPECT_EQ(vel.paints(), shown);                 // updates never paint
  LiveGraph::refreshAll();
  settle();
  EXPECT_EQ(vel.paints(), shown + 1);
}

TEST_F(LiveGraphTest, ATraceScrollsTheNewestTenSeconds) {
  LiveGraph& vel = LiveGraph::of(LiveFamily::Vel);
  // At 100 samples/s, 1500 samples span 15 s; the trace keeps the newest 10 s, i.e. 1000 samples,
  // with x from 5 to 15 and the last sample 1500 at 1500/100 = 15.
  vel.setSampleRate(100);
  for (int i = 1; i <= 1500; ++i) VelUpdate(float(i));
  ChartModel model = liveChartModel(vel);
  EXPECT_DOUBLE_EQ(model.x.low, 5);
  EXPECT_DOUBLE_EQ(model.x.high, 15);
  ASSERT_EQ(model.curves[0].y.size(), 1000u);
  EXPECT_EQ(model.curves[0].y.back(), 1500);
  EXPECT_DOUBLE_EQ(model.curves[0].x.back(), 15);
  // Reduced to 100 stretches, each keeps its lowest and highest sample: the newest is still there.
  const ChartModel reduced = liveChartModel(vel, 100);
  // 100 stretches with a lowest and a highest sample each give 200 points.
  EXPECT_EQ(reduced.curves[0].y.size(), 200u);
  EXPECT_EQ(reduced.curves[0].y.back(), 1500);
  VelResetTime();
  // VelResetTime empties the kept trace.
  EXPECT_TRUE(liveChartModel(vel).curves[0].y.empty());
}

}  // namespace
}  // namespace kinovar::charts
