// The sprint and the running analysis read from the line as it really arrives: the unit's frames in
// odd pieces, with ticks that bring nothing (the line resting) between them. A frame cut short, a
// chunk lost across a frame boundary or noise holding 0xE9 never lists or stores a split, a time
// or a meter sample for an event it was not measured at: the run is dropped and that is said.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "field_test/run_analysis.h"
#include "field_test/sprint_reader.h"
#include "field_test/sprint_run.h"
#include "link/frame_reader.h"
#include "sprint_course.h"

namespace kinovar::field_test {
namespace {

using Bytes = std::vector<uint8_t>;
using Kind = SprintEventKind;

constexpr double kComTicksPerSecond = 153600;

struct Event {
  Kind kind;
  double seconds;
  uint16_t count = 0;  // a meter sample's pulse counter
};

Bytes usbFrame(const Event& e) {
  Bytes f(1 + kPayloadF, 0);
  f[0] = kUnitSyncByte;
  f[1] = e.kind == Kind::Photocell ? 1 : 0;
  f[2] = e.kind == Kind::Release ? 1 : 0;
  const uint32_t stamp = usb(e.seconds);
  for (int i = 0; i < 4; ++i) f[size_t(3 + i)] = uint8_t(stamp >> (8 * i));
  return f;
}

Bytes comFrame(const Event& e) {
  Bytes f(1 + kPayloadCom, 0);
  f[0] = kUnitSyncByte;
  f[1] = e.kind == Kind::Contact ? 1 : e.kind == Kind::Release ? 2 : e.kind == Kind::Photocell ? 3 : 4;
  const uint32_t stamp = uint32_t(e.seconds * kComTicksPerSecond + 0.5);
  for (int i = 0; i < 4; ++i) f[size_t(2 + i)] = uint8_t(stamp >> (8 * i));
  f[6] = uint8_t(e.count);
  f[7] = uint8_t(e.count >> 8);
  return f;
}

// What the line does to the frame sent at `at` seconds.
enum class Fault { None, Cut, NoiseBefore, NoiseAfter, LostAcross };

struct Line {
  bool serial = false;
  Fault fault = Fault::None;
  double at = 0;
};

// The unit's writes: one frame each, or on the serial sprint's meter line the frames of each
// 0.05 s together (its line never rests). The fault changes the frame sent at `line.at`.
std::vector<Bytes> unitWrites(const std::vector<Event>& events, const Line& line, bool meterLine) {
  std::vector<Bytes> frames;
  for (const Event& e : events) {
    Bytes f = line.serial ? comFrame(e) : usbFrame(e);
    if (std::abs(e.seconds - line.at) < 1e-9) {
      switch (line.fault) {
        case Fault::Cut: f.resize(f.size() / 2 + 1); break;  // its second half lost on the line
        case Fault::NoiseBefore: f.insert(f.begin(), {0x33, kUnitSyncByte, 0x01}); break;
        case Fault::NoiseAfter: f.insert(f.end(), {0x11, 0x33, 0x55}); break;
        case Fault::LostAcross:  // 12 bytes: the tail of the frame before and this one's head
          frames.back().resize(frames.back().size() - 6);
          f.erase(f.begin(), f.begin() + 6);
          break;
        case Fault::None: break;
      }
    }
    frames.push_back(std::move(f));
  }
  if (!meterLine) return frames;
  std::vector<Bytes> writes;
  for (size_t i = 0; i < frames.size(); ++i) {
    if (i == 0 || int(events[i - 1].seconds * 20) != int(events[i].seconds * 20)) writes.emplace_back();
    writes.back().insert(writes.back().end(), frames[i].begin(), frames[i].end());
  }
  return writes;
}

// How the bytes reach the reader: pieces of `chunk` bytes (0: as the unit wrote them), and a tick
// that brings nothing after every `restEvery` pieces (0: none).
struct Pace {
  size_t chunk;
  int restEvery;
};
constexpr Pace kPaces[] = {{0, 1}, {0, 0}, {7, 2}, {1, 2}, {13, 3}, {40, 2}, {3, 1}, {62, 5}};

std::string paceName(const Pace& p) {
  return (p.chunk == 0 ? std::string("the unit's writes") : std::to_string(p.chunk) + "-byte pieces") +
         (p.restEvery == 0 ? "" : ", a rest every " + std::to_string(p.restEvery));
}

// The ticks of a reading: each brings the bytes given (empty: the line rests), then ten rests.
std::vector<Bytes> ticksOf(const std::vector<Bytes>& writes, const Pace& pace) {
  std::vector<Bytes> pieces;
  if (pace.chunk == 0) {
    pieces = writes;
  } else {
    Bytes all;
    for (const Bytes& w : writes) all.insert(all.end(), w.begin(), w.end());
    for (size_t at = 0; at < all.size(); at += pace.chunk)
      pieces.emplace_back(all.begin() + std::ptrdiff_t(at), all.begin() + std::ptrdiff_t(std::min(all.size(), at + pace.chunk)));
  }
  std::vector<Bytes> ticks;
  for (size_t i = 0; i < pieces.size(); ++i) {
    ticks.push_back(pieces[i]);
    if (pace.restEvery > 0 && (i + 1) % size_t(pace.restEvery) == 0) ticks.emplace_back();
  }
  for (int i = 0; i < 10; ++i) ticks.emplace_back();
  return ticks;
}

// A sprint course: the setup, the events the unit sends and the true time of each split from the
// run's start.
struct Course {
  std::string name;
  SprintSetup setup;
  std::vector<Event> events;
  std::map<float, double> splitAt;  // distance -> seconds from the start
  bool serial = false;
  bool meter = false;
};

Course matStart(bool serial) {
  Course c{serial ? "serial, start at the mat" : "USB, start at the mat", {}, {}, {}, serial};
  c.setup.startMode = int32_t(StartMode::Contact);
  c.setup.cells = 6;
  const int distances[] = {5, 10, 15, 20, 30, 40};
  const double passages[] = {2.05, 2.80, 3.45, 4.05, 5.20, 6.00};
  c.events.push_back({Kind::Contact, 1.0});
  for (int k = 0; k < 6; ++k) {
    c.setup.distance[size_t(k + 1)] = distances[k];
    c.events.push_back({Kind::Photocell, passages[k]});
    c.splitAt[float(distances[k])] = passages[k] - 1.0;
  }
  c.events.push_back({Kind::Photocell, 7.0});  // walking back after the run
  return c;
}

Course lapsFromTheFirstCell() {
  Course c{"USB, two laps from the first cell", {}, {}, {}, false};
  closedCourse(c.setup);
  for (double t : kCoursePassages) c.events.push_back({Kind::Photocell, t});
  const float distances[] = {20, 40, 60, 80, 100, 120};
  for (int k = 0; k < 6; ++k) c.splitAt[distances[k]] = kCoursePassages[k + 1] - kCoursePassages[0];
  return c;
}

// The serial unit with the velocity meter: a sample every 0.01 s at 8 m/s (8 pulses, 100 pulses a
// metre) from the window's first tick, the events among them. `inUse` false: the meter is plugged
// in, so its samples come, but the setting does not use it.
Course meterRun(bool inUse = true) {
  Course c{inUse ? "serial with the velocity meter" : "serial, a meter plugged in but not in use", {}, {}, {}, true, true};
  c.setup.startMode = int32_t(StartMode::Contact);
  c.setup.cells = 4;
  c.setup.useVelocityMeter = inUse ? 1 : 0;
  c.setup.measuringDistance = 30;
  const int distances[] = {5, 10, 20, 30};
  std::vector<Event> cells{{Kind::Contact, 0.503}};
  for (int k = 0; k < 4; ++k) {
    c.setup.distance[size_t(k + 1)] = distances[k];
    cells.push_back({Kind::Photocell, 0.503 + distances[k] / 8.0});
    c.splitAt[float(distances[k])] = distances[k] / 8.0;
  }
  size_t next = 0;
  for (int k = 1; k <= 500; ++k) {
    const double t = k * 0.01;
    while (next < cells.size() && cells[next].seconds < t) c.events.push_back(cells[next++]);
    c.events.push_back({Kind::VelocitySample, t, uint16_t(8 * k)});
  }
  return c;
}

struct SprintOutcome {
  std::vector<SplitRow> rows;
  std::vector<RunInfo> infos;
  double fastestSample = 0;
  bool ended = false;
};

SprintOutcome playSprint(const Course& course, const Line& line, const Pace& pace) {
  SprintSetup setup = course.setup;
  SprintRun run(setup);
  SprintOutcome out;
  run.hooks.info = [&](RunInfo i) { out.infos.push_back(i); };
  run.setUnit(course.serial ? EventClock::Serial : EventClock::Usb);
  run.meter().ticksPerMeter = 100;
  run.ResetRun();
  QueuedBytes source;
  FrameReader reader({}, source);
  for (const Bytes& bytes : ticksOf(unitWrites(course.events, line, course.meter), pace)) {
    source.add(bytes);
    ReadSprintEvents(run, reader);
    for (int i = 0; i < run.meter().samples; ++i) out.fastestSample = std::max(out.fastestSample, run.meter().velocity[size_t(i)]);
  }
  out.rows = run.rows();
  out.ended = run.runEnded();
  return out;
}

// Every split listed is the one measured at its distance; a clean line lists them all.
TEST(LinePace, TheSprintListsNoSplitForAPassageItDidNotMeasure) {
  struct Case {
    Course course;
    Fault fault;
    double at;
  };
  const std::vector<Case> cases = {
      {matStart(false), Fault::None, 0},
      {matStart(false), Fault::Cut, 3.45},  // the 15 m passage: the 20 m one was hidden behind it
      {matStart(false), Fault::NoiseBefore, 2.80},
      {matStart(true), Fault::None, 0},
      {matStart(true), Fault::Cut, 3.45},
      {matStart(true), Fault::NoiseBefore, 2.80},
      {lapsFromTheFirstCell(), Fault::None, 0},
      {lapsFromTheFirstCell(), Fault::Cut, 8.0},
      {lapsFromTheFirstCell(), Fault::NoiseBefore, 11.0},
      {meterRun(), Fault::None, 0},
      {meterRun(), Fault::LostAcross, 0.503 + 10 / 8.0},  // the 10 m passage
      {meterRun(), Fault::LostAcross, 2.0},                // a meter sample
      {meterRun(), Fault::Cut, 0.503 + 20 / 8.0},
      {meterRun(), Fault::NoiseBefore, 1.5},
      {meterRun(false), Fault::None, 0},
      {meterRun(false), Fault::LostAcross, 0.503 + 5 / 8.0},  // the 5 m passage's head
      {meterRun(false), Fault::LostAcross, 0.503 + 10 / 8.0},
      {meterRun(false), Fault::LostAcross, 2.0},
      {meterRun(false), Fault::Cut, 0.503 + 20 / 8.0},
  };
  for (const Case& c : cases) {
    for (const Pace& pace : kPaces) {
      const Line line{c.course.serial, c.fault, c.at};
      SCOPED_TRACE(c.course.name + ", fault " + std::to_string(int(c.fault)) + " at " + std::to_string(c.at) + ", " +
                   paceName(pace));
      const SprintOutcome out = playSprint(c.course, line, pace);
      for (const SplitRow& row : out.rows) {
        ASSERT_TRUE(c.course.splitAt.count(row.dist)) << row.dist;
        EXPECT_NEAR(row.time, c.course.splitAt.at(row.dist), 1e-3) << row.dist << " m";
      }
      EXPECT_LE(out.fastestSample, 8.0 + 1e-9);
      const bool dropped = std::count(out.infos.begin(), out.infos.end(), RunInfo::Dropped) > 0;
      if (c.fault == Fault::None) {
        EXPECT_EQ(out.rows.size(), c.course.splitAt.size());
        EXPECT_TRUE(out.ended);
        EXPECT_FALSE(dropped);
      } else {
        EXPECT_TRUE(out.rows.empty());
        EXPECT_FALSE(out.ended);
        EXPECT_TRUE(dropped);
      }
    }
  }
}

// The serial sprint whose velocity meter is set in use but sends nothing: its line rests between
// events as with the setting off, so three noise bytes after a passage lose nothing and every split
// stands, also after the last one.
TEST(LinePace, NoiseAfterAPassageDropsNothingWhereTheMeterIsSetButSendsNothing) {
  for (const int32_t useMeter : {1, 0}) {
    Course course = matStart(true);
    course.setup.useVelocityMeter = useMeter;
    for (const double at : {2.80, 6.00}) {
      for (const Pace& pace : kPaces) {
        SCOPED_TRACE("meter setting " + std::to_string(useMeter) + ", noise after the passage at " +
                     std::to_string(at) + ", " + paceName(pace));
        const SprintOutcome out = playSprint(course, {true, Fault::NoiseAfter, at}, pace);
        ASSERT_EQ(out.rows.size(), course.splitAt.size());
        for (const SplitRow& row : out.rows) EXPECT_NEAR(row.time, course.splitAt.at(row.dist), 1e-3) << row.dist << " m";
        EXPECT_EQ(std::count(out.infos.begin(), out.infos.end(), RunInfo::Dropped), 0);
      }
    }
  }
}

// The running analysis on a light mat: the first cell at 0.9 s, four contacts of 0.2 s and three
// flights of 0.15 s, the end cell at 2.9 s.
TEST(LinePace, TheRunningAnalysisStoresNoTimeForAnEventItDidNotMeasure) {
  const std::vector<Event> events = {
      {Kind::Photocell, 0.9}, {Kind::Contact, 1.0},  {Kind::Release, 1.2}, {Kind::Contact, 1.35},
      {Kind::Release, 1.55},  {Kind::Contact, 1.70}, {Kind::Release, 1.9}, {Kind::Contact, 2.05},
      {Kind::Release, 2.25},  {Kind::Photocell, 2.9}, {Kind::Photocell, 6.0}};
  struct Case {
    bool serial;
    Fault fault;
    double at;
  };
  const std::vector<Case> cases = {
      {false, Fault::None, 0},    {false, Fault::Cut, 1.35},  {false, Fault::Cut, 2.25},
      {false, Fault::NoiseBefore, 2.9}, {true, Fault::None, 0}, {true, Fault::Cut, 1.35},
      {true, Fault::NoiseBefore, 1.55},
  };
  for (const Case& c : cases) {
    for (const Pace& pace : kPaces) {
      SCOPED_TRACE(std::string(c.serial ? "serial" : "USB") + ", fault " + std::to_string(int(c.fault)) + " at " +
                   std::to_string(c.at) + ", " + paceName(pace));
      const EventClock clock = c.serial ? EventClock::Serial : EventClock::Usb;
      RunAnalysisSetup setup;
      RunAnalysis run(setup);
      run.clear();
      run.arm();
      QueuedBytes source;
      FrameReader reader({}, source);
      uint64_t ignored = 0;
      for (const Bytes& bytes : ticksOf(unitWrites(events, {c.serial, c.fault, c.at}, false), pace)) {
        source.add(bytes);
        ReadRunEvent(run, reader, clock, ignored);
      }
      for (int i = 0; i < 30; ++i) ReadRunEvent(run, reader, clock, ignored);  // one frame a tick
      for (const RunRow& row : run.rows())
        EXPECT_NEAR(row.time, row.kind == RunRowKind::Contact ? 0.2 : 0.15, 1e-3);
      if (c.fault == Fault::None) {
        EXPECT_TRUE(run.ended());
        EXPECT_NEAR(run.totalTime(), 2.0, 1e-3);
        EXPECT_EQ(run.rows().size(), 7u);
      } else {
        EXPECT_FALSE(run.ended());
        EXPECT_TRUE(run.dropped());
        EXPECT_TRUE(run.rows().empty());
      }
    }
  }
}

}  // namespace
}  // namespace kinovar::field_test
