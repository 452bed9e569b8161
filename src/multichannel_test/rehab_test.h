// The rehab test's acquisition without its window: each frame's encoder, analogue and angle words
// become the force, the joint angle and the velocity; the dynamic variants cut the encoder's
// movement into trials (12: one rise; 13: a lowering followed by a rise), the isometric test
// records the force between START and STOP from the moment it passes the force threshold; every
// finished trial goes to StoreRehabTrial (rehab_store.h). The window hands over its choices through
// a hook the test reads whenever it needs them (hooks.chosen); a trial measures with, and is stored
// under, the choices as they were when it began (its first sample, or the isometric START), so a
// load retyped while a repetition runs is the next repetition's. It sets the calibration, feeds frames
// through ReadRehabFrames (rehab_reader.h), calls the button operations, and connects the hooks to
// its live graphs, information line and START/STOP button.
//
// Everything runs on the window's thread, in its timer event or its button handlers.
#pragma once
#include <QString>
#include <cstdint>
#include <functional>

#include "link/frame_reader.h"
#include "multichannel_test/rehab_choices.h"
#include "multichannel_test/rehab_store.h"
#include "trials/gap_drop.h"
#include "trials/quiet_time.h"
#include "trials/test_clock.h"

namespace kinovar::multichannel_test {

// The words of one frame this test reads.
struct RehabWords {
  uint16_t encoder = 0;
  uint16_t ad1 = 0;
  uint16_t ad2 = 0;
  uint16_t angle = 0;
};

struct RehabHooks {
  // The live graphs, fed every frame in this order whether their windows are open or not.
  std::function<void(float)> velocityUpdate;   // VelUpdate, m/s
  std::function<void(float)> loadTraceUpdate;  // LoadtraceUpdate, N
  std::function<void(float)> forceUpdate;      // F1Update, N
  std::function<void(float)> angleUpdate;      // ANG1Update, degrees
  std::function<void(const QString&)> info;    // ?INFOSTRING
  // What Calibrate did (or why it could not), beside the button on the angle tab.
  std::function<void(const QString&)> calibration;
  // ?BUTTONSTARTSTOP: 1 running (shows "STOP" in red), 2 stopped (shows "START" in green).
  std::function<void(int32_t)> startStop;
  // A finished trial was dropped because the window's choices are not ready; the window says why.
  std::function<void()> notStored;
  // Writes the window's choices as they are now into `choices` and `header`: the parts the window
  // chooses (type, variant, channels, thresholds, angle; person, group, exercise, side, loads,
  // description). The readiness, the total load, the encoder's resolution and the exercise's share
  // are the selection's and stay. Null: they stay as they were set.
  std::function<void(RehabChoices&, RehabHeader&)> chosen;
};

class RehabTest {
 public:
  static constexpr int32_t kRunning = 1;
  static constexpr int32_t kStopped = 2;

  explicit RehabTest(trials::TestClock clock = trials::TestClock::system());

  RehabChoices choices;
  RehabHeader header;
  RehabCalibration calibration;
  RehabHooks hooks;
  RehabTrialList* list = nullptr;  // the window's list; no trial is stored without one

  // What the selection reads of the window, taken afresh (hooks.chosen) before every frame, at the
  // isometric START and before the selection checks. A trial takes them when it begins and keeps
  // them to its end: it is stored under the choices it was measured with.
  void takeChoices() {
    if (hooks.chosen) hooks.chosen(choices, header);
  }
  // One frame: force, angle, the step of the test type, the live graphs.
  void onFrame(const RehabWords& words);
  // The unit went away: an isometric trial stops as STOP stops it, a dynamic one is dropped.
  void unitLost();
  // Frames were lost before the next one (a gap that lost none changes nothing): the repetition or
  // isometric trial under way is dropped and said (its samples would be closed up). A dynamic test
  // measures again from the next still frame, so the rest of the movement the gap cut into makes
  // no trial of its own; an isometric test from the next frame below the force threshold, so the
  // rest of an effort is never taken for a trial that starts on its plateau.
  void streamGap(const StreamGap& gap);

