#include "multichannel_windows/rehab_test_window.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>

#include "charts/live_graph_calls.h"
#include "charts/result_chart.h"
#include "lists/curve_helpers.h"
#include "lists/drop_list_fillers.h"
#include "lists/drop_lists.h"
#include "link/frame_rules.h"
#include "link/unit_link.h"
#include "load_test/load_choices.h"
#include "multichannel_test/rehab_reader.h"
#include "numeric/person_maths.h"
#include "platform/shown_text.h"
#include "shell/fixed_texts.h"
#include "shell/global_data.h"
#include "tables/dictionary.h"
#include "tables/table_access.h"
#include "testkit/person_choice.h"
#include "testkit/window_controls.h"
#include "trials/serial_unit.h"
#include "trials/trial_parking.h"
#include "widgets/marked_list.h"

namespace kinovar::multichannel_windows {
namespace {

using multichannel_test::RehabTest;
using multichannel_test::RehabType;
using multichannel_test::RehabVariant;

constexpr QRgb kGreen = 0x008000;

bool usbModel(int32_t model, int32_t from, int32_t to) { return model >= from && model <= to; }

// The unit's start: the serial unit's muscle stream; the USB units' F frames with the analogue
// channels, the newer models in their force mode at 100 frames a second first. The channel-1
// type ('U') joins the plan once the settings are read (readyToStart).
testkit::TestWindowSpec rehabSpec() {
  const int32_t model = unitLink().kvType;
  testkit::TestWindowSpec s{.procedure = QStringLiteral("TestRehab"),
                            .caption = QStringLiteral("Rehab test"),
                            .settingsKey = QStringLiteral("RehabSetup"),
                            .numbers = {{TestFamily::Rehab1, QStringLiteral("Rehab1"), QStringLiteral("REH1:TESTNO")}}};
  s.usesUnit = usbModel(model, 1, 6);
  s.tickHundredths = 5;
  s.frames = frameRuleOf(FrameFamily::Rehab, model == int32_t(UnitModel::Q62x));
  s.helpTopic = QStringLiteral("1013.htm");
  return s;
}

struct TypeRow {
  RehabType type;
  RehabVariant variant;
};
constexpr TypeRow kTypeRows[] = {{RehabType::Dynamic, RehabVariant::Concentric},
                                 {RehabType::Dynamic, RehabVariant::EccentricConcentric},
                                 {RehabType::Isometric, RehabVariant::None}};

// What the information line says of a failed check. An angle sensor the register does not hold
// fails without a box of its own; the line names it all the same.
const char* missing(RehabCheck failed) {
  return rehabCheckMessage(failed == RehabCheck::AngleLookup ? RehabCheck::AngleSensor : failed);
}

void tellUnsent(const char* what, LinkOutcome outcome) {
  if (outcome != LinkOutcome::Done) qWarning() << "TestRehab:" << what << "not sent:" << int(outcome);
}

}  // namespace

RehabTestWindow::RehabTestWindow(QWidget* parent) : LiveTestWindow(rehabSpec(), parent) {
  test_.list = &rows_;
  test_.hooks.velocityUpdate = [](float v) { charts::VelUpdate(v); };
  test_.hooks.loadTraceUpdate = [](float f) { charts::LoadtraceUpdate(f); };
  test_.hooks.forceUpdate = [](float f) { charts::F1Update(f); };
  test_.hooks.angleUpdate = [](float a) { charts::ANG1Update(a); };
  test_.hooks.info = [this](const QString& text) { setInfo(text); };
  test_.hooks.startStop = [this](int32_t state) { showStartStop(state); };
  test_.hooks.notStored = [this] { setInfo(translated(shownText("Trial not stored:")) + u' ' + notReadyReason_); };
  rows_.refreshed = [this] { RefreshRehabResults(); };
  build();
  trackGraph(charts::LiveFamily::Vel, &setup_.velPos);
  trackGraph(charts::LiveFamily::F1, &setup_.f1Pos);
  trackGraph(charts::LiveFamily::ANG1, &setup_.ang1Pos);
  trackGraph(charts::LiveFamily::Loadtrace, &setup_.loadtracePos);
}

RehabTestWindow::~RehabTestWindow() = default;

const charts::ChartModel& RehabTestWindow::chart() const { return chart_->model(); }

QString RehabTestWindow::info() const { return infoLine_->text(); }

// Opening: the trials waiting in Rehab1D, the chart, the choices blank.
void RehabTestWindow::fillDropLists() {
  multichannel_test::openRehabTrials();
  chart_->clear();
  angleActual_->setValue(90.0);
  encoderRequired_ = true;
  setXAxis(RehabXAxis::Position);
  loadGroup_->hide();
  startStop_->hide();
  showStartStop(RehabTest::kStopped);
  persons_->fill();
  showSide();
  notReady(shownText("Select person, test type and exercise"));
}

void RehabTestWindow::bindSettings(trials::WindowSettings& settings) {
  bindRehabSetup(settings, setup_);
  showSetup();
  RehabSensorState state = sensorState();
  if (!setup_.angle1SensorDescr.trimmed().isEmpty()) LookupRehabSensor(state, RehabSensor::Angle);
  if (!setup_.encoderDescr.trimmed().isEmpty()) LookupRehabSensor(state, RehabSensor::Encoder);
  if (!setup_.force1SensorDescr.trimmed().isEmpty()) LookupRehabSensor(state, RehabSensor::Channel1);
  if (!setup_.force2SensorDescr.trimmed().isEmpty()) LookupRehabSensor(state, RehabSensor::Channel2);
  ShowRehabChannelControls();
  syncTest();
}

bool RehabTestWindow::readyToStart() {
  const int32_t model = unitLink().kvType;
  testkit::LinkStartPlan& plan = linkStart();
  plan.serialTexts = {"MUSCLE"};
  plan.usbCommands = {{'J', 0}};
  if (usbModel(model, 4, 6)) plan.usbCommands.insert(plan.usbCommands.end(), {{'m', 'F'}, {'H', 9}});
  plan.usbCommands.push_back({'A', 'C'});
  plan.usbCommands.push_back({'U', uint8_t(setup_.ad1Type)});
  if (usbModel(model, 2, 5)) plan.usbCommands.push_back({'W', 2});
  return true;
}

ReadTick RehabTestWindow::readFrames() { return multichannel_test::ReadRehabFrames(test_, reader()); }

void RehabTestWindow::closing() {
  // The trials stay in Rehab1D for the next window; its free space is given back.
  tables::TableAccess::of(u"Rehab1D").close();
  trials::TrialParking parking;
  parking.list({.table = tables::Dictionary::instance().table(u"Rehab1D")});
  parking.pack();
}

RehabSensorState RehabTestWindow::sensorState() {
  return {.setup = &setup_, .choices = &test_.choices, .calibration = &test_.calibration, .encoderRequired = encoderRequired_};
}

// What the test reads of the window's choices.
void RehabTestWindow::syncTest() {
  multichannel_test::RehabChoices& c = test_.choices;
  c.type = type_;
  c.variant = isometric() ? RehabVariant::None : variant_;
  c.useAd = setup_.useAd != 0;
  c.adChannel = int16_t(setup_.adChannel);
  c.ad1Type = int16_t(setup_.ad1Type);
  c.displacementThreshold = setup_.displacementThreshold;
  c.forceThreshold = setup_.forceThreshold;
  c.useAngle1 = setup_.useAngle1 != 0;
  c.targetAngle = float(angleActual_->value());
  c.totalLoad = ConvertLoad(kLoadToKilograms, totalLoad_, glo().loadUnit);
  multichannel_test::RehabHeader& h = test_.header;
  h.group = persons_->storedGroup();
  h.person = persons_->person();
  h.exercise = exercises_->exercise();
  const std::vector<ExerciseRow>& exercises = dropLists().exerciseQueue.rows;
  const auto chosen = std::find_if(exercises.begin(), exercises.end(), [&](const ExerciseRow& r) { return r.IDEQ == h.exercise; });
  h.standardExercise = chosen != exercises.end() && chosen->STDEQ == 1 ? 1 : 0;
  h.description = description_->text();
  h.side = int16_t(std::max(1, side_->checkedId()));
  h.externalLoad = ConvertLoad(kLoadToKilograms, setup_.externalLoad, glo().loadUnit);
  h.percentBw = percentBw_;
  h.startAngle = float(startAngle_->value());
  h.angleName = setup_.angle1Descr;
}

void RehabTestWindow::chooseTestType(int row) {
  if (row < 0 || row >= int(std::size(kTypeRows))) return;
  if (typeList_->currentRow() != row) {
    const QSignalBlocker quiet(typeList_);
    typeList_->setCurrentRow(row);
  }
  type_ = kTypeRows[row].type;
  variant_ = kTypeRows[row].variant;
  syncTest();
  ChangeRehabTestType();
}

void RehabTestWindow::ChangeRehabTestType() {
  // The other dynamic variant keeps list and chart (the test has taken the variant already).
  if (int32_t(type_) == lastType_) return;
  rows_.rows.clear();
  RefreshRehabResults();  // the list's view and the chart empty too
  const bool dynamic = type_ == RehabType::Dynamic;
  exercises_->setKind(dynamic ? exercise_kind::kEncoder : exercise_kind::kIsometric);
  exercises_->fill();
  encoderRequired_ = dynamic;
  loadGroup_->setVisible(dynamic);
  startStop_->setVisible(!dynamic);
  graphControl_->setEnabled(dynamic);
  loadLine_->setVisible(dynamic);
  if (dynamic) {
    showResultTitles({translated(shownText("Load")) + u' ' + glo().loadUnitText, translated(shownText("TP Ecc[W]")), translated(shownText("TP Con[W]"))});
  } else {
    showResultTitles({translated(shownText("RFD[N/s]")), translated(shownText("Max[N]")), translated(shownText("Max@[s]"))});
  }
  lastType_ = int32_t(type_);
  ShowRehabChannelControls();
  ApplyRehabSelection();
}

void RehabTestWindow::ApplyRehabSelection() {
  const int32_t person = persons_->person();
  const int32_t exercise = exercises_->exercise();
  if (person != 0) bodyWeight_ = load_test::bodyWeightOf(person, glo().loadUnit);
  if (exercise != 0) {
    if (const std::optional<load_test::ExerciseFacts> facts = load_test::readExercise(exercise))
      percentBw_ = facts->bodyWeightPercent;
  }
  if (!selectionComplete()) return notReady(shownText("Select person, test type and exercise"));
  RehabSensorState state = sensorState();
  const RehabCheck failed = firstFailedRehabCheck(state);
  if (failed == RehabCheck::Passed) return selectionReady();
  tellRehabCheck(failed);
  notReady(missing(failed));
}

bool RehabTestWindow::selectionComplete() const {
  return persons_->person() != 0 && exercises_->exercise() != 0 && type_ != RehabType::None;
}

// Person, exercise, test type and the sensors it needs are chosen and checked: trials are stored
// from now on, into the list of this person, exercise and type.
void RehabTestWindow::selectionReady() {
  setInfo(translated(shownText("Ready")));
  ComputeRehabLoads();
  test_.choices.ready = true;
  syncTest();
  ReloadRehabTrials(rows_, int32_t(type_), persons_->person(), exercises_->exercise());
}

// The information line says what the selection misses, and so does every trial dropped meanwhile.
void RehabTestWindow::notReady(const char* reason) {
  test_.choices.ready = false;
  notReadyReason_ = translated(reason);
  setInfo(notReadyReason_);
  syncTest();
}

// After a sensor or channel choice the selection is checked again, without boxes (the choice's own
// check has told its box): the choice that completes it makes it ready, one that breaks it takes
// "Ready" away. Otherwise a selection refused once would stay refused, and every trial be dropped,
// until person, exercise or test type were chosen again.
void RehabTestWindow::recheckSelection() {
  if (!selectionComplete()) return;
  RehabSensorState state = sensorState();
  const RehabCheck failed = firstFailedRehabCheck(state);
  if (failed != RehabCheck::Passed) return notReady(missing(failed));
  if (!test_.choices.ready) selectionReady();
}

void RehabTestWindow::ComputeRehabLoads() {
  percentBwLabel_->setText(QString::number(percentBw_, 'f', 1));
  const double share = bodyWeight_ * percentBw_ / 100;
  bwLoad_->setText(QString::number(share, 'f', 1));
  totalLoad_ = float(setup_.externalLoad + share);
  totalLoadLabel_->setText(QString::number(totalLoad_, 'f', 1));
  loadLine_->setText(translated(shownText("Load:")) + u' ' + QString::number(totalLoad_, 'f', 1) + u' ' + glo().loadUnitText);
  syncTest();
}

void RehabTestWindow::ShowRehabChannelControls() {
  QTabBar* bar = tabs_->tabBar();
  const auto colour = [bar, this](const char* tab, bool green) {
    const int index = tabs_->indexOf(tabs_->findChild<QWidget*>(QString::fromLatin1(tab)));
    bar->setTabTextColor(index, green ? QColor(kGreen) : QColor(Qt::black));
  };
  adGroup_->setEnabled(setup_.useAd != 0);
  colour("TABFORCE", setup_.useAd != 0);
  const bool angle = setup_.useAngle1 != 0;
  angleGroup_->setEnabled(angle);
  angleNote_->setVisible(angle);
  for (QWidget* w : startAngleControls_) w->setVisible(!angle);
  colour("TABANGLE", angle);
  // A blank encoder leaves the tab's colour as it was.
  if (!encoderRequired_) {
    colour("TABENCODER", false);
  } else if (!setup_.encoderDescr.trimmed().isEmpty()) {
    colour("TABENCODER", true);
  }
}

void RehabTestWindow::StartStopRehabTest() {
  charts::LoadtraceResetTime();
  charts::EMGsResetTime();
  charts::VelResetTime();
  // STOP always stops (and stores what was measured); only a start is checked.
  if (test_.startStopState() == RehabTest::kRunning) return test_.ToggleRehabTest();
  if (persons_->person() == 0 || dropLists().person.trimmed().isEmpty()) return setInfo(translated(shownText("Select person")));
  if (exercises_->exercise() == 0 || dropLists().exercise.trimmed().isEmpty()) return setInfo(translated(shownText("Select exercise")));
  RehabSensorState state = sensorState();
  if (!CheckRehabChannel1Sensor(state) || !CheckRehabChannel2Sensor(state) || !CheckRehabAngleSensor(state))
    return showStartStop(RehabTest::kStopped);
  // The checks of a start are those of the selection for this type: the trial will be stored.
  if (!test_.choices.ready) selectionReady();
  syncTest();
  test_.ToggleRehabTest();
}

void RehabTestWindow::onPersonChosen(int32_t) { ApplyRehabSelection(); }

void RehabTestWindow::onExerciseChosen(int32_t exercise) {
  const int32_t model = unitLink().kvType;
  if (exercise != 0 && usbModel(model, 2, 3)) {
    if (const std::optional<load_test::ExerciseFacts> facts = load_test::readExercise(exercise)) {
      if (!facts->sensor.isEmpty()) {
        setup_.encoderDescr = facts->sensor;
        fillSensorList(encoder_, kLinearEncoder, false, setup_.encoderDescr);
        RehabSensorState state = sensorState();
        LookupRehabSensor(state, RehabSensor::Encoder);
      }
      // The exercise's encoder input; chosen before the link is open it goes nowhere (logged).
      SendUnitCommand('Q', facts->encoderNo).then(this, [](LinkOutcome o) { tellUnsent("encoder input", o); });
    }
  }
  ApplyRehabSelection();
}

void RehabTestWindow::onAd1Type(int type) {
  setup_.ad1Type = type;
  setup_.force1SensorDescr.clear();
  fillChannel1Sensors();
  const int32_t model = unitLink().kvType;
  if (usbModel(model, 2, 5))
    SendUnitCommand('U', uint8_t(type)).then(this, [](LinkOutcome o) { tellUnsent("channel 1 type", o); });
  syncTest();
  recheckSelection();
}

void RehabTestWindow::chooseSensor(RehabSensor sensor, const QString& description) {
  RehabSensorState state = sensorState();
  switch (sensor) {
    case RehabSensor::Channel1:
      setup_.force1SensorDescr = description;
      test_.calibration.channel1.zeroShift = 0;
      CheckRehabChannel1Sensor(state);
      break;
    case RehabSensor::Channel2:
      setup_.force2SensorDescr = description;
      test_.calibration.channel2.zeroShift = 0;
      CheckRehabChannel2Sensor(state);
      break;
    case RehabSensor::Angle:
      setup_.angle1SensorDescr = description;
      LookupRehabSensor(state, sensor);
      break;
    case RehabSensor::Encoder:
      setup_.encoderDescr = description;
      LookupRehabSensor(state, sensor);
      ShowRehabChannelControls();
      break;
  }
  syncTest();
  recheckSelection();
}

void RehabTestWindow::showSide() {
  const int side = std::max(1, side_->checkedId());
  sideLine_->setText(translated(shownText("Side:")) + u' ' + SideNames(side));
  QPalette palette = sideLine_->palette();
  palette.setColor(QPalette::WindowText, CurveColor(side == 2 ? 2 : side == 3 ? 4 : 1));
  sideLine_->setPalette(palette);
  syncTest();
}

void RehabTestWindow::setInfo(const QString& text) { infoLine_->setText(text); }

void RehabTestWindow::showStartStop(int32_t state) {
  const bool running = state == RehabTest::kRunning;
  startStop_->setText(running ? translated(shownText("STOP")) : translated(shownText("START")));
  QPalette palette = startStop_->palette();
  palette.setColor(QPalette::ButtonText, running ? QColor(Qt::red) : QColor(kGreen));
  startStop_->setPalette(palette);
}

void RehabTestWindow::applyForceScale() {
  setup_.yMinF = float(yMinF_->value());
  setup_.yMaxF = float(yMaxF_->value());
  if (ScaleRehabForce(setup_)) {
    const QSignalBlocker quiet(yMaxF_);
    yMaxF_->setValue(setup_.yMaxF);
  }
  if (charts::LoadtraceStatus()) charts::LoadtraceScaleY(setup_.yMinF, setup_.yMaxF);
  if (charts::F1Status()) charts::F1ScaleY(setup_.yMinF, setup_.yMaxF);
}

void RehabTestWindow::applyVelocityScale() {
  setup_.yMinVel = float(yMinVel_->value());
  setup_.yMaxVel = float(yMaxVel_->value());
  if (ScaleRehabVelocity(setup_)) {
    const QSignalBlocker quiet(yMaxVel_);
    yMaxVel_->setValue(setup_.yMaxVel);
  }
  if (charts::VelStatus()) charts::VelScaleY(setup_.yMinVel, setup_.yMaxVel);
}

void RehabTestWindow::openVelocityGraph() {
  if (charts::VelStatus()) return;
  charts::TranslateVel(0, translated(shownText("Velocity")));
  charts::TranslateVel(1, translated(shownText("Time[s]")));
  charts::TranslateVel(2, translated(shownText("Velocity[m/s]")));
  charts::VelPutPos(setup_.velPos);
  openGraph(charts::LiveFamily::Vel, {.lower = setup_.yMinVel, .upper = setup_.yMaxVel});
  applyVelocityScale();
}

void RehabTestWindow::openLoadtraceGraph() {
  if (charts::LoadtraceStatus()) return;
  charts::TranslateLoadtrace(0, translated(shownText("Force")));
  charts::TranslateLoadtrace(1, translated(shownText("Time[s]")));
  charts::TranslateLoadtrace(2, translated(shownText("Force[N]")));
  charts::LoadtracePutPos(setup_.loadtracePos);
  openGraph(charts::LiveFamily::Loadtrace, {.lower = setup_.yMinF, .upper = setup_.yMaxF});
  applyForceScale();
}

void RehabTestWindow::openForceGraph() {
  if (charts::F1Status()) return;
  charts::F1PutPos(setup_.f1Pos);
  charts::LiveGraph::of(charts::LiveFamily::F1).setTitle(0, translated(shownText("Force")));
  openGraph(charts::LiveFamily::F1, {.lower = setup_.yMinF, .upper = setup_.yMaxF});
  applyForceScale();
}

void RehabTestWindow::openAngleGraph() {
  RehabSensorState state = sensorState();
  if (!CheckRehabAngleSensor(state) || charts::ANG1Status()) return;
  charts::ANG1PutPos(setup_.ang1Pos);
  charts::LiveGraph::of(charts::LiveFamily::ANG1).setTitle(0, setup_.angle1Descr);
  openGraph(charts::LiveFamily::ANG1, {.lower = 0, .upper = 180});
}

void RehabTestWindow::setXAxis(RehabXAxis axis) {
  xAxis_ = axis;
  xAxisTime_->setChecked(axis == RehabXAxis::Time);
  xAxisPosition_->setChecked(axis == RehabXAxis::Position);
  DrawRehabChart();
}

// The list buttons: the list back at its top, the button's action, then "Ready" while there is
// room for a trial (or, while the selection is not ready, what it misses). An action that did
// nothing (no row marked) changes nothing more.
void RehabTestWindow::listButton(const std::function<bool()>& action) {
  list_->list()->scrollToTop();
  if (!action()) return;
  if (rows_.rowCount() < multichannel_test::kRehabListRows)
    setInfo(test_.choices.ready ? translated(shownText("Ready")) : notReadyReason_);
}

void RehabTestWindow::RefreshRehabResults() {
  list_->refresh();
  chartData_ = rehabChartData(rows_.rows.rows(), readChartTrials(rows_.rows.rows()));
  DrawRehabChart();
}

void RehabTestWindow::DrawRehabChart() {
  if (!chart_) return;
  chart_->show(rehabChartModel(chartData_, type_, xAxis_));
}

void provideRehabWindow() {
  testkit::provideTestWindow<RehabTestWindow>(QStringLiteral("TestRehab"));
}

}  // namespace kinovar::multichannel_windows
