// The running analysis: while armed, every ground contact and every flight between two contacts
// on the mat becomes a row with its contact time (tc) or flight time (tf); the first photocell
// starts the run's clock and the second, at least the interval filter later, ends the run. At the
// end the means, deviations and coefficients of variation of tc and tf are computed and the
// running-economy model sets the stride beside a theoretical one. Plain logic on decoded events
// (the sprint test's event kinds; ReadRunEvent feeds it one frame a tick).
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "field_test/sprint_run.h"
#include "link/frame_reader.h"
#include "numeric/person_maths.h"
#include "numeric/run_economy.h"
#include "trials/family_reader.h"
#include "trials/quiet_time.h"

namespace kinovar::trials {
struct PersonCopy;
}

namespace kinovar::field_test {

// Stored result kinds.
enum class RunRowKind : int16_t { Contact = 1, Flight = 2 };

struct RunRow {
  RunRowKind kind = RunRowKind::Contact;
  float time = 0;  // s
  bool marked = false;
};

struct RunAnalysisSetup {
  float distance = 5.0f;        // m between the photocells
  int32_t runTestType = 2;      // recording method: 1 contact mat, 2 light mat (stored only)
  float intervalFilter = 0.3f;  // s, the least time between the photocells
  float minTc = 0.05f;          // s; a contact must be longer to count
  float minTf = 0.05f;          // s; a flight likewise
};

// The person's figures the model needs.
struct RunnerFigures {
  int32_t person = 0;
  float legLength = 0;  // m
  int16_t sex = 0;
  float bodyWeight = 0;  // kg
};

// The leg length of a person as the running analysis uses and stores it: the recorded one, or
// when none is recorded 0.54 x the height, marked as an estimate (recorded 2).
struct RunLegLength {
  float metres = 0;
  float storedCm = 0;
  int16_t recorded = 0;
};
RunLegLength runLegLengthOf(const trials::PersonCopy& person);
RunnerFigures runnerOf(int32_t person, const trials::PersonCopy& copy);

struct RunFigures {
  double atc = 0, sdTc = 0, cvTc = 0;  // s, s, %
  double atf = 0, sdTf = 0, cvTf = 0;
  RunEconomyResult model;
};

class RunAnalysis {
 public:
  enum class Phase { FirstCell = 2, SecondCell = 1, Over = 0 };

  explicit RunAnalysis(const RunAnalysisSetup& setup) : setup_(setup) {}

  // The runner of the next run end: the window's chosen person (0 for none).
  void chooseRunner(const RunnerFigures& runner) { chosen_ = runner; }
  const RunnerFigures& chosenRunner() const { return chosen_; }

  // Empties the rows and results; whether the run is armed stays as it was.
  void clear();
  // Armed: the next contact or first cell begins a run. The window's arming alone calls it, once
  // the mat and the cells were quiet.
  void arm() { armed_ = true; }
  // Unarmed: events are ignored (the window's opening state).
  void disarm() { armed_ = false; }

  // One event of the unit on its clock; true when it ended the run (the figures are then ready).
  // Every contact, take-off and passage is a movement on the line, armed or not (quiet()).
  bool onEvent(const SprintEvent& event, EventClock clock);
  // How long the mat and the photocells have gone without an event; the window ends each tick.
  const trials::QuietTime& quiet() const { return quiet_; }
  void lineHeard(trials::QuietTime::LineTime at) { quiet_.heardUntil(at); }  // trials::eventComing, takeGap
  // Events were lost before the next one (a gap that lost none changes nothing). Any of them may
  // have been a photocell's passage, so a run not yet ended is dropped (its rows too: none may be
  // timed across the gap) and the window stays unarmed until the operator's reset: the passages
  // still to come cannot be told from the next run's. dropped() holds until then. A run that the
  // frame before the gap ended is dropped too when the gap puts that frame in doubt.
  void streamGap(const StreamGap& gap);

  // Whether a run is being measured: armed, begun on the mat or at the first cell, not yet ended.
  bool underWay() const;
  // The runner's choice changed while underWay(): the run is dropped with its rows, as after a
  // gap, and nothing is armed until the operator's reset, since the rest of the run (its contacts,
  // its end cell, a walk back through a cell) would make a run of the next runner.
  void endUnderWay();

  // Removes the marked rows; after the end the figures follow the rows left.
  void deleteMarked();
  void setMarked(size_t row, bool marked);

  bool armed() const { return armed_; }
  bool dropped() const { return dropped_; }
  bool ended() const { return phase_ == Phase::Over; }
  Phase phase() const { return phase_; }
  float totalTime() const { return totalTime_; }
  const std::vector<RunRow>& rows() const { return rows_; }
  const RunFigures& figures() const { return figures_; }
  // The person of the run: fixed at its end; before it, the one chosen.
  const RunnerFigures& runner() const { return ended() ? runner_ : chosen_; }
  const RunAnalysisSetup& setup() const { return setup_; }

 private:
  void computeFigures();

  const RunAnalysisSetup& setup_;
  trials::QuietTime quiet_;
  RunnerFigures chosen_;
  RunnerFigures runner_;
  bool armed_ = false;
  bool dropped_ = false;
  bool endedByLastEvent_ = false;  // the run ended with the last event handed over
  Phase phase_ = Phase::FirstCell;
  std::optional<uint32_t> lastTakeOff_, lastLanding_;
  uint32_t firstCell_ = 0;
  float totalTime_ = 0;
  std::vector<RunRow> rows_;
  RunFigures figures_;
};

// The population mean, deviation and coefficient of variation (deviation x 100 / mean, 0 for a
// mean of 0) of the values.
struct Spread {
  double mean = 0, sd = 0, cv = 0;
};
Spread spreadOf(const std::vector<double>& values);

// One timer tick: at most one frame, as the jump test reads the mat, on either unit. Events of no
// kind the run knows are counted in `ignored`; a unit that went away is told once.
// The run's quiet is counted in the line's own time (trials::eventComing, takeGap, lineReadTo),
// and the window may arm the run before each event or gap (trials::ArmPoint).
ReadTick ReadRunEvent(RunAnalysis& run, FrameReader& reader, EventClock clock, uint64_t& ignored,
                      const trials::ArmPoint& armPoint = {});

}  // namespace kinovar::field_test
