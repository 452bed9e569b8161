#include "jump_test/jump_test.h"

#include "numeric/feedback_target.h"
#include "numeric/person_maths.h"
#include "platform/prompt.h"
#include "trials/serial_unit.h"

namespace kinovar::jump_test {
namespace {

constexpr int kSideTextLength = 5;

bool between(double value, double low, double high) { return low < value && value < high; }

// The best height of an SJ or CMJ list, and whether a both-legs row ever became the running best.
struct ListBest {
  double height = 0;
  int bothLegsBests = 0;
};

ListBest bestOf(const trials::TrialList<SingleJumpRow>& list) {
  ListBest best;
  for (const SingleJumpRow& row : list.rows()) {
    if (row.hcg > best.height) {
      best.height = row.hcg;
      // On the side code: the translated side text may be cut in the row and never match.
      if (row.sideCode == kBothLegs) ++best.bothLegsBests;
    }
  }
  return best;
}

}  // namespace

size_t JumpLists::rowsOf(JumpType type) const {
  switch (type) {
    case JumpType::SquatJump: return sj.size();
    case JumpType::CounterMovementJump: return cmj.size();
    case JumpType::DropJump: return dj.size();
    case JumpType::ReboundJump: return rj.size();
    case JumpType::LoadJump: return lj.size();
    case JumpType::ArmSwingJump: return cmjas.size();
    case JumpType::Series: return series.size();
    case JumpType::None: break;
  }
  return 0;
}

size_t JumpLists::rowCount() const {
  return sj.size() + cmj.size() + cmjas.size() + dj.size() + lj.size() + rj.size() + series.size();
}

JumpTest::JumpTest(trials::TestClock clock, trials::ProgramSettings settings)
    : clock_(std::move(clock)), settings_(std::move(settings)) {}

EventClock JumpTest::eventClock() const { return trials::isSerialUnit() ? EventClock::Serial : EventClock::Usb; }

void JumpTest::onMatEvent(MatEvent event, uint32_t stamp) {
  rowOfLastEvent_ = JumpType::None;
  if (event != MatEvent::Other) {
    const bool repeated = event == timing.last;
    timing.last = event;
    if (repeated) eventsLost(event == MatEvent::Release);  // a landing between two take-offs
  }
  const bool taken = !matHeld_;
  quiet_.moved();
  if (!taken) return;
  if (person.id == 0) return;
  const JumpType type = choices.jumpType;
  const size_t rowsBefore = lists.rowsOf(type);
  switch (type) {
    case JumpType::SquatJump:
    case JumpType::CounterMovementJump:
    case JumpType::ArmSwingJump:
    case JumpType::LoadJump: onSingleJump(event, stamp); break;
    case JumpType::DropJump: onDropJump(event, stamp); break;
    case JumpType::ReboundJump: onReboundJump(event, stamp); break;
    case JumpType::Series: onSeriesJump(event, stamp); break;
    case JumpType::None: break;
  }
  if (lists.rowsOf(type) > rowsBefore) rowOfLastEvent_ = type;
}

bool JumpTest::matJumpUnderWay() const {
  if (person.id == 0) return false;
  switch (choices.jumpType) {
    case JumpType::SquatJump:
    case JumpType::CounterMovementJump:
    case JumpType::ArmSwingJump:
    case JumpType::LoadJump: return timing.release != 0;
    case JumpType::DropJump: return timing.release != 0 || timing.contact != 0;
    case JumpType::ReboundJump: return reboundStage() == ReboundStage::Running;
    case JumpType::Series: return seriesBegun();
    case JumpType::None: break;
  }
  return false;
}

bool JumpTest::endMatJumpUnderWay() {
  if (!matJumpUnderWay()) return false;
  if (choices.jumpType == JumpType::ReboundJump) endReboundUnderWay();
  if (choices.jumpType == JumpType::Series) endSeriesUnderWay();
  timing.release = 0;
  timing.contact = 0;
  return true;
}

void JumpTest::streamGap(const StreamGap& gap) {
  if (!gap.lostAny()) return;
  if (gap.previousInDoubt) dropRowOfLastEvent();
  timing.last = MatEvent::Other;  // whatever was lost, the next event is no sign of another loss
  quiet_.lost();                  // the events lost were no stillness
  eventsLost();
}

// Events were lost: no stamp from before is paired with one after. Every frame of the mat is an
// event, so a jump was lost with them (its take-off, its landing, or both). Without a person no
// jump is taken, and the lists (of the person before a group change) are left as they are; nor
// while the mat is held, which measures nothing, so a gap then has no jump to speak of.
void JumpTest::eventsLost(bool landingMayBeLost) {
  if (person.id != 0 && !matHeld_) {
    switch (choices.jumpType) {
      case JumpType::ReboundJump: return reboundEventsLost(landingMayBeLost);
      case JumpType::Series: return seriesEventsLost(landingMayBeLost);
      case JumpType::None: break;
      default: gapDropped(trials::GapDrop::Jump); break;
    }
  }
  timing.release = 0;
  timing.contact = 0;
}

// The frame before a gap was put in doubt: the row it made may time an event that never was, so it
// goes. A rebound test or a series, whose later figures build on each row, is dropped whole.
void JumpTest::dropRowOfLastEvent() {
  const JumpType type = rowOfLastEvent_;
  rowOfLastEvent_ = JumpType::None;
  const auto dropLast = [](auto& list) { list.removeAt(list.size() - 1); };
  switch (type) {
    case JumpType::SquatJump: dropLast(lists.sj); break;
    case JumpType::CounterMovementJump: dropLast(lists.cmj); break;
    case JumpType::ArmSwingJump: dropLast(lists.cmjas); break;
    case JumpType::LoadJump: dropLast(lists.lj); break;
    case JumpType::DropJump: dropLast(lists.dj); break;
    case JumpType::ReboundJump: lists.rj.clear(); break;
    case JumpType::Series: lists.series.clear(); break;
    case JumpType::None: return;
  }
  listChanged(type);
}

void JumpTest::gapDropped(trials::GapDrop what) {
  if (hooks.gapDrop) hooks.gapDrop(what);
}

void JumpTest::onSingleJump(MatEvent event, uint32_t stamp) {
  if (event == MatEvent::Release) {
    timing.release = stamp;
    return;
  }
  if (event == MatEvent::Contact && timing.release > 0) {
    const Span flight = spanBetween(eventClock(), timing.release, stamp);
    if (between(flight.seconds(), limits.minFlight, limits.maxFlight)) acceptSingleJump(flight);
  }
  timing.release = 0;
}

void JumpTest::acceptSingleJump(const Span& flight) {
  accepted();
  const double tf = flight.seconds();
  if (choices.jumpType != JumpType::LoadJump) return addSingleJump(jumpHeight(tf), flight.milliseconds());
  const trials::ClockStamp at = clock_.stamp();
  lists.lj.add(LoadJumpRow{.jumpNo = lists.lj.nextTrial(),
                           .load = choices.loadJumpLoad,
                           .hcg = jumpHeight(tf),
                           .tf = flight.milliseconds(),
                           .jumpType = QString::number(choices.loadJumpKind),
                           .sensorType = int32_t(choices.sensor),
                           .clock = at.hundredths,
                           .date = at.day});
  listChanged(JumpType::LoadJump);
}

void JumpTest::addSingleJump(double hcg, uint16_t tf) {
  trials::TrialList<SingleJumpRow>& list = choices.jumpType == JumpType::SquatJump             ? lists.sj
                                   : choices.jumpType == JumpType::CounterMovementJump ? lists.cmj
                                                                                        : lists.cmjas;
  const trials::ClockStamp at = clock_.stamp();
  list.add(SingleJumpRow{.trialNo = list.nextTrial(),
                         .hcg = hcg,
                         .tf = tf,
                         .side = sideText(),
                         .sideCode = choices.side,
                         .sensorType = int32_t(choices.sensor),
                         .clock = at.hundredths,
                         .date = at.day});
  listChanged(choices.jumpType);
}

void JumpTest::addPlatformJump(double hcg, uint16_t tf) {
  accepted();
  addSingleJump(hcg, tf);
}

// A drop jump begins with the landing from the box; the take-off that follows it more than the
// minimum contact time later, and the landing after that, make the jump.
void JumpTest::onDropJump(MatEvent event, uint32_t stamp) {
  const EventClock unit = eventClock();
  if (event == MatEvent::Contact) {
    const bool fromBox = timing.release == 0 || spanBetween(unit, timing.release, stamp).seconds() > limits.maxFlight;
    if (fromBox) {
      if (spanBetween(unit, timing.contact, stamp).seconds() > limits.minContact) timing.contact = stamp;
      return;
    }
    const Span contact = spanBetween(unit, timing.contact, timing.release);
    const Span flight = spanBetween(unit, timing.release, stamp);
    const double tc = contact.seconds(), tf = flight.seconds();
    if (between(tf, limits.minFlight, limits.maxFlight) && tc > limits.minContact) {
      accepted();
      const trials::ClockStamp at = clock_.stamp();
      lists.dj.add(DropJumpRow{.trialNo = lists.dj.nextTrial(),
                               .dropHeight = choices.dropHeight,
                               .hcg = jumpHeight(tf),
                               .tc = contact.milliseconds(),
                               .tf = flight.milliseconds(),
                               .power = dropJumpPower(choices.dropHeight, tc, tf),
                               .side = sideText(),
                               .sideCode = choices.side,
                               .sensorType = int32_t(choices.sensor),
                               .clock = at.hundredths,
                               .date = at.day});
      listChanged(JumpType::DropJump);
    }
    timing.contact = timing.release = 0;
  } else if (event == MatEvent::Release && timing.contact > 0) {
    if (spanBetween(unit, timing.contact, stamp).seconds() > limits.minContact) timing.release = stamp;
  } else {
    timing.release = 0;
  }
}

void JumpTest::lineHeard(trials::QuietTime::LineTime at) {
  quiet_.heardUntil(at);
  if (!heard_ || at > *heard_) heard_ = at;
  if (rebound.clockRunning && rebound.lineStart && *heard_ > *rebound.lineStart)
    rebound.jumpTime = std::chrono::duration<double>(*heard_ - *rebound.lineStart).count();
}

void JumpTest::chooseJumpType(JumpType type) {
  choices.jumpType = type;
  timing.release = 0;
  timing.contact = 0;  // a landing of another type starts no rebound test or series
  if (type == JumpType::ReboundJump && lists.rj.empty()) rebound.ready = 1;
}

bool JumpTest::setDropHeight(double centimetres) {
  if (!(centimetres > 0)) {
    PromptService::tell(QStringLiteral("The drop height must be more than 0 cm."));
    return false;
  }
  choices.dropHeight = centimetres;
  updateFeedbackHeight();
  return true;
}

bool JumpTest::setReboundDuration(double seconds) {
  if (!(seconds > 0)) {
    PromptService::tell(QStringLiteral("The test duration must be more than 0 seconds."));
    return false;
  }
  rebound.duration = seconds;
  return true;
}

void JumpTest::updateFeedbackHeight() {
  series.feedbackHeight = feedbackTarget(series.feedbackBase, series.feedbackPercent);
}

void JumpTest::UpdateBestJumps() {
  // Each best follows its own list: a CMJ made without an SJ is shown, and a list emptied by a
  // save or a reset shows 0 again rather than the best it had.
  const ListBest squat = lists.sj.empty() ? ListBest{} : bestOf(lists.sj);
  const ListBest counter = lists.cmj.empty() ? ListBest{} : bestOf(lists.cmj);
  best.squat = squat.height;
  best.counterMovement = counter.height;
  if (lists.sj.empty() || lists.cmj.empty()) {
    best.ftPercent = 0;
    best.difference = 0;
    changed();
    return;
  }
  best.difference = best.counterMovement > 0 ? (best.counterMovement - best.squat) * 100 / best.counterMovement : 0;
  if (person.complete && squat.bothLegsBests > 0 && counter.bothLegsBests > 0)
    best.ftPercent = int16_t(EstimateFTPercent(person.sex, person.flag, float(person.age),
                                               float(best.counterMovement), float(best.squat)));
  changed();
}

void JumpTest::accepted() {
  ++beeps_;
  if (hooks.beep) hooks.beep();
}

void JumpTest::listChanged(JumpType type) {
  if (type == JumpType::SquatJump || type == JumpType::CounterMovementJump) UpdateBestJumps();
  if (hooks.listChanged) hooks.listChanged(type);
}

QString JumpTest::sideText(int code) const { return sideName(code).left(kSideTextLength); }

QString JumpTest::sideText() const { return sideText(choices.side); }

void JumpTest::changed() {
  if (hooks.stateChanged) hooks.stateChanged();
}

}  // namespace kinovar::jump_test
