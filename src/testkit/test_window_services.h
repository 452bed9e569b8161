// What the test-window base takes from outside it: the unit's bytes, the unit model in use, the
// running of link plans and the ticks' timer. The program uses the unit link; a test replaces
// what it needs, as the shell's tests do with ShellServices, and puts the defaults back after.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "link/frame_reader.h"
#include "link/link_plan.h"

namespace kinovar::testkit {

struct TestWindowServices {
  // Where a window's frame reader takes its bytes (the unit link).
  std::function<ByteSource&()> bytes;
  // The unit model in use (GLO:KVTYPE).
  std::function<int32_t()> unitModel;
  // Runs a link plan on the link worker.
  std::function<LinkTicket(const LinkPlan& plan, std::string name)> runPlan;
  // Whether a window's own timer ticks it; the test harness ticks by hand instead, so that a
  // window is ticked from one source only.
  bool timerTicks = true;
};

// The services of this process (the defaults until a test replaces them).
TestWindowServices& testWindowServices();
TestWindowServices defaultTestWindowServices();

}  // namespace kinovar::testkit
