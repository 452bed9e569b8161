// The state and logic of the jump test on a contact mat or light mat: the seven trial lists, the
// take-off and landing stamps paired into contact and flight times, the acceptance limits, the
// rebound test and the series of jumps, and the best heights with the FT% estimate. No window:
// the jump test window sets the choices and the person, feeds mat events through ReadJumpEvent
// (jump_reader.h) and connects the hooks to its chart, its beep and its redisplay.
//
// Everything runs on the window's thread, in its timer event or its button handlers.
#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "jump_test/event_timing.h"
#include "jump_test/jump_rows.h"
#include "link/frame_reader.h"
#include "trials/gap_drop.h"
#include "trials/program_settings.h"
#include "trials/quiet_time.h"
#include "trials/test_clock.h"
#include "trials/trial_list.h"

namespace kinovar::jump_test {

enum class MatEvent : uint8_t { Contact, Release, Other };

struct JumpLists {
  trials::TrialList<SingleJumpRow> sj, cmj, cmjas;
  trials::TrialList<DropJumpRow> dj;
  trials::TrialList<LoadJumpRow> lj;
  trials::TrialList<ReboundRow> rj;
  trials::TrialList<SeriesRow> series;

  size_t rowsOf(JumpType type) const;
  size_t rowCount() const;  // of all seven lists
  bool anyRows() const { return rowCount() > 0; }
};

// The acceptance limits, in seconds: a contact above minContact, a flight above minFlight and
// below maxFlight (both strict).
struct JumpLimits {
  double minContact = 0.05;
  double minFlight = 0.1;
  double maxFlight = 1.2;
};

// The choices and entries of the window that the rows take.
struct JumpChoices {
  JumpType jumpType = JumpType::None;
  JumpSensor sensor = JumpSensor::ContactMat;
  int16_t side = kBothLegs;
  double dropHeight = 10.0;  // cm, above 0
  double loadJumpLoad = 0;   // ?LJLOAD, current load unit
  int16_t loadJumpKind = 1;  // 1 "bw", 2 "1/2 bw", 3 "Other"
  int32_t group = 0;         // the group a save stores: the window sets it from its lists at save
};

// What the FT% estimate needs of the chosen person; set by the window when a person is chosen.
// No jump is taken and nothing is saved while id is 0.
struct JumpPerson {
  int32_t id = 0;
  int16_t sex = 0;
  int32_t flag = 0;  // 1 when the person's main exercise is of kind 2
  int32_t age = 0;   // whole years today
  bool complete = false;  // sex and main exercise known
};

struct BestJumps {
  double squat = 0;           // best SJ, cm
  double counterMovement = 0;  // best CMJ, cm
  double difference = 0;      // (CMJ - SJ) in % of CMJ
  int16_t ftPercent = 0;      // FT% estimate
};

// The rebound test, named as its parked table keeps it.
struct ReboundState {
  double jumpTime = 0;      // JUMPTIME: running time, s
  uint16_t noOfJumps = 0;   // RJNOOFJUMPS
  double totTime = 0;       // RJTOTTIME: test time the summary uses, s
  double avgPower = 0;      // RJAVGP, W/kg
  double avgHcg = 0;        // RJAVGHCG, cm
  double stiffness = 0;     // RJSTIFFNESS
  uint8_t ready = 0;        // RJREADY: armed
  double duration = 15.0;   // RJTIME: set duration, s, above 0
  int32_t clock = 0;        // RJCLOCK, RJDATE, RJSENSORTYPE: when and on what the test began
  int32_t date = 0;
  int32_t sensorType = 0;
  bool clockRunning = false;
  // When the first listed jump's landing came off the line: the running time is the line's from
  // there (JumpTest::lineHeard).
  std::optional<trials::QuietTime::LineTime> lineStart{};
  double rowTime = 0;       // TIMERJ of the row being built
};

// Where a rebound test stands: what it waits for until its figures and its save follow.
enum class ReboundStage {
  WaitsForLanding,   // armed: the first landing on the mat starts it (and empties the list of
                     // the test before, still listed when its save was declined)
  Running,           // begun: it ends at the first take-off or landing after its duration
  Ended,             // its figures are worked out on its rows; they wait to be saved or reset
  Dropped,           // ended unmeasured (a gap before its first jump or while it waited):
                     // Reset arms it again; nothing of it can be saved
};

// The series of jumps, named as its parked table keeps it.
struct SeriesState {
  int16_t useFeedback = 0;       // USEFEEDBACK
  int32_t feedbackPercent = 90;  // FEEDBACKPERCENT
  QString jumpDescr;             // JUMPDESCR, kept with the parked state only
  int32_t finished = 0;          // SERFINISHED: stopped, waiting to be saved
  int16_t start = 1;             // SERSTART: 1 time from the take-off, 2 from the landing
  float feedbackBase = 0;        // FEEDBACKBASE, cm
  double feedbackHeight = 0;     // F = base x percent / 100 on the base's decimal, cm
  int32_t clock = 0;             // SERCLOCK, SERDATE, SERSENSORTYPE
  int32_t date = 0;
  int32_t sensorType = 0;
  QString testDescription;       // SERTESTDESCRIPTION
  uint16_t lastJumpNo = 0;       // of the previous row; 0 before the first and after save or reset
  double time = 0;               // TIMESER of the row being built
  int16_t barValue = 0;          // the last value for the unit's display
  int32_t digitsToSend = 0;
};

// The mat's stamps and the times of the last accepted rebound or series jump. A span is only
// ever taken between two stamps that are not 0.
struct MatTiming {
  uint32_t release = 0;  // unit stamp of the last take-off; 0 none
  uint32_t contact = 0;  // unit stamp of the last landing taken; 0 none (a rebound test or a
                         // series has not begun)
  double previousContact = 0;  // C, s
  double previousFlight = 0;   // D, s
  // The last take-off or landing the mat sent, whatever was made of it; Other: none known (the
  // window opened, the sensor changed, a gap). The mat alternates the two, so a second one of the
  // same kind means the one between was lost on the line without a trace in the bytes.
  MatEvent last = MatEvent::Other;
};

struct JumpHooks {
  std::function<void(JumpType)> listChanged;  // a list changed: its chart is drawn again
  std::function<void()> beep;                 // an accepted jump
  std::function<void()> stateChanged;         // best heights, rebound figures, save buttons
  std::function<void(trials::GapDrop)> gapDrop;  // what events lost on the line dropped
};

class JumpTest {
 public:
  explicit JumpTest(trials::TestClock clock = trials::TestClock::system(), trials::ProgramSettings settings = {});

