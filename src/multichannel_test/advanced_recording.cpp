// START and STOP of the advanced test: the checks of a start, the video wait, the reset of a new
// recording, and the raw curve blocks written to the twin while it runs.
#include "multichannel_test/advanced_test.h"
#include "translation/tp_str.h"
#include "multichannel_test/start_checks.h"
#include "platform/prompt.h"
#include "platform/shown_text.h"
#include "tables/table_access.h"

namespace kinovar::multichannel_test {

AdvancedTest::AdvancedTest(trials::TestClock clock)
    : clock_(std::move(clock)), twin_(tables::TableAccess::of(u"Advanced2D")) {
  twin_.table().open();  // a missing twin is created
}

AdvancedTest::~AdvancedTest() { twin_.table().close(); }

bool AdvancedTest::startChecksPass(const StartChoices& choices) {
  if (const char* missing = missingPersonOrExercise(choices.person, choices.exercise)) {
    say(missing);
    return false;
  }
  for (int n = 1; n <= 4; ++n) {
    if (!settings.adInUse[size_t(n - 1)]) continue;
    if (choices.adSensor[size_t(n - 1)].trimmed().isEmpty() || !hooks.loadAdSensor || !hooks.loadAdSensor(n)) {
      refuseStart(infoString_, refusalInBox(shownText("Select A/D CH%1 sensor to use"), n));
      setButton(false);
      return false;
    }
  }
  const std::optional<StartRefusal> angles =
      angleRefusal(settings.angleInUse, choices.angleSensor, headerTexts.angleJoint, hooks.loadAngleSensor);
  if (!angles) return true;
  refuseStart(infoString_, *angles);
  setButton(false);
  return false;
}

void AdvancedTest::PressStartStop(const StartChoices& choices) {
  if (hooks.restartGraphs) hooks.restartGraphs();
  // STOP always stops; only a start is checked.
  if (measuring_) {
    ToggleAdvancedTest();
    return;
  }
  // A refused start leaves no video wait behind, which would start a recording later.
  videoWait_ = false;
  if (startChecksPass(choices)) {
    person_ = choices.person;
    exercise_ = choices.exercise;
    if (!settings.activateVideo) {
      ToggleAdvancedTest();
      return;
    }
    videoWait_ = true;
    say(shownText("Waiting for video..."));
  }
  if (hooks.redisplay) hooks.redisplay();
}

void AdvancedTest::VideoStarted() {
  if (!measuring_ && videoWait_) ToggleAdvancedTest();
}

void AdvancedTest::endVideoWait(const char* why) {
  if (!videoWait_) return;
  videoWait_ = false;
  say(why);
  if (hooks.redisplay) hooks.redisplay();
}

void AdvancedTest::endUnderWay(const char* why) {
  if (videoWait_) return endVideoWait(why);
  if (!measuring_) return;
  measuring_ = false;
  setButton(false);
  ResetAdvancedRecording();
  say(why);
  if (hooks.redisplay) hooks.redisplay();
}

void AdvancedTest::ToggleAdvancedTest() {
  if (measuring_) {
    measuring_ = false;
    setButton(false);
    if (hooks.redisplay) hooks.redisplay();
    if (recording_) stopRecording();
    return;
  }
  videoWait_ = false;
  // A twin still holding the last recording's blocks would mix them into the next save.
  if (!recording_ && !ResetAdvancedRecording()) {
    if (hooks.redisplay) hooks.redisplay();
    return;
  }
  measuring_ = true;
  setButton(true);
  startRecording();
}

void AdvancedTest::startRecording() {
  say(shownText("Measuring..."));
  firstEncoderPosition_ = previousEncoder_;
  recording_ = true;
  if (hooks.redisplay) hooks.redisplay();
}

void AdvancedTest::stopRecording() {
  recording_ = false;
  say(shownText("Ready"));
  if (pending_) {
    ++block_;
    writeBlocks();
  }
  if (hooks.redisplay) hooks.redisplay();
  SaveAdvancedTest();
}

void AdvancedTest::unitLost() {
  videoWait_ = false;
  if (measuring_) ToggleAdvancedTest();
}

bool AdvancedTest::ResetAdvancedRecording() {
  recording_ = pending_ = false;
  position_ = sampleCount_ = block_ = frameCounter_ = seconds_ = 0;
  gaps_.reset();
  live_.emg.fill(0);
  for (auto& samples : blocks_) samples.fill(0);
  twinFailure_.clear();
  if (twin_.clear()) return true;
  PromptService::tell(translated("EMPTY ERROR CODE %1").arg(twin_.table().errorCode()));
  return false;
}

bool AdvancedTest::channelInUse(Channel c) const {
  switch (c) {
    case Channel::Encoder: return settings.encoderInUse;
    case Channel::Ad1: case Channel::Ad2: case Channel::Ad3: case Channel::Ad4:
      return settings.adInUse[size_t(int(c) - int(Channel::Ad1))];
    case Channel::Angle1: return settings.angleInUse[0];
    case Channel::Angle2: return settings.angleInUse[1];
    default: return settings.emgInUse[size_t(int(c) - int(Channel::Emg1))];
  }
}

// One block per channel in use, in one transaction of the twin; the arrays start the next block
// at 0, so a partial last block ends in zeros.
void AdvancedTest::writeBlocks() {
  tables::TableAccess& twin = twin_.table();
  bool written = twin.beginTransaction(tables::Prompting::Silent);
  for (int c = 0; written && c < kChannels; ++c)
    if (channelInUse(Channel(c))) written = twin_.append(0, block_, kChannelCodes[size_t(c)], blocks_[size_t(c)]);
  if (written) written = twin.commit();
  else twin.rollback();
  if (!written && twinFailure_.isEmpty())
    twinFailure_ = QStringLiteral("A block of the recording could not be kept: ") + twin.errorText();
  for (auto& samples : blocks_) samples.fill(0);
  pending_ = false;
}

}  // namespace kinovar::multichannel_test
