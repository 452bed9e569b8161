// The force-platform test without its window: a person on a platform of four load cells, with up
// to two joint angles and eight EMG channels. Every frame gives the cell forces and their total; a
// standing check (the body weight) starts the recording once the person stands still; the centre
// of pressure is averaged over ten frames and the length of its path summed (the sway); the raw
// words of a recording are cut into raw curve blocks in the twins ForcePlatformTest2D (the cells)
// and ForcePlatformTest3D (angles and EMG); a stop asks to save the header (ForcePlatformTest1)
// with the blocks (ForcePlatformTest2, ForcePlatformTest3).
//
// The window hands over its choices through a hook the test reads whenever it needs them
// (hooks.chosen: before every frame and at the START press), gives the test the platform it looked
// up (setPlatform) and the angle sensors' calibration, connects the hooks to its graphs and
// redisplay, feeds frames through ReadPlatformTestFrames (platform_reader.h) on its timer and
// calls the button handlers. From the START press until the recording ends (the standing check,
// then the recording) the choices are held: a recording is stored under the choices its START was
// checked against, whatever the window shows meanwhile. The unit streams from the window's opening to its closing: forces,
// angles, EMG values and graphs are live before any test starts.
//
// Everything runs on the window's thread. A stop at the set duration, and a unit that went away,
// ask the save question inside the tick.
#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "multichannel_test/advanced_channels.h"
#include "multichannel_test/recording_gaps.h"
#include "multichannel_test/test_display.h"
#include "tables/raw_curve_blocks.h"
#include "trials/test_clock.h"

namespace kinovar::multichannel_test {

// The platform test always runs at 100 frames a second.
inline constexpr int kPlatformRate = 100;
// Totals the standing check compares: one second of frames.
inline constexpr int kStandingFrames = 100;
// Frames averaged into one point of the centre of pressure's path.
inline constexpr int kSwayMeanFrames = 10;
// At or below this total force (N) nobody stands on the platform: no centre of pressure.
inline constexpr float kStandingForce = 100.0f;
// DATACODE of the cell blocks (ForcePlatformTest2D, ForcePlatformTest2).
inline constexpr int16_t kCellBlockCode = 11;

// One frame of the platform stream: the raw words of cells 1 to 4, and the EMG and angle words.
struct PlatformWords {
  std::array<uint16_t, 4> cells{};
  ChannelWords channels;  // EMG and angles only; the serial unit has EMG 1 to 4 and angle 1
};

// What the frame processing reads: the window's choices (hooks.chosen), the EMG divisor of the unit
// model and the EMG references, which the window and the normalisation both set.
struct PlatformSettings {
  int terminateAfter = 5;  // seconds: the recording stops after them
  bool skipStandingCheck = false;  // ?SKIPBWCALIBRATION
  std::array<bool, 2> angleInUse{};
  std::array<float, 2> angleTarget{90, 90};  // "Angle should now be:", degrees
  std::array<bool, 8> emgInUse{};
  EmgMode emgMode = EmgMode::Millivolts;
  float emgDivisor = 15000;  // emgDivisor(serial)
  std::array<int32_t, 8> emgReference{};  // ?EMGMAX_1 .., raw units (100 % in percent mode)
};

// The stored scaling (FPLT1 calibration fields).
struct PlatformCalibration {
  std::array<float, 4> cellOffset{};  // FPO: the platform sensor's offsets, raw units
  std::array<float, 4> cellGain{};    // FPG: N per count; 0 until a platform is looked up
  std::array<float, 4> cellZero{};    // FPZ: set by "Zero platform"
  int16_t dimX = 0;  // platform size along X and Z; the centre of pressure comes out in its unit
  int16_t dimZ = 0;
  std::array<AngleCalibration, 2> angle{};
};

// The rest of the header: what the user typed and chose in the window (hooks.chosen).
struct PlatformHeaderTexts {
  int32_t group = 0;
  QString description;        // ?FPLT1:TESTDESCR
  int16_t side = 1;           // 1 both, 2 left, 3 right
  int16_t swayTestType = 1;   // 1 eyes open, 2 eyes closed, 3 bio feedback
  std::array<QString, 2> angleJoint;
  std::array<QString, 8> emgMuscle;
};

// What START checks: the choices of the window when it is pressed.
struct PlatformStartChoices {
  int32_t person = 0;
  int32_t exercise = 0;
  QString platformSensor;  // ?PLTSENSORDESCR
  std::array<QString, 2> angleSensor;
};

// The live values of the last frame.
struct PlatformLive {
  std::array<float, 4> force{};  // N, cells 1 to 4 (the ten-frame means on the frame that takes one)
  float total = 0;               // N
  float x = 0;                   // centre of pressure, platform size unit: the latest mean
  float z = 0;
  float angle1 = 0;
  float angle2 = 0;
  std::array<float, 8> emg{};
};

struct PlatformHooks {
  // Fed on every frame unless a save question is open, whether the graph's window is open or not.
  std::function<void(float)> forceScrolling;  // the total force
  std::function<void(float)> forceBar;        // the total force
  std::function<void(float)> angle1;
  std::function<void(float)> angle2;          // USB units only
  std::function<void(std::span<const float, 8>)> emgs;
  // The centre of pressure plus the display offsets, on every frame above 100 N.
  std::function<void(float x, float z)> sway;
  std::function<void()> restartGraphs;  // START/STOP: the open graphs start their time axis again
  std::function<void()> redisplay;      // texts, the button, the sway, the EMG maxima
  std::function<void()> saved;          // a recording was stored
  std::function<void()> normalisationFinished;  // the beep
  // The platform chosen looked up in the register and given to the test (setPlatform); false when
  // the register does not hold it.
  std::function<bool()> loadPlatformSensor;
  // The sensor chosen for angle n (1..2) looked up and its gain and offset loaded; false when the
  // register does not hold it.
  std::function<bool(int)> loadAngleSensor;
  // Writes the window's choices as they are now into the settings and header texts: the parts the
  // window chooses (duration, the standing check skipped, angles and EMG channels in use, angle
  // targets, EMG mode; group, description, side, sway test type, channel texts). The EMG divisor
  // and references stay as they were set. Null: everything stays as it was set.
  std::function<void(PlatformSettings&, PlatformHeaderTexts&)> chosen;
};

class PlatformTest : public TestDisplay {
 public:
  // Opens the twins for the test's life.
  explicit PlatformTest(trials::TestClock clock = trials::TestClock::system());
  ~PlatformTest();
  PlatformTest(const PlatformTest&) = delete;
  PlatformTest& operator=(const PlatformTest&) = delete;

