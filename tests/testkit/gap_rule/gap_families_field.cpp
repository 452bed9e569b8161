// The gap table's rows of the field and timed tests (gap_table.h): the sprint in start modes 1 and
// 3, the serial sprint with its velocity meter, the running analysis, the stair, the flywheel and
// the tapping test, each a clean session and its play through the family's reader and logic. A play stands in for the operator where the test
// needs one: a run or test that ended is saved (its figures taken) and the next one armed; what a
// gap dropped is left dropped, so where a test waits for the operator's reset after a drop, the
// items after it are not timed in that play.
//
// The times of these tests are counted in frames (stair, tapping) or are unit stamps of events
// (sprint, running analysis); the figures held are those a gap may not change: times between two
// events of one item, each under the item's number where a restart in mid-test would renumber it.
// Times counted in frames are held to the frame: a counted loss that passes as time passes exactly.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "field_test/run_analysis.h"
#include "field_test/spin_reader.h"
#include "field_test/sprint_reader.h"
#include "field_test/stair_steps.h"
#include "field_test/tapping_pads.h"
#include "field_test/tapping_test.h"
#include "gap_table.h"
#include "link/frame_rules.h"
#include "platform/prompt.h"

namespace kinovar::gap_rule {
namespace {

using field_test::SprintEventKind;
using field_test::StartMode;

constexpr double kUsbTicks = 14400;
constexpr double kComTicks = 153600;

uint32_t stampOf(double seconds, bool serial) { return uint32_t(seconds * (serial ? kComTicks : kUsbTicks) + 0.5); }

std::string metres(double m) { return std::to_string(int(m)) + " m"; }

// A row of the table read by `rule`, its figures held to within `tolerance`; its session and play
// are the caller's.
Family family(std::string name, FrameRule rule, double tolerance) {
  Family f;
  f.name = std::move(name);
  f.session.rule = rule;
  f.tolerance = tolerance;
  return f;
}

// ---- Sprint ----------------------------------------------------------------------------------

struct SprintPassages {
  double contact = 0;  // start modes 1 and 2: the start on the mat (0 for none)
  std::vector<double> passages;
};

// The mat's and the photocells' events of one sprint session.
Bytes sprintEvent(SprintEventKind kind, double seconds, bool serial) {
  const uint32_t stamp = stampOf(seconds, serial);
  switch (kind) {
    case SprintEventKind::Contact: return serial ? testing::eventCom(1, stamp) : testing::eventF(0, 0, stamp);
    case SprintEventKind::Release: return serial ? testing::eventCom(2, stamp) : testing::eventF(0, 1, stamp);
    default: return serial ? testing::eventCom(3, stamp) : testing::eventF(1, 0, stamp);
  }
}

// The serial unit in sprint mode sends its velocity meter's sample every 0.01 s, a meter or not
// (pulse count 0), so its line never rests; the USB unit sends the events alone.
Session sprintSession(const std::vector<SprintPassages>& runs, const std::vector<double>& walkBack, bool serial) {
  Session s{frameRuleOf(FrameFamily::SprintEvents, serial), {}, {}};
  s.neverRests = serial;
  int sample = 0;
  const auto event = [&](SprintEventKind kind, double t) {
    for (; serial && 0.005 + sample * 0.01 < t; ++sample) {
      const double at = 0.005 + sample * 0.01;
      s.frames.push_back(testing::eventCom(4, stampOf(at, true), 0));
      s.sentAt.push_back(at);
    }
    s.frames.push_back(sprintEvent(kind, t, serial));
    s.sentAt.push_back(t);
    return s.frames.size() - 1;
  };
  size_t walked = 0;
  for (const SprintPassages& run : runs) {
    const double from = run.contact != 0 ? run.contact : run.passages.front();
    for (; walked < walkBack.size() && walkBack[walked] < from; ++walked) event(SprintEventKind::Photocell, walkBack[walked]);
    // From the run's first event to its last passage.
    std::optional<size_t> first;
    if (run.contact != 0) {
      first = event(SprintEventKind::Contact, run.contact);
      event(SprintEventKind::Release, run.contact + 0.4);
    }
    for (double t : run.passages) {
      const size_t at = event(SprintEventKind::Photocell, t);
      if (!first) first = at;
    }
    Item item{*first, 0};
    item.last = s.frames.size() - 1;
    s.items.push_back(item);
  }
  if (serial) {
    const double end = s.sentAt.back() + 1.0;
    for (; 0.005 + sample * 0.01 < end; ++sample) {
      s.frames.push_back(testing::eventCom(4, stampOf(0.005 + sample * 0.01, true), 0));
      s.sentAt.push_back(0.005 + sample * 0.01);
    }
  }
  return s;
}

// Each split listed, by its distance: the time from the start and the velocity since the cell
// before, the two a run across a gap would get wrong.
void takeSplits(const field_test::SprintRun& run, Outcome& out) {
  for (const field_test::SplitRow& row : run.rows()) {
    out.figures.push_back({"time at " + metres(row.dist), row.time});
    out.figures.push_back({"interval velocity to " + metres(row.dist), row.intV});
  }
}

Family sprintFamily(std::string name, StartMode mode, bool serial) {
  Family f = family(std::move(name), frameRuleOf(FrameFamily::SprintEvents, serial), 1e-4);
  std::array<int32_t, 6> cells{};
  if (mode == StartMode::FirstPhotocell) {
    // Five cells at 0 ... 40 m; each run at a pace of its own, so a split listed under another
    // cell's distance is none of the clean ones.
    cells = {0, 0, 10, 20, 30, 40};
    f.session = sprintSession({{0, {2.00, 3.40, 4.75, 6.05, 7.30}},
                               {0, {20.00, 21.55, 22.95, 24.30, 25.60}},
                               {0, {40.00, 41.45, 42.80, 44.20, 45.55}}},
                              {}, serial);
  } else {
    // Four cells at 5, 10, 20 and 30 m, timed from the mat contact; a runner walking back through
    // the cells between the runs.
    cells = {0, 5, 10, 20, 30, 0};
    f.session = sprintSession({{2.0, {3.05, 3.80, 5.10, 6.30}},
                               {20.0, {21.10, 21.90, 23.25, 24.40}},
                               {40.0, {41.00, 41.75, 43.00, 44.35}}},
                              {12.0, 32.0}, serial);
  }
  const int cellCount = mode == StartMode::FirstPhotocell ? 5 : 4;
  f.play = [mode, serial, cells, cellCount](const Damaged& line, const Pace& pace) {
    ScriptedPrompts prompts;
    field_test::SprintSetup setup;
    setup.startMode = int32_t(mode);
    setup.cells = cellCount;
    for (size_t k = 0; k < cells.size(); ++k) setup.distance[k] = cells[k];
    field_test::SprintRun run(setup);
    run.setUnit(serial ? EventClock::Serial : EventClock::Usb);
    Outcome out;
    run.hooks.info = [&](field_test::RunInfo info) { out.dropsSaid += info == field_test::RunInfo::Dropped ? 1 : 0; };
    run.ResetRun();
    QueuedBytes source;
    FrameReader reader(unpinnedRule(), source);
    feed(line, pace, source, [&] {
      const int frames = field_test::ReadSprintEvents(run, reader).frames;
      if (run.runEnded()) {  // the operator saves: the next run is armed
        takeSplits(run, out);
        run.ResetRun();
      }
      return frames;
    });
    takeSplits(run, out);  // a run still under way is listed
    out.boxes = int(prompts.shown().size());
    return out;
  };
  return f;
}

// The serial unit in sprint mode with its velocity meter (1 pulse a centimetre): a sample every
// 0.01 s whether anyone runs or not, so its line never rests. Three runs from the mat's release
// past cells at 10, 20 and 30 m, each at a pace of its own; a run is an item from its release to
// its last passage. The figures are the splits and each sample's velocity, so a sample read across
// a lost one (two samples' pulses in one) is none of the clean ones.
Family sprintMeterFamily() {
  Family f = family("SprintVelocityMeterSerial", frameRuleOf(FrameFamily::SprintEvents, true), 1e-4);
  Session& s = f.session;
  s.neverRests = true;
  const auto event = [&](SprintEventKind kind, double t, uint16_t count = 0) {
    const uint32_t stamp = stampOf(t, true);
    s.frames.push_back(kind == SprintEventKind::VelocitySample ? testing::eventCom(4, stamp, count)
                                                               : sprintEvent(kind, t, true));
    s.sentAt.push_back(t);
  };
  uint16_t counter = 0;
  int sample = 0;
  const auto samplesUntil = [&](double t, double speed) {  // speed in pulses a sample
    for (; 0.005 + sample * 0.01 < t; ++sample) {
      counter = uint16_t(counter + int(speed));
      event(SprintEventKind::VelocitySample, 0.005 + sample * 0.01, counter);
    }
  };
  double t = 1.0;
  for (const int top : {8, 7, 9}) {
    samplesUntil(t, 0);
    event(SprintEventKind::Contact, t);
    samplesUntil(t + 0.8, 0);
    Item item{s.frames.size(), 0};
    event(SprintEventKind::Release, t + 0.8);
    double metres = 0;
    double now = t + 0.8;
    int ramp = 0;
    for (int cell = 1; cell <= 3; ++cell) {
      while (metres < 10.0 * cell) {
        const int pulses = std::min(top, 3 + ramp++ / 25);
        samplesUntil(now + 0.01, pulses);
        metres += pulses / 100.0;
        now += 0.01;
      }
      event(SprintEventKind::Photocell, now + 0.002);
    }
    item.last = s.frames.size() - 1;
    s.items.push_back(item);
    t = now + 4.0;
    samplesUntil(t - 1.0, 2);  // the runner walks back
  }
  samplesUntil(t + 1.0, 0);
  f.play = [](const Damaged& line, const Pace& pace) {
    ScriptedPrompts prompts;
    field_test::SprintSetup setup;
    setup.startMode = int32_t(StartMode::Release);
    setup.cells = 3;
    setup.distance[1] = 10;
    setup.distance[2] = 20;
    setup.distance[3] = 30;
    setup.useVelocityMeter = 1;
    setup.measuringDistance = 30;
    field_test::SprintRun run(setup);
    run.setUnit(EventClock::Serial);
    run.meter().ticksPerMeter = 100;
    Outcome out;
    run.hooks.info = [&](field_test::RunInfo info) { out.dropsSaid += info == field_test::RunInfo::Dropped ? 1 : 0; };
    run.ResetRun();
    const auto takeRun = [&] {
      takeSplits(run, out);
      for (int i = 0; i < run.meter().samples; ++i) out.figures.push_back({"meter velocity", run.meter().velocity[size_t(i)]});
    };
    QueuedBytes source;
    FrameReader reader(unpinnedRule(), source);
    feed(line, pace, source, [&] {
      const int frames = field_test::ReadSprintEvents(run, reader).frames;
      if (run.runEnded()) {  // the operator saves: the next run is armed
        takeRun();
        run.ResetRun();
      }
      return frames;
    });
    takeRun();  // a run still under way is listed
    out.boxes = int(prompts.shown().size());
    return out;
  };
  return f;
}

// ---- Running analysis ------------------------------------------------------------------------

struct RunPlan {
  double firstCell;
  int steps;  // landings and take-offs on the mat between the cells
  double endCell;
};

Family runAnalysisFamily() {
  Family f = family("RunningAnalysis", frameRuleOf(FrameFamily::MatEvents, false), 1e-5);
  // Three runs over 20 m past the mat, each contact and flight a little different from the others.
  const std::vector<RunPlan> plans = {{1.0, 20, 4.6}, {20.0, 20, 23.8}, {40.0, 20, 43.5}};
  Session& s = f.session;
  const auto event = [&](uint8_t channel, uint8_t kind, double t) {
    s.frames.push_back(testing::eventF(channel, kind, stampOf(t, false)));
    s.sentAt.push_back(t);
  };
  int n = 0;
  for (const RunPlan& plan : plans) {
    Item item{s.frames.size(), 0};
    event(1, 0, plan.firstCell);
    double t = plan.firstCell + 0.2;
    for (int k = 0; k < plan.steps; ++k, ++n) {
      const bool landing = k % 2 == 0;
      event(0, landing ? 0 : 1, t);
      t += landing ? 0.17 + 0.007 * (n % 5) : 0.12 + 0.009 * (n % 4);
    }
    event(1, 0, plan.endCell);
    item.last = s.frames.size() - 1;
    s.items.push_back(item);
  }
  f.play = [](const Damaged& line, const Pace& pace) {
    ScriptedPrompts prompts;
    field_test::RunAnalysisSetup setup;
    setup.distance = 20;
    field_test::RunAnalysis run(setup);
    run.reset();
    Outcome out;
    const auto takeRun = [&] {
      for (const field_test::RunRow& row : run.rows())
        out.figures.push_back({row.kind == field_test::RunRowKind::Contact ? "contact time" : "flight time", row.time});
      if (!run.ended()) return;
      out.figures.push_back({"total time", run.totalTime()});
      out.figures.push_back({"mean contact time", run.figures().atc});
      out.figures.push_back({"mean flight time", run.figures().atf});
      out.figures.push_back({"velocity", run.figures().model.VH});
    };
    QueuedBytes source;
    FrameReader reader(unpinnedRule(), source);
    uint64_t ignored = 0;
    bool dropped = false;
    feed(line, pace, source, [&] {
      const int frames = field_test::ReadRunEvent(run, reader, EventClock::Usb, ignored).frames;
      if (run.dropped() && !dropped) ++out.dropsSaid;
      dropped = run.dropped();
      if (run.ended()) {  // the operator saves: the next run is armed
        takeRun();
        run.reset();
      }
      return frames;
    });
    takeRun();
    out.boxes = int(prompts.shown().size());
    return out;
  };
  return f;
}

// ---- Stair -----------------------------------------------------------------------------------

Family stairFamily() {
  // Step times count frames: a loss the bytes count passes as time to the frame, or drops the climb.
  Family f = family("StairSerial", frameRuleOf(FrameFamily::Stair, true), 0.005);
  Session& s = f.session;
  s.tickSeconds = 0.1;
  const auto clear = [&](int frames) {
    for (int i = 0; i < frames; ++i) s.frames.push_back(testing::stairFrame(false, false));
  };
  // A Normal climb of nine swings, left foot first, each swing and each pause of its own length.
  const int on[] = {30, 38, 33, 41, 35, 29, 40, 34, 37};
  const int pause[] = {8, 11, 9, 12, 10, 8, 13, 9, 10};
  clear(30);
  for (int swing = 0; swing < 9; ++swing) {
    const bool left = swing % 2 == 0;
    Item item{s.frames.size(), 0};
    for (int i = 0; i < on[swing]; ++i) s.frames.push_back(testing::stairFrame(left, !left));
    item.last = s.frames.size();  // the frame that shows the foot off: the swing's stop
    clear(pause[swing]);
    s.items.push_back(item);
  }
  clear(40);
  f.play = [](const Damaged& line, const Pace& pace) {
    ScriptedPrompts prompts;
    field_test::StairDetector detector;
    detector.reset({.testType = 1, .noOfSteps = 9, .stepHeight = 170, .minTime = 20});
    QueuedBytes source;
    FrameReader reader(unpinnedRule(), source);
    Outcome out;
    feed(line, pace, source, [&] {
      const field_test::StairTick tick = field_test::ReadStairFrames(detector, reader);
      if (tick.change == field_test::StairChange::Dropped) ++out.dropsSaid;
      return tick.read.frames;
    });
    for (const field_test::StairStepRow& step : detector.steps())
      out.figures.push_back({"step " + std::to_string(step.number) + " time", step.time});
    out.boxes = int(prompts.shown().size());
    return out;
  };
  return f;
}

// ---- Flywheel --------------------------------------------------------------------------------

// Pulls from rest on a wheel of 200 ticks a revolution, 100 frames a second: each speeds up to its
// peak over 0.3 s and slows down over 0.4 s, the strap turns the wheel back at 2 rev/s (below the
// spin filter) and it rests. A pull is an item from its first moving frame to the frame that ends
// it (its speed under 80 % of the peak).
Family flywheelFamily(std::string name, bool serial) {
  Family f = family(std::move(name), frameRuleOf(FrameFamily::Encoder, serial), 1e-3);
  Session& s = f.session;
  s.tickSeconds = 0.1;
  uint16_t word = 1000;
  const auto frame = [&](int step) {
    word = uint16_t(word + step);
    s.frames.push_back(testing::encoderFrame(word, serial));
  };
  const auto rest = [&](int frames) {
    for (int i = 0; i < frames; ++i) frame(0);
  };
  rest(60);
  for (int peakTicks : {12, 16, 20, 24, 18, 22}) {  // 6 ... 12 rev/s
    Item item{s.frames.size(), 0};
    int peak = 0;
    for (int i = 1; i <= 30; ++i) {
      const int step = int(std::lround(peakTicks * i / 30.0));
      peak = std::max(peak, step);
      frame(step);
    }
    for (int j = 1; j <= 40; ++j) {
      const int step = int(std::lround(peakTicks * (40 - j) / 40.0));
      if (item.last == 0 && peak * 0.8 > step) item.last = s.frames.size();
      frame(step);
    }
    s.items.push_back(item);
    for (int i = 0; i < 25; ++i) frame(-4);
    rest(50);
  }
  f.play = [serial](const Damaged& line, const Pace& pace) {
    ScriptedPrompts prompts;
    field_test::SpinDetector detector;
    detector.setup = {.ticksPerRevolution = 200, .inertia = 0.05F, .spinFilter = 3.0F, .setPause = 60};
    QueuedBytes source;
    FrameReader reader(unpinnedRule(), source);
    Outcome out;
    feed(line, pace, source, [&] {
      return field_test::ReadSpinFrames(detector, reader, serial, [&](const field_test::SpinFrameEvents& events) {
               if (events.repetitionDropped) ++out.dropsSaid;
             }).frames;
    });
    for (const field_test::SpinRepetition& r : detector.rows()) {
      out.figures.push_back({"work", r.work});
      out.figures.push_back({"time to peak", r.time});
      out.figures.push_back({"power", r.power});
    }
    out.boxes = int(prompts.shown().size());
    return out;
  };
  return f;
}

// ---- Tapping ---------------------------------------------------------------------------------

// Pad readings of format G frames (the pads are angle inputs 1 and 2), as tapping_pads.h gives them.
Bytes padFrame(uint16_t pad1, uint16_t pad2) {
  UnitFrameG g;
  g.ang = {pad1, pad2, field_test::kFree, field_test::kFree};
  return testing::frameG(g);
}

// An RC1 test of 12 s: touches in turn on pads 1 and 2, each held a while at a position of its own,
// with free frames between them of lengths that differ. A touch is an item. Touches and free
// stretches last longer than the table's largest loss (30 frames), so a loss always shows as a
// change across it or as none: no loss hides a whole touch.
Family tappingFamily() {
  // Times count frames: a loss the bytes count passes as time to the frame, or drops the test.
  Family f = family("TappingRc1", frameRuleOf(FrameFamily::Tapping, false), 0.005);
  Session& s = f.session;
  const int freeFrames[] = {50, 37, 43, 32, 48, 39, 35, 45, 41, 34, 46, 38, 40, 36};
  const int heldFrames[] = {33, 36, 32, 35, 34, 37, 33, 35, 32, 36, 34, 33, 35, 37};
  const double positions[] = {10, -20, 35, 5, -40, 22, 0, 31, -12, 17, 44, -3, 8, -27};
  for (size_t touch = 0; touch < std::size(freeFrames); ++touch) {
    for (int i = 0; i < freeFrames[touch]; ++i) s.frames.push_back(padFrame(field_test::kFree, field_test::kFree));
    const uint16_t r = field_test::at(positions[touch]);
    Item item{s.frames.size(), 0};
    for (int i = 0; i < heldFrames[touch]; ++i)
      s.frames.push_back(touch % 2 == 0 ? padFrame(r, field_test::kFree) : padFrame(field_test::kFree, r));
    item.last = s.frames.size() - 1;
    s.items.push_back(item);
  }
  for (int i = 0; i < 120; ++i) s.frames.push_back(padFrame(field_test::kFree, field_test::kFree));
  f.play = [](const Damaged& line, const Pace& pace) {
    ScriptedPrompts prompts;
    field_test::TappingTest test;
    field_test::calibratePads(test);
    test.limits = {.targetSize = 60, .duration = 12, .cycles = 10, .beep = false};
    test.setPersonChosen(true);
    Outcome out;
    test.hooks.status = [&](field_test::TappingStatus status) {
      out.dropsSaid += status == field_test::TappingStatus::Dropped ? 1 : 0;
    };
    test.chooseType(1);
    QueuedBytes source;
    FrameReader reader(unpinnedRule(), source);
    feed(line, pace, source, [&] { return field_test::ReadFittsFrames(test, reader).frames; });
    for (const field_test::TappingRow& row : test.rows()) {
      const std::string contact = "contact " + std::to_string(row.cycle) + ": ";
      out.figures.push_back({contact + "movement time", row.dt});
      out.figures.push_back({contact + "position", row.pos});
      out.figures.push_back({contact + "hit", double(row.pass)});
    }
    out.boxes = int(prompts.shown().size());
    return out;
  };
  return f;
}

}  // namespace

std::vector<FamilyMaker> fieldFamilies() {
  return {
      {"SprintFirstPhotocellUsb", [] { return sprintFamily("SprintFirstPhotocellUsb", StartMode::FirstPhotocell, false); }},
      {"SprintFirstPhotocellSerial", [] { return sprintFamily("SprintFirstPhotocellSerial", StartMode::FirstPhotocell, true); }},
      {"SprintMatContactUsb", [] { return sprintFamily("SprintMatContactUsb", StartMode::Contact, false); }},
      {"SprintMatContactSerial", [] { return sprintFamily("SprintMatContactSerial", StartMode::Contact, true); }},
      {"SprintVelocityMeterSerial", sprintMeterFamily},
      {"RunningAnalysis", runAnalysisFamily},
      {"StairSerial", stairFamily},
      {"FlywheelUsb", [] { return flywheelFamily("FlywheelUsb", false); }},
      {"FlywheelSerial", [] { return flywheelFamily("FlywheelSerial", true); }},
      {"TappingRc1", tappingFamily},
  };
}

}  // namespace kinovar::gap_rule
