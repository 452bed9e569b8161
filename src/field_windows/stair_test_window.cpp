#include "field_windows/stair_test_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include <algorithm>
#include <utility>
#include <vector>

#include "core/picture.h"
#include "link/frame_rules.h"
#include "link/unit_link.h"
#include "platform/prompt.h"
#include "platform/shown_text.h"
#include "testkit/person_choice.h"
#include "testkit/status_notes.h"
#include "testkit/test_helpers.h"
#include "testkit/window_controls.h"
#include "trials/gap_drop.h"
#include "trials/test_clock.h"

namespace kinovar::field_windows {
namespace {

using field_test::StairChange;
using field_test::StairSide;
using testkit::named;

// What the stair test waits for before it is armed (lineQuiet()).
constexpr const char* kStairsClear = shownText("Waiting for the stairs to be clear");
// A climb begun while the test waited on clear stairs after frames were lost.
constexpr const char* kClimbUnmeasured = shownText("Frames were lost on the line: the climb was not measured");

// A second of the line without one frame: the unit is not sending. The silence is the line's own,
// from the last frame's arrival to where the line was heard, so neither ticks that come faster or
// slower than the timer's nor a reading held up by a question move it.
constexpr std::chrono::milliseconds kSilenceBeforeSyncLost{1000};

testkit::TestWindowSpec stairSpec() {
  testkit::TestWindowSpec s{.procedure = QStringLiteral("TestStair"),
                            .caption = QStringLiteral("Stair test"),
                            .settingsKey = field_test::kStairSetupKey,
                            .numbers = {{TestFamily::StairTest1, QStringLiteral("StairTest1"), QStringLiteral("STAIR1:TESTNO")}}};
  s.link.serialTexts = {"STAIR"};
  s.link.serialWhateverModel = true;
  s.tickHundredths = 10;
  s.frames = frameRuleOf(FrameFamily::Stair, true);
  s.helpTopic = QStringLiteral("1032.htm");
  return s;
}

QString sideText(StairSide side) {
  switch (side) {
    case StairSide::Left: return translated("Left");
    case StairSide::Right: return translated("Right");
    default: return translated("Both");
  }
}

QTableWidgetItem* item(const QString& text) { return new QTableWidgetItem(text); }

// The list shows the detector's rows. Within one tick a bounce can take a start back and add a
// new one in its place, so the row count alone says nothing: the list is drawn again from the
// first row that differs from what it shows.
template <class Row, class Fill>
void followRows(QTableWidget* list, std::vector<Row>& shown, const std::vector<Row>& rows, Fill fill) {
  const auto first = std::mismatch(shown.begin(), shown.end(), rows.begin(), rows.end());
  const auto same = size_t(first.first - shown.begin());
  if (same == shown.size() && same == rows.size()) return;
  list->setRowCount(int(same));
  for (size_t i = same; i < rows.size(); ++i) {
    list->insertRow(int(i));
    fill(int(i), rows[i]);
  }
  shown = rows;
  list->scrollToBottom();
}

}  // namespace

StairTestWindow::StairTestWindow(QWidget* parent) : LiveTestWindow(stairSpec(), parent) {
  reader().stampFrames();  // a test is stored with the time it finished, the unit's silence on the line
  silence_.limit = kSilenceBeforeSyncLost;
  build();
}

StairTestWindow::~StairTestWindow() = default;

void StairTestWindow::bindSettings(trials::WindowSettings& settings) {
  field_test::bindStairSetup(settings, setup_);
  showSettings();
  detector_.hold();
  save_->setEnabled(false);
  reset_->setEnabled(false);
  say(translated("Select person"));
}

void StairTestWindow::showSettings() {
  const QSignalBlocker a(testType_), b(support_), c(stepHeight_), d(stepDepth_), e(minTime_), f(steps_);
  comments_->setText(setup_.comments);
  if (setup_.testType >= 1 && setup_.testType <= 3) testType_->setCurrentIndex(setup_.testType - 1);
  support_->setChecked(setup_.support != 0);
  stepHeight_->setValue(setup_.stepHeight);
  stepDepth_->setValue(setup_.stepDepth);
  minTime_->setValue(setup_.minTime);
  steps_->setValue(setup_.noOfSteps);
}

// Another person, or none (a group change), discards the test in the lists only when the operator
// agrees: a test is stored only under the person the list shows.
bool StairTestWindow::mayChoosePerson(int32_t next) {
  return next == testPerson_ || testkit::MayDropUnsavedData(!detector_.events().empty());
}

// A person chosen arms the test (ResetStairTest), also after a climb was dropped; none (a group
// change) leaves it stopped.
void StairTestWindow::onPersonChosen() {
  const int32_t person = persons_->person();
  if (person == testPerson_) return;
  testPerson_ = person;
  if (person == 0) {
    stopAwaitingArming();
    detector_.clear(setup_.detection());
    startDoubted_ = false;
    showLists();
    save_->setEnabled(false);
    reset_->setEnabled(false);
    // Reset is closed without a person: the line names the choice that arms the test instead.
    const QString select = translated("Select person");
    say(choiceDrop() ? testkit::statusParts(translated(choiceDrop()), select) : select);
    return;
  }
  resetForTest();
}

void StairTestWindow::endUnderWay(const char* why) {
  detector_.endClimb();
  dropSaid_ = true;
  showLists();
  save_->setEnabled(false);
  say(withRearming(translated(why)));
}

testkit::LineQuiet StairTestWindow::lineQuiet() const {
  return {.quiet = detector_.quiet().atLeast(double(field_test::StairDetector::kClearFrames) / 100.0),
          .awaited = kStairsClear,
          .losing = detector_.quiet().losing()};
}

// Armed, the detector waits for its first start (state 1); held, it only follows the contacts.
void StairTestWindow::arm() {
  startDoubted_ = false;
  detector_.arm();
}

void StairTestWindow::hold() { detector_.hold(); }

// After a drop, nothing until the operator's reset or a person chosen.
const char* StairTestWindow::familyDisarmedUntil() const {
  return testPerson_ != 0 && dropSaid_ ? testkit::kResetArmsAgain : nullptr;
}

// The stairs were clear for a second: the test is armed.
void StairTestWindow::disarmedChanged() {
  if (!dropSaid_ && testPerson_ != 0 && !detector_.climbUnderWay() && !save_->isEnabled()) showReadiness();
}

// What a change of choice dropped, with what the test waits for; else what it waits for, or "Ready".
void StairTestWindow::showReadiness() {
  if (testPerson_ == 0) return say(translated("Select person"));
  const char* until = disarmedUntil();
  if (choiceDrop()) return say(withRearming(translated(choiceDrop())));
  if (climbUnmeasured_) {
    const QString said = translated(kClimbUnmeasured);
    return say(until ? withRearming(said) : testkit::statusParts(said, translated("Ready")));
  }
  say(translated(until ? until : "Ready"));
}

// The type counts the steps of a climb from its start: a climb under way began under the type
// before, and one listed was counted by it, so it goes as with another person (asked first).
void StairTestWindow::chooseTestType(int type) {
  const QSignalBlocker quiet(testType_);
  if (type != setup_.testType &&
      !mayChangeChoice(testkit::ChoiceKind::TestType,
                       [this] { return testkit::MayDropUnsavedData(!detector_.events().empty()); })) {
    testType_->setCurrentIndex(setup_.testType - 1);
    return;
  }
  setup_.testType = type;
  testType_->setCurrentIndex(type - 1);
  if (!dropSaid_) resetForTest();
}

// The set-up typed is the one the test is stored with, whether the test is armed, under way or
// finished and not yet saved: the powers listed are worked again on the height typed, as the
// report works them from the stored test, and the climb counts to the number of steps typed.
void StairTestWindow::followSetup() {
  detector_.followSetup(setup_.detection());
  showLists();
}

void StairTestWindow::resetTest() {
  forgetChoiceDrop();
  climbUnmeasured_ = false;
  resetForTest();
}

// ResetStairTest: the lists emptied, and the test armed once the stairs were clear for a second.
void StairTestWindow::resetForTest() {
  dropSaid_ = false;
  if (testPerson_ == 0) {
    say(translated("Select person"));
    return;
  }
  detector_.clear(setup_.detection());
  showLists();
  save_->setEnabled(false);
  reset_->setEnabled(true);
  armWhenQuiet();
  showReadiness();
}

ReadTick StairTestWindow::readFrames() {
  if (!synchronised_) return {};
  // Two frames of one reading can lie a second apart only when the reading spans a second of the
  // line (a box held the ticks): only then is every frame's arrival looked at.
  const bool maySpanSilence = silence_.lastFrame && reader().lineNow() - *silence_.lastFrame >= silence_.limit;
  const field_test::StairTick tick =
      field_test::ReadStairFrames(detector_, reader(), armPoint(), maySpanSilence ? &silence_ : nullptr);
  const bool silent = silentForASecond(tick.read);
  showIndicators();
  if (tick.change == StairChange::Started) {
    climbUnmeasured_ = false;
    say(translated("Testing..."));
  }
  if (tick.change == StairChange::StartInDoubt) {
    startDoubted_ = true;
    armWhenQuiet();
  }
  // Frames lost before the first start hold the test until the stairs were clear for a second: a
  // climb begun meanwhile (or inside the gap) has no start the test saw, so it goes unmeasured, and
  // the line says so rather than only that it waits.
  if (startDoubted_ && armingAwaited() && !detector_.stairsClear() && !climbUnmeasured_) {
    climbUnmeasured_ = true;
    showReadiness();
  }
  if (tick.change == StairChange::Dropped) {
    dropSaid_ = true;
    say(withRearming(translated(trials::gapDropText(trials::GapDrop::Climb))));
  }
  if (tick.change == StairChange::Finished) {
    const trials::TestClock clock = trials::TestClock::atArrival([&] { return tick.finishedArrival; });
    const trials::ClockStamp finished = clock.stamp();  // day and time of one reading
    finishedDate_ = finished.day;
    finishedTime_ = finished.hundredths;
    say(translated("Finished"));
    save_->setEnabled(true);
  }
  showLists();
  if (silent) lostSync();
  return tick.read;
}

// Between two frames of one reading (ReadStairFrames watched them), or from the last frame's
// arrival, or from where the line was first heard while none came, to where it is heard now.
bool StairTestWindow::silentForASecond(const ReadTick& read) {
  if (silence_.found) return true;  // between two frames of this reading
  const std::optional<ArrivalClock::time_point> heard = reader().heardUntil();
  if (!heard) return false;
  if (read.frames > 0) silence_.lastFrame = reader().frameArrival().value_or(*heard);
  else if (!silence_.lastFrame) silence_.lastFrame = *heard;
  return *heard - *silence_.lastFrame >= kSilenceBeforeSyncLost;
}

// The unit sends nothing: it is stopped and the window reads no more until it is opened again.
void StairTestWindow::lostSync() {
  synchronised_ = false;
  ResetUnit();
  PromptService::ask(QStringLiteral("Unable to find synch"), QString(), PromptIcon::Exclamation, ButtonOk, ButtonOk);
}

// The status line says what the test waits for, or that the unit went away.
void StairTestWindow::say(const QString& text) { status_->setText(lineText(text)); }

void StairTestWindow::unitWentAway() { say({}); }

void StairTestWindow::showIndicators() {
  left_->setVisible(detector_.leftShown());
  right_->setVisible(detector_.rightShown());
}

void StairTestWindow::showLists() {
  followRows(events_, shownEvents_, detector_.events(), [this](int row, const field_test::StairEventRow& event) {
    events_->setItem(row, 0, item(QString::number(event.number)));
    events_->setItem(row, 1, item(shownFigure(event.time, 2)));
    events_->setItem(row, 2, item(event.start ? translated("Start") : translated("Stop")));
    events_->setItem(row, 3, item(sideText(event.side)));
  });
  followRows(stepList_, shownSteps_, detector_.steps(), [this](int row, const field_test::StairStepRow& step) {
    stepList_->setItem(row, 0, item(QString::number(step.number)));
    stepList_->setItem(row, 1, item(sideText(step.side)));
    stepList_->setItem(row, 2, item(shownFigure(step.time, 2)));
    stepList_->setItem(row, 3, item(shownFigure(step.power, 2)));
  });
}

void StairTestWindow::saveTest() {
  if (detector_.events().empty()) return;
  if (!field_test::SaveStairTest({.person = testPerson_, .group = persons_->storedGroup(), .date = finishedDate_,
                                  .time = finishedTime_, .setup = setup_, .detector = detector_}))
    return;  // the failure is told; the rows stay
  noteSaved();
  resetTest();
}

}  // namespace kinovar::field_windows
