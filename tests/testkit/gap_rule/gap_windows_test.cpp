// The gap table's window rows: each family's script through its window against the simulated unit
// at the unit's own pace, clean and with a line fault, held by the gap rule.
#include <QLabel>
#include <gtest/gtest.h>

#include "gap_window_rows.h"
#include "link/unit_link.h"
#include "support/every_test_window.h"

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
  using Clock = std::chrono::steady_clock;
  ScriptedPrompts prompts;
  Outcome out;
  auto* status = h.window->findChild<QLabel*>(QString::fromLatin1(statusLine));
  EXPECT_NE(status, nullptr) << statusLine;
  QString last;
  const auto interval = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double, std::milli>(h.live().spec().tickHundredths * 10.0 / h.speed));
  Clock::time_point due = Clock::now();
  uint64_t framesRead = h.live().reader().framesRead();
  int quietTicks = 0;
  // Once the whole script has reached the port, ticks that read nothing mean there is nothing more.
  EXPECT_TRUE(h.waitFor(
      [&] {
        if (Clock::now() < due) return false;
        due += interval;
        h.live().tick();
        const QString now = status ? status->text() : QString();
        // A notice said once, whatever follows it on the line meanwhile.
        if (isGapDropNotice(now) && gapDropNoticeOf(now) != gapDropNoticeOf(last)) ++out.dropsSaid;
        last = now;
        const uint64_t read = h.live().reader().framesRead();
        const bool allSent = h.unit->waitUntilRead(std::chrono::milliseconds(0));
        quietTicks = allSent && read == framesRead ? quietTicks + 1 : 0;
        framesRead = read;
        return quietTicks >= 5;  // five ticks read nothing more
      },
      std::chrono::seconds(30)));
  for (const PromptRequest& request : prompts.shown())
    if (!askedAnyway || !askedAnyway(request, out)) ++out.boxes;
  return out;
}

namespace {

// The row's road through its window on its script, with the faults given.
Outcome playThroughWindow(GapWindowHarness& h, const WindowRow& row, const std::vector<unitsim::ScriptFault>& faults) {
  h.window.reset();
  h.unit.reset();
  resetUnitLink();  // each play opens its unit afresh: a serial unit's port is a new pseudo-terminal
  h.speed = row.speed;
  h.startScriptedWithFaults(row.script, row.model == 1, false, faults, row.speed);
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
  const Outcome damaged = playThroughWindow(*this, row, row.faults);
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
