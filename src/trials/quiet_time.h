// How long a family's line has gone without a movement of the person measured, counted on the
// line itself, in its own time: a continuous line passes each frame's time, an event line (the mat,
// the photocells) the time between the arrivals of its bytes, and to where the line was last heard
// (FrameReader::heardUntil), however the window's ticks read it. A family arms again only once its
// line has been quiet for its own time (testkit::LiveTestWindow::armWhenQuiet), so this is what its
// logic keeps for it. Widget-free; used on the window's thread.
#pragma once
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>

namespace kinovar::trials {

// A line is quiet only for the time its own frames or bytes have shown it quiet: a line not read
// yet says nothing, and someone may already be moving on it when its stream starts (a wheel still
// turning, a bar on its way up, a foot on the stairs, a run under way).
class QuietTime {
 public:
  using LineTime = std::chrono::steady_clock::time_point;  // a byte's arrival (link/byte_source.h)

  // How far an encoder's count may stand from where it stood and still be at rest: a bar or a wheel
  // at rest on an encoder's edge flickers by a count, and creeps by one or two as it settles. A
  // person who starts a lift or a pull moves it by many more within a few frames.
  static constexpr int kStillCounts = 2;
  // At most this many frames lost between two frames of an encoder that stands where it stood are
  // no movement: no lift or pull goes and comes back within a tenth of a second.
  static constexpr uint64_t kStillGapFrames = 10;

  // Whether an encoder that stood at `stood` still stands where it stood at `count`: within
  // kStillCounts either way, across the 16-bit counter's wrap. The one notion of an encoder at
  // rest, for the quiet and for a family's own judging of the frames around a gap.
  static constexpr bool standsStill(uint16_t stood, uint16_t count) {
    const int step = int16_t(uint16_t(count - stood));
    return step >= -kStillCounts && step <= kStillCounts;
  }

  // A movement on the line (an event, a touch, a lift of the encoder): the quiet begins again.
  void moved() {
    seconds_ = 0;
    losing_ = false;
  }
  // Frames were lost on the line: they may have held a movement, so the quiet begins again, on an
  // event line from where the line is heard next (the event readings tell it the gap's last byte
  // right after: trials::takeGap).
  void lost() {
    moved();
    losing_ = true;
    heard_.reset();
  }
  // `frames` frames lost on a continuous line (frame(), frameStill()), `exact` where the bytes make
  // that count exact (StreamGap::countExact). A short gap of an exact count is judged by the frame
  // after it: an encoder that stands where it stood did not move meanwhile, and the quiet goes on
  // (the frames lost add no time to it). A longer gap, or one whose length the bytes cannot tell
  // (a frame cut short, noise, an overrun), may hold a whole lift that came back: lost().
  void lost(uint64_t frames, bool exact) {
    if (exact && frames <= kStillGapFrames && anchored_) gapPending_ = true;
    else lost();
  }
  // Line time that passed without a movement: a quiet frame of a continuous line.
  void passed(double seconds) { seconds_ += seconds; }
  // A frame of `seconds` of a continuous line that carries an encoder's 16-bit count: a count more
  // than kStillCounts from where the encoder stood is a movement, and it stands there from then on;
  // else the frame was quiet. The first frame has nothing before it and moves nothing. Returns
  // whether the frame stood still, so that a family takes up from rest on the frames the quiet
  // takes for rest.
  bool frame(uint16_t count, double seconds) {
    const bool first = !anchored_;
    const bool still = first || standsStill(anchor_, count);
    frameStill(still, seconds);
    if (!still || first) anchor_ = count;
    return still;
  }
  // A frame of `seconds` of a continuous line whose family tells whether it showed a movement (the
  // stairs clear, the pads as they were): after a short gap of an exact count it is judged as
  // frame() judges an encoder's, so a line that loses a few frames now and then still arms.
  void frameStill(bool still, double seconds) {
    if (std::exchange(gapPending_, false) && !still) lost();
    else if (!still) moved();
    else passed(seconds);
    anchored_ = true;
  }
  // An event line, whose events are its only sign of movement, heard up to `at` in its own time (an
  // event's arrival, told before the event itself; where the reading stopped): the time since it was
  // last heard held no event. The first time heard only starts the count.
  void heardUntil(LineTime at) {
    if (heard_ && at > *heard_) seconds_ += std::chrono::duration<double>(at - *heard_).count();
    if (!heard_ || at > *heard_) heard_ = at;
  }
  // Whether the line has been quiet that long; frame and tick times add up to it within a rounding.
  bool atLeast(double seconds) const { return seconds_ + 1e-9 >= seconds; }
  // Whether the quiet last began again because frames were lost, not because anything moved: a
  // line that keeps losing frames keeps the family waiting, and that is what it says.
  bool losing() const { return losing_; }

 private:
  double seconds_ = 0;  // of line seen quiet
  std::optional<LineTime> heard_;  // how far an event line was heard
  bool losing_ = false;       // the quiet last began again at frames lost
  uint16_t anchor_ = 0;       // where the encoder stood (frame())
  bool anchored_ = false;
  bool gapPending_ = false;   // a short gap, judged by the next frame
};

}  // namespace kinovar::trials
