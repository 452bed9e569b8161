// The two continuous jump types: the rebound test, which runs for a set duration from its first
// landing and is summarised when it ends, and the series of jumps, which lists jumps until the
// operator stops it and can give feedback against a target height.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/sound_cues.h"
#include "jump_test/jump_test.h"
#include "trials/serial_unit.h"

namespace kinovar::jump_test {
namespace {

constexpr double kFeedbackTop = 1.3;   // above 1.3 F the jump is too high
constexpr int kFullBar = 24;           // the display's bar at 150 % of the target
constexpr double kFullBarPercent = 150;
constexpr double kNoMinimum = 1000.0;  // running minimum of the stiffness' power search

// 0 where a figure would divide by zero.
double ratio(double numerator, double denominator) {
  return denominator != 0 ? numerator / denominator : 0.0;
}

}  // namespace

void JumpTest::onReboundJump(MatEvent event, uint32_t stamp) {
  if (!rebound.ready) return;
  const EventClock unit = eventClock();
  if (event == MatEvent::Contact) {
    if (timing.release == 0) return startReboundTest(stamp);
    const bool longFlight =
        spanBetween(unit, timing.release, stamp).seconds() > limits.maxFlight && rebound.jumpTime > rebound.rowTime;
    if (longFlight) return startReboundTest(stamp);
    const Span contact = spanBetween(unit, timing.contact, timing.release);
    const Span flight = spanBetween(unit, timing.release, stamp);
    // A short bounce merges into the contact: both stamps stay. No upper limit applies.
    if (contact.seconds() > limits.minContact && flight.seconds() > limits.minFlight)
      addReboundJump(contact, flight, stamp);
  } else if (event == MatEvent::Release) {
    // The test begins at a landing: a take-off before it has no contact to be timed from.
    if (timing.contact == 0) return;
    timing.release = stamp;
    const double sinceLanding = spanBetween(unit, timing.contact, stamp).seconds();
    const double elapsed = rebound.rowTime + timing.previousContact + timing.previousFlight;
    if (stamp != 0 && sinceLanding + elapsed > rebound.duration) endReboundTest(elapsed);
  }
}

// Begun, a test holds its start landing (or the landing of its last jump) or runs its clock from
// its first listed jump; armed without either, the rows listed are those of a test before, whose
// save was declined. Ended, its summary counts its rows but jump 0: a test stopped by a gap before
// it was summarised (while it waited over such rows) counts none of them and is no test to save.
ReboundStage JumpTest::reboundStage() const {
  const std::vector<ReboundRow>& rows = lists.rj.rows();
  if (!rebound.ready)
    return !rows.empty() && rebound.noOfJumps + size_t(1) == rows.size() ? ReboundStage::Ended : ReboundStage::Dropped;
  return timing.contact != 0 || rebound.clockRunning ? ReboundStage::Running : ReboundStage::WaitsForLanding;
}

// Once begun, the test cannot go on across lost events: the time of its rows after them (from the
// landing of jump 0) and the end of its set could only be taken across the gap, and the next
// landing would start it again in the middle of the set. It ends at its last jump measured, whose
// rows stay to be saved or reset; Save or Reset arm it again for its next first landing. Armed and
// waiting for its first landing, it may have begun with the events lost when they may hold a
// landing (a gap, a take-off after a take-off), and the next landing would list it a jump short:
// it is dropped as a test begun with no jump listed, and Reset arms it again.
void JumpTest::reboundEventsLost(bool landingMayBeLost) {
  if (reboundStage() == ReboundStage::WaitsForLanding && landingMayBeLost) {
    timing.release = 0;
    dropReboundTest();
    return gapDropped(trials::GapDrop::Test);
  }
  if (const std::optional<trials::GapDrop> ended = endReboundUnderWay()) gapDropped(*ended);
}

void JumpTest::dropReboundTest() {
  rebound.ready = 0;
  rebound.clockRunning = false;
  rebound.jumpTime = 0;
  changed();
}

std::optional<trials::GapDrop> JumpTest::endReboundUnderWay() {
  const bool begun = reboundStage() == ReboundStage::Running;
  timing.release = 0;
  timing.contact = 0;
  if (!begun) return std::nullopt;
  if (lists.rj.empty()) {
    dropReboundTest();
    return trials::GapDrop::Test;
  }
  endReboundTest(rebound.rowTime + timing.previousContact + timing.previousFlight);
  return trials::GapDrop::TestEnded;
}

void JumpTest::startReboundTest(uint32_t stamp) {
  timing.contact = stamp;
  timing.release = 0;
  rebound.sensorType = int32_t(choices.sensor);
  const trials::ClockStamp at = clock_.stamp();
  rebound.clock = at.hundredths;
  rebound.date = at.day;
  rebound.clockRunning = false;
  rebound.lineStart.reset();
  rebound.jumpTime = 0;
  lists.rj.clear();
  listChanged(JumpType::ReboundJump);
  changed();
}

void JumpTest::addReboundJump(const Span& contact, const Span& flight, uint32_t stamp) {
  accepted();
  const double tc = contact.seconds(), tf = flight.seconds();
  rebound.rowTime += timing.previousContact + timing.previousFlight;
  timing.previousContact = tc;
  timing.previousFlight = tf;
  const auto n = uint16_t(lists.rj.size());
  if (n == 0) {
    rebound.rowTime = -(tc + tf);
    rebound.clockRunning = true;
    rebound.lineStart = heard_;  // this landing's arrival (trials::eventComing)
  }
  if (rebound.rowTime >= rebound.duration) {
    // The set duration has passed at this landing: the jump it began is not listed.
    return endReboundTest(eventClock() == EventClock::Serial ? rebound.rowTime : rebound.rowTime + tc + tf);
  }
  lists.rj.add(ReboundRow{.jumpNo = n,
                          .time = rebound.rowTime,
                          .hcg = jumpHeight(tf),
                          .tc = contact.milliseconds(),
                          .tf = flight.milliseconds(),
                          .power = n > 0 ? reboundPower(tc, tf) : 0.0});
  timing.contact = stamp;
  listChanged(JumpType::ReboundJump);
}

void JumpTest::endReboundAtLastRow() {
  if (!rebound.ready || lists.rj.empty()) return;
  const ReboundRow& last = lists.rj.rows().back();
  rebound.rowTime = last.time;
  timing.previousContact = last.tc / 1000.0;
  timing.previousFlight = last.tf / 1000.0;
  timing.release = timing.contact = 0;
  endReboundTest(rebound.rowTime + timing.previousContact + timing.previousFlight);
}

// Ends the test with the running time shown; the test time is the row time with the last jump.
void JumpTest::endReboundTest(double jumpTime) {
  rebound.ready = 0;
  timing.release = 0;
  rebound.clockRunning = false;
  rebound.totTime = rebound.rowTime + timing.previousContact + timing.previousFlight;
  rebound.jumpTime = jumpTime;
  SummariseReboundTest();
  changed();
}

// Jump 0 (the first row) only starts the clock and takes part in no figure.
void JumpTest::SummariseReboundTest() {
  const std::vector<ReboundRow>& rows = lists.rj.rows();
  rebound.noOfJumps = 0;
  rebound.avgPower = rebound.avgHcg = rebound.stiffness = 0;
  if (rows.size() < 2) return;
  double flights = 0, heights = 0;
  for (size_t i = 1; i < rows.size(); ++i) {
    flights += rows[i].tf / 1000.0;
    heights += rows[i].hcg;
  }
  rebound.noOfJumps = uint16_t(rows.size() - 1);
  const double t = rebound.totTime;
  rebound.avgPower = ratio(kGravity * kGravity * flights * t, (t - flights) * 4 * rebound.noOfJumps);
  rebound.avgHcg = heights / rebound.noOfJumps;

  // Of the first five rebound jumps, the two of lowest power are left out.
  const size_t end = std::min<size_t>(rows.size(), 6);
  const auto lowest = [&](size_t skip) {
    size_t found = 0;
    double minimum = kNoMinimum;
    for (size_t i = 1; i < end; ++i)
      if (i != skip && rows[i].power < minimum) {
        minimum = rows[i].power;
        found = i;
      }
    return found;
  };
  const size_t first = lowest(0), second = lowest(first);
  double sum = 0;
  for (size_t i = 1; i < end; ++i) {
    if (i == first || i == second) continue;
    const double tc = rows[i].tc / 1000.0;
    sum += ratio(4, tc * tc);
  }
  rebound.stiffness = sum / 3.0;
}

void JumpTest::onSeriesJump(MatEvent event, uint32_t stamp) {
  if (series.finished) return;
  if (event == MatEvent::Release) {
    // The series begins on the mat: a take-off before its first landing times nothing.
    if (timing.contact != 0) timing.release = stamp;
  } else if (event == MatEvent::Contact) {
    if (timing.release == 0) {
      timing.contact = stamp;  // the series begins on the mat
      // Rows listed before a series begins are a declined save's: they go as it begins, as a
      // declined rebound test's go at its first landing, so two series never become one (numbered
      // on, timed from 0 again, and stored as one under the second's date).
      if (!seriesHasJumps() && !lists.series.empty()) {
        lists.series.clear();
        listChanged(JumpType::Series);
      }
      return;
    }
    const EventClock unit = eventClock();
    const Span contact = spanBetween(unit, timing.contact, timing.release);
    const Span flight = spanBetween(unit, timing.release, stamp);
    if (contact.seconds() > limits.minContact && flight.seconds() > limits.minFlight)
      addSeriesJump(contact, flight, stamp);
  }
}

// As the rebound test: a series that has begun stops at its last jump measured, to be saved or
// reset, since the time of a row after the gap could not be known; one waiting for its first
// contact may have begun with a landing lost, and stops with nothing listed.
void JumpTest::seriesEventsLost(bool landingMayBeLost) {
  if (!series.finished && !seriesBegun() && landingMayBeLost) {
    timing.release = 0;
    stopSeries();
    return gapDropped(trials::GapDrop::Test);
  }
  if (const std::optional<trials::GapDrop> ended = endSeriesUnderWay()) gapDropped(*ended);
}

std::optional<trials::GapDrop> JumpTest::endSeriesUnderWay() {
  const bool begun = seriesBegun();
  timing.release = 0;
  timing.contact = 0;
  if (!begun) return std::nullopt;
  stopSeries();
  return seriesHasJumps() ? trials::GapDrop::TestEnded : trials::GapDrop::Test;
}

void JumpTest::addSeriesJump(const Span& contact, const Span& flight, uint32_t stamp) {
  accepted();
  const uint16_t previous = series.lastJumpNo;
  if (previous == 0) {
    series.sensorType = int32_t(choices.sensor);
    const trials::ClockStamp at = clock_.stamp();
    series.clock = at.hundredths;
    series.date = at.day;
    series.time = 0;
  } else if (previous == 1) {
    series.time = series.start == 1 ? timing.previousFlight : timing.previousContact + timing.previousFlight;
  } else {
    series.time += timing.previousContact + timing.previousFlight;
  }
  timing.previousContact = contact.seconds();
  timing.previousFlight = flight.seconds();
  const double hcg = jumpHeight(flight.seconds());
  const auto jumpNo = uint16_t(lists.series.size() + 1);
  if (series.useFeedback && series.feedbackHeight != 0) giveSeriesFeedback(hcg);
  lists.series.add(SeriesRow{.jumpNo = jumpNo,
                             .time = series.time,
                             .hcg = hcg,
                             .tc = contact.milliseconds(),
                             .tf = flight.milliseconds()});
  series.lastJumpNo = jumpNo;
  timing.contact = stamp;
  listChanged(JumpType::Series);
}

// Below the target one cue, well above it another; the serial unit also shows a bar.
void JumpTest::giveSeriesFeedback(double hcg) {
  const double target = series.feedbackHeight;
  const double bar = std::fabs(hcg * 100 / target * kFullBar / kFullBarPercent);
  series.barValue = int16_t(std::lround(std::min(bar, double(INT16_MAX))));
  series.digitsToSend = series.barValue >= 10 ? 3 : 2;
  if (hcg < target) SoundCues::play(QStringLiteral("snd\\msg4.wav"));
  else if (hcg > kFeedbackTop * target) SoundCues::play(QStringLiteral("snd\\msg2.wav"));
  SendFeedbackDigits();
}

// The tens digit (when there are three to send: a value of 100 or more sends the first digit of
// value / 10), the units digit, then CR.
void JumpTest::SendFeedbackDigits() {
  if (!trials::isSerialUnit()) return;
  std::string bytes;
  if (series.digitsToSend == 3) bytes += std::to_string(series.barValue / 10).front();
  bytes += char('0' + std::abs(series.barValue % 10));
  bytes += '\r';
  trials::sendSerialBytes(bytes);
  series.digitsToSend = 0;
}

}  // namespace kinovar::jump_test
