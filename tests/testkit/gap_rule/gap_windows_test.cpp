// The gap table's window rows: each family's script through its window against the simulated unit
// at the unit's own pace in simulated time, clean and with a line fault, held by the gap rule.
#include <QApplication>
#include <QLabel>
#include <gtest/gtest.h>

#include <chrono>

#include "gap_window_rows.h"
#include "link/link_worker.h"
#include "link/unit_link.h"
#include "platform/settings_store.h"
#include "support/every_test_window.h"
#include "support/longest_quiet.h"

namespace kinovar::gap_rule {
namespace {

std::vector<WindowRow> allWindowRows() {
  std::vector<WindowRow> all;
  for (auto part : {jumpLoadWindowRows(), multichannelWindowRows(), fieldWindowRows()})
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

}  // namespace

Outcome watchTicks(GapWindowHarness& h, const char* statusLine, const AskedAnyway& askedAnyway) {
  ScriptedPrompts prompts;
  Outcome out;
  auto* status = h.window->findChild<QLabel*>(QString::fromLatin1(statusLine));
  EXPECT_NE(status, nullptr) << statusLine;
  EXPECT_TRUE(waitForLinkIdle(std::chrono::seconds(30)));
  EXPECT_TRUE(h.waitFor([&] { return simulated_line::streaming(h.unit->state(), h.serial) && !h.live().changingMode(); }))
      << "the unit does not stream";
  h.line.start(h.script, h.serial, h.unit->state(), true);
  h.live().reader().clear();
  QString last;
  const double interval = h.live().spec().tickHundredths / 100.0;
  // The person at rest first, for as long as the longest quiet of a family, read from its start on
  // (an event line is heard from its first reading): every family has seen its line quiet before
  // the script's first movement.
  double now = -testing::kLongestQuietSeconds;
  h.line.restBefore(0, testing::kLongestQuietSeconds);
  h.line.sendUntil(now);
  h.live().tick();
  uint64_t framesRead = h.live().reader().framesRead();
  int quietTicks = 0;
  // Once the whole script has reached the port, ticks that read nothing mean there is nothing more.
  while (quietTicks < 5) {  // five ticks read nothing more
    if (now > h.script.duration() + 60) {
      ADD_FAILURE() << "the window still reads a minute after the script's pass";
      break;
    }
    now += interval;
    h.line.sendUntil(now);
    h.live().tick();
    QApplication::processEvents();
    const QString shown = status ? status->text() : QString();
    // A notice said once, whatever follows it on the line meanwhile.
    if (isGapDropNotice(shown) && gapDropNoticeOf(shown) != gapDropNoticeOf(last)) ++out.dropsSaid;
    last = shown;
    const uint64_t read = h.live().reader().framesRead();
    quietTicks = h.line.passSent() && read == framesRead ? quietTicks + 1 : 0;
    framesRead = read;
  }
  for (const PromptRequest& request : prompts.shown())
    if (!askedAnyway || !askedAnyway(request, out)) ++out.boxes;
  const FrameReader& reader = h.live().reader();
  out.bytesAmiss = reader.droppedBytes() + reader.damagedFrames() + reader.doubtfulFrames();
  return out;
}

namespace {

// The row's road through its window on its script, with the faults given.
Outcome playThroughWindow(GapWindowHarness& h, const WindowRow& row, const std::vector<unitsim::ScriptFault>& faults) {
  h.window.reset();
  h.unit.reset();
  resetUnitLink();  // each play opens its unit afresh: a serial unit's port is a new pseudo-terminal
  h.serial = row.model == 1;
  // The unit answers the window's commands and sends nothing: its bytes are the line's.
  unitsim::Options options;
  options.personality = h.serial ? unitsim::Personality::Serial : unitsim::Personality::Usb;
  options.fault = unitsim::Fault::Silent;
  h.unit = h.startUnit(std::move(options));
  SettingsStore::writeText(QStringLiteral("Link"), h.serial ? QStringLiteral("ComPort1") : QStringLiteral("UsbDevice"),
                           QString::fromStdString(h.unit->devicePath()));
  h.script = {};
  std::string error;
  EXPECT_TRUE(h.script.load(h.scriptPath(row.script), &error)) << error;
  for (const unitsim::ScriptFault& f : faults) h.script.addFault(f.time, f.kind, f.amount);
  h.line.open(-testing::kLongestQuietSeconds);  // heard from the person's rest on (below)
  unitLink().kvType = row.model;
  if (row.model == 1) unitLink().comPort = 1;
  h.open(QString::fromLatin1(row.procedure));
  return row.road(h);
}

TEST_P(GapWindowHarness, TheWindowKeepsTheGapRuleOnTheSimulatedUnit) {
  const WindowRow& row = GetParam();
  testing::provideEveryTestWindow();
  if (row.prepare) row.prepare(*this);
  const Outcome clean = playThroughWindow(*this, row, {});
  ASSERT_TRUE(!clean.figures.empty() || clean.samples) << row.name << ": the clean road gives nothing to hold";
  EXPECT_EQ(clean.dropsSaid, 0);
  EXPECT_EQ(clean.bytesAmiss, 0u);
  const Outcome damaged = playThroughWindow(*this, row, row.faults);
  EXPECT_GT(damaged.bytesAmiss, 0u) << row.name << ": the line's fault never reached the window";
  expectGapRuleKept(row.name, clean, damaged, row.loss, row.tolerance, row.seesTracelessLoss);
  if (row.passes) {
    EXPECT_EQ(damaged.dropsSaid, 0) << row.name << ": the loss was to pass as time";
    EXPECT_EQ(damaged.figures.size(), clean.figures.size()) << row.name << ": the loss was to pass as time";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryFamilyWindow, GapWindowHarness, ::testing::ValuesIn(allWindowRows()),
                         [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace kinovar::gap_rule
