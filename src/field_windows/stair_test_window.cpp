#include "field_windows/stair_test_window.h"

#include <QCheckBox>
#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "link/unit_link.h"
#include "platform/prompt.h"
#include "testkit/person_choice.h"
#include "testkit/test_helpers.h"
#include "testkit/window_controls.h"
#include "testkit/window_frame.h"
#include "trials/test_clock.h"

namespace kinovar::field_windows {
namespace {

using field_test::StairChange;
using field_test::StairSide;
using testkit::named;
using testkit::tr_;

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
  s.frames = field_test::stairFrameRule();
  s.helpTopic = QStringLiteral("1032.htm");
  return s;
}

QString sideText(StairSide side) {
  switch (side) {
    case StairSide::Left: return tr_("Left");
    case StairSide::Right: return tr_("Right");
    default: return tr_("Both");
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

QTableWidget* listOf(const char* name, const QStringList& titles) {
  auto* list = named(new QTableWidget(0, int(titles.size())), name);
  list->setHorizontalHeaderLabels(titles);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->verticalHeader()->hide();
  list->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  return list;
}

// A contact indicator: a round lamp, shown while its contact is clear.
QLabel* lamp(const char* name, const char* colour) {
  auto* label = named(new QLabel, name);
  label->setFixedSize(28, 28);
  label->setStyleSheet(QStringLiteral("background:%1; border-radius:14px; border:1px solid black;").arg(QLatin1String(colour)));
  return label;
}

}  // namespace

StairTestWindow::StairTestWindow(QWidget* parent) : LiveTestWindow(stairSpec(), parent) { build(); }

StairTestWindow::~StairTestWindow() = default;

void StairTestWindow::build() {
  testkit::WindowFrame frame = testkit::buildWindowFrame(*this, buildChoices(), nullptr);
  named(frame.options->addAction(tr_("&Close"), this, &QWidget::close), "EXIT");
  status_ = frame.status;
  frame.body->addWidget(buildLists(), 1);
}

QWidget* StairTestWindow::buildChoices() {
  auto* box = new QWidget;
  auto* grid = new QGridLayout(box);
  groupList_ = new QComboBox;
  personList_ = new QComboBox;
  persons_ = new testkit::PersonChoice(groupList_, personList_, this);
  persons_->mayChange = [this](int32_t, int32_t next) { return mayChoosePerson(next); };
  connect(persons_, &testkit::PersonChoice::personChosen, this, [this](int32_t, int32_t) { onPersonChosen(); });
  comments_ = named(new QLineEdit, "STAIR1:COMMENTS");
  comments_->setMaxLength(40);
  connect(comments_, &QLineEdit::textEdited, this, [this](const QString& text) { setup_.comments = text; });
  testType_ = named(new QComboBox, "STAIR1:TESTTYPE");
  testType_->addItems({tr_("Normal"), tr_("Half"), tr_("Crutches")});
  connect(testType_, &QComboBox::activated, this, [this](int index) { setup_.testType = index + 1; });
  support_ = named(new QCheckBox(tr_("Walk with support")), "STAIR1:SUPPORT");
  connect(support_, &QCheckBox::toggled, this, [this](bool on) { setup_.support = on ? 1 : 0; });
  stepHeight_ = testkit::intSpin("STAIR1:STEPHIGHT", 0, 9999, 170);
  stepDepth_ = testkit::intSpin("STAIR1:STEPDEPTH", 0, 9999, 300);
  minTime_ = testkit::intSpin("MINTIME", 1, 100, 20);
  steps_ = testkit::intSpin("STAIR1:NOOFSTEPS", 1, 1000, 5);
  const std::pair<QSpinBox*, int32_t*> follows[] = {
      {stepHeight_, &setup_.stepHeight}, {stepDepth_, &setup_.stepDepth}, {minTime_, &setup_.minTime}, {steps_, &setup_.noOfSteps}};
  for (const auto& [spin, value] : follows)
    connect(spin, &QSpinBox::valueChanged, this, [target = value](int v) { *target = v; });
  left_ = lamp("ELLIPSELEFT", "limegreen");
  right_ = lamp("ELLIPSERIGHT", "limegreen");
  int r = 0;
  grid->addWidget(new QLabel(tr_("Group:")), r, 0);
  grid->addWidget(groupList_, r++, 1, 1, 2);
  grid->addWidget(new QLabel(tr_("Person:")), r, 0);
  grid->addWidget(personList_, r, 1);
  grid->addWidget(testkit::newPersonButton("BUTTONQUICKADD", persons_, PromptIcon::Exclamation), r++, 2);
  grid->addWidget(new QLabel(tr_("Comments:")), r, 0);
  grid->addWidget(comments_, r++, 1, 1, 2);
  auto* setupBox = named(new QGroupBox(tr_("Setup")), "GROUP1");
  auto* setupGrid = new QGridLayout(setupBox);
  int s = 0;
  setupGrid->addWidget(new QLabel(tr_("Test type")), s, 0);
  setupGrid->addWidget(testType_, s, 1);
  setupGrid->addWidget(support_, s++, 2);
  const std::pair<const char*, QSpinBox*> spins[] = {{"Step Hight[mm]:", stepHeight_},
                                                     {"Step Depth[mm]:", stepDepth_},
                                                     {"Min step time [1/100s]:", minTime_},
                                                     {"Number of steps:", steps_}};
  for (const auto& [label, spin] : spins) {
    setupGrid->addWidget(new QLabel(tr_(label)), s, 0);
    setupGrid->addWidget(spin, s++, 1);
  }
  grid->addWidget(setupBox, r++, 0, 1, 3);
  auto* lamps = new QHBoxLayout;
  lamps->addWidget(left_);
  lamps->addWidget(right_);
  lamps->addStretch(1);
  grid->addLayout(lamps, r++, 0, 1, 3);
  grid->setRowStretch(r, 1);
  return box;
}

QWidget* StairTestWindow::buildLists() {
  auto* box = new QWidget;
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* lists = new QHBoxLayout;
  events_ = listOf("LIST1", {tr_("State"), tr_("Time[s]"), tr_("Action"), tr_("Side")});
  stepList_ = listOf("LIST2", {tr_("Step no."), tr_("Side"), tr_("Time[s]"), tr_("AP [W/bw]")});
  for (const auto& [caption, list] : {std::pair{"Steps", events_}, std::pair{"Work", stepList_}}) {
    auto* column = new QVBoxLayout;
    column->addWidget(new QLabel(tr_(caption)));
    column->addWidget(list, 1);
    lists->addLayout(column);
  }
  layout->addLayout(lists, 1);
  auto* buttons = new QHBoxLayout;
  save_ = testkit::button("BUTTONSAVETEST", "Save test", this, [this] { saveTest(); });
  reset_ = testkit::button("BUTTONRESET", "Reset", this, [this] { resetTest(); });
  buttons->addWidget(save_);
  buttons->addWidget(reset_);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  return box;
}

void StairTestWindow::fillDropLists() { persons_->fill(); }

void StairTestWindow::bindSettings(trials::WindowSettings& settings) {
  field_test::bindStairSetup(settings, setup_);
  showSettings();
  detector_.stop();
  save_->setEnabled(false);
  reset_->setEnabled(false);
  status_->setText(tr_("Select person"));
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
    status_->setText(tr_("Select person"));
    return;
  }
  resetTest();
}

void StairTestWindow::resetTest() {
  if (testPerson_ == 0) {
    status_->setText(tr_("Select person"));
    return;
  }
  detector_.reset(setup_.detection());
  showLists();
  save_->setEnabled(false);
  reset_->setEnabled(true);
  status_->setText(tr_("Ready"));
}

ReadTick StairTestWindow::readFrames() {
  if (!synchronised_) return {};
  const field_test::StairTick tick = field_test::ReadStairFrames(detector_, reader());
  const auto now = std::chrono::steady_clock::now();
  if (tick.read.frames > 0 || silentTicks_ == 0) silentSince_ = now;
  silentTicks_ = tick.read.frames > 0 ? 0 : silentTicks_ + 1;
  showIndicators();
  if (tick.change == StairChange::Started) status_->setText(tr_("Testing..."));
  if (tick.change == StairChange::Dropped) status_->setText(tr_("Ready"));
  if (tick.change == StairChange::Finished) {
    const trials::TestClock clock = trials::TestClock::system();
    finishedDate_ = clock.today();
    finishedTime_ = clock.now();
    status_->setText(tr_("Finished"));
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
    events_->setItem(row, 1, item(QString::number(double(event.time), 'f', 2)));
    events_->setItem(row, 2, item(event.start ? tr_("Start") : tr_("Stop")));
    events_->setItem(row, 3, item(sideText(event.side)));
  });
  followRows(stepList_, shownSteps_, detector_.steps(), [this](int row, const field_test::StairStepRow& step) {
    stepList_->setItem(row, 0, item(QString::number(step.number)));
    stepList_->setItem(row, 1, item(sideText(step.side)));
    stepList_->setItem(row, 2, item(QString::number(double(step.time), 'f', 2)));
    stepList_->setItem(row, 3, item(QString::number(double(step.power), 'f', 2)));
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
