#include "simulated_line.h"

#include <QDateTime>

#include <algorithm>
#include <chrono>

#include "core/day_time.h"
#include "testkit/test_window_services.h"

namespace kinovar::simulated_line {

bool streaming(const unitsim::UnitState& state, bool serial) {
  return serial ? !state.serialMode.empty() : state.stream != 'I';
}

void SimulatedLine::open(double heardFrom) {
  line_.reset();
  noise_.clear();
  port_ = std::make_unique<QueuedBytes>();
  QueuedBytes* port = port_.get();
  testkit::testWindowServices().bytes = [port]() -> ByteSource& { return *port; };
  // A window reads the port in the line's own time, and until the line starts no time passes on it:
  // its clock stands where the line will first be heard, so what a window heard before is no quiet.
  const auto anHour = std::chrono::hours(1);
  start_ = ArrivalClock::now() - anHour;
  port_->setNow(at(heardFrom));
  const QDateTime wall = QDateTime::currentDateTime().addSecs(-3600);
  startDay_ = daytime::dayNumber(wall.date());
  startTime_ = daytime::hundredths(wall.time());
}

void SimulatedLine::start(unitsim::UnitScript script, bool serial, const unitsim::UnitState& state, bool onePass) {
  line_.emplace(std::move(script), serial ? unitsim::Personality::Serial : unitsim::Personality::Usb, state, onePass);
  port_->purge();
}

ArrivalClock::time_point SimulatedLine::at(double seconds) const {
  return start_ + std::chrono::duration_cast<ArrivalClock::duration>(std::chrono::duration<double>(seconds));
}

void SimulatedLine::sendUntil(double seconds) {
  if (!line_) return;
  for (; !noise_.empty() && noise_.front().first <= seconds; noise_.erase(noise_.begin())) {
    const double when = noise_.front().first;
    port_->add(line_->sentUntil(when), at(when));
    port_->add(noise_.front().second, at(when));
  }
  port_->add(line_->sentUntil(seconds), at(seconds));
  port_->setNow(at(seconds));  // the line's time is the script's
}

void SimulatedLine::noiseAt(double seconds, std::vector<uint8_t> bytes) {
  const auto later = std::find_if(noise_.begin(), noise_.end(), [&](const auto& n) { return n.first > seconds; });
  noise_.insert(later, {seconds, std::move(bytes)});
}

void SimulatedLine::skipTo(double seconds) {
  if (line_) line_->sentUntil(seconds);
}

void SimulatedLine::restBefore(double at, double seconds) {
  if (line_) line_->restBefore(at, seconds);
}

void SimulatedLine::goAway() {
  line_.reset();
  port_->setLost(true);
}

}  // namespace kinovar::simulated_line
