// The advanced test without its window: up to fifteen channels of the unit (encoder, four A/D
// channels, two joint angles, eight EMG channels) scaled frame by frame for the live graphs, the
// raw words of a recording cut into raw curve blocks in the twin Advanced2D, the START/STOP cycle
// and the save of the header (Advanced1) with its blocks (Advanced2).
//
// The window hands over its choices through a hook the test reads whenever it needs them
// (hooks.chosen: before every frame and at the START press), fills the calibration, connects the
// hooks to its graphs and redisplay, feeds frames and gaps through ReadAdvancedFrames
// (advanced_reader.h) on its timer, and calls the button handlers. The unit streams from the
// window's opening to its closing; START and STOP only decide which frames are recorded. From the
// START press until the recording ends the choices are held: a recording is stored under the
// choices its START was checked against, whatever the window shows meanwhile.
//
// Everything runs on the window's thread. An automatic stop (the set duration reached, the unit
// gone) asks its save question inside the tick; the window holds later ticks back meanwhile, and
// the frames still queued are read when the question closes.
#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "multichannel_test/advanced_channels.h"
#include "multichannel_test/recording_gaps.h"
#include "multichannel_test/test_display.h"
#include "platform/shown_text.h"
#include "tables/raw_curve_blocks.h"
#include "trials/test_clock.h"

namespace kinovar::multichannel_test {

// The window sends itself this user event when a video recording has started; its handler calls
// VideoStarted().
inline constexpr int kVideoStartedEvent = 1637;

// What the frame processing reads: the window's choices (hooks.chosen), the EMG divisor of the unit
// model and the EMG references, which the window and the normalisation both set.
struct AdvancedSettings {
  int rate = 100;  // frames per second the unit was told to send (100, or 1000)
  int durationSeconds = 10;  // the recording stops after this many seconds
  bool encoderInUse = false;
  int16_t encoderType = 0;  // 1 linear, 2 rotary (0: not chosen yet, read as rotary)
  bool flywheelEnergy = false;  // "Show flywheel energy"
  float wheelInertia = 0;  // kg·m²
  std::array<bool, 4> adInUse{};
  std::array<int16_t, 2> adType{2, 2};  // channels 1 and 2: 2 force, 5 accelerometer
  std::array<bool, 2> angleInUse{};
  std::array<float, 2> angleTarget{90, 90};  // "Angle should now be:", degrees
  std::array<bool, 8> emgInUse{};
  EmgMode emgMode = EmgMode::Millivolts;
  float emgDivisor = 15000;  // emgDivisor(serial)
  std::array<int32_t, 8> emgReference{};  // 100 % of each EMG channel (?EMGMAX_1 ..)
  bool activateVideo = false;  // ?ACTIVATEVIDEO
};

// The stored scaling of the channels (ADV1 gains and offsets).
struct AdvancedCalibration {
  std::array<float, 4> adGain{};
  std::array<float, 4> adOffset{};  // raw units
  std::array<AngleCalibration, 2> angle{};
  uint32_t ticksPerMetre = 0;  // per metre (linear encoder) or per revolution (rotary)
};

// The rest of the header the window knows: what the user typed and chose (hooks.chosen).
struct AdvancedHeaderTexts {
  int32_t group = 0;
  QString description;  // ?ADV1:TESTDESCR
  int16_t side = 1;     // 1 both, 2 left, 3 right
  float externalLoad = 0;
  float totalLoad = 0;
  float percentBw = 0;
  std::array<QString, 4> adDescription;
  std::array<QString, 2> angleJoint;
  std::array<QString, 8> emgMuscle;
};

// What START checks: the choices of the window at the moment it is pressed.
struct StartChoices {
  int32_t person = 0;
  int32_t exercise = 0;
  std::array<QString, 4> adSensor;  // sensor chosen for each A/D channel
  std::array<QString, 2> angleSensor;
};

// The live values of the last frame.
struct LiveValues {
  float velocity = 0;  // m/s, rev/s or J
  float force1 = 0;
  float force2 = 0;
  float acceleration = 0;
  float angle1 = 0;
  float angle2 = 0;
  std::array<float, 8> emg{};
};

struct AdvancedHooks {
  // Fed on every frame unless a save question is open, whether the graph's window is open or not.
  std::function<void(float)> velocity, loadTrace, force1, force2, acceleration, angle1, angle2;
  std::function<void(std::span<const float, 8>)> emgs;
  std::function<void()> restartGraphs;  // START/STOP pressed: the open graphs start their time axis again
  std::function<void()> redisplay;      // texts, the button, the EMG references
  std::function<void()> saved;          // a recording was stored
  std::function<void()> normalisationFinished;  // the beep
  // The sensor chosen for A/D channel n (1..4) or angle n (1..2) looked up in the register and its
  // calibration loaded; false when the register does not hold it.
  std::function<bool(int)> loadAdSensor;
  std::function<bool(int)> loadAngleSensor;
  // Writes the window's choices as they are now into the settings and header texts: the parts the
  // window chooses (rate, duration, encoder, channels in use with their types, flywheel, angle
  // targets, EMG mode, video; group, description, side, loads, channel texts). The EMG divisor and
  // references stay as they were set. Null: everything stays as it was set.
  std::function<void(AdvancedSettings&, AdvancedHeaderTexts&)> chosen;
};

// What the info line says while no channel is switched on: a recording would hold nothing.
inline constexpr const char* kSelectChannel = shownText("Select a channel to record: A/D, angle, EMG or encoder");

class AdvancedTest : public TestDisplay {
 public:
  // Opens the twin Advanced2D for the window's life.
  explicit AdvancedTest(trials::TestClock clock = trials::TestClock::system());
  ~AdvancedTest();
  AdvancedTest(const AdvancedTest&) = delete;
  AdvancedTest& operator=(const AdvancedTest&) = delete;