  PlatformSettings settings;
  PlatformCalibration calibration;
  PlatformHeaderTexts headerTexts;
  PlatformHooks hooks;

  // The window's choices taken afresh (hooks.chosen), unless they are held: from the START press
  // (the standing check, then the recording) until the recording ends.
  void takeChoices() {
    if (!choicesHeld() && hooks.chosen) hooks.chosen(settings, headerTexts);
  }
  bool choicesHeld() const { return checkPending_ || recording_; }

  // The platform sensor looked up: its offsets, gains and size. Until then every force is 0.
  void setPlatform(const std::array<float, 4>& offset, const std::array<float, 4>& gain, int16_t dimX,
                   int16_t dimZ);
  bool platformKnown() const { return platformKnown_; }

  // ReadPlatformTestFrames' work for one frame; false when the tick ends here (the standing check
  // passed and started the recording: the frames after it are read on the next tick).
  bool onFrame(const PlatformWords& words);
  // Frames were lost before the next one: a recording fills them in or ends here
  // (recording_gaps.h), and a standing check starts again.
  void streamGap(const StreamGap& gap);
  const RecordingGaps& recordingGaps() const { return gaps_; }
  // The unit went away: a recording stops as STOP stops it.
  void unitLost();

  // "Zero platform": the present load reads 0 on every cell. Only once a platform was looked up
  // (false otherwise): before that the zero would hold the whole raw reading, offset included.
  bool ZeroPlatform();
  // "Calibrate" of angle n (1..2): from the next frame the angle in this position shows its target.
  void CalibrateAngle(int n) { calibrationRequest_[size_t(n - 1)] = true; }
  // "Normalize selected": the next three seconds give each EMG channel in use its maximum.
  void NormalizeSelected();
  // "Center in graph": the present centre of pressure is drawn at the sway graph's centre.
  void CentreSwayGraph();

