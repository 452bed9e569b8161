// The sprint timing on decoded events: the cell plan, the three start modes, the strict interval
// filter, laps over a closed course, stamps across the counter's wrap, the velocity meter, and
// the events of the unit's frames.
#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/decimal_rounding.h"
#include "field_test/sprint_reader.h"
#include "field_test/sprint_run.h"
#include "sprint_course.h"

namespace kinovar::field_test {
namespace {

constexpr double kUsbTick = 1.0 / 14400;

class SprintRunTest : public ::testing::Test {
 protected:
  SprintRunTest() {
    run.hooks.info = [this](RunInfo i) { infos.push_back(i); };
    run.hooks.displayTime = [this](float t) { shown.push_back(t); };
    run.hooks.displayZero = [this] { ++zeros; };
    run.hooks.ended = [this](bool velocity) { endedWithVelocity = velocity; ++ends; };
  }

  void mode(StartMode m, int cells) {
    setup.startMode = int32_t(m);
    setup.cells = cells;
    run.ResetRun();
  }
  bool at(SprintEventKind kind, uint32_t stamp, uint16_t count = 0) { return run.onEvent({kind, stamp, count}); }
  bool cell(double seconds) { return at(SprintEventKind::Photocell, usb(seconds)); }
  std::vector<float> distances() const {
    std::vector<float> d;
    for (const SplitRow& row : run.rows()) d.push_back(row.dist);
    return d;
  }

  SprintSetup setup;
  SprintRun run{setup};
  std::vector<RunInfo> infos;
  std::vector<float> shown;
  int zeros = 0, ends = 0;
  bool endedWithVelocity = false;
};

TEST(PlanCells, CellPositionsLapsAndTotalDistance) {
  struct Case {
    int mode, cells;
    bool lastEqualFirst;
    int cycles;
    int cellsInUse, lapsDone, total, cellsAfter;
    bool lastEqualFirstAfter;
  } cases[] = {
      {2, 6, false, 1, 6, 1, 40, 6, false},      // first start: 5 ... 40 m
      {1, 6, true, 3, 6, 3, 40, 6, false},       // no closed course outside start mode 3
      {3, 4, false, 2, 4, 2, 20, 4, false},
      {3, 3, true, 2, 4, 0, 2 * 20, 3, true},    // the lap ends at cell 4's distance
      {3, 18, true, 1, 18, 0, 160, 17, true},    // 18 cells on a closed course give 17
  };
  for (const Case& c : cases) {
    SprintSetup setup;
    setup.startMode = c.mode;
    setup.cells = c.cells;
    setup.lastEqualFirst = c.lastEqualFirst;
    setup.cycles = c.cycles;
    const CellPlan plan = PlanCells(setup);
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << ", " << c.cells << " cells");
    EXPECT_EQ(plan.cellsInUse, c.cellsInUse);
    EXPECT_EQ(plan.lapsDone, c.lapsDone);
    EXPECT_EQ(plan.totalDistance, c.total);
    EXPECT_EQ(setup.cells, c.cellsAfter);
    EXPECT_EQ(setup.lastEqualFirst, c.lastEqualFirstAfter);
    if (c.lastEqualFirstAfter) {
      EXPECT_EQ(cellLabel(setup, plan.cellsInUse, plan.cellsInUse), QStringLiteral("#1"));
    }
  }
}

TEST_F(SprintRunTest, ReleaseStartsAndEachCellAddsASplitWithAverageAndIntervalVelocity) {
  setup.distance[1] = 10;
  setup.distance[2] = 30;
  mode(StartMode::Release, 2);
  EXPECT_EQ(zeros, 1);
  cell(0.5);  // before the start: dropped
  at(SprintEventKind::Release, usb(1.0));
  EXPECT_TRUE(run.runStarted());
  run.beginTick();
  EXPECT_EQ(infos.back(), RunInfo::Sprinting);
  cell(3.0);
  EXPECT_TRUE(cell(5.5));
  ASSERT_EQ(run.rows().size(), 2u);
  EXPECT_FLOAT_EQ(run.rows()[0].time, 2.0F);
  EXPECT_FLOAT_EQ(run.rows()[0].av, 5.0F);
  EXPECT_FLOAT_EQ(run.rows()[0].intV, 5.0F);  // the first split: its average
  EXPECT_FLOAT_EQ(run.rows()[1].av, 30.0F / 4.5F);
  EXPECT_FLOAT_EQ(run.rows()[1].intV, 20.0F / 2.5F);
  EXPECT_EQ(infos.back(), RunInfo::Finished);
  EXPECT_FALSE(run.armed());
  EXPECT_EQ(shown, (std::vector<float>{2.0F, 4.5F}));
  EXPECT_FALSE(cell(8.0));  // after the end: nothing
  EXPECT_EQ(run.rows().size(), 2u);
}

// Velocities that are halves at two places, from split times whose reals lie off their decimals:
// each is worked out on the time as listed and rounded once, the average on the first split and
// the interval on the second (a segment as long as the first, in as long).
TEST_F(SprintRunTest, VelocitiesAreWorkedOutOnTheSplitTimesAsListed) {
  struct Case {
    int32_t metres;
    double seconds;
    double velocity;  // metres / seconds, rounded once
  } cases[] = {
      {15, 4.8, 3.13},   // 3.125
      {9, 2.88, 3.13},   // 3.125
      {9, 4.8, 1.88},    // 1.875
      {33, 4.8, 6.88},   // 6.875
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.metres << " m in " << c.seconds << " s");
    setup.distance[1] = c.metres;
    setup.distance[2] = 2 * c.metres;
    mode(StartMode::Release, 2);
    at(SprintEventKind::Release, usb(1.0));
    cell(1.0 + c.seconds);
    cell(1.0 + 2 * c.seconds);
    ASSERT_EQ(run.rows().size(), 2u);
    EXPECT_EQ(roundedToPlaces(storedDecimal(run.rows()[0].av), 2), c.velocity);
    EXPECT_EQ(roundedToPlaces(storedDecimal(run.rows()[1].av), 2), c.velocity);
    EXPECT_EQ(roundedToPlaces(storedDecimal(run.rows()[1].intV), 2), c.velocity);
  }
}