  // Clears the trial in progress; phase, position and the lowest point stay.
  void ResetRehabRecording();
  // START/STOP of the isometric test.
  void ToggleRehabTest();
  // Whether a trial is being measured for the window's choices: an isometric START that runs (it
  // waits for the threshold, or records), or a dynamic repetition that has samples.
  bool underWay() const { return isometricStartRunning() || (trialChoices_.type == RehabType::Dynamic && n_ > 0); }
  // Whether what is under way can become a trial: it began once person, exercise, type and sensors
  // were ready. A movement begun before is stored for no one, so a change of choice drops nothing.
  bool trialUnderWay() const { return underWay() && trialChoices_.ready; }
  // A dynamic movement begun before the choices were ready ends without a word: the choice that
  // made them ready is not its own, and the window holds the test until the encoder stood still.
  void passOverUnready();
  // The person, group or exercise changed while a trial is under way: it ends without being
  // stored, since it belongs to the choice before (an isometric START stops; the rest of a dynamic
  // movement is passed over until the encoder stands still, so it makes no trial of its own), and
  // `why` goes to the info line.
  void endUnderWay(const char* why);
  bool isometricStartRunning() const { return trialChoices_.type == RehabType::Isometric && startStop_ == kRunning; }
  // Whether the dynamic test passes the encoder over until it stands still (after a repetition
  // dropped by a gap): no trial is measured meanwhile.
  bool followsUntilStill() const { return gapSkip_ != GapSkip::None; }
  // Held, the dynamic test passes the encoder over (the window waits for it to stand still after a
  // change of choice): the rest of a movement makes no trial, and a gap's following ends at the
  // first frame held, so nothing a gap would drop of it is said once the test is armed again.
  void hold(bool held) { held_ = held; }
  // How long the encoder has stood still, whatever the type and whether held or not.
  const trials::QuietTime& quiet() const { return quiet_; }
  // Zero A/D CH1 and CH2: the channel's count of the last frame read becomes its 0.
  void zeroChannel1();
  void zeroChannel2();
  // Calibrate: the next frame's angle becomes the target angle, which the calibration hook then
  // says; without an angle sensor (no gain) nothing can be calibrated, and the hook says so.
  void calibrateAngle();

  float velocity() const { return velocity_; }
  float force() const { return force_; }
  float angle() const { return angle_; }
  int32_t startStopState() const { return startStop_; }
  bool recording() const { return recording_; }
  bool measuring() const { return measuring_; }
  int32_t samples() const { return n_; }
  const RehabTrial& trial() const { return trial_; }
  const trials::TestClock& clock() const { return clock_; }

 private:
  float forceOf(const RehabWords& words) const;
  float angleOf(const RehabWords& words);
  void dynamicStep(const RehabWords& words);
  void concentricStep(float value, float angle);
  void eccentricConcentricStep(float value, float angle);
  void isometricStep(float angle);
  bool waitingAfterGap();
  double displacement() const;
  void clearRepetition();
  void takeTrialChoices();
  void store();
  void tell(const char* text);
  // Says what a gap dropped; the notice stays until the test says something else, which a stored
  // trial does.
  void tellDrop(trials::GapDrop what);

  trials::TestClock clock_;
  // The choices and header the trial under way measures with and is stored under: they follow the
  // window's while no trial is under way and stay as they were from its beginning to its end.
  RehabChoices trialChoices_;
  RehabHeader trialHeader_;
  RehabTrial trial_;
  RehabWords last_;
  bool calibrationPending_ = false;

  uint16_t previousEncoder_ = 0;
  // After a gap (StepAcross, then UntilStill) or a change of choice (UntilStill): the movement
  // under way is passed over.
  enum class GapSkip { None, StepAcross, UntilStill };
  GapSkip gapSkip_ = GapSkip::None;
  uint16_t gapStood_ = 0;  // while passing over after a gap: where the encoder stood
  bool held_ = false;
  trials::QuietTime quiet_;
  bool gapDropSaid_ = false;  // the repetition the last gap dropped has been said
  bool dropShown_ = false;    // the information line shows what a gap dropped
  // The isometric test after a gap: the trial dropped (and said), waiting for the force to fall
  // below the threshold before a trial is measured again.
  enum class GapWait { None, Dropped };
  GapWait gapWait_ = GapWait::None;
  int32_t c_ = 0;  // encoder counts since the phase or repetition began
  int32_t d_ = 0;  // c_ after the previous frame
  int32_t phase_ = 0;  // 0 idle, 1 rising, 2 lowering
  bool concentricReached_ = false;
  bool eccentricReached_ = false;
  int32_t stillCount_ = 0;
  int32_t n_ = 0;  // samples in the trial buffers
  bool recording_ = false;
  bool measuring_ = false;
  int32_t startStop_ = kStopped;
  float velocity_ = 0;
  float force_ = 0;
  float angle_ = 0;
};

}  // namespace kinovar::multichannel_test
