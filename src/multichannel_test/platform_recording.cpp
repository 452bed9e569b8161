// START and STOP of the force-platform test: the checks of a start, the standing check, the reset
// of a new recording, and the raw curve blocks written to the twins while it runs.
#include "multichannel_test/platform_test.h"
#include "translation/tp_str.h"
#include "multichannel_test/start_checks.h"
#include "platform/prompt.h"
#include "platform/shown_text.h"
#include "tables/table_access.h"

namespace kinovar::multichannel_test {

using tables::TableAccess;

PlatformTest::PlatformTest(trials::TestClock clock)
    : clock_(std::move(clock)),
      cellTwin_(TableAccess::of(u"ForcePlatformTest2D")),
      channelTwin_(TableAccess::of(u"ForcePlatformTest3D")) {
  // Missing twins are created.
  cellTwin_.table().open();
  channelTwin_.table().open();
}

PlatformTest::~PlatformTest() {
  channelTwin_.table().close();
  cellTwin_.table().close();
}

bool PlatformTest::startChecksPass(const PlatformStartChoices& choices) {
  if (const char* missing = missingPersonOrExercise(choices.person, choices.exercise)) {
    say(missing);
    return false;
  }
  if (choices.platformSensor.trimmed().isEmpty() || !hooks.loadPlatformSensor || !hooks.loadPlatformSensor()) {
    refuseStart(infoString_, platformToChoose());
    return false;
  }
  const std::optional<StartRefusal> angles =
      angleRefusal(settings.angleInUse, choices.angleSensor, headerTexts.angleJoint, hooks.loadAngleSensor);
  if (angles) refuseStart(infoString_, *angles);
  return !angles;
}

void PlatformTest::StartPlatformTest(const PlatformStartChoices& choices) {
  // STOP always stops: only a start is checked.
  if (recording_) {
    TogglePlatformTest();
    return;
  }
  // A refused start leaves no standing check pending, which would start a recording later.
  checkPending_ = false;
  takeChoices();
  if (!startChecksPass(choices)) {
    setButton(false);
    redisplay();
    return;
  }
  person_ = choices.person;
  exercise_ = choices.exercise;
  weight_ = 0;
  if (settings.skipStandingCheck) {
    TogglePlatformTest();
    return;
  }
  // START again while a check is pending begins it anew.
  checkPending_ = true;
  ring_.fill(0);
  ringFilled_ = ringIndex_ = 0;
  say(shownText("Stand still..."));
  redisplay();
}

void PlatformTest::endStandingCheck(const char* why) {
  if (!checkPending_) return;
  checkPending_ = false;
  say(why);
  redisplay();
}

void PlatformTest::endUnderWay(const char* why) {
  if (checkPending_) return endStandingCheck(why);
  if (!recording_) return;
  if (hooks.restartGraphs) hooks.restartGraphs();
  setButton(false);
  ResetPlatformRecording();
  say(why);
  redisplay();
}

void PlatformTest::TogglePlatformTest() {
  if (hooks.restartGraphs) hooks.restartGraphs();
  if (recording_) {
    recording_ = false;
    setButton(false);
    say(shownText("Ready"));
    if (pending_) {
      ++block_;
      writeBlocks();
    }
    redisplay();
    SavePlatformTest();
    return;
  }
  // Twins still holding the last recording's blocks would mix them into the next save.
  if (!ResetPlatformRecording()) {
    redisplay();
    return;
  }
  recording_ = true;
  setButton(true);
  say(shownText("Measuring..."));
  redisplay();
}

void PlatformTest::unitLost() {
  checkPending_ = false;
  if (recording_) TogglePlatformTest();
}

bool PlatformTest::ResetPlatformRecording() {
  recording_ = pending_ = false;
  position_ = frameCounter_ = block_ = 0;
  gaps_.reset();
  live_.emg.fill(0);
  for (auto& samples : channelBlocks_) samples.fill(0);
  cellBlock_.fill(0);
  swayPath_ = 0;
  meanCounter_ = 0;
  cellSums_.fill(0);
  secondFrames_ = seconds_ = 0;
  // The path starts at the last mean position before the recording.
  startX_ = previousX_;
  startZ_ = previousZ_;
  twinFailure_.clear();
  // Both twins empty, or neither.
  TableAccess& cells = cellTwin_.table();
  TableAccess* failed = &cells;
  bool emptied = cells.beginTransaction(tables::Prompting::Silent);
  if (emptied) {
    emptied = cellTwin_.clear();
    if (emptied) {
      failed = &channelTwin_.table();
      emptied = channelTwin_.clear();
    }
    if (emptied) {
      failed = &cells;
      emptied = cells.commit();
    } else {
      cells.rollback();
    }
  }
  if (emptied) return true;
  PromptService::tell(translated("EMPTY ERROR CODE %1").arg(failed->errorCode()));
  return false;
}

bool PlatformTest::channelInUse(Channel c) const {
  switch (c) {
    case Channel::Angle1: return settings.angleInUse[0];
    case Channel::Angle2: return settings.angleInUse[1];
    default: return settings.emgInUse[size_t(int(c) - int(Channel::Emg1))];
  }
}

// The cell block and one block per angle and EMG channel in use, in one transaction of the twins'
// database. The channel buffers start the next block at 0, so a partial last block ends in zeros;
// the cell block is not cleared.
void PlatformTest::writeBlocks() {
  TableAccess& cells = cellTwin_.table();
  TableAccess* failed = &cells;
  bool written = cells.beginTransaction(tables::Prompting::Silent) &&
                 cellTwin_.append(0, block_, kCellBlockCode, cellBlock_);
  for (int c = 0; written && c < kRecordedChannels; ++c) {
    const Channel channel = Channel(int(kFirstRecorded) + c);
    if (!channelInUse(channel)) continue;
    failed = &channelTwin_.table();
    written = channelTwin_.append(0, block_, kChannelCodes[size_t(channel)], channelBlocks_[size_t(c)]);
  }
  if (written) {
    failed = &cells;
    written = cells.commit();
  } else {
    cells.rollback();
  }
  if (!written && twinFailure_.isEmpty())
    twinFailure_ = QStringLiteral("A block of the recording could not be kept: ") + failed->errorText();
  for (auto& samples : channelBlocks_) samples.fill(0);
  pending_ = false;
}

}  // namespace kinovar::multichannel_test
