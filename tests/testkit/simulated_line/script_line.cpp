/*
 * Hands out a simulated unit's bytes a piece at a time, each call giving only what came due since
 * the last. A continuous unit first sends any rest frames, each a copy of the frame at the rest's
 * end, then script frames at its rate. An event unit sends the script's events, replaying the list
 * each pass when the script loops.
 */
#include "script_line.h"

namespace kinovar::simulated_line {

ScriptLine::ScriptLine(unitsim::UnitScript script, unitsim::Personality personality, const unitsim::UnitState& state,
                       bool onePass)
    : script_(std::move(script)), layout_(unitsim::lineLayout(personality, state)), onePass_(onePass) {}

std::vector<uint8_t> ScriptLine::sentUntil(double seconds) {
  std::vector<uint8_t> out;
  if (!events()) {
    const double rate = frameRate();
    // Rest frame k falls at restFrom_ + k/rate. For example, at 100 frames a second, a 0.5 s rest
    // before 2.0 gives about 50 frames, from 1.5 to 1.99.
    for (double t = restFrom_ + double(restFrames_) / rate; t < restAt_ && t <= seconds;
         t = restFrom_ + double(++restFrames_) / rate)
      line_.appendFrame(out, layout_, script_, restAt_);
    for (; double(nextFrame_) / rate <= seconds; ++nextFrame_) {
      const double t = double(nextFrame_) / rate;
      if (onePass_ && t >= script_.duration()) {
        passSent_ = true;
        break;
      }
      line_.appendFrame(out, layout_, script_, t);
    }
    return out;
  }
  const auto& list = script_.events();
  for (;;) {
    if (nextEvent_ >= list.size()) {
      if (onePass_ || !script_.loops() || list.empty()) {
        passSent_ = true;
        break;
      }
      ++pass_;
      nextEvent_ = 0;
    }
    // Each pass shifts the event times by the script's duration. For example, with a 10 s script,
    // an event at 2 s in pass 1 falls at 12 s.
    const double t = double(pass_) * script_.duration() + list[nextEvent_].time;
    if (t > seconds) break;
    line_.appendEvent(out, layout_, script_, list[nextEvent_], t);
    ++nextEvent_;
  }
  return out;
}

}  // namespace kinovar::simulated_line
