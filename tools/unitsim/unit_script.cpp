/*
 * Reads the script's text into per-channel point lists, a time-ordered event list and a fault
 * list, then answers the unit's questions about them: a channel's raw word at a stream time, and
 * which faults fall on a continuous frame or an event. When the script loops, passTime folds times
 * since the stream's start into one pass, so values and continuous-frame faults repeat on each
 * pass. The builders let tests make the same script without text, and addEvent keeps events sorted
 * as parse does.
 */
#include "unit_script.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace kinovar::unitsim {

bool isKnownChannel(const std::string& c) {
  // A name is the prefix followed by one or two digits from 1 to last: "emg8" and "emg08" pass,
  // while "emg", "emg0", "emg9" and "emg100" fail. The digit checks come first, so stoi only ever
  // sees up to two digits.
  const auto numbered = [&](const std::string& prefix, int last) {
    if (c.size() <= prefix.size() || c.compare(0, prefix.size(), prefix) != 0) return false;
    const std::string digits = c.substr(prefix.size());
    if (digits.size() > 2 || !std::all_of(digits.begin(), digits.end(), ::isdigit)) return false;
    const int n = std::stoi(digits);
    return n >= 1 && n <= last;
  };
  return c == "encoder" || c == "enc2" || c == "left" || c == "right" || numbered("emg", 8) ||
         numbered("ad", 16) || numbered("ang", 8);
}

// Starts from a default script, so nothing of an earlier parse survives. On failure the script
// keeps what the lines before the bad one set.
bool UnitScript::parse(const std::string& text, std::string* error) {
  *this = UnitScript{};
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  const auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(lines, line)) {
    ++number;
    // A '#' anywhere ends the line's content. A line left without words is skipped but still
    // counts toward the line number in errors.
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string keyword;
    if (!(words >> keyword)) continue;
    if (keyword == "duration") {
      double d = 0;
      // The negated test also turns away NaN, which a plain d <= 0 would let through.
      if (!(words >> d) || !(d > 0) || d > 1e6) return fail("duration needs a positive number of seconds");
      duration_ = d;
    } else if (keyword == "loop") {
      loop_ = true;
    } else if (keyword == "signal") {
      std::string channel, point;
      if (!(words >> channel) || !isKnownChannel(channel)) return fail("unknown channel '" + channel + "'");
      // Several signal lines for one channel add to the same list, and the order check runs across
      // them, so a later line must not go back in time. Equal times are accepted and make a step.
      auto& points = signals_[channel];
      while (words >> point) {
        const auto colon = point.find(':');
        double t = 0, v = 0;
        try {
          if (colon == std::string::npos) throw std::invalid_argument("no colon");
          t = std::stod(point.substr(0, colon));
          v = std::stod(point.substr(colon + 1));
        } catch (const std::exception&) {
          return fail("a point is time:value, not '" + point + "'");
        }
        // Negative times and non-finite times or values are refused; stod accepts forms such as
        // "inf", so the isfinite test is needed.
        if (!std::isfinite(t) || !std::isfinite(v) || t < 0) return fail("bad point '" + point + "'");
        if (!points.empty() && t < points.back().first) return fail("points must be in time order");
        points.emplace_back(t, v);
      }
      if (points.empty()) return fail("a signal needs at least one point");
    } else if (keyword == "event") {
      ScriptEvent event;
      std::string what, how;
      // Words after an event's or a fault's required fields are not looked at.
      if (!(words >> event.time) || !(event.time >= 0) || !(words >> what)) return fail("event needs a time and a kind");
      if (what == "mat") {
        words >> how;
        if (how == "contact") event.kind = EventKind::Contact;
        else if (how == "release") event.kind = EventKind::Release;
        else return fail("a mat event is contact or release");
      } else if (what == "photocell") {
        event.kind = EventKind::Photocell;
      } else if (what == "velocity") {
        unsigned count = 0;
        // The count is limited to 65535 so that it fits the event's 16-bit count.
        if (!(words >> count) || count > 65535) return fail("a velocity event needs a pulse count");
        event.kind = EventKind::Velocity;
        event.count = uint16_t(count);
      } else {
        return fail("unknown event '" + what + "'");
      }
      events_.push_back(event);
    } else if (keyword == "fault") {
      double t = 0;
      std::string what;
      if (!(words >> t) || !(t >= 0) || !(words >> what)) return fail("a fault needs a time and a kind");
      ScriptFault fault{t};
      if (what == "badstart") fault.kind = LineFault::BadStart;
      else if (what == "cut") fault.kind = LineFault::Cut;
      else if (what == "drop") fault.kind = LineFault::Drop;
      else if (what == "lose") fault.kind = LineFault::Lose;
      else if (what == "noise") fault.kind = LineFault::Noise;
      else return fail("a fault is badstart, cut, drop, lose or noise");
      // Only these three kinds take an amount; badstart and cut keep 0.
      if (fault.kind == LineFault::Drop || fault.kind == LineFault::Lose || fault.kind == LineFault::Noise) {
        if (!(words >> fault.amount) || fault.amount == 0 || fault.amount > 1000)
          return fail("drop, lose and noise need a count from 1 to 1000");
      }
      faults_.push_back(fault);
    } else {
      return fail("unknown keyword '" + keyword + "'");
    }
  }
  // A stable sort puts events in time order while events at the same time keep their file order.
  // Faults and signals are not sorted here.
  std::stable_sort(events_.begin(), events_.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
  return true;
}