  AdvancedSettings settings;
  AdvancedCalibration calibration;
  AdvancedHeaderTexts headerTexts;
  AdvancedHooks hooks;

  // The window's choices taken afresh (hooks.chosen), unless they are held: from the START press
  // (a video wait, then the recording) until the recording ends.
  void takeChoices() {
    if (!choicesHeld() && hooks.chosen) hooks.chosen(settings, headerTexts);
  }
  bool choicesHeld() const { return measuring_ || videoWait_; }
  // Whether the settings switch on a channel to record (the encoder, an A/D channel, an angle or an
  // EMG channel); START is refused without one, since the test would hold no data.
  bool channelChosen() const;

  // ReadAdvancedFrames' work for one frame; frames lost just before it are filled in first.
  void onFrame(const ChannelWords& words);
  // Frames were lost before the next one: a recording fills them in or ends here
  // (recording_gaps.h); while nothing is recorded, no speed is taken across them.
  void streamGap(const StreamGap& gap);
  const RecordingGaps& recordingGaps() const { return gaps_; }
  // The unit went away: a recording stops as STOP stops it.
  void unitLost();

  // "= 0" of A/D channel n (1..4): the channel reads 0 for the present load. Returns the zero
  // correction (raw word minus the sensor's offset) that the sensor keeps until another is chosen.
  float ZeroAdChannel(int n, float sensorOffset);
  // "Calibrate" of angle n (1..2): from the next frame the angle shows its target.
  void CalibrateAngle(int n) { calibrationRequest_[size_t(n - 1)] = true; }
  // "Normalize selected".
  void NormalizeSelected();

  // START/STOP: the choices taken, the checks of a start (a channel among them), the video wait,
  // the start or the stop.
  void PressStartStop(const StartChoices& choices);
  void ToggleAdvancedTest();
  // The video recording started (kVideoStartedEvent): the test that waits for it starts.
  void VideoStarted();
  // The person or exercise changed while the test waits for the video: the wait ends, so no
  // recording starts for the person of the START press, and `why` goes to the info line.
  void endVideoWait(const char* why);
  bool waitingForVideo() const { return videoWait_; }
  // Whether a START waits (the video) or a test is measured for the choices shown.
  bool underWay() const { return videoWait_ || measuring_; }
  // A change of choice while underWay(): the wait ends, or the test stops and its recording is
  // dropped without the save question (it belongs to the choices before); `why` goes to the info
  // line.
  void endUnderWay(const char* why);
  // Clears the recording and empties the twin; false (told "EMPTY ERROR CODE n") when the twin
  // could not be emptied.
  bool ResetAdvancedRecording();
  // Asks "Do you want to save the test?" until a save succeeds or the answer is No (which
  // resets the recording). True when stored.
  bool SaveAdvancedTest();

  bool measuring() const { return measuring_; }
  bool recording() const { return recording_; }
  const LiveValues& live() const { return live_; }
  int32_t samples() const { return sampleCount_; }
  int32_t seconds() const { return seconds_; }  // ?TESTTIME
  int32_t block() const { return block_; }
  uint16_t firstEncoderPosition() const { return firstEncoderPosition_; }

 private:
  void takeFrame(const ChannelWords& words);
  bool startChecksPass(const StartChoices& choices);
  void startRecording();
  void stopRecording();
  void scaleEncoder(uint16_t word);
  void scaleAnalogue(const ChannelWords& words);
  void scaleAngle(int n, const ChannelWords& words);
  void normalise(const ChannelWords& words);
  void scaleEmg(const ChannelWords& words);
  void feedGraphs();
  bool channelInUse(Channel c) const;
  void writeBlocks();
  bool storeTest();

  trials::TestClock clock_;
  tables::RawCurveBlocks twin_;
  QString twinFailure_;  // a block the twin did not take: the recording cannot be saved whole
  RecordingGaps gaps_;

  LiveValues live_;
  ChannelWords lastWords_;
  bool haveWords_ = false;  // lastWords_ holds a frame read (or filled in), not the zeros before one
  uint16_t previousEncoder_ = 0;
  bool afterGap_ = false;  // frames were lost, not filled: the next frame's step is not a speed
  std::array<bool, 2> calibrationRequest_{};
  EmgNormalisation normalisation_;

  bool measuring_ = false;
  bool videoWait_ = false;  // START pressed with the video on: the test starts with the video
  bool recording_ = false;
  bool pending_ = false;
  bool graphsPaused_ = false;
  int32_t sampleCount_ = 0;
  int32_t position_ = 0;  // 1..640 within the block
  int32_t block_ = 0;
  int32_t frameCounter_ = 0;  // frames within the second
  int32_t seconds_ = 0;
  uint16_t firstEncoderPosition_ = 0;
  std::array<std::array<uint16_t, tables::kBlockSamples>, kChannels> blocks_{};

  int32_t person_ = 0;  // fixed at START
  int32_t exercise_ = 0;
};

}  // namespace kinovar::multichannel_test
