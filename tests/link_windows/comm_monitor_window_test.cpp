/*
 * Drives the communication monitor window against the simulated unit, checking the commands it
 * sends when it opens, when a button is clicked and when it is rejected, and what it shows from
 * the frames it reads. The window is ticked by hand: tickUntil calls tick every 2 ms until a
 * condition holds, standing in for a timer, and cell reads a cell of the LIST table as text.
 */
#include "link_windows/comm_monitor_window.h"
#include "platform/sound_cues.h"

#include <QTableView>

#include "link/unit_commands.h"
#include "platform/prompt.h"
#include "window_link_fixture.h"

namespace kinovar::testing {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;

// Joins the bytes of each (code, argument) command in the given order, to compare with what the
// unit received.
Bytes commands(std::initializer_list<std::pair<uint8_t, uint8_t>> list) {
  Bytes all;
  for (const auto& [code, argument] : list) {
    const Bytes b = unitCommandBytes(code, argument);
    all.insert(all.end(), b.begin(), b.end());
  }
  return all;
}

class CommMonitorWindowTest : public WindowLinkTest {
 protected:
  // Ticks until `done` holds, for 30 seconds at the most (a busy machine).
  template <class Done>
  bool tickUntil(CommMonitorWindow& window, Done done) {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      window.tick();
      std::this_thread::sleep_for(2ms);
    }
    // Asks done once more, so a condition that came true just as the deadline passed still counts.
    return done();
  }
  static QString cell(CommMonitorWindow& window, int row, int column) {
    auto* list = child<QTableView>(&window, "LIST");
    return list->model()->data(list->model()->index(row, column)).toString();
  }
};

TEST_F(CommMonitorWindowTest, FormatGFramesFillTheRingStatisticsAndPackages) {
  unitsim::Options options;
  options.fast = true;
  options.unitId = 7;
  options.script.setDuration(2.0).addPoint("encoder", 0, 0).addPoint("encoder", 2, 200)
      .addPoint("emg1", 0, 1000).addPoint("emg1", 2, 3000);
  auto unit = openUsb(options, 5);
  CommMonitorWindow window(MonitorKind::G);
  window.show();
  ASSERT_TRUE(unit->waitUntilFinished(30s));  // 200 frames sent at once
  // Opening a G monitor sends J, m G and A C, in that order.
  EXPECT_EQ(unit->received(), commands({{'J', 0}, {'m', 'G'}, {'A', 'C'}}));

  ASSERT_TRUE(tickUntil(window, [&] { return window.monitor().packages() == 1; }));
  EXPECT_EQ(text(&window, "PACKAGES"), QStringLiteral("1"));
  EXPECT_EQ(text(&window, "COMERRORS"), QStringLiteral("0"));
  // Before any reset, LO1 still shows 0 and HI1 is near the top of the emg1 rise, which ends at
  // 3000.
  EXPECT_EQ(text(&window, "LO1"), QStringLiteral("0"));  // no reset yet
  EXPECT_GE(text(&window, "HI1").toInt(), 1900);
  EXPECT_EQ(cell(window, 0, 1), QStringLiteral("7"));  // the Id column
  EXPECT_EQ(text(&window, "ENCODER"), QString::number(window.monitor().encoder()));

  click(&window, "BUTTONRESETSTATS");
  // The reset puts LO1 back to its start value and clears the package count.
  EXPECT_EQ(text(&window, "LO1"), QStringLiteral("65500"));
  EXPECT_EQ(text(&window, "PACKAGES"), QStringLiteral("0"));

  unit->clearReceived();
  window.reject();
  ASSERT_TRUE(unit->waitForReceived(6, 30s));
  // Rejecting stops the stream and sends m G: two three-byte commands, six bytes.
  EXPECT_EQ(unit->received(), commands({{'A', 'I'}, {'m', 'G'}}));
}