  JumpLists lists;
  JumpChoices choices;
  JumpLimits limits;
  JumpPerson person;
  // Whose trials the lists hold: the person in the window. A group change clears the choice
  // (person.id) but leaves the lists with their person, until another person is chosen.
  int32_t listsPerson = 0;
  BestJumps best;
  ReboundState rebound;
  SeriesState series;
  MatTiming timing;
  JumpHooks hooks;

  const trials::TestClock& clock() const { return clock_; }
  // The load unit of the program's settings at this moment (GLO:LOADUNIT).
  int16_t loadUnit() const { return settings_.loadUnit(); }
  QString sideName(int code) const { return settings_.sideName(code); }
  // The side as a trial row keeps it: the side's name in the language in use, cut to the row's text.
  QString sideText(int code) const;
  // The unit's clock: the serial unit's when GLO:KVTYPE is 1.
  EventClock eventClock() const;

  // One event of the mat with its stamp, for the chosen jump type.
  void onMatEvent(MatEvent event, uint32_t stamp);
  // Frames were lost on the line before the next event (a gap that lost none changes nothing):
  // no flight or contact time spans the lost events. A single or drop jump under way is dropped;
  // a rebound test or a series that has begun ends at its last jump measured, keeping its rows,
  // since neither the time of a later row nor the end of the set could be known; one that has not
  // begun waits for its first landing. A gap that puts the frame before it in doubt also takes the
  // row that frame made (a rebound test or series it added to is dropped whole). What was dropped
  // is told through hooks.gapDrop.
  void streamGap(const StreamGap& gap);
  // The mat's stream starts again (the sensor changed): the last event seen says nothing of the
  // next.
  void matRestarted() { timing.last = MatEvent::Other; }
  // Whether a jump or a test is being measured on the mat for the person shown: a single jump in
  // the air, a drop jump from its landing off the box on, a rebound test running, a series begun.
  bool matJumpUnderWay() const;
  // Another person or jump type was chosen while matJumpUnderWay(): as after events lost on the
  // line, no stamp from before is paired with one after (a single or drop jump under way is
  // dropped; a rebound test or a series that has begun ends at its last jump measured, keeping its
  // rows); the window then holds the mat until it has been still, so the rest of the movement makes
  // no jump and starts no test of the next choice. False when nothing was under way.
  bool endMatJumpUnderWay();
  // The quiet the mat is armed again on: two seconds without an event.
  static constexpr double kMatStillSeconds = 2.0;
  // Held, the mat takes no event as a jump (the window waits for it to be still); every event
  // still counts as a movement.
  void holdMat(bool held) { matHeld_ = held; }
  bool matHeld() const { return matHeld_; }
  // The mat's line heard up to `at` in its own time (trials::eventComing, takeGap: an event's or
  // gap's arrival, told before it; trials::lineReadTo: where the reading stopped): the time without
  // an event adds to the mat's quiet, and a rebound test's running time is the line's, from its
  // first listed landing to `at`, however the window's ticks read the line.
  void lineHeard(trials::QuietTime::LineTime at);
  const trials::QuietTime& quiet() const { return quiet_; }
  // Whether the mat has been still for kMatStillSeconds: no event (and no events lost) for as
  // long, counted in the ticks that read none.
  bool matStill() const { return quiet_.atLeast(kMatStillSeconds); }
  ReboundStage reboundStage() const;
  // Whether the series listed holds jumps of its own: the rows of a declined save, listed until the
  // next series begins on the mat, are none.
  bool seriesHasJumps() const { return series.lastJumpNo != 0 && !lists.series.empty(); }
  // A rebound test parked while running (by an earlier version, whose close parked it so) comes
  // back ended at its last row, its figures worked out on its rows by the end's own summary.
  void endReboundAtLastRow();

