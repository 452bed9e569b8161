// How long a family's line has gone without a movement of the person measured, counted on the
// line itself, never on the wall clock: a continuous line passes each frame's time, an event line
// (the mat, the photocells) each tick that brought no event. A family arms again only once its line
// has been quiet for its own time (testkit::LiveTestWindow::armWhenQuiet), so this is what its
// logic keeps for it. Widget-free; used on the window's thread.
#pragma once
#include <cstdint>
#include <limits>
#include <utility>

namespace kinovar::trials {

// A line that has shown no movement since the window opened counts as quiet: nothing says anyone
// is moving on it.
class QuietTime {
 public:
  // A movement on the line (an event, a touch, a step of the encoder): the quiet begins again.
  void moved() {
    seconds_ = 0;
    stirred_ = true;
  }
  // Frames were lost on the line: they may have held a movement.
  void lost() { moved(); }
  // Line time that passed without a movement: a quiet frame of a continuous line.
  void passed(double seconds) { seconds_ += seconds; }
  // A frame of `seconds` of a continuous line that carries a count (an encoder's word): a count
  // that moved since the frame before is a movement, else the frame was quiet. The first frame has
  // no count before it and moves nothing.
  void frame(uint32_t count, double seconds) {
    if (counted_ && count != count_) moved();
    else passed(seconds);
    count_ = count;
    counted_ = true;
  }
  // The end of a tick of `seconds` on an event line, whose events are its only sign of movement: a
  // tick that brought none was quiet.
  void tickEnded(double seconds) {
    if (!std::exchange(stirred_, false)) seconds_ += seconds;
  }
  double seconds() const { return seconds_; }
  // Whether the line has been quiet that long; frame and tick times add up to it within a rounding.
  bool atLeast(double seconds) const { return seconds_ + 1e-9 >= seconds; }

 private:
  double seconds_ = std::numeric_limits<double>::infinity();
  bool stirred_ = false;  // a movement since the last tick ended
  uint32_t count_ = 0;     // of the last frame (frame())
  bool counted_ = false;
};

}  // namespace kinovar::trials