TEST_F(CommMonitorWindowTest, FormatFEventModeShowsEveryEventAndBeeps) {
  unitsim::Options options;
  options.fast = true;
  options.script.setDuration(0.05)  // five samples in the opening's continuous mode
      .addEvent(0.5, unitsim::EventKind::Contact).addEvent(1.25, unitsim::EventKind::Release);
  auto unit = openUsb(options, 4);
  CommMonitorWindow window(MonitorKind::F);
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (ClearUnitError() < 5 * 31 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(2ms);
  // Exactly five frames of 31 bytes are queued before the mode changes, so the drop at the
  // stream-off below is of a known amount.
  ASSERT_EQ(ClearUnitError(), 5u * 31);
  unit->clearReceived();
  const int cues = SoundCues::requested();
  click(&window, "BUTTONMODETIMER");  // the samples sent so far are dropped with the stream-off
  settle();
  ASSERT_TRUE(unit->waitForReceived(10, 30s));
  // The timer mode sends A I, A D and two J commands: 3 + 3 + 2 + 2 = 10 bytes.
  EXPECT_EQ(unit->received(), commands({{'A', 'I'}, {'A', 'D'}, {'J', 0}, {'J', 0}}));
  ASSERT_TRUE(tickUntil(window, [&] { return window.beeps() >= 2; }));
  // A further tick after 20 ms shows the two beeps stay two: none is repeated for an event already
  // shown.
  std::this_thread::sleep_for(20ms);
  window.tick();
  EXPECT_EQ(window.beeps(), 2);
  EXPECT_EQ(SoundCues::requested(), cues + 2);  // the short tone, through the sound cues
  EXPECT_EQ(window.monitor().comErrors(), 0);
  // Event times show as seconds with three decimals, matching the script's 0.5 and 1.25.
  EXPECT_EQ(cell(window, 0, 0), QStringLiteral("0.500"));
  EXPECT_EQ(cell(window, 1, 0), QStringLiteral("1.250"));
  EXPECT_EQ(cell(window, 1, 3), QStringLiteral("1"));  // EMG2: the event, 1 release
  // The continuous samples were dropped with the stream-off, so no package was counted.
  EXPECT_EQ(text(&window, "PACKAGES"), QStringLiteral("0"));

  click(&window, "BUTTONSTARTSTOP");
  EXPECT_FALSE(window.running());
  unit->clearReceived();
  window.reject();
  ASSERT_TRUE(unit->waitForReceived(3, 30s));
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(unit->received(), commands({{'A', 'I'}}));  // the F monitor only stops the unit
}

TEST_F(CommMonitorWindowTest, TheButtonsSendTheirCommands) {
  auto unit = openUsb({}, 6);
  CommMonitorWindow window(MonitorKind::CheckStation);
  ASSERT_TRUE(unit->waitForReceived(8, 30s));  // the opening's commands
  struct Case { const char* button; Bytes bytes; };
  const Case cases[] = {
      {"BUTTONMODESTD", commands({{'A', 'I'}, {'A', 'C'}})},
      {"BUTTONADACC", commands({{'U', 5}, {'W', 5}})},
      {"BUTTONADFORCE", commands({{'U', 2}, {'W', 2}})},
      {"BUTTON1KHZ", commands({{'H', 0}})},
      {"BUTTON100HZ", commands({{'H', 9}})},
      {"BUTTON125HZ", commands({{'H', 7}})},
      {"BUTTON200HZ", commands({{'H', 4}})},
  };
  for (const Case& c : cases) {
    unit->clearReceived();
    click(&window, c.button);
    // settle() lets the click's send reach the link before the wait starts.
    settle();
    ASSERT_TRUE(unit->waitForReceived(c.bytes.size(), 30s)) << c.button;
    EXPECT_EQ(unit->received(), c.bytes) << c.button;
  }
  window.reject();
}

// With no link, ticking and a mode change must neither close the window, count errors nor show a
// prompt.
TEST_F(CommMonitorWindowTest, WithoutALinkTheWindowStaysOpenAndReadsNothing) {
  ScriptedPrompts prompts;
  CommMonitorWindow window(MonitorKind::G);
  window.show();
  window.tick();
  click(&window, "BUTTONMODETIMER");
  window.tick();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.monitor().comErrors(), 0);
  window.reject();
  EXPECT_TRUE(prompts.shown().empty());
}

}  // namespace
}  // namespace kinovar::testing
