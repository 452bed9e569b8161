// The state and logic of the load test on a barbell or training machine with a linear encoder: the
// encoder count followed frame by frame, split into lifts and lowerings by the rules of the test
// type, repetitions closed into the concentric, eccentric-concentric or endurance list, the best
// powers, and the endurance set with its power feedback. No window: the load test window sets the
// controls, person and exercise, feeds frames through ReadLoadFrames (load_reader.h) and connects
// the hooks to its position graph, chart, redisplay and status line.
//
// Everything runs on the window's thread, in its timer event or its button handlers.
#pragma once
#include <QString>
#include <cstdint>
#include <functional>

#include "link/frame_reader.h"
#include "platform/shown_text.h"
#include "load_test/load_rows.h"
#include "trials/gap_drop.h"
#include "trials/program_settings.h"
#include "trials/quiet_time.h"
#include "trials/test_clock.h"
#include "trials/trial_list.h"

namespace kinovar::load_test {

struct Repetition;

// The values the rules read live from the window. setControls() keeps them within the ranges of
// their spin boxes.
struct LoadControls {
  LoadTestType testType = LoadTestType::None;
  int16_t side = 1;            // 1 both, 2 left, 3 right
  uint16_t displFilter = 10;   // DisplFilter: least displacement of a repetition, cm, 1 to 100
  float lowerPos = 0;          // LOWERPOS: the lower position below the top, cm, -200 to 0
  float externalLoad = 0;      // EXTERNALLOAD, load unit of the moment, 0 to 1000
  float totalLoad = 0;         // TOTALLOAD: external load and the included body weight
  float bwPercentInclude = 0;  // BWPERCENTINCLUDE
  int32_t group = 0;           // the group chosen in the window
  uint32_t ticksPerMetre = 0;  // the encoder's resolution; 0: no encoder
};

// The controls of the group "Muscle Endurance/Training".
struct EnduranceControls {
  uint8_t durationOn = 0;       // ENDURANCETIME "Set duration"
  uint16_t duration = 10;       // ENDURANCEDURATION, s, 5 to 900
  uint8_t feedbackOn = 0;       // ENDURANCEFEEDBACK "Set feedback"
  uint16_t feedbackPercent = 100;  // FEEDBACKPERCENT, 5 to 200
  float feedbackBase = 0;       // FEEDBACKBASE, W
  uint8_t terminateOn = 0;      // ENDURANCETERMINATE "Terminate on"
  uint16_t terminateReps = 0;   // ENDURANCETERMINATEREPS, 0 to 10
};

// Where the following stands after frames were lost (LoadTest::streamGap) or after the
// lower-position dialog read the stream (LoadTest::resumeFollowing).
enum class GapResync : uint8_t {
  None,
  StillAcross,    // a few frames lost while the encoder stood still: if the next word is where it
                  // stood (within trials::QuietTime::standsStill), nothing moved and nothing
                  // changes; else as NextWord
  NextWord,       // the next word read is where the encoder is now, not a step from the last one
  UntilStill,     // a movement under way is followed in position only, until the encoder stands still
  UntilLowering,  // then until the next lowering: a lift is measured with the lowering before it
  // Measuring began (a test type, person or exercise shown), or a repetition under way was dropped
  // for a change of choice or a new set, while the encoder may be moving: it is followed in
  // position until it stands still, then every type takes up from rest, as at the start of a test,
  // so no part of a movement under way is measured as a whole one.
  UntilStillFromRest,
};

// What a gap on the line cost the repetitions, told once, as soon as the encoder stands still
// after the movement lost (else when the rules take up again).
enum class GapLoss : uint8_t {
  Unwatched,   // no test was measuring at the gap: nothing to tell
  Watched,     // measuring: a movement across or after the gap tells that a repetition was lost
  Repetition,  // a repetition was lost with the frames: under way (liftUnderWay()) until told, so a
               // change of choice or a new set says it instead, and nothing of it is told after that
  Told,        // and told: further gaps and movements until the rules take up again tell nothing
};

// The encoder followed frame by frame. Times are counted in samples of 0.01 s.
struct EncoderTrack {
  uint16_t previousWord = 0;
  int32_t position = 0;        // sum of every step since the window opened
  int32_t phase = 0;           // count of the phase being followed
  int32_t previousPhase = 0;
  int32_t phaseSamples = 0;
  int32_t totalSamples = 0;    // held at 0 until the first repetition of a set is counted
  int16_t lastStep = 0;        // of the last word taken
  uint8_t direction = 0;       // 0 still, 1 lifting, 2 lowering
  int16_t peakStep = 0;        // the largest single step of the current lift
  int32_t peakSamples = 0;     // phase time at its first sample
  double top = 0;              // cm: where the current lowering began
  double descent = 0;          // cm: top minus the position, kept after the lowering
  bool cueArmed = false;       // the lower-position cue, once per lowering
  double eccDispl = 0;         // cm, of the last lowering recorded (negative in type 2)
  double eccTime = 0;          // s
  int32_t liftStartSamples = 0;  // total time as the first sample of the current lift began (type 3)
  bool liftReady = false;
  bool loweringClosed = false;
  bool enduranceLiftClosed = false;
  bool movedUnmeasured = false;  // the last word followed while not measuring moved the encoder (the quiet's notion)
  GapResync resync = GapResync::None;
  GapLoss gapLoss = GapLoss::Unwatched;
};

// How an endurance set stands: taking repetitions, or ended and how (what ?TRAINSTATUS says of
// it). Kept with the set when it is parked, so a set comes back as it went.
enum class SetState : uint8_t {
  Running = 0,     // also every set that an earlier version parked
  Finished = 1,    // by its duration, or by the low-power repetitions in a row: "Finished!"
  Terminated = 2,  // by "Test completed", or by an overrun of the line: "Terminated!"
  Ended = 3,       // by the low-power rule before its first repetition: nothing is said
};

// The endurance set besides its summary.
struct EnduranceSet {
  SetState state = SetState::Running;
  bool running() const { return state == SetState::Running; }  // repetitions are taken
  uint8_t lowReps = 0;       // low-power repetitions in a row
  SetSummary summary;
  float usedPercentBw = 0;   // the percent of body weight included at the first repetition
  QString status;            // TRAINSTATUS: "Finished!", "Terminated!" or blank
  bool statusShown = false;
  int16_t displayValue = 0;  // for the serial unit's display, one character per tick
  int displayState = 0;      // 3 tens digit next, 2 units digit next, 1 CR next, 0 nothing
  bool sendPending = false;
};

struct LoadHooks {
  std::function<void(double)> position;  // PosUpdate: centimetres still to go to the lower position
  std::function<void()> chartChanged;    // the chart of the test type is drawn again
  std::function<void()> redisplay;
  std::function<void(trials::GapDrop)> gapDrop;  // what frames lost on the line dropped
  // A movement was not counted: a lift under way when a new set began (it began for the set
  // before), or a rise of the concentric test at full speed from its first sample. The English
  // text for the status line.
  std::function<void(const char*)> liftDropped;
};

// What the status line says of a lift under way when a new set began.
inline constexpr const char* kLiftBeforeNewSet = shownText("A new set began during a lift: the lift was not counted");
// What it says of a rise at full speed from its first sample: a jolt of the bar, not a lift (a lift
// speeds up from rest), so no row comes of it.
inline constexpr const char* kJoltNotLift = shownText("A rise at full speed from its start was not counted: a lift speeds up");

// Which controls of the endurance group are shown, from its three check boxes.
struct EnduranceVisibility {
  bool duration = false;         // ?ENDURANCEDURATION and "s"
  bool hideTrainStatus = false;  // ?TRAINSTATUS goes when "Set duration" is cleared
  bool feedback = false;         // percentage, base, target power and their texts
  bool terminate = false;        // "Terminate on"
  bool terminateReps = false;    // ?ENDURANCETERMINATEREPS and "low reps"
};
EnduranceVisibility enduranceVisibility(bool durationOn, bool feedbackOn, bool terminateOn);

class LoadTest {
 public:
  explicit LoadTest(trials::TestClock clock = trials::TestClock::system(), trials::ProgramSettings settings = {});

