// The gap table's rows of the tests that count frames (gap_table.h): the stair and the tapping test,
// whose times are counted in frames, and the flywheel, whose repetitions are timed within their own
// frames; each a clean session and its play through the family's reader and logic. A play stands
// in for the operator where the test needs one; what a gap dropped is left dropped, so where a test
// waits for the operator's reset after a drop, the items after it are not timed in that play.
//
// A time counted in frames is held to half a frame: a gap passes as time only where the bytes
// count it exactly and it cannot hold what the test times, or it drops the climb or test and says so.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "field_test/spin_reader.h"
#include "field_test/stair_steps.h"
#include "field_test/tapping_pads.h"
#include "field_test/tapping_test.h"
#include "gap_table.h"
#include "link/frame_rules.h"
#include "platform/prompt.h"

namespace kinovar::gap_rule {
namespace {

// ---- Stair -----------------------------------------------------------------------------------

Family stairFamily() {
  // Step times count frames: a gap passes as time to the frame, or drops the climb (half a frame).
  Family f = rowOf("StairSerial", frameRuleOf(FrameFamily::Stair, true), 0.005);
  Session& s = f.session;
  s.tickSeconds = 0.1;
  const auto clear = [&](int frames) {
    for (int i = 0; i < frames; ++i) s.frames.push_back(testing::stairFrame(false, false));
  };
  // A Normal climb of nine swings, left foot first, each swing and each pause of its own length; the
  // shortest contact, 29 frames, is a frame shorter than the project's scripts' shortest (0.30 s).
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
    detector.clear({.testType = 1, .noOfSteps = 9, .stepHeight = 170, .minTime = 20});
    detector.arm();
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
  Family f = rowOf(std::move(name), frameRuleOf(FrameFamily::Encoder, serial), 1e-3);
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
// with free frames between them of lengths that differ. A touch is an item. The touches last 10 to
// 20 frames, as the project's own scripts' do (0.105 to 0.205 s), so a loss may hide a whole one.
Family tappingFamily() {
  // Times count frames: a gap passes as time to the frame, or drops the test (half a frame).
  Family f = rowOf("TappingRc1", frameRuleOf(FrameFamily::Tapping, false), 0.005);
  Session& s = f.session;
  const int freeFrames[] = {50, 37, 43, 32, 48, 39, 35, 45, 41, 34, 46, 38, 40, 36};
  const int heldFrames[] = {20, 14, 19, 10, 17, 12, 20, 15, 11, 18, 13, 16, 19, 10};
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

std::vector<FamilyMaker> timedFieldFamilies() {
  return {
      {"StairSerial", stairFamily},
      {"FlywheelUsb", [] { return flywheelFamily("FlywheelUsb", false); }},
      {"FlywheelSerial", [] { return flywheelFamily("FlywheelSerial", true); }},
      {"TappingRc1", tappingFamily},
  };
}

}  // namespace kinovar::gap_rule
