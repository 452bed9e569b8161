// The sprint test's timing: the unit's time-stamped events start a run in one of three start
// modes, photocell passages become split rows (distance, time, average and interval velocity),
// laps run over a closed course, and the run ends after the last cell of the last lap. On the
// serial unit a velocity meter samples the distance run (100 samples a second) from each start,
// while the meter is in use, until the measuring distance or until its 1500 slots are full.
// Plain logic on decoded events (sprint_reader.h feeds it); what the window shows comes back
// through the hooks. Used on the window's thread only.
//
// Times are the difference of two 32-bit stamps modulo 2^32 (a run across the unit's counter
// wrap times right), on the unit's own tick, kept as 4-byte reals as the rows store them.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "field_test/sprint_setup.h"
#include "link/event_clock.h"
#include "link/frame_reader.h"
#include "trials/quiet_time.h"

namespace kinovar::field_test {

enum class SprintEventKind : uint8_t { Contact, Release, Photocell, VelocitySample, Other };

struct SprintEvent {
  SprintEventKind kind = SprintEventKind::Other;
  uint32_t stamp = 0;
  uint16_t count = 0;  // the velocity meter's pulse counter
};

// One row of the result list.
struct SplitRow {
  float dist = 0;  // m
  float time = 0;  // s
  float av = 0;    // m/s
  float intV = 0;  // m/s
};

// The velocity meter's record of one run: sample i at i x 0.01 s from the start.
struct VelocityMeter {
  static constexpr int kSlots = 1500;
  std::array<double, kSlots> velocity{};  // m/s
  std::array<double, kSlots> position{};  // m from the start
  int samples = 0;
  double distance = 0;       // m since the start
  uint16_t lastCount = 0;    // the counter of the last sample
  bool countKnown = true;    // false after samples were lost: the next one's step is not known
  double ticksPerMeter = 1;  // the sensor's pulses per metre
  bool closed = true;        // no sampling: before a start, and once the distance or the slots are reached

  void clear();
};

// Dropped: frames lost on the line took the run (trials::GapDrop::Run).
enum class RunInfo { SelectPerson, Ready, Sprinting, Finished, Dropped };

struct SprintHooks {
  std::function<void(RunInfo)> info;
  std::function<void()> rowsChanged;  // the list emptied or a row added: list and chart follow
  std::function<void(float seconds)> displayTime;  // a split for the external display
  std::function<void()> displayZero;
  std::function<void(bool showVelocity)> ended;    // the run ended; the chart's velocity view with the meter
};

class SprintRun {
 public:
  explicit SprintRun(SprintSetup& setup) : setup_(setup) {}

  SprintHooks hooks;

  void setUnit(EventClock unit) { unit_ = unit; }
  const SprintSetup& setup() const { return setup_; }
  EventClock unit() const { return unit_; }
  VelocityMeter& meter() { return meter_; }
  const VelocityMeter& meter() const { return meter_; }

  // PlanCells on the settings as they are; the plan's figures are kept for the run.
  const CellPlan& plan();
  const CellPlan& cellPlan() const { return plan_; }

  // Prepares a new run: the list and the meter emptied, "Ready", the display's zero, armed.
  void ResetRun();
  // The person check: no person disarms ("Select Person"); a person with an empty list arms
  // ("Ready"). After a run was dropped (by a gap or a change of choice) the line keeps saying so,
  // and start mode 3 stays unarmed until the operator's reset: the passages still to come cannot
  // be told from a new run's.
  void personChosen(bool chosen);

  // Holds the run: no event is taken until armAgain() (the window waits for a quiet line).
  void hold() { armed_ = false; }
  // Armed again as a person chosen arms it, once the line was quiet; in start mode 2 a runner who
  // stood on the mat since before is no start: only a new contact arms the release.
  void armAgain();
  // How long the mat and the photocells have gone without an event (a contact, a take-off, a
  // passage; the meter's samples are no movement of the runner's); the window ends each tick.
  const trials::QuietTime& quiet() const { return quiet_; }
  void lineHeard(trials::QuietTime::LineTime at) { quiet_.heardUntil(at); }  // trials::eventComing, takeGap