  trials::TrialList<LiftRow> concentric;
  trials::TrialList<LiftRow> eccCon;
  trials::TrialList<EnduranceRow> endurance;
  float bestConcentric = 0;  // W, at the current load and side
  float bestEccCon = 0;
  // FEEDBACKPOWER, W: the target on the base's decimal; the set stores the real nearest it.
  double feedbackPower = 0;
  EnduranceSet set;
  EncoderTrack track;
  LoadHooks hooks;
  int32_t personId = 0;      // 0 until chosen; no repetition is listed without person and exercise
  int32_t exerciseId = 0;
  // Whether the frames go to the rules: the window measures only while it shows a person, an
  // exercise and a test type. Otherwise each word only keeps the encoder in step, so the first
  // frame measured is no jump.
  bool measuring = true;
  // Measuring begins or ends (the window's choices are complete, or no more). A movement that was
  // only followed when it begins is no repetition of the choices now shown (its start was not
  // measured): the encoder is followed until it stands still, as after a change of choice, and
  // every type takes up from rest there (GapResync::UntilStillFromRest).
  void setMeasuring(bool on);

  const LoadControls& controls() const { return controls_; }
  void setControls(const LoadControls& controls);
  const EnduranceControls& enduranceControls() const { return endurance_; }
  // Switching "Set feedback" on plays its cue and proposes a base.
  void setEnduranceControls(const EnduranceControls& controls);
  const trials::TestClock& clock() const { return clock_; }
  // The load unit of the program's settings at this moment (GLO:LOADUNIT).
  int16_t loadUnit() const { return settings_.loadUnit(); }
  QString sideName(int code) const { return settings_.sideName(code); }
  // A load in the unit shown, in kilograms.
  float kilograms(float load) const;