TEST_F(SprintRunTest, APassageExactlyTheFilterAfterTheLastSplitIsDropped) {
  mode(StartMode::Contact, 3);
  at(SprintEventKind::Contact, usb(1.0));
  EXPECT_EQ(infos.back(), RunInfo::Sprinting);
  cell(2.0);
  cell(2.3);   // 0.3 s after: dropped, the filter is strictly greater
  cell(2.31);
  EXPECT_EQ(distances(), (std::vector<float>{5, 10}));
}

TEST_F(SprintRunTest, StartModeTwoResetsOnAContactAndASecondReleaseCancels) {
  mode(StartMode::Release, 6);
  at(SprintEventKind::Release, usb(1.0));
  cell(2.0);
  ASSERT_EQ(run.rows().size(), 1u);
  at(SprintEventKind::Contact, usb(2.5));  // back on the mat
  EXPECT_TRUE(run.rows().empty());
  EXPECT_FALSE(run.runStarted());
  EXPECT_EQ(infos.back(), RunInfo::Ready);
  EXPECT_EQ(zeros, 2);
  at(SprintEventKind::Release, usb(3.0));
  cell(4.0);
  at(SprintEventKind::Release, usb(4.5));  // a second release
  EXPECT_TRUE(run.rows().empty());
  EXPECT_FALSE(run.runStarted());
  EXPECT_TRUE(run.armed());
}

TEST_F(SprintRunTest, IgnoredEventsAreCountedAndChangeNothing) {
  mode(StartMode::Contact, 2);
  at(SprintEventKind::Other, usb(1.0));
  at(SprintEventKind::Release, usb(1.1));  // no start in mode 1
  at(SprintEventKind::VelocitySample, usb(1.2), 40);  // the USB unit has no meter
  EXPECT_EQ(run.ignoredEvents(), 1u);
  EXPECT_FALSE(run.runStarted());
  EXPECT_EQ(run.meter().samples, 0);
}

