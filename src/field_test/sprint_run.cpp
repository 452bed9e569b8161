#include "field_test/sprint_run.h"

#include "core/decimal_rounding.h"
#include "link/frames.h"

namespace kinovar::field_test {
namespace {

constexpr double kMeterSampleSeconds = 0.01;

}  // namespace

void VelocityMeter::clear() {
  velocity.fill(0);
  position.fill(0);
  samples = 0;
  distance = 0;
}

const CellPlan& SprintRun::plan() {
  plan_ = PlanCells(setup_);
  return plan_;
}

void SprintRun::tell(RunInfo info) const {
  if (hooks.info) hooks.info(info);
}

void SprintRun::changed() const {
  if (hooks.rowsChanged) hooks.rowsChanged();
}

void SprintRun::emptyResults() {
  rows_.clear();
  meter_.clear();
  changed();
}

void SprintRun::ResetRun() {
  tell(RunInfo::Ready);
  clearRun();
  armed_ = true;
}

void SprintRun::clearRun() {
  plan();
  dropped_ = false;
  awaitContact_ = false;
  nextCell_ = 0;
  showSprinting_ = false;
  runStarted_ = false;
  endedByLastEvent_ = false;
  meter_.closed = true;  // it samples from the next start on
  emptyResults();
  runEnded_ = false;
  endOfRun_ = false;
  if (hooks.displayZero) hooks.displayZero();
}

void SprintRun::dropRun() {
  clearRun();
  armed_ = setup_.mode() != StartMode::FirstPhotocell;
  dropped_ = true;
  tell(RunInfo::Dropped);
}

void SprintRun::personChosen(bool chosen) {
  if (!chosen) {
    if (!dropped_) tell(RunInfo::SelectPerson);
    armed_ = false;
  } else if (dropped_) {
    armed_ = setup_.mode() != StartMode::FirstPhotocell && setup_.mode() != StartMode::None;
  } else if (setup_.mode() != StartMode::None && rows_.empty()) {
    armed_ = true;
    tell(RunInfo::Ready);
  }
}

void SprintRun::armAgain() {
  personChosen(true);
  if (armed_ && setup_.mode() == StartMode::Release && onMat_) awaitContact_ = true;
}

bool SprintRun::underWay() const {
  if (!armed_) return false;
  if (nextCell_ > 0 && !runEnded_) return true;
  return setup_.mode() == StartMode::Release && onMat_ && !runStarted_ && !awaitContact_;
}

void SprintRun::endUnderWay() {
  if (!underWay()) return;
  const bool release = setup_.mode() == StartMode::Release;
  clearRun();
  armed_ = setup_.mode() != StartMode::FirstPhotocell;
  dropped_ = true;
  awaitContact_ = release;
}

void SprintRun::beginTick() {
  if (!showSprinting_) return;
  showSprinting_ = false;
  tell(RunInfo::Sprinting);
}

float SprintRun::secondsSinceStart(uint32_t stamp) const {
  const double tick = unit_ == EventClock::Serial ? kComTickSeconds : kUsbTickSeconds;
  return float(eventInterval(startStamp_, stamp, tick));
}

void SprintRun::StartRun(uint32_t stamp) {
  dropped_ = false;
  startStamp_ = stamp;
  lastSplit_ = 0;
  lastSplitDecimal_ = 0;
  endOfRun_ = setup_.cells == 0;
  nextCell_ = 1;
  emptyResults();
  meter_.closed = setup_.useVelocityMeter == 0;
}

void SprintRun::EndRun() {
  // A release read in the same tick as the end (ticks held up by a box): the run is over, and
  // "Sprinting.." would come after "Finished!".
  showSprinting_ = false;
  armed_ = false;
  nextCell_ = 1;
  runEnded_ = true;
  endedByLastEvent_ = true;
  tell(RunInfo::Finished);
  if (hooks.ended) hooks.ended(unit_ == EventClock::Serial && setup_.useVelocityMeter != 0);
}

void SprintRun::streamGap(const StreamGap& gap) {
  if (!gap.lostAny()) return;
  quiet_.lost();
  meter_.countKnown = false;  // the samples lost moved the counter on by an unknown step
  if (gap.previousInDoubt && endedByLastEvent_) return dropRun();  // it ended on an event not measured
  if (!armed_) return;
  if (nextCell_ > 0 || setup_.mode() == StartMode::FirstPhotocell) return dropRun();
  // A run is awaited from the mat: the events lost may have been its start, or a whole run (its
  // start and every passage), which no later passage would show. It is said now; the next start on
  // the mat times the next run.
  tell(RunInfo::Dropped);
}

bool SprintRun::onEvent(const SprintEvent& event) {
  endedByLastEvent_ = false;
  // The meter's counter is followed also while no run is armed; it samples only within a run.
  if (event.kind == SprintEventKind::VelocitySample && unit_ == EventClock::Serial) {
    meterOnLine_ = true;
    onVelocitySample(event.count);
  }
  if (event.kind == SprintEventKind::Contact) onMat_ = true;
  if (event.kind == SprintEventKind::Release) onMat_ = false;
  if (event.kind == SprintEventKind::Contact || event.kind == SprintEventKind::Release ||
      event.kind == SprintEventKind::Photocell)
    quiet_.moved();
  if (!armed_) return false;
  switch (event.kind) {
    case SprintEventKind::Contact: onContact(event.stamp); break;
    case SprintEventKind::Release: onRelease(event.stamp); break;
    case SprintEventKind::Photocell: onPhotocell(event.stamp); break;
    case SprintEventKind::VelocitySample: break;
    case SprintEventKind::Other: ++ignored_; break;
  }
  afterFrame();
  return !armed_;
}

void SprintRun::onContact(uint32_t stamp) {
  if (setup_.mode() == StartMode::Contact && !runStarted_) {
    StartRun(stamp);
    tell(RunInfo::Sprinting);
    runStarted_ = true;
  } else if (setup_.mode() == StartMode::Release && !runEnded_) {
    ResetRun();  // standing on the mat, or back on it during a run
  }
}

void SprintRun::onRelease(uint32_t stamp) {
  if (setup_.mode() != StartMode::Release || runEnded_ || awaitContact_) return;
  StartRun(stamp);
  if (runStarted_) {
    ResetRun();  // a second release cancels the run
  } else {
    showSprinting_ = true;
    runStarted_ = true;
  }
}

void SprintRun::onPhotocell(uint32_t stamp) {
  const float t = secondsSinceStart(stamp);
  if (!(t - lastSplit_ > setup_.intervalFilter)) return;
  if (setup_.mode() == StartMode::FirstPhotocell && nextCell_ == 0) {
    StartRun(stamp);
    nextCell_ = 2;
    return;
  }
  if (nextCell_ < 1 || nextCell_ > plan_.cellsInUse) return;
  const auto& cells = setup_.distance;
  const int32_t lap = setup_.lastEqualFirst ? plan_.lapsDone * cells[size_t(plan_.cellsInUse)] : 0;
  SplitRow row;
  row.dist = float(cells[size_t(nextCell_)] + lap);
  row.time = t;
  // The velocities divide by the split times as the decimals they are listed and stored as: 15 m
  // in 4.8 s is 3.125 m/s (listed 3.13), where the real's binary 4.80000019 gives 3.12499990.
  const double time = storedDecimal(t);
  row.av = float(double(row.dist) / time);
  const bool firstSplit = nextCell_ == 1 || (setup_.mode() == StartMode::FirstPhotocell && nextCell_ == 2);
  // The first split of a later lap has the segment from the first cell behind it, not the whole run.
  const bool firstOfRun = firstSplit && (!setup_.closedCourse() || plan_.lapsDone == 0);
  if (firstOfRun)
    row.intV = row.av;
  else
    row.intV = float(double(cells[size_t(nextCell_)] - cells[size_t(nextCell_ - 1)]) / (time - lastSplitDecimal_));
  rows_.push_back(row);
  // Started at the first cell, the run says it is under way from its first split: the passage
  // that started it times nothing, and the line kept "Ready" meanwhile.
  if (setup_.mode() == StartMode::FirstPhotocell && rows_.size() == 1) tell(RunInfo::Sprinting);
  if (hooks.displayTime) hooks.displayTime(t);
  changed();
  lastSplit_ = t;
  lastSplitDecimal_ = time;
  ++nextCell_;
}

void SprintRun::onVelocitySample(uint16_t count) {
  // The counter is followed on every sample, so the first one after a start measures from the one
  // before it rather than from a count of an earlier run.
  const bool stepKnown = meter_.countKnown;
  const int16_t step = encoderStep(meter_.lastCount, count);
  meter_.lastCount = count;
  meter_.countKnown = true;
  if (meter_.closed) return;
  // Samples were lost just before this one, and sampling opened with the run's start since: the
  // record would lack the step across them, so the run goes (a gap during the run drops it anyway).
  if (!stepKnown) return dropRun();
  const double metres = double(step) / meter_.ticksPerMeter;
  meter_.distance += metres;
  const size_t slot = size_t(meter_.samples++);
  meter_.velocity[slot] = metres / kMeterSampleSeconds;
  meter_.position[slot] = meter_.distance;
}

void SprintRun::afterFrame() {
  if (unit_ == EventClock::Serial) {
    // The record ends when its slots are full: later samples never overwrite the first ones.
    if (meter_.samples >= VelocityMeter::kSlots) meter_.closed = true;
    if (setup_.useVelocityMeter != 0 && meter_.distance >= double(setup_.measuringDistance)) meter_.closed = true;
  }
  if (setup_.cells != 0 && nextCell_ > plan_.cellsInUse && !endOfRun_) {
    ++plan_.lapsDone;
    if (plan_.lapsDone < setup_.cycles)
      nextCell_ = 2;
    else
      endOfRun_ = true;
  }
  if (endOfRun_ && (unit_ != EventClock::Serial || meter_.closed)) EndRun();
}

}  // namespace kinovar::field_test