  // One frame's encoder word, by the rules of the test type.
  void onFrame(uint16_t encoderWord);
  // Frames were lost before the next one (a gap that lost none changes nothing): the repetition
  // under way is dropped and the encoder followed again as after resumeFollowing(); summing across
  // the gap would make one step of the lost movement. Once the encoder stands still after it the
  // status line is told (hooks.gapDrop) when a repetition was lost. A few frames lost while the encoder
  // stood still, with the next word where it stood, change nothing. The frames the gap counted
  // pass as time of an endurance set; a set whose time is not known (an overrun) ends there.
  void streamGap(const StreamGap& gap);
  // The encoder is taken up again from the next word, with nothing open once it stands still (after
  // the lower-position dialog read the stream, and after a gap).
  void resumeFollowing();
  // Whether a repetition is being measured (a lift under way, or in type 2 a lowering its lift has
  // not followed yet) for the person and exercise of the lists; also one that frames lost on the
  // line cost, until its loss is told (GapLoss::Repetition).
  bool liftUnderWay() const;
  // Another person, group or exercise was chosen while a repetition is under way: it belongs to the
  // choice before, so it is dropped (one a gap cost too, whose loss the change then says), and the
  // rest of the movement is followed in position only until the encoder stands still (it is no
  // repetition of the new choice). False when nothing was under way.
  bool dropForChoiceChange();
  // Whether the encoder is followed in position only until it stands still (after a repetition
  // dropped, a gap, the lower-position dialog): no repetition is measured meanwhile.
  bool followsUntilStill() const { return track.resync != GapResync::None; }
  // The rules take up from rest at the next still word, with nothing of the movement before kept
  // (no lowering, no lift under way, no loss of a gap to tell): how the test is armed again once
  // the encoder stood still.
  void takeUpFromRest();
  // How long the encoder has stood still, measured or not (a count beyond a bar's flicker at rest is
  // a movement; a gap starts the count again). The following takes up from rest on the frames it
  // judges still.
  const trials::QuietTime& quiet() const { return quiet_; }

  // Best power of a list among its rows at the current total load and side.
  void UpdateBestPower();
  // FEEDBACKBASE from the best powers (eccentric-concentric first), when one is above 0.
  void proposeFeedbackBase();
  void updateFeedbackPower();
  // After the load, side, test type, person, exercise or settings changed: best powers, proposed
  // base and FEEDBACKPOWER.
  void recompute();

  // The endurance set (endurance_set.cpp).
  void CloseEnduranceLift();
  void FinishEnduranceSet();
  // A new set: nothing counted, the clock at 0, running. A lift under way belongs to the set
  // before and is dropped (hooks.liftDropped), the encoder followed until it stands still.
  void ResetEnduranceSet();
  // "Test completed", while the set runs.
  void completeEnduranceSet();
  // ?TRAINSTATUS as the set's state says (a set brought back from parking too).
  void showSetState();
  // "Reset" of the endurance list, after "The test will be deleted, OK?".
  void resetEnduranceList();
  // On every timer tick, before the frames: the next character for the serial unit's display.
  void SendDisplayDigit();

  // Seconds of the phase and of the set.
  double phaseTime() const { return track.phaseSamples / 100.0; }
  double totalTime() const { return track.totalSamples / 100.0; }
  // Encoder counts in cm; 0 without an encoder.
  double centimetres(int32_t counts) const;
  bool choicesMade() const { return personId != 0 && exerciseId != 0; }

 private:
  bool resyncing(uint16_t encoderWord, bool still);
  uint16_t stoodBeforeLastStep() const;
  void tellGapLoss();
  bool repetitionUnderWay() const;
  void dropUnderWay();
  void noteGapMovement(int16_t step);
  void concentricRules(int16_t step, bool lifting, bool lowering);
  void eccConRules(int16_t step, bool lifting, bool lowering);
  void enduranceRules(int16_t step, bool lifting, bool lowering);
  void followLowering(bool withCue);
  void notePeak(int16_t step);
  void resetPhase();
  void turnUpwards(int16_t step);
  void CloseLowering();
  void CloseConcentricLift();
  void CloseEccConLift();
  void closeLift(trials::TrialList<LiftRow>& list);
  bool enduranceSetEnds(double liftStart);
  void countEnduranceRepetition(const Repetition& r);
  void listEnduranceRepetition(const Repetition& r, double liftStart);
  void showFeedbackBar(double power);
  void takeSnapshot();
  void changed();

  trials::TestClock clock_;
  trials::ProgramSettings settings_;
  trials::QuietTime quiet_;
  LoadControls controls_;
  EnduranceControls endurance_;
};

}  // namespace kinovar::load_test
