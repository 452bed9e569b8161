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
#include "testkit/test_helpers.h"
#include "testkit/window_controls.h"
#include "trials/gap_drop.h"
#include "trials/test_clock.h"

namespace kinovar::field_windows {
namespace {

using field_test::StairChange;
using field_test::StairSide;
using testkit::named;

// What arms the stair detector for its first start (disarmedUntil()).
constexpr const char* kStairsClear = shownText("Waiting for the stairs to be clear");

// A second of ticks without one frame: the unit is not sending. Both the ticks and the time are
// counted, so ticks that come faster than the timer's (a catch-up, a test) do not end the test
// while the line is merely slow.
constexpr int kSilentTicksBeforeSyncLost = 10;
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

StairTestWindow::StairTestWindow(QWidget* parent) : LiveTestWindow(stairSpec(), parent) { build(); }

StairTestWindow::~StairTestWindow() = default;

void StairTestWindow::bindSettings(trials::WindowSettings& settings) {
  field_test::bindStairSetup(settings, setup_);
  showSettings();
  detector_.stop();
  save_->setEnabled(false);
  reset_->setEnabled(false);
  status_->setText(translated("Select person"));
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

// A climb dropped (by the change, or by a gap before it) leaves the detector stopped, and said,
// until the operator's reset: the person before may still be on the stairs.
void StairTestWindow::onPersonChosen() {
  const int32_t person = persons_->person();
  if (person == testPerson_) return;
  testPerson_ = person;
  if (person == 0) {
    detector_.reset(setup_.detection());
    detector_.stop();
    showLists();
    save_->setEnabled(false);
    reset_->setEnabled(false);
    if (!dropSaid_) status_->setText(translated("Select person"));
    return;
  }
  if (dropSaid_) {
    reset_->setEnabled(true);
    return;
  }
  arm(std::exchange(personBefore_, true));
}

void StairTestWindow::endUnderWay(const char* why) {
  detector_.endClimb();
  dropSaid_ = true;
  showLists();
  save_->setEnabled(false);
  status_->setText(withRearming(translated(why)));
}

// After a drop, nothing until the operator's reset; once armed, no start until the stairs are
// clear (for a second after a change of person, who may still be on them).
const char* StairTestWindow::disarmedUntil() const {
  if (testPerson_ == 0) return nullptr;
  if (dropSaid_) return testkit::kResetArmsAgain;
  return detector_.waitsForClearStairs() ? kStairsClear : nullptr;
}

// The stairs were clear: the first start counts from now on (or someone stepped on them first).
void StairTestWindow::disarmedChanged() {
  if (!dropSaid_ && testPerson_ != 0 && (detector_.state() == 1 || detector_.state() == 2)) {
    const char* until = disarmedUntil();
    status_->setText(translated(until ? until : "Ready"));
  }
}

// The type counts the steps of a climb from its start: a climb under way began under the type
// before, and one listed was counted by it, so it goes as with another person (asked first).
void StairTestWindow::chooseTestType(int type) {
  const QSignalBlocker quiet(testType_);
  if (type != setup_.testType &&
      !mayChangeChoice([this] { return testkit::MayDropUnsavedData(!detector_.events().empty()); })) {
    testType_->setCurrentIndex(setup_.testType - 1);
    return;
  }
  setup_.testType = type;
  testType_->setCurrentIndex(type - 1);
  if (!dropSaid_) arm(false);
}

void StairTestWindow::resetTest() { arm(false); }

// Ready for a test of the person shown; after a change of person the person before may still be
// on the stairs, so the first start counts once the stairs were still.
void StairTestWindow::arm(bool stillFirst) {
  dropSaid_ = false;
  if (testPerson_ == 0) {
    status_->setText(translated("Select person"));
    return;
  }
  detector_.reset(setup_.detection(), stillFirst);
  showLists();
  save_->setEnabled(false);
  reset_->setEnabled(true);
  const char* until = disarmedUntil();
  status_->setText(translated(until ? until : "Ready"));
}

ReadTick StairTestWindow::readFrames() {
  if (!synchronised_) return {};
  const field_test::StairTick tick = field_test::ReadStairFrames(detector_, reader());
  const auto now = std::chrono::steady_clock::now();
  if (tick.read.frames > 0 || silentTicks_ == 0) silentSince_ = now;
  silentTicks_ = tick.read.frames > 0 ? 0 : silentTicks_ + 1;
  showIndicators();
  if (tick.change == StairChange::Started) status_->setText(translated("Testing..."));
  if (tick.change == StairChange::Dropped) {
    dropSaid_ = true;
    status_->setText(withRearming(translated(trials::gapDropText(trials::GapDrop::Climb))));
  }
  if (tick.change == StairChange::Finished) {
    const trials::TestClock clock = trials::TestClock::system();
    finishedDate_ = clock.today();
    finishedTime_ = clock.now();
    status_->setText(translated("Finished"));
    save_->setEnabled(true);
  }
  showLists();
  if (silentTicks_ >= kSilentTicksBeforeSyncLost && now - silentSince_ >= kSilenceBeforeSyncLost) lostSync();
  return tick.read;
}

// The unit sends nothing: it is stopped and the window reads no more until it is opened again.
void StairTestWindow::lostSync() {
  synchronised_ = false;
  ResetUnit();
  PromptService::ask(QStringLiteral("Unable to find synch"), QString(), PromptIcon::Exclamation, ButtonOk, ButtonOk);
}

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
  resetTest();
}

}  // namespace kinovar::field_windows
