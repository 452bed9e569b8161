// The gap table's rows of the jump and load families (gap_table.h): a clean session each and its
// play through the family's reader and logic.
#include <QString>

#include "gap_table.h"
#include "jump_test/jump_reader.h"
#include "jump_test/jump_test.h"
#include "link/frame_rules.h"
#include "link/unit_link.h"
#include "platform/prompt.h"

namespace kinovar::gap_rule {
namespace {

using jump_test::JumpTest;
using jump_test::JumpType;

constexpr uint32_t kUsbTicks = 14400;

uint32_t usbStamp(double seconds) { return uint32_t(seconds * kUsbTicks + 0.5); }

// A jumper on the mat who takes off and lands six times; each jump (a take-off and its landing) is
// an item.
Session matJumps() {
  Session s{frameRuleOf(FrameFamily::MatEvents, false), {}, {}};
  double t = 2.0;
  s.frames.push_back(testing::eventF(0, 0, usbStamp(t)));  // standing on the mat
  for (int jump = 0; jump < 6; ++jump) {
    const double flight = 0.40 + 0.02 * jump;
    t += 1.5;
    s.items.push_back({s.frames.size(), s.frames.size() + 1});
    s.frames.push_back(testing::eventF(0, 1, usbStamp(t)));
    s.frames.push_back(testing::eventF(0, 0, usbStamp(t + flight)));
    t += flight;
  }
  return s;
}

// The figures of the single-jump lists: each jump's flight time.
Outcome singleJumps(const JumpTest& jumps) {
  Outcome out;
  for (const auto* list : {&jumps.lists.sj, &jumps.lists.cmj, &jumps.lists.cmjas})
    for (const auto& row : list->rows()) out.figures.push_back({"flight time, ms", double(row.tf)});
  return out;
}

Family matSingleJumps() {
  Family f;
  f.name = "MatCounterMovementJumps";
  f.session = matJumps();
  f.seesTracelessLoss = true;  // a landing without a take-off before it times nothing
  f.play = [](const Bytes& bytes, const std::vector<size_t>& overruns) {
    resetUnitLink();
    unitLink().kvType = int32_t(UnitModel::Q73);
    ScriptedPrompts prompts;
    JumpTest jumps;
    jumps.person = {.id = 1, .sex = 1, .age = 25, .complete = true};
    jumps.chooseJumpType(JumpType::CounterMovementJump);
    QueuedBytes source;
    FrameReader reader(frameRuleOf(FrameFamily::MatEvents, false), source);
    int dropsSaid = 0;
    feed(bytes, overruns, 62, source, [&] { return jump_test::ReadJumpEvent(jumps, reader).frames; });
    Outcome out = singleJumps(jumps);
    out.dropsSaid = dropsSaid;
    out.boxes = int(prompts.shown().size());
    resetUnitLink();
    return out;
  };
  return f;
}

}  // namespace

std::vector<FamilyMaker> jumpLoadFamilies() { return {{"MatCounterMovementJumps", matSingleJumps}}; }

}  // namespace kinovar::gap_rule