bool UnitScript::load(const std::string& fileName, std::string* error) {
  // Reads the whole file and hands it to parse, so errors carry the file's own line numbers.
  std::ifstream in(fileName);
  if (!in) {
    if (error) *error = "cannot read " + fileName;
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return parse(text.str(), error);
}

double UnitScript::passTime(double t) const {
  // Looping folds a time into one pass: with duration 3, t = 7.5 plays as 1.5. Without looping, t
  // stays as it is, so past the last point the last value holds.
  return loop_ && duration_ > 0 ? std::fmod(t, duration_) : t;
}

uint16_t UnitScript::value(const std::string& channel, double t) const {
  const auto found = signals_.find(channel);
  if (found == signals_.end() || found->second.empty()) return 0;
  const auto& points = found->second;
  t = passTime(t);
  // Before the first point the first value holds, and from the last point on the last value holds.
  // Between them, upper_bound finds the first point later than t, and the value is interpolated
  // from the point before it. With points 1.0:2000 and 1.2:900, t = 1.1 gives 2000 - 1100 * 0.5 =
  // 1450. The points must be in time order, which parse checks and addPoint leaves to its caller.
  double v = points.front().second;
  if (t >= points.back().first) {
    v = points.back().second;
  } else if (t > points.front().first) {
    const auto after = std::upper_bound(points.begin(), points.end(), t,
                                        [](double x, const auto& p) { return x < p.first; });
    const auto before = after - 1;
    const double span = after->first - before->first;
    v = span > 0 ? before->second + (after->second - before->second) * (t - before->first) / span
                 : after->second;
  }
  // The value is rounded and only its low 16 bits are kept, so the encoder wraps: -1 becomes 65535
  // and 65541 becomes 5.
  return static_cast<uint16_t>(static_cast<int64_t>(std::llround(v)) & 0xFFFF);
}

std::vector<ScriptFault> UnitScript::faultsAt(double t, double rate) const {
  const double pass = passTime(t);
  std::vector<ScriptFault> found;
  for (const ScriptFault& f : faults_)
    if (std::llround(f.time * rate) == std::llround(pass * rate)) found.push_back(f);
  return found;
}

std::vector<ScriptFault> UnitScript::eventFaults(double eventTime) const {
  std::vector<ScriptFault> found;
  for (const ScriptFault& f : faults_)
    if (std::abs(f.time - eventTime) < 1e-9) found.push_back(f);
  return found;
}

UnitScript& UnitScript::addFault(double t, LineFault kind, unsigned amount) {
  faults_.push_back({t, kind, amount});
  return *this;
}

UnitScript& UnitScript::addCut(double t) { return addFault(t, LineFault::Cut); }

UnitScript& UnitScript::addBadStart(double t) { return addFault(t, LineFault::BadStart); }

UnitScript& UnitScript::setDuration(double seconds) {
  duration_ = seconds;
  return *this;
}

UnitScript& UnitScript::setLoop(bool loop) {
  loop_ = loop;
  return *this;
}

UnitScript& UnitScript::addPoint(const std::string& channel, double t, double value) {
  signals_[channel].emplace_back(t, value);
  return *this;
}

UnitScript& UnitScript::addEvent(double t, EventKind kind, uint16_t count) {
  events_.push_back({t, kind, count});
  // Each added event re-sorts the list, so tests may add events in any order.
  std::stable_sort(events_.begin(), events_.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
  return *this;
}

}  // namespace kinovar::unitsim