StreamGap framesLost(uint64_t frames) {
  StreamGap gap;
  gap.damagedFrames = frames;
  gap.lostFrames = frames;
  return gap;
}

StreamGap noiseOnly() {
  StreamGap gap;
  gap.droppedBytes = 2;
  return gap;
}

// Start mode 3, five cells at 0 ... 40 m: a passage lost after the 20 m split. Any passage still to
// come may follow the lost one, so none starts a run or is listed under the first cells' distances
// until the operator resets.
TEST_F(SprintRunTest, AGapInARunFromTheFirstCellHoldsTheTestUntilTheReset) {
  for (size_t k = 1; k <= 5; ++k) setup.distance[k] = int32_t(10 * (k - 1));
  mode(StartMode::FirstPhotocell, 5);
  cell(2.0);
  cell(3.5);
  cell(5.0);
  run.streamGap(framesLost(1));
  EXPECT_EQ(infos.back(), RunInfo::Dropped);
  cell(6.5);
  cell(8.0);
  EXPECT_TRUE(run.rows().empty());
  EXPECT_FALSE(run.armed());
  EXPECT_FALSE(run.runEnded());
  EXPECT_EQ(infos.back(), RunInfo::Dropped);  // said until the operator acts
  run.ResetRun();
  cell(20.0);
  cell(21.6);
  EXPECT_EQ(distances(), (std::vector<float>{10}));
  EXPECT_FLOAT_EQ(run.rows()[0].time, float(eventInterval(usb(20.0), usb(21.6), 1.0 / 14400)));
}

// Start mode 1: noise that lost no frame changes nothing; a loss during the run drops it and the
// next contact times the next run; a loss while the start is awaited may have taken the start, or
// a whole run that no later event would show: it is said at once, and the next contact times the
// next run.
TEST_F(SprintRunTest, AGapFromTheMatStartDropsTheRunUnderWayOrSaysALostStart) {
  mode(StartMode::Contact, 3);
  at(SprintEventKind::Contact, usb(1.0));
  cell(2.0);
  run.streamGap(noiseOnly());
  cell(3.0);
  EXPECT_EQ(distances(), (std::vector<float>{5, 10}));
  EXPECT_EQ(infos.back(), RunInfo::Sprinting);
  run.streamGap(framesLost(1));
  EXPECT_EQ(infos.back(), RunInfo::Dropped);
  EXPECT_TRUE(run.rows().empty());
  EXPECT_TRUE(run.armed());
  cell(4.0);  // the rest of the dropped run
  EXPECT_TRUE(run.rows().empty());
  at(SprintEventKind::Contact, usb(10.0));
  EXPECT_EQ(infos.back(), RunInfo::Sprinting);
  cell(11.0);
  EXPECT_EQ(distances(), (std::vector<float>{5}));
  run.ResetRun();
  run.streamGap(framesLost(2));  // the next start, or a whole run, may be among the frames lost
  EXPECT_EQ(infos.back(), RunInfo::Dropped);
  cell(21.0);
  cell(22.0);
  EXPECT_EQ(std::count(infos.begin(), infos.end(), RunInfo::Dropped), 2);
  EXPECT_TRUE(run.rows().empty());
  at(SprintEventKind::Contact, usb(30.0));
  cell(31.0);
  EXPECT_EQ(distances(), (std::vector<float>{5}));
}

