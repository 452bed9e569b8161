// One row of the gap table per family through its window against the simulated unit: the family's
// script played clean and played again with a line fault, the same road through the window both
// times, the two held by the gap rule (gap_table.h). The unit answers the window's commands; its
// bytes come on a line in simulated time (simulated_line.h), at the unit's own pace.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "gap_table.h"
#include "platform/prompt.h"
#include "simulated_line.h"
#include "support/program_window_harness.h"
#include "unit_script.h"

namespace kinovar::gap_rule {

struct WindowRow;

// The harness a row's road drives: the window under test, its ticks, the simulated unit.
class GapWindowHarness : public testing::ProgramWindowHarness, public ::testing::WithParamInterface<WindowRow> {
 public:
  using ProgramWindowHarness::live;
  using ProgramWindowHarness::open;
  using ProgramWindowHarness::scriptPath;
  using ProgramWindowHarness::startUnit;
  using ProgramWindowHarness::tickUntil;
  using ProgramWindowHarness::unit;
  using ProgramWindowHarness::waitFor;
  using ProgramWindowHarness::window;

  // The row's script with the play's faults, on the serial unit or a USB unit.
  unitsim::UnitScript script;
  bool serial = false;
  simulated_line::SimulatedLine line;
};

struct WindowRow {
  std::string name;  // a test name: letters and digits
  const char* procedure = "";
  int model = 2;      // 1 the serial unit
  const char* script = "";
  std::vector<unitsim::ScriptFault> faults{};  // what the line does to the script the second time
  Loss loss = Loss::Told;                    // what the bytes tell of it
  // Before the window opens: the persons, exercises and sensors the road needs.
  std::function<void(GapWindowHarness&)> prepare{};
  // From the open window to what it listed or stored, counting the drops its status line said
  // (isGapDropNotice) and the boxes it opened.
  std::function<Outcome(GapWindowHarness&)> road{};
  double tolerance = 1e-6;
  // The fault must pass as time: every figure of the clean road, nothing said.
  bool passes = false;
  bool seesTracelessLoss = false;
};

// A question the test asks whatever the line does (a recording's save question): true for such a
// request, which is then no box a gap opened; it may count in `out` a drop it says (a recording
// that ended at the gap says so there).
using AskedAnyway = std::function<bool(const PromptRequest& request, Outcome& out)>;

// Starts the script's line where the window's commands left the unit streaming, and ticks the
// window as its timer would (every TestWindowSpec::tickHundredths on the script's clock, with the
// bytes the unit sent by then) until the unit has sent one pass of the script and the window reads
// nothing more, watching its status line (the label named `statusLine`) and the message boxes: the outcome's
// dropsSaid counts each time the line turned to a gap notice, boxes every box but those
// `askedAnyway` takes (each answered with its default). The road adds the figures, and leaves
// nothing unsaved in the window (a close would park it for the next play).
Outcome watchTicks(GapWindowHarness& h, const char* statusLine = "STATUSLINE", const AskedAnyway& askedAnyway = {});

inline void PrintTo(const WindowRow& row, std::ostream* os) { *os << row.name; }
std::vector<WindowRow> jumpLoadWindowRows();
std::vector<WindowRow> multichannelWindowRows();
std::vector<WindowRow> fieldWindowRows();

}  // namespace kinovar::gap_rule
