#include "jump_windows/jump_test_window.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "charts/live_graph_calls.h"
#include "charts/result_chart.h"
#include "core/picture.h"
#include "jump_windows/jump_pictures.h"
#include "jump_windows/jump_window_controls.h"
#include "jump_windows/jump_window_lists.h"
#include "link/frame_rules.h"
#include "link/unit_link.h"
#include "platform/shown_text.h"
#include "shell/global_data.h"
#include "testkit/person_choice.h"
#include "testkit/test_helpers.h"
#include "jump_test/jump_parking.h"
#include "jump_test/jump_reader.h"
#include "jump_test/jump_save.h"
#include "trials/list_actions.h"
#include "trials/serial_unit.h"
#include "translation/tp_str.h"
#include "widgets/marked_list.h"
#include "widgets/number_box.h"

namespace kinovar::jump_windows {
namespace {

using namespace jump_test;

bool modelIs(std::initializer_list<UnitModel> models) {
  const int32_t model = unitLink().kvType;
  for (UnitModel m : models)
    if (model == int32_t(m)) return true;
  return false;
}

// How the window starts the unit, per model; the start command of the sensor follows
// (sensorStart), added once the settings are read.
testkit::TestWindowSpec jumpSpec() {
  testkit::TestWindowSpec s{.procedure = QStringLiteral("TestJump"),
                            .caption = QStringLiteral("Jump test "),
                            .settingsKey = QStringLiteral("JumpSetup"),
                            .numbers = {{TestFamily::JumpTest1, QStringLiteral("JumpTest1"), QStringLiteral("JUMP1:TESTNO")}}};
  s.link.serialTexts = {"500"};
  if (modelIs({UnitModel::Q71, UnitModel::Q71x})) s.link.usbCommands = {{'J', 0}, {'U', 2}, {'W', 2}};
  if (modelIs({UnitModel::Q73, UnitModel::Q75x}))
    s.link.usbCommands = {{'J', 0}, {'m', 'F'}, {'H', 9}, {'U', 2}, {'W', 2}};
  if (modelIs({UnitModel::Q78})) s.link.usbCommands = {{'J', 0}, {'m', 'F'}, {'H', 9}};
  s.tickHundredths = 5;
  s.frames = frameRuleOf(FrameFamily::MatEvents, modelIs({UnitModel::Q62x}));
  s.helpTopic = QStringLiteral("1019.htm");
  return s;
}

// What the mat waits for before it is armed (lineQuiet()).
constexpr const char* kMatHeld = shownText("Waiting for the mat to be still for 2 s");
static_assert(JumpTest::kMatStillSeconds == 2.0, "kMatHeld names the still time");
// A series that stopped (by the operator, a gap or a change of choice) takes no jump until then.
constexpr const char* kSeriesStopped = shownText("The series has stopped: save it, or Reset for a new series");

template <class Box>
void setQuietly(Box* box, double value) {
  const QSignalBlocker quiet(box);
  box->setValue(value);
}

}  // namespace

JumpTestWindow::JumpTestWindow(QWidget* parent) : LiveTestWindow(jumpSpec(), parent) {
  build();
  connectHooks();
}

JumpTestWindow::~JumpTestWindow() = default;

const charts::ChartModel& JumpTestWindow::chart() const { return chart_->model(); }

void JumpTestWindow::connectHooks() {
  // Only the chosen type's list is charted: a park that restores every list leaves its chart.
  test_.hooks.listChanged = [this](JumpType type) {
    if (type == test_.choices.jumpType) DrawJumpChart(type);
  };
  test_.hooks.gapDrop = [this](trials::GapDrop what) { showGapDrop(what); };
  test_.hooks.beep = [this] {
    testkit::AcceptedTrialBeep();
    // A new trial: the notes of a save or of trials kept before it have had their moment (what a
    // gap dropped stays said), unless it was made while the save's question stood open.
    if (notes_.trialCame(reader().frameArrival())) showLine();
  };
  test_.hooks.stateChanged = [this] { showState(); };
  platform_.hooks.openGraph = [this] { OpenPlatformGraph(); };
  platform_.hooks.graphUpdate = [](float force) { charts::PlatformUpdate(force); };
  platform_.hooks.stateChanged = [this] { showPlatform(); };
}

void JumpTestWindow::fillDropLists() {
  persons_->fill();
  fillDescriptions(QString());
  groupList_->setFocus();  // the first choice the user makes
  showReadiness();
}

void JumpTestWindow::bindSettings(trials::WindowSettings& settings) {
  bindJumpSetup(settings, setup_);
  setQuietly(yMin_, setup_.yMinF);
  setQuietly(yMax_, setup_.yMaxF);
  applyFeedback();
  showPlatform();
}

// The sensor the window opens on, and its start command after the model's.
bool JumpTestWindow::readyToStart() {
  const std::optional<PlatformCells> cells = LoadPlatformSensor();
  if (cells) platform_.cells = *cells;
  forcePlatform_->setEnabled(cells.has_value());
  showSensor(openingSensor(setup_.sensorType, cells && cells->offset[0] != 0.0F));
  startSensor_ = sensor_;
  const testkit::LinkStartPlan start = sensorStart(sensor_);
  testkit::LinkStartPlan& plan = linkStart();
  plan.serialTexts.insert(plan.serialTexts.end(), start.serialTexts.begin(), start.serialTexts.end());
  plan.usbCommands.insert(plan.usbCommands.end(), start.usbCommands.begin(), start.usbCommands.end());
  return true;
}

// A sensor chosen while the start was on its way still needs its own stream command.
void JumpTestWindow::linkReady() {
  if (sensor_ != startSensor_) return ApplySensor(sensor_);
  sensorStarted_ = true;
}

testkit::LinkStartPlan JumpTestWindow::sensorStart(JumpSensor sensor) const {
  const bool platform = sensor == JumpSensor::ForcePlatform;
  testkit::LinkStartPlan start{.serialTexts = {platform ? "PLATFORM" : "JUMP"}};
  start.usbCommands = {{'A', platform ? 'C' : 'D'}};
  if (!platform && modelIs({UnitModel::Q73, UnitModel::Q75x}))
    start.usbCommands.insert(start.usbCommands.end(), {{'J', 0}, {'J', 0}, {'J', 0}});
  return start;
}

void JumpTestWindow::ApplySensor(JumpSensor sensor) {
  sensorStarted_ = false;
  test_.matRestarted();
  showSensor(sensor);
  if (linkStarted()) changeMode(sensorStart(sensor), [this] { sensorStarted_ = true; });
}

void JumpTestWindow::showSensor(JumpSensor sensor) {
  sensor_ = sensor;
  setup_.sensorType = int32_t(sensor);
  test_.choices.sensor = sensor;
  platformGroup_->setVisible(sensor == JumpSensor::ForcePlatform);
  lightMat_->setChecked(sensor == JumpSensor::LightMat);
  contactMat_->setChecked(sensor == JumpSensor::ContactMat);
  forcePlatform_->setChecked(sensor == JumpSensor::ForcePlatform);
  updateStartStop();
  fillTypeList();
}

// The list follows the sensor; a type chosen before stays chosen, even one the list no longer
// offers.
void JumpTestWindow::fillTypeList() {
  const QSignalBlocker quiet(typeList_);
  typeList_->clear();
  static const char* const kTexts[] = {"",
                                       "Squat Jump (SJ)",
                                       "Counter Movement Jump (CMJ)",
                                       "Drop Jump (DJ)",
                                       "Rebound Jump (RJ)",
                                       "Load Jump (LJ)",
                                       "Counter Movement Jump with arm swing (CMJas)",
                                       "Series of Jumps"};
  for (JumpType type : jumpTypesFor(sensor_)) typeList_->addItem(translated(kTexts[int(type)]), int(type));
  typeList_->setCurrentIndex(typeList_->findData(int(test_.choices.jumpType)));
}

std::vector<JumpType> JumpTestWindow::typeList() const {
  std::vector<JumpType> types;
  for (int i = 0; i < typeList_->count(); ++i) types.push_back(JumpType(typeList_->itemData(i).toInt()));
  return types;
}

ReadTick JumpTestWindow::readFrames() {
  if (!sensorStarted_) return {};
  return sensor_ == JumpSensor::ForcePlatform ? ReadPlatformFrames(platform_, reader())
                                              : ReadJumpEvent(test_, reader(), armPoint());
}

void JumpTestWindow::afterTick() {
  for (ListGroup& group : groups_)
    if (group.view) group.view->refresh();
  if (test_.rebound.clockRunning) jumpTime_->setText(shownFigure(test_.rebound.jumpTime, 2));
  if (sensor_ == JumpSensor::ForcePlatform) platformForce_->setText(shownFigure(platform_.force(), 1));
}

// Before a person is chosen the type is kept and shown when the person comes: the order of the two
// choices does not matter.
void JumpTestWindow::chooseJumpType(JumpType type) {
  // The type shown chosen again changes nothing while its jump or test is under way: the stamps it
  // would clear would make the next landing start a rebound test again, emptying its list.
  if (type == test_.choices.jumpType && test_.person.id != 0 && underWay()) return;
  // A jump under way belongs to the type before.
  if (type != test_.choices.jumpType) changeChoice(testkit::ChoiceKind::TestType);
  notes_.moved();
  if (test_.person.id == 0) {
    test_.choices.jumpType = type;
    trials::tellSelectPerson();
  } else {
    showJumpType(type);
  }
  trials::sendSerialText("500");
  test_.timing.release = 0;
  if (test_.person.id != 0) armWhenQuiet();
  const QSignalBlocker quiet(typeList_);
  typeList_->setCurrentIndex(typeList_->findData(int(type)));
  showReadiness();
}

void JumpTestWindow::showJumpType(JumpType type) {
  test_.chooseJumpType(type);
  typeChosen_ = true;
  for (int code = 1; code <= 7; ++code) groupOf(JumpType(code)).box->setVisible(code == int(type));
  sideBox_->setVisible(type == JumpType::SquatJump || type == JumpType::CounterMovementJump ||
                       type == JumpType::DropJump || type == JumpType::ArmSwingJump);
  picture_ = jumpPictureName(type);
  image_->setPixmap(jumpPicture(picture_));
  DrawJumpChart(type);
  updateStartStop();
  showState();
}

QString JumpTestWindow::status() const { return status_->text(); }

// Stays until the operator's next choice, save or reset, so that it is seen whatever the ticks
// read meanwhile.
void JumpTestWindow::showGapDrop(trials::GapDrop what) {
  gapDrop_ = trials::gapDropText(what);
  // A drop jump begins at a landing from the box, and the landing of the jump after it reads as
  // one: after events lost the mat arms again only once still, so the rest of the movement starts
  // no drop jump.
  if (what == trials::GapDrop::Jump && test_.choices.jumpType == JumpType::DropJump) armWhenQuiet();
  showLine();
}

bool JumpTestWindow::underWay() const {
  return platform_.recording() || (sensor_ != JumpSensor::ForcePlatform && test_.matJumpUnderWay());
}

// A jump on the platform is said on the platform's line; one on the mat on the status line (the
// change's choiceDrop()), at once and again by the window's resets for the new choice, until the
// next choice, save or reset, with what the mat waits for.
void JumpTestWindow::endUnderWay(const char* why) {
  if (platform_.recording()) platform_.endJumpUnderWay(why);
  if (sensor_ == JumpSensor::ForcePlatform || !test_.endMatJumpUnderWay()) return;
  // The rest of the movement is no jump of the next choice: the mat is armed again once still.
  armWhenQuiet();
  showState();
  showLine();
}

testkit::LineQuiet JumpTestWindow::lineQuiet() const {
  if (sensor_ == JumpSensor::ForcePlatform) return {};
  return {.quiet = test_.matStill(), .awaited = kMatHeld, .losing = test_.quiet().losing()};
}

// The mat takes nothing of what comes while the rebound test or the series of the list shown has
// ended (or was dropped) and waits for its save or Reset.
const char* JumpTestWindow::familyDisarmedUntil() const {
  if (sensor_ == JumpSensor::ForcePlatform || !typeChosen_ || test_.person.id == 0) return nullptr;
  if (test_.choices.jumpType == JumpType::ReboundJump) {
    if (test_.reboundStage() == ReboundStage::Dropped) return testkit::kResetArmsAgain;
    if (test_.reboundStage() == ReboundStage::Ended) return kReboundEnded;
  }
  if (test_.choices.jumpType == JumpType::Series && test_.series.finished) return kSeriesStopped;
  return nullptr;
}

void JumpTestWindow::disarmedChanged() { showLine(); }

// The operator's next step: what a gap dropped has been seen.
void JumpTestWindow::showReadiness() {
  gapDrop_ = nullptr;
  showLine();
}

// What was dropped (by a gap, or by a change of choice) with what arms the mat again; else the
// choice to make, what arms the mat again, or "Ready"; then the notes.
void JumpTestWindow::showLine() {
  const char* dropped = gapDrop_ ? gapDrop_ : choiceDrop();
  const char* until = disarmedUntil();
  disarmedShown_ = until;
  // With the person blanked (a group change) the person is what arms the mat again.
  const QString text = dropped && test_.person.id == 0
                           ? testkit::statusParts(translated(dropped), translated("Select person"))
                       : dropped              ? withRearming(translated(dropped))
                       : test_.person.id == 0 ? translated("Choose a person to start measuring")
                       : !typeChosen_         ? translated("Choose a jump type to start measuring")
                       : until                ? withRearming(QString())
                                              : translated("Ready: the jumps are measured");
  status_->setText(notes_.line(unlessUnitGone(text), size_t(test_.choices.jumpType), listsPersonName_, unitGone()));
}

void JumpTestWindow::applyControls() {
  if (!test_.setDropHeight(dropHeight_->value())) setQuietly(dropHeight_, test_.choices.dropHeight);
  if (!test_.setReboundDuration(reboundTime_->value())) setQuietly(reboundTime_, test_.rebound.duration);
  showState();  // the rebound test's wait names its duration
}

void JumpTestWindow::applyFeedback() {
  test_.series.useFeedback = int16_t(useFeedback_->isChecked());
  test_.series.feedbackBase = float(feedbackBase_->value());
  test_.series.feedbackPercent = feedbackPercent_->value();
  test_.updateFeedbackHeight();
  for (QWidget* w : feedbackControls_) w->setVisible(useFeedback_->isChecked());
  DrawJumpChart(charted_);
}

void JumpTestWindow::updateStartStop() {
  startStop_->setEnabled(typeChosen_ && test_.person.id != 0 && platformGroup_->isVisibleTo(this));
}

void JumpTestWindow::save(JumpType list) {
  if (test_.person.id == 0) return trials::tellSelectPerson();
  test_.choices.group = persons_->storedGroup();
  bool saved = false;
  if (list == JumpType::ReboundJump || list == JumpType::Series) {
    const SetSaved set = list == JumpType::ReboundJump ? SaveReboundTest(test_) : SaveSeries(test_);
    // Stored or not, the test was armed again: as after its Reset, the next begins at the first
    // landing once the mat is still, so the bounces that go on after the save begin no test.
    if (set != SetSaved::Refused) armWhenQuiet();
    saved = set == SetSaved::Stored;
  } else {
    saved = SaveJumpList(test_, list);
  }
  if (saved) {
    notes_.dealtWith(size_t(list));  // the trials that came back were dealt with
    notes_.saved(reader().lineNow());
    forgetChoiceDrop();
  }
  showState();
  showReadiness();
}

testkit::KitWindow::Unsaved JumpTestWindow::parkUnsaved() {
  if (test_.lists.rowCount() == 0) return Unsaved::None;
  // A rebound test running when the window closes ends at its last jump measured, as with a change
  // of person: it is parked with its figures, to be saved when it comes back. Parked running, it
  // would come back with figures of 0, and its next landing would empty its list.
  if (test_.reboundStage() == ReboundStage::Running && test_.endMatJumpUnderWay()) showState();
  // Each list by the title of its group: one jump type is shown at a time.
  std::vector<KeptTrials> kept;
  for (int code = 1; code <= 7; ++code)
    kept.push_back({.test = groupOf(JumpType(code)).box->title(), .trials = test_.lists.rowsOf(JumpType(code))});
  if (SwapParkedJumpTrials(test_, 0, true) != trials::TrialParking::Swap::Closed) return Unsaved::NotParked;
  // The lists are empty now: their views and the figures follow before the note is shown over
  // them, else the rows that went stay drawn, blank.
  test_.UpdateBestJumps();
  DrawJumpChart(test_.choices.jumpType);
  noteParked(kept, listsPersonName_);
  return Unsaved::None;
}

void JumpTestWindow::closing() {
  sensorStarted_ = false;
  if (charts::PlatformStatus()) {
    const charts::GraphRect rect = charts::PlatformGetPos();
    setup_.platformX1 = rect.x1;
    setup_.platformY1 = rect.y1;
    setup_.platformX2 = rect.x2;
    setup_.platformY2 = rect.y2;
  }
  setup_.sensorType = int32_t(sensor_);
}

void provideJumpWindows() {
  testkit::provideTestWindow<JumpTestWindow>(QStringLiteral("TestJump"));
}

}  // namespace kinovar::jump_windows
