// What the simulated unit puts on the line, frame by frame and event by event, laid out as the
// real units lay them, and what the line does to them (the script's faults): the one place the unit
// (simulated_unit.cpp) and the tests that play a script in simulated time
// (tests/support/script_line.h) take the bytes from.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "unit_script.h"

namespace kinovar::unitsim {

enum class Personality;
struct UnitState;

// The unit and the mode the host's commands left it in.
struct LineLayout {
  Personality personality;
  char format = 'F';          // the USB unit's frame format ('F' or 'G')
  uint8_t rateDivisor = 9;    // the USB unit's frames per second = 1000 / (n + 1)
  char stream = 'I';          // the USB unit's stream: 'C' continuous, 'D' events, 'I' off
  std::string serialMode;     // the serial unit's mode: "MUSCLE", "JUMP", ...; empty when idle
  bool checkStation = false;  // format G sends check-station frames (sixteen analogue inputs)
  uint8_t unitId = 1;         // format G frames carry it
};
LineLayout lineLayout(Personality personality, const UnitState& state, bool checkStation = false, uint8_t unitId = 1);

// Whether the unit sends events (the mat, the photocells, the velocity meter) rather than a frame
// at its rate.
bool sendsEvents(const LineLayout& layout);
double frameRate(const LineLayout& layout);

// Appends the frame the unit sends at `t` of the script's clock, sync byte first.
void appendFrame(std::vector<uint8_t>& out, const LineLayout& layout, const UnitScript& script, double t);
// Appends a frame of the rest before the script (Options::restFirst): the script's time 0 as a
// person not moving yet gives it, the stairs clear.
void appendRestFrame(std::vector<uint8_t>& out, const LineLayout& layout, const UnitScript& script);
// Appends the frame the unit sends for `event` at `t`; false, and nothing appended, where it sends
// none (the USB unit has no velocity meter).
bool appendEvent(std::vector<uint8_t>& out, const LineLayout& layout, const ScriptEvent& event, double t);

// The line between the unit and the program, with the script's faults on it: a loss that runs on
// into the frames after the one it struck, so one line carries a script's frames in order.
class FaultyLine {
 public:
  // Appends the continuous frame sent at `t` as the line passes it on; false when the line lost it
  // whole.
  bool appendFrame(std::vector<uint8_t>& out, const LineLayout& layout, const UnitScript& script, double t);
  // Appends the frame of `event` sent at `t` as the line passes it on; false when the unit sends
  // none for it or the line lost it whole.
  bool appendEvent(std::vector<uint8_t>& out, const LineLayout& layout, const UnitScript& script,
                   const ScriptEvent& event, double t);

 private:
  bool damage(std::vector<uint8_t>& out, size_t start, const std::vector<ScriptFault>& faults);

  size_t lossAhead_ = 0;     // bytes the line takes from the head of the next frame ("lose")
  unsigned dropsAhead_ = 0;  // frames after this one the line loses whole ("drop")
};

}  // namespace kinovar::unitsim