// The last passage read while the line rested, and the gap after it puts it in doubt: the run it
// finished is dropped and said. In doubt after a later event (walking back through a cell), the
// finished run stays.
TEST_F(SprintRunTest, ARunFinishedByAFrameInDoubtIsDropped) {
  StreamGap inDoubt = framesLost(0);
  inDoubt.droppedBytes = 5;
  inDoubt.lostFrames = 1;
  inDoubt.previousInDoubt = true;
  for (const bool laterEvent : {false, true}) {
    SCOPED_TRACE(laterEvent ? "a later event in doubt" : "the last passage in doubt");
    mode(StartMode::Contact, 2);
    at(SprintEventKind::Contact, usb(1.0));
    cell(2.0);
    cell(3.0);
    ASSERT_TRUE(run.runEnded());
    if (laterEvent) cell(5.0);
    run.streamGap(inDoubt);
    EXPECT_EQ(run.runEnded(), laterEvent);
    EXPECT_EQ(run.rows().size(), laterEvent ? 2u : 0u);
    EXPECT_EQ(infos.back(), laterEvent ? RunInfo::Finished : RunInfo::Dropped);
  }
}

// The meter takes no speed from the step across lost samples: samples lost just before the start
// leave the first sample's step unknown, so the run goes and that is said.
TEST_F(SprintRunTest, TheMeterTakesNoStepAcrossLostSamples) {
  run.setUnit(EventClock::Serial);
  run.meter().ticksPerMeter = 100;
  setup.useVelocityMeter = 1;
  setup.measuringDistance = 30;
  mode(StartMode::Contact, 1);
  at(SprintEventKind::VelocitySample, 0, 800);
  run.streamGap(framesLost(3));  // three samples of 8 pulses lost
  at(SprintEventKind::Contact, 1000);
  at(SprintEventKind::VelocitySample, 1500, 840);
  EXPECT_EQ(run.meter().samples, 0);
  EXPECT_EQ(infos.back(), RunInfo::Dropped);
  at(SprintEventKind::VelocitySample, 3000, 848);  // the counter is known again
  at(SprintEventKind::Contact, 4000);
  at(SprintEventKind::VelocitySample, 4500, 856);
  ASSERT_EQ(run.meter().samples, 1);
  EXPECT_DOUBLE_EQ(run.meter().velocity[0], 8.0);
}

TEST_F(SprintRunTest, ClosedCourseLapsRunOnAndLaterLapsTakeTheirOwnIntervalVelocity) {
  closedCourse(setup);
  run.ResetRun();
  ASSERT_EQ(run.cellPlan().cellsInUse, 4);
  cell(kCoursePassages[0]);  // the start: no row, no display
  EXPECT_TRUE(run.rows().empty());
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(infos.back(), RunInfo::Ready);  // the start cell times nothing
  for (size_t i = 1; i < std::size(kCoursePassages); ++i) {
    EXPECT_EQ(cell(kCoursePassages[i]), i + 1 == std::size(kCoursePassages));
    // Under way from its first split on, as a run from the mat is.
    if (i + 1 < std::size(kCoursePassages)) {
      EXPECT_EQ(infos.back(), RunInfo::Sprinting) << i;
    }
  }
  EXPECT_EQ(distances(), (std::vector<float>{20, 40, 60, 80, 100, 120}));
  EXPECT_FLOAT_EQ(run.rows()[0].intV, run.rows()[0].av);  // the first lap's first split
  EXPECT_FLOAT_EQ(run.rows()[3].intV, 20.0F / 3.5F);      // 80 m: its own segment, not the run's average
  EXPECT_FLOAT_EQ(run.rows()[3].av, 80.0F / 12.5F);
  EXPECT_FLOAT_EQ(run.rows()[4].intV, 20.0F / 3.0F);
  EXPECT_EQ(ends, 1);
}

TEST_F(SprintRunTest, ARunAcrossTheCounterWrapTimesRight) {
  mode(StartMode::Contact, 2);
  const uint32_t start = 0xFFFFFFFFu - usb(0.5);
  at(SprintEventKind::Contact, start);
  at(SprintEventKind::Photocell, start + usb(1.5));
  at(SprintEventKind::Photocell, start + usb(3.0));
  ASSERT_EQ(run.rows().size(), 2u);
  EXPECT_NEAR(run.rows()[0].time, 1.5, kUsbTick);
  EXPECT_NEAR(run.rows()[1].time, 3.0, kUsbTick);
}