  // A jump type chosen: the stamps are cleared; the rebound test is armed when its list is empty.
  void chooseJumpType(JumpType type);
  // Entries that refuse values of 0 or less with a message; false when refused.
  bool setDropHeight(double centimetres);
  bool setReboundDuration(double seconds);
  // F after the base, percentage or feedback switch changed.
  void updateFeedbackHeight();
  // After the rebound list was saved or reset: the running clock stops, the figures go to 0 and
  // the test is armed for its next start contact.
  void rearmReboundTest();
  // After the series was saved or reset: it is open again and numbers from the start; the serial
  // unit's stream is stopped.
  void restartSeries();
  // The series open again and numbered from the start, without a word to the unit.
  void resetSeries();
  // ?BUTTONCOMPLETESER: the series is stopped and can be saved.
  void stopSeries();

  // Best SJ and CMJ, their difference and the FT% estimate, after the SJ or CMJ list changed.
  void UpdateBestJumps();
  // The rebound figures from the rows, when a rebound test ends.
  void SummariseReboundTest();
  // The bar value to the serial unit's display.
  void SendFeedbackDigits();

  // A jump measured on the force platform, into the list of the chosen SJ, CMJ or CMJas type.
  void addPlatformJump(double hcg, uint16_t tf);

  // Accepted jumps so far (each one beeps).
  int beeps() const { return beeps_; }
  // A list changed: UpdateBestJumps for SJ and CMJ, then the list's chart.
  void listChanged(JumpType type);

 private:
  void onSingleJump(MatEvent event, uint32_t stamp);
  void onDropJump(MatEvent event, uint32_t stamp);
  void onReboundJump(MatEvent event, uint32_t stamp);
  void onSeriesJump(MatEvent event, uint32_t stamp);
  // Events lost: by a gap (anything), or seen in the sequence (a landing only between two take-offs).
  void eventsLost(bool landingMayBeLost = true);
  void dropRowOfLastEvent();
  void reboundEventsLost(bool landingMayBeLost);
  void seriesEventsLost(bool landingMayBeLost);
  // What the end of a rebound test or series under way dropped (none when it had not begun).
  std::optional<trials::GapDrop> endReboundUnderWay();
  void dropReboundTest();  // ended before any jump was listed: Reset arms it again
  std::optional<trials::GapDrop> endSeriesUnderWay();
  // Begun at its first landing; rows listed before it began are a declined save's.
  bool seriesBegun() const { return !series.finished && (timing.contact != 0 || seriesHasJumps()); }
  void gapDropped(trials::GapDrop what);
  void acceptSingleJump(const Span& flight);
  void addSingleJump(double hcg, uint16_t tf);
  void startReboundTest(uint32_t stamp);
  void addReboundJump(const Span& contact, const Span& flight, uint32_t stamp);
  void endReboundTest(double jumpTime);
  void addSeriesJump(const Span& contact, const Span& flight, uint32_t stamp);
  void giveSeriesFeedback(double hcg);
  void accepted();
  QString sideText() const;
  void changed();

  trials::TestClock clock_;
  trials::ProgramSettings settings_;
  int beeps_ = 0;
  JumpType rowOfLastEvent_ = JumpType::None;  // the list the last mat event added a row to
  bool matHeld_ = false;        // nothing is taken until the window arms the mat again
  trials::QuietTime quiet_;     // every event of the mat, of any channel, is a movement
  std::optional<trials::QuietTime::LineTime> heard_;  // how far the mat's line was heard
};

}  // namespace kinovar::jump_test