  // START/STOP: the checks of a start, then the standing check or the recording; STOP always stops.
  void StartPlatformTest(const PlatformStartChoices& choices);
  void TogglePlatformTest();
  // The person or exercise changed while the standing check waits: the check ends, so no recording
  // starts for the person of the START press, and `why` goes to the info line.
  void endStandingCheck(const char* why);
  // Whether a START waits (the standing check) or a test records for the choices shown.
  bool underWay() const { return checkPending_ || recording_; }
  // A change of choice while underWay(): the check ends, or the recording stops and is dropped
  // without the save question (it belongs to the choices before); `why` goes to the info line.
  void endUnderWay(const char* why);
  // Clears the recording, the sway path and the time, and empties the twins; false (told
  // "EMPTY ERROR CODE n") when the twins could not be emptied.
  bool ResetPlatformRecording();
  // Asks "Do you want to save the test?" until a save succeeds or the answer is No (which resets
  // the recording). True when stored.
  bool SavePlatformTest();

  bool recording() const { return recording_; }
  bool standingCheckPending() const { return checkPending_; }
  const PlatformLive& live() const { return live_; }
  float bodyWeight() const { return weight_; }        // FPLT1:WEIGHT
  float swayPath() const { return swayPath_; }        // FPLT1:SWAYRESULT, ?FPLT1:SWAYRESULT
  float startX() const { return startX_; }            // FPLT1:POSX1
  float startZ() const { return startZ_; }            // FPLT1:POSZ1
  int32_t samples() const { return frameCounter_; }   // FPLT1:SAMPLES at the stop
  int32_t seconds() const { return seconds_; }        // ?TESTTIME
  int32_t block() const { return block_; }

 private:
  bool takeFrame(const PlatformWords& words);
  // The channels of the angle and EMG blocks, in the order their blocks are written.
  static constexpr int kRecordedChannels = 10;  // angle 1, angle 2, EMG 1 .. 8
  static constexpr Channel kFirstRecorded = Channel::Angle1;

  bool startChecksPass(const PlatformStartChoices& choices);
  bool checkStanding();
  void centreOfPressure();
  void scaleAngle(int n, const ChannelWords& words);
  void normalise(const ChannelWords& words);
  void feedGraphs(bool serial);
  bool channelInUse(Channel c) const;
  void writeBlocks();
  bool storeTest();
  void redisplay() const;

  trials::TestClock clock_;
  tables::RawCurveBlocks cellTwin_;
  tables::RawCurveBlocks channelTwin_;
  QString twinFailure_;  // a block the twins did not take: the recording cannot be saved whole

  bool platformKnown_ = false;
  PlatformLive live_;
  std::array<uint16_t, 4> lastCells_{};
  PlatformWords lastWords_;
  bool haveWords_ = false;  // lastWords_ holds a frame read, not the zeros before one
  RecordingGaps gaps_;
  std::array<bool, 2> calibrationRequest_{};
  EmgNormalisation normalisation_;

  // The standing check.
  bool checkPending_ = false;
  std::array<float, kStandingFrames> ring_{};
  int ringFilled_ = 0;
  int ringIndex_ = 0;
  float weight_ = 0;

  // The centre of pressure and its path.
  int meanCounter_ = 0;
  std::array<float, 4> cellSums_{};
  float previousX_ = 0;
  float previousZ_ = 0;
  float offsetX_ = 0;  // display offsets of "Center in graph"
  float offsetZ_ = 0;
  float displayX_ = 0;
  float displayZ_ = 0;
  float swayPath_ = 0;
  float startX_ = 0;
  float startZ_ = 0;

  // The recording.
  bool recording_ = false;
  bool pending_ = false;  // the buffers hold samples not written yet
  bool graphsPaused_ = false;
  int32_t frameCounter_ = 0;
  int32_t position_ = 0;  // 1..640 within the block
  int32_t block_ = 0;
  int32_t secondFrames_ = 0;
  int32_t seconds_ = 0;
  // The cells side by side, sample after sample; cleared only at a start, so a partial last block
  // keeps the tail of the block before it (readers stop at SAMPLES).
  std::array<uint16_t, tables::kBlockSamples * 4> cellBlock_{};
  std::array<std::array<uint16_t, tables::kBlockSamples>, kRecordedChannels> channelBlocks_{};

  int32_t person_ = 0;  // fixed at START
  int32_t exercise_ = 0;
};

}  // namespace kinovar::multichannel_test
