/*
 * Turns decoded mat and photocell events into a run's rows and figures. ReadRunEvent reads at most
 * one mat-event frame per tick, passes events of known kinds to onEvent and passes gaps to
 * trials::takeGap. onEvent pairs landings with take-offs into contact and flight rows and times
 * the two photocell passages. The second passage fixes the runner and calls computeFigures.
 * streamGap and endUnderWay drop a run still in progress and disarm, while clear() empties the
 * rows and resets the phase but leaves armed_ as it was.
 */
#include "field_test/run_analysis.h"

#include <algorithm>

#include "core/decimal_rounding.h"
#include "field_test/sprint_reader.h"
#include "link/event_clock.h"
#include "numeric/person_maths.h"
#include "numeric/statistics.h"
#include "trials/family_reader.h"
#include "trials/person_copy.h"

namespace kinovar::field_test {

// On the decimals the height and leg length were stored for, and the metres from the centimetres
// the run stores, as the report reads them: 30.2 cm is 0.302 m (the real's binary 30.2000008 gave
// 0.30200002), a height of 100.2 cm estimates 54.108 cm (its binary gave 54.107998).
RunLegLength runLegLengthOf(const trials::PersonCopy& person) {
  // A leg length of 0 counts as not recorded, so the length is estimated from the height.
  const bool recorded = person.legLength != 0;
  const float storedCm = recorded ? person.legLength : estimatedLegLengthCm(person.height);
  return {float(storedDecimal(storedCm) / 100.0), storedCm, recorded ? person.legLengthRecorded : kLegLengthEstimated};
}

RunnerFigures runnerOf(int32_t person, const trials::PersonCopy& copy) {
  return RunnerFigures{person, runLegLengthOf(copy).metres, copy.sex, copy.bodyWeight};
}

Spread spreadOf(const std::vector<double>& values) {
  Spread s;
  // An empty list gives all zeros.
  if (values.empty()) return s;
  MeanAndSD(values, kPopulationSD, s.mean, s.sd);
  // For example, a mean of 0.2 s with a deviation of 0.01 s gives 5 %.
  s.cv = s.mean != 0 ? s.sd * 100.0 / s.mean : 0.0;
  return s;
}

void RunAnalysis::clear() {
  rows_.clear();
  figures_ = RunFigures{};
  runner_ = RunnerFigures{};
  // quiet_, chosen_ and armed_ outlive a clear.
  lastTakeOff_.reset();
  lastLanding_.reset();
  firstCell_ = 0;
  totalTime_ = 0;
  phase_ = Phase::FirstCell;
  dropped_ = false;
  endedByLastEvent_ = false;
}

void RunAnalysis::streamGap(const StreamGap& gap) {
  if (!gap.lostAny()) return;
  quiet_.lost();
  // Ending a run disarms it, so without this check a run that ended on the frame the gap now puts
  // in doubt would be kept.
  const bool endedInDoubt = gap.previousInDoubt && endedByLastEvent_;
  if (!armed_ && !endedInDoubt) return;
  clear();
  armed_ = false;
  dropped_ = true;
}

bool RunAnalysis::underWay() const {
  // A run counts as begun once the first cell has passed or the mat has seen a landing, a take-off
  // or a row.
  const bool begun = phase_ == Phase::SecondCell || lastLanding_ || lastTakeOff_ || !rows_.empty();
  return armed_ && !ended() && begun;
}

void RunAnalysis::endUnderWay() {
  if (!underWay()) return;
  clear();
  armed_ = false;
  dropped_ = true;
}

bool RunAnalysis::onEvent(const SprintEvent& event, EventClock clock) {
  // Reset for every event, so only the event that ended the run leaves it set.
  endedByLastEvent_ = false;
  const bool movement = event.kind == SprintEventKind::Contact || event.kind == SprintEventKind::Release ||
                        event.kind == SprintEventKind::Photocell;
  if (movement) quiet_.moved();
  if (!armed_) return false;
  // Seconds from an earlier stamp to this event, on the unit's clock.
  const auto since = [&](uint32_t from) { return float(spanBetween(clock, from, event.stamp).seconds()); };
  switch (event.kind) {
    case SprintEventKind::Contact:  // a landing ends a flight
      if (!lastTakeOff_) {
        lastLanding_ = event.stamp;
      } else if (const float tf = since(*lastTakeOff_); tf > setup_.minTf) {
        rows_.push_back({RunRowKind::Flight, tf, false});
        lastLanding_ = event.stamp;
      }  // a shorter flight is dropped: the contact goes on from the earlier landing
      return false;
    case SprintEventKind::Release:  // a take-off ends a contact
      // A take-off before any landing is ignored.
      if (!lastLanding_) return false;
      // A contact that is too short is dropped, and lastTakeOff_ keeps the earlier take-off.
      if (const float tc = since(*lastLanding_); tc > setup_.minTc) {
        rows_.push_back({RunRowKind::Contact, tc, false});
        lastTakeOff_ = event.stamp;
      }
      return false;
    case SprintEventKind::Photocell:
      if (phase_ == Phase::FirstCell) {
        firstCell_ = event.stamp;
        phase_ = Phase::SecondCell;
        return false;
      }
      if (phase_ != Phase::SecondCell) return false;
      totalTime_ = since(firstCell_);
      // With a filter of 0.3 s, a passage 0.2 s after the first is ignored. The phase stays
      // SecondCell, so the next passage is still timed from the same first cell.
      if (totalTime_ < setup_.intervalFilter) {
        totalTime_ = 0;
        return false;
      }
      phase_ = Phase::Over;
      armed_ = false;
      endedByLastEvent_ = true;
      // The chosen runner is fixed here, so a later choice does not change an ended run.
      runner_ = chosen_;
      computeFigures();
      return true;
    default:
      return false;
  }
}

void RunAnalysis::computeFigures() {
  std::vector<double> tc, tf;
  // Each time as the decimal it is stored and listed as, so the means agree with the list and the
  // report (a contact of 0.1125 s, kept as 0.112499997, averages to 0.1125, not to its binary value).
  for (const RunRow& row : rows_) (row.kind == RunRowKind::Flight ? tf : tc).push_back(storedDecimal(row.time));
  const Spread contact = spreadOf(tc), flight = spreadOf(tf);
  figures_.atc = contact.mean;
  figures_.sdTc = contact.sd;
  figures_.cvTc = contact.cv;
  figures_.atf = flight.mean;
  figures_.sdTf = flight.sd;
  figures_.cvTf = flight.cv;
  // Distance, time, leg length and weight go in as stored decimals, like the means.
  const RunEconomyInput input{storedDecimal(setup_.distance), storedDecimal(totalTime_), contact.mean, flight.mean,
                              storedDecimal(runner_.legLength), runner_.sex, storedDecimal(runner_.bodyWeight)};
  // Each computation starts from a default result.
  figures_.model = RunEconomyResult{};
  RunEconomyCalc(figures_.model, input);
}

void RunAnalysis::setMarked(size_t row, bool marked) {
  // An index outside the rows is ignored.
  if (row < rows_.size()) rows_[row].marked = marked;
}

void RunAnalysis::deleteMarked() {
  std::erase_if(rows_, [](const RunRow& r) { return r.marked; });
  // Before the end no figures exist, so they are computed only after it.
  if (ended()) computeFigures();
}

ReadTick ReadRunEvent(RunAnalysis& run, FrameReader& reader, EventClock clock, uint64_t& ignored,
                      const trials::ArmPoint& armPoint) {
  FrameReader& events = trials::familyReader(reader, FrameFamily::MatEvents, clock == EventClock::Serial);
  const ReadTick read = events.tick(
      [&](std::span<const uint8_t> payload) {
        // Called before decoding, so the window can arm the run before this event.
        trials::eventComing(events, run, armPoint);
        const SprintEvent event = sprintEventOf(payload, clock);
        // These kinds are counted and never reach the run.
        if (event.kind == SprintEventKind::Other || event.kind == SprintEventKind::VelocitySample) {
          ++ignored;
          return;
        }
        run.onEvent(event, clock);
      },
      [&](const StreamGap& gap) { trials::takeGap(events, run, gap, armPoint); });
  // The line's time moves on only when the tick lost nothing.
  if (!read.lost) trials::lineReadTo(events, run);
  return read;
}

}  // namespace kinovar::field_test
