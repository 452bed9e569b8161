// The bytes a simulated unit sends for a script of tools/unitsim, made in simulated time: a test
// asks for what the unit has sent up to a moment of the script's clock and hands it to a window's
// reader tick by tick, so a window is played at the unit's own pace however busy the machine is.
// The frames are laid out as the simulated unit lays them, for the mode the window's commands left
// it in (unitsim::UnitState), and pass the same faulty line (unitsim::FaultyLine): the script's
// faults are played as the unit plays them.
#pragma once
#include <cstdint>
#include <vector>

#include "line_layout.h"
#include "simulated_unit.h"
#include "unit_script.h"

namespace kinovar::simulated_line {

class ScriptLine {
 public:
  // The stream of `script` in the mode `state` holds (a USB unit's stream and format, a serial
  // unit's mode), from the script's time 0 on; with `onePass` the stream ends with the script's
  // one pass, as a unit's in its one-pass mode, else the script plays on.
  ScriptLine(unitsim::UnitScript script, unitsim::Personality personality, const unitsim::UnitState& state,
             bool onePass = false);

  // Whether the unit sends events (the mat and the photocells) rather than a frame at its rate.
  bool events() const { return unitsim::sendsEvents(layout_); }
  double frameRate() const { return unitsim::frameRate(layout_); }
  // Every frame or event the unit sent up to `seconds` of the script's clock and not given before.
  std::vector<uint8_t> sentUntil(double seconds);
  // A line at rest for `seconds` before the script's time `at`, where it plays on from: a continuous
  // unit sends the frame of `at` at its rate meanwhile, an event unit nothing.
  void restBefore(double at, double seconds) {
    restAt_ = at;
    restFrom_ = at - seconds;
    restFrames_ = 0;
  }
  // One pass: whether its every frame or event has been given.
  bool passSent() const { return passSent_; }

 private:
  unitsim::UnitScript script_;
  unitsim::LineLayout layout_;
  unitsim::FaultyLine line_;
  bool onePass_ = false;
  bool passSent_ = false;
  uint64_t nextFrame_ = 0;
  double restAt_ = 0;
  double restFrom_ = 0;
  uint64_t restFrames_ = 0;
  size_t nextEvent_ = 0;
  uint64_t pass_ = 0;
};

}  // namespace kinovar::simulated_line
