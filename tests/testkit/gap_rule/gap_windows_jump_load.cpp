// The gap table's window rows of the jump and load families (gap_window_rows.h).
#include <memory>

#include "gap_window_rows.h"
#include "jump_windows/jump_test_window.h"
#include "support/stored_rows.h"
#include "testkit/person_choice.h"

namespace kinovar::gap_rule {
namespace {

using jump_test::JumpType;
using jump_windows::JumpTestWindow;

// Counter-movement jumps on the mat (jump_singles.txt): the take-off of the 1.1975 s jump is cut
// on the line.
WindowRow matJumpsRow() {
  auto person = std::make_shared<int32_t>(0);
  WindowRow row;
  row.name = "TestJumpCounterMovementJumps";
  row.procedure = "TestJump";
  row.model = 4;
  row.script = "jump_singles.txt";
  row.faults = {{4.0, unitsim::LineFault::Cut}};
  row.seesTracelessLoss = true;
  row.prepare = [person](GapWindowHarness&) {
    *person = testing::storeRecord("ATHLETE", {{"ATH:ATHNAME", QStringLiteral("Jumper, Jo")}, {"ATH:BODYWEIGHT", 73.0}});
  };
  row.road = [person](GapWindowHarness& h) {
    auto& w = static_cast<JumpTestWindow&>(*h.window);
    EXPECT_TRUE(w.persons().choosePerson(*person));
    w.chooseJumpType(JumpType::CounterMovementJump);
    EXPECT_TRUE(h.waitFor([&] { return w.reading(); }));
    Outcome out = watchTicks(h);
    for (const auto& r : w.test().lists.cmj.rows()) out.figures.push_back({"flight time, ms", double(r.tf)});
    w.test().lists.cmj.clear();
    return out;
  };
  return row;
}

}  // namespace

std::vector<WindowRow> jumpLoadWindowRows() { return {matJumpsRow()}; }

}  // namespace kinovar::gap_rule
