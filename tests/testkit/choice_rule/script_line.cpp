/*
 * Turns a unit script into the bytes the unit would send; the position kept between sentUntil
 * calls makes each call yield only what fell due since the previous one.
 */
#include "script_line.h"

namespace kinovar::choice_rule {

ScriptLine::ScriptLine(unitsim::UnitScript script, unitsim::Personality personality, const unitsim::UnitState& state)
    : script_(std::move(script)), layout_(unitsim::lineLayout(personality, state)) {}

std::vector<uint8_t> ScriptLine::sentUntil(double seconds) {
  std::vector<uint8_t> out;
  if (!events()) {
    const double rate = frameRate();
    for (; double(nextFrame_) / rate <= seconds; ++nextFrame_)
      unitsim::appendFrame(out, layout_, script_, double(nextFrame_) / rate);
    return out;
  }
  const auto& list = script_.events();
  for (;;) {
    if (nextEvent_ >= list.size()) {
      if (!script_.loops() || list.empty()) break;
      ++pass_;
      nextEvent_ = 0;
    }
    // A looping script shifts each pass by a whole duration: on pass 2 of a 10 s script, an event
    // at 1.5 s goes out at 21.5 s.
    const double t = double(pass_) * script_.duration() + list[nextEvent_].time;
    if (t > seconds) break;
    unitsim::appendEvent(out, layout_, list[nextEvent_], t);
    ++nextEvent_;
  }
  return out;
}

}  // namespace kinovar::choice_rule