  // Whether a run is under way (started, not ended) or, in start mode 2, its start waits (the
  // runner stands on the mat).
  bool underWay() const;
  // The runner's choice changed while underWay(): the run is dropped. Start modes 1 and 2 time the
  // next start on the mat (mode 2 from the next contact, so the runner before who leaves the mat
  // starts nothing); start mode 3 arms nothing until the operator's reset.
  void endUnderWay();

  // The start of a tick: "Sprinting.." when a release started the run on the tick before and the
  // run has not ended since.
  void beginTick();
  // One event: handled while armed, then the checks after each frame. Returns true when the run
  // ended with it (the serial loop stops there).
  bool onEvent(const SprintEvent& event);
  // Events were lost before the next one (a gap that lost none changes nothing). A cell's passage
  // or the meter's sample may be among them, so a run under way is dropped and said (Dropped):
  // in start modes 1 and 2 the next start on the mat times the next run; in start mode 3 every
  // passage may be the lost one's successor, so nothing is armed until the operator's reset (or
  // a person chosen). While a run is awaited in modes 1 and 2 the events lost may have been its
  // start or a whole run, which no later event would show: that is said at once. A run that the
  // frame before the gap ended is dropped too when the gap puts that frame in doubt. The meter
  // takes no step across the gap: the first sample after it only sets the counter, and a run
  // whose sampling opened before that sample is dropped.
  void streamGap(const StreamGap& gap);

  const std::vector<SplitRow>& rows() const { return rows_; }
  bool armed() const { return armed_; }
  // A gap or a change of choice dropped the run: said until the next start or reset.
  bool dropped() const { return dropped_; }
  // Start mode 2 after a change of choice: a release starts nothing before the next contact.
  bool awaitsContact() const { return awaitContact_; }
  bool runEnded() const { return runEnded_; }
  bool runStarted() const { return runStarted_; }
  int nextCell() const { return nextCell_; }
  int lapsDone() const { return plan_.lapsDone; }
  uint64_t ignoredEvents() const { return ignored_; }
  // The serial unit's line has brought a velocity meter's sample since the window opened, whether
  // the meter is in use or not: from then on the line never rests (sprint_reader.h).
  bool meterOnLine() const { return meterOnLine_; }

 private:
  void StartRun(uint32_t stamp);
  void EndRun();
  void onContact(uint32_t stamp);
  void onRelease(uint32_t stamp);
  void onPhotocell(uint32_t stamp);
  void onVelocitySample(uint16_t count);
  void afterFrame();
  void clearRun();
  void dropRun();
  float secondsSinceStart(uint32_t stamp) const;
  void emptyResults();
  void tell(RunInfo info) const;
  void changed() const;

  SprintSetup& setup_;
  trials::QuietTime quiet_;
  EventClock unit_ = EventClock::Usb;
  CellPlan plan_;
  VelocityMeter meter_;
  std::vector<SplitRow> rows_;
  int nextCell_ = 0;         // 0: no run yet (start mode 3: waiting for the first cell)
  uint32_t startStamp_ = 0;
  float lastSplit_ = 1.0F;   // s; 0 at each start
  double lastSplitDecimal_ = 0;  // the last split as the decimal it is listed as
  bool armed_ = false;
  bool endOfRun_ = false;
  bool runEnded_ = false;
  bool runStarted_ = false;
  bool showSprinting_ = false;
  bool dropped_ = false;   // a gap or a change of choice dropped the run; until the next start or reset
  bool onMat_ = false;     // the mat's last event was a contact
  bool awaitContact_ = false;  // mode 2 after a change: a release starts nothing before a contact
  bool endedByLastEvent_ = false;  // the run ended with the last event handed over
  uint64_t ignored_ = 0;
  bool meterOnLine_ = false;
};

}  // namespace kinovar::field_test