TEST_F(SprintRunTest, TheMeterSamplesFromTheStartToTheMeasuringDistanceAndTheRunWaitsForIt) {
  run.setUnit(EventClock::Serial);
  run.meter().ticksPerMeter = 100;
  setup.useVelocityMeter = 1;
  setup.measuringDistance = 2;
  mode(StartMode::Contact, 1);
  at(SprintEventKind::VelocitySample, 0, 500);  // before the start: only followed
  at(SprintEventKind::Contact, 1000);
  for (int i = 1; i <= 4; ++i) at(SprintEventKind::VelocitySample, 1000 + i, uint16_t(500 + 60 * i));
  EXPECT_EQ(run.meter().samples, 4);
  EXPECT_DOUBLE_EQ(run.meter().velocity[0], 60.0);  // 0.6 m in 0.01 s
  EXPECT_DOUBLE_EQ(run.meter().position[3], 2.4);
  EXPECT_TRUE(at(SprintEventKind::Photocell, 1000 + 153600));  // the last cell, the meter closed already
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(endedWithVelocity);
}

TEST_F(SprintRunTest, AFullMeterStopsAndNeverWritesOverItsFirstSamples) {
  run.setUnit(EventClock::Serial);
  setup.useVelocityMeter = 1;
  setup.measuringDistance = 100000;
  mode(StartMode::Contact, 1);
  at(SprintEventKind::Contact, 10);
  at(SprintEventKind::Photocell, 10 + 153600);  // the cells are done; the meter is not
  EXPECT_TRUE(run.armed());
  uint16_t count = 0;
  for (int i = 0; i < VelocityMeter::kSlots + 5 && run.armed(); ++i) at(SprintEventKind::VelocitySample, 20, count += 3);
  EXPECT_EQ(run.meter().samples, VelocityMeter::kSlots);
  EXPECT_DOUBLE_EQ(run.meter().position[0], 3.0);
  EXPECT_FALSE(run.armed());
}

TEST(SprintEvents, EventsOfTheUnitsFrames) {
  struct Case {
    EventClock unit;
    std::vector<uint8_t> payload;
    SprintEventKind kind;
  } cases[] = {
      {EventClock::Serial, {1, 0x10, 0, 0, 0}, SprintEventKind::Contact},
      {EventClock::Serial, {2, 0x10, 0, 0, 0}, SprintEventKind::Release},
      {EventClock::Serial, {3, 0x10, 0, 0, 0}, SprintEventKind::Photocell},
      {EventClock::Serial, {4, 0x10, 0, 0, 0, 0x34, 0x12}, SprintEventKind::VelocitySample},
      {EventClock::Serial, {9, 0x10, 0, 0, 0}, SprintEventKind::Other},
      {EventClock::Usb, {0, 0, 0x10, 0, 0, 0}, SprintEventKind::Contact},
      {EventClock::Usb, {0, 1, 0x10, 0, 0, 0}, SprintEventKind::Release},
      {EventClock::Usb, {1, 0, 0x10, 0, 0, 0}, SprintEventKind::Photocell},
      {EventClock::Usb, {1, 1, 0x10, 0, 0, 0}, SprintEventKind::Other},  // the beam restored
      {EventClock::Usb, {2, 0, 0x10, 0, 0, 0}, SprintEventKind::Other},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> payload = c.payload;
    payload.resize(c.unit == EventClock::Serial ? kPayloadCom : kPayloadF, 0);
    const SprintEvent event = sprintEventOf(payload, c.unit);
    EXPECT_EQ(int(event.kind), int(c.kind)) << int(c.payload[0]) << "/" << int(c.payload[1]);
    if (event.kind != SprintEventKind::Other) {
      EXPECT_EQ(event.stamp, 0x10u);
    }
    if (event.kind == SprintEventKind::VelocitySample) {
      EXPECT_EQ(event.count, 0x1234u);
    }
  }
  EXPECT_EQ(int(sprintEventOf(std::vector<uint8_t>(5, 1), EventClock::Serial).kind), int(SprintEventKind::Other));
}

}  // namespace
}  // namespace kinovar::field_test
