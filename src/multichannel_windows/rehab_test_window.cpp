#include "multichannel_windows/rehab_test_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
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
#include "testkit/test_helpers.h"
#include "testkit/window_controls.h"
#include "trials/serial_unit.h"
#include "testkit/status_notes.h"
#include "trials/trial_parking.h"
#include "widgets/marked_list.h"
#include "widgets/number_box.h"

namespace kinovar::multichannel_windows {
namespace {

using multichannel_test::LookupRehabSensor;
using multichannel_test::RehabSensor;
using multichannel_test::RehabSensorState;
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


void tellUnsent(const char* what, LinkOutcome outcome) {
  if (outcome != LinkOutcome::Done) qWarning() << "TestRehab:" << what << "not sent:" << int(outcome);
}

}  // namespace

RehabTestWindow::RehabTestWindow(QWidget* parent)
    : LiveTestWindow(rehabSpec(), parent), selection_(test_, testkit::shellProgramSettings()) {
  test_.list = &rows_;
  test_.hooks.velocityUpdate = [](float v) { charts::VelUpdate(v); };
  test_.hooks.loadTraceUpdate = [](float f) { charts::LoadtraceUpdate(f); };
  test_.hooks.forceUpdate = [](float f) { charts::F1Update(f); };
  test_.hooks.angleUpdate = [](float a) { charts::ANG1Update(a); };
  test_.hooks.info = [this](const QString& text) { setInfo(text); };
  test_.hooks.calibration = [this](const QString& text) { calibrationLine_->setText(text); };
  test_.hooks.startStop = [this](int32_t state) { showStartStop(state); };
  test_.hooks.notStored = [this] { selection_.trialNotStored(); };
  selection_.hooks = {
      .bodyWeight = load_test::bodyWeightOf,
      .bodyWeightPercent = [](int32_t exercise) -> std::optional<float> {
        const std::optional<load_test::ExerciseFacts> facts = load_test::readExercise(exercise);
        return facts ? std::optional<float>(facts->bodyWeightPercent) : std::nullopt;
      },
      .sensors = [this] { return sensorState(); },
      .externalLoad = [this] { return setup_.externalLoad; },
      .loadsChanged = [this] { showLoads(); },
      .listWaiting =
          [this] {
            listPerson_ = persons_->person();
            listPersonName_ = personList_->currentText();
            ReloadRehabTrials(rows_, int32_t(type_), listPerson_, exercises_->exercise());
          },
      .noExercises = [this] {
        const int kind = isometric() ? exercise_kind::kIsometric : exercise_kind::kEncoder;
        return exerciseList_->count() == 0 ? testkit::emptyListHintText(testkit::EmptyListHint::Exercise, kind) : QString();
      },
  };
  rows_.refreshed = [this] { RefreshRehabResults(); };
  build();
  // Once the controls it reads exist.
  test_.hooks.chosen = [this](multichannel_test::RehabChoices& c, multichannel_test::RehabHeader& h) { writeChoices(c, h); };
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
  selection_.notReady(shownText("Select person, test type and exercise"));
}

void RehabTestWindow::bindSettings(trials::WindowSettings& settings) {
  bindRehabSetup(settings, setup_);
  // Until an encoder is chosen here, the test takes the one registered as the standard.
  if (setup_.encoderDescr.trimmed().isEmpty()) setup_.encoderDescr = multichannel_test::standardLinearEncoder();
  showSetup();
  RehabSensorState state = sensorState();
  if (!setup_.angle1SensorDescr.trimmed().isEmpty()) LookupRehabSensor(state, RehabSensor::Angle);
  if (!setup_.encoderDescr.trimmed().isEmpty()) LookupRehabSensor(state, RehabSensor::Encoder);
  if (!setup_.force1SensorDescr.trimmed().isEmpty()) LookupRehabSensor(state, RehabSensor::Channel1);
  if (!setup_.force2SensorDescr.trimmed().isEmpty()) LookupRehabSensor(state, RehabSensor::Channel2);
  ShowRehabChannelControls();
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

ReadTick RehabTestWindow::readFrames() { return multichannel_test::ReadRehabFrames(test_, reader(), armPoint()); }

// The listed trials stay in Rehab1D until they are saved or deleted, and come back with their
// person, exercise and type: the close says so instead of calling them lost. Only a trial still
// being recorded (an isometric START that has samples) is lost with the window, and only that is
// asked about.
testkit::KitWindow::Unsaved RehabTestWindow::parkUnsaved() {
  // The trials are the list's, of the test type shown: the note names it.
  const QListWidgetItem* type = typeList_->currentItem();
  noteParked({{.test = type ? type->text() : QString(), .trials = persons_->person() != 0 ? rows_.rows.size() : 0}},
             personList_->currentText());
  return test_.isometricStartRunning() && test_.samples() > 0 ? Unsaved::Held : Unsaved::None;
}

void RehabTestWindow::closing() {
  // The trials stay in Rehab1D for the next window; its free space is given back.
  tables::TableAccess::of(u"Rehab1D").close();
  trials::TrialParking parking;
  parking.list({.table = tables::Dictionary::instance().table(u"Rehab1D")});
  parking.pack();
}

// What the test and the selection read of the window's choices, whenever they read them.
void RehabTestWindow::writeChoices(multichannel_test::RehabChoices& c, multichannel_test::RehabHeader& h) const {
  c.type = type_;
  c.variant = isometric() ? RehabVariant::None : variant_;
  c.useAd = setup_.useAd != 0;
  c.adChannel = int16_t(setup_.adChannel);
  c.ad1Type = int16_t(setup_.ad1Type);
  c.displacementThreshold = setup_.displacementThreshold;
  c.forceThreshold = setup_.forceThreshold;
  c.useAngle1 = setup_.useAngle1 != 0;
  c.targetAngle = float(angleActual_->value());
  h.group = persons_->storedGroup();
  h.person = persons_->person();
  h.exercise = exercises_->exercise();
  const std::vector<ExerciseRow>& exercises = dropLists().exerciseQueue.rows;
  const auto chosen = std::find_if(exercises.begin(), exercises.end(), [&](const ExerciseRow& r) { return r.IDEQ == h.exercise; });
  h.standardExercise = chosen != exercises.end() && chosen->STDEQ == 1 ? 1 : 0;
  h.description = description_->text();
  h.side = int16_t(std::max(1, side_->checkedId()));
  h.externalLoad = keptKilograms(storedDecimal(setup_.externalLoad), glo().loadUnit);
  h.startAngle = float(startAngle_->value());
  h.angleName = setup_.angle1Descr;
}

void RehabTestWindow::chooseTestType(int row) {
  const auto types = multichannel_test::rehabTestTypes();
  if (row < 0 || row >= int(types.size())) return;
  if (typeList_->currentRow() != row) {
    const QSignalBlocker quiet(typeList_);
    typeList_->setCurrentRow(row);
  }
  // A trial under way belongs to the type before.
  const multichannel_test::RehabTypeChoice& chosen = types[size_t(row)];
  const bool changed = chosen.type != type_ || chosen.variant != variant_;
  if (changed) changeChoice(testkit::ChoiceKind::TestType);
  personNote_.clear();
  type_ = chosen.type;
  variant_ = chosen.variant;
  if (changed && persons_->person() != 0) armWhenQuiet();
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
  applySelection();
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
  personNote_.clear();  // the operator's next step
  switch (selection_.checkStart(!dropLists().person.trimmed().isEmpty(), !dropLists().exercise.trimmed().isEmpty())) {
    case multichannel_test::RehabStartCheck::Refused: return;
    case multichannel_test::RehabStartCheck::SensorRefused: return showStartStop(RehabTest::kStopped);
    case multichannel_test::RehabStartCheck::Go: break;
  }
  forgetChoiceDrop();  // the next trial is under way: what a change dropped has had its moment
  test_.ToggleRehabTest();
}

void RehabTestWindow::onPersonChosen(int32_t) { applyPersonChange(); }

void RehabTestWindow::applyPersonChange() {
  const int32_t owner = listPerson_;
  const size_t kept = rows_.rows.size();
  const QString name = listPersonName_;
  applySelection();
  if (listPerson_ == owner) return;
  // What went with the person before and what came back for the one now shown, until the next step.
  personNote_.clear();
  const auto add = [this](const QString& note) {
    personNote_ = personNote_.isEmpty() ? note : testkit::statusParts(personNote_, note);
  };
  if (owner != 0 && kept > 0) add(testkit::unsavedKeptText(kept, name));
  if (listPerson_ != 0 && !rows_.rows.empty()) add(testkit::unsavedCameBackText(rows_.rows.size(), listPersonName_));
  showInfo();
}

void RehabTestWindow::onExerciseChosen(int32_t exercise) {
  personNote_.clear();
  const int32_t model = unitLink().kvType;
  if (exercise != 0 && usbModel(model, 2, 3)) {
    if (const std::optional<load_test::ExerciseFacts> facts = load_test::readExercise(exercise)) {
      if (!facts->sensor.isEmpty()) {
        setup_.encoderDescr = facts->sensor;
        fillSensorList(encoder_, kSensorLinearEncoder, false, setup_.encoderDescr);
        RehabSensorState state = sensorState();
        LookupRehabSensor(state, RehabSensor::Encoder);
      }
      // The exercise's encoder input; chosen before the link is open it goes nowhere (logged).
      SendUnitCommand('Q', facts->encoderNo).then(this, [](LinkOutcome o) { tellUnsent("encoder input", o); });
    }
  }
  applySelection();
}

void RehabTestWindow::onAd1Type(int type) {
  setup_.ad1Type = type;
  setup_.force1SensorDescr.clear();
  fillChannel1Sensors();
  const int32_t model = unitLink().kvType;
  if (usbModel(model, 2, 5))
    SendUnitCommand('U', uint8_t(type)).then(this, [](LinkOutcome o) { tellUnsent("channel 1 type", o); });
  selection_.recheckSelection();
}

void RehabTestWindow::showSide() {
  const int side = std::max(1, side_->checkedId());
  sideLine_->setText(translated(shownText("Side:")) + u' ' + SideNames(side));
  QPalette palette = sideLine_->palette();
  palette.setColor(QPalette::WindowText, CurveColor(side == 2 ? 2 : side == 3 ? 4 : 1));
  sideLine_->setPalette(palette);
}

void RehabTestWindow::setInfo(const QString& text) {
  told_ = text;
  dropTold_ = false;
  showInfo();
}

// While the encoder is passed over until it stands still, the line says so: in place of a "Ready",
// and after anything else it says (what was dropped); then the kept and came-back notes.
void RehabTestWindow::showInfo() {
  const bool ready = told_ == translated(shownText("Ready"));
  const QString said = withRearming(ready && disarmedUntil() ? QString() : told_);
  infoLine_->setText(lineText(personNote_.isEmpty() || said.isEmpty() ? said + personNote_ : testkit::statusParts(said, personNote_)));
}

// Armed again for the next choice: what the change dropped has had its moment, and the line says
// what it says for any test.
void RehabTestWindow::disarmedChanged() {
  if (dropTold_ && !choiceDrop()) return setInfo(selection_.status());
  showInfo();
}

// The rest of a dynamic movement the change ended is no trial: the test is armed again once the
// encoder stood still.
void RehabTestWindow::endUnderWay(const char* why) {
  const bool dynamic = test_.underWay() && !test_.isometricStartRunning();
  test_.endUnderWay(why);
  if (dynamic) armWhenQuiet();
}

testkit::LineQuiet RehabTestWindow::lineQuiet() const {
  if (type_ != multichannel_test::RehabType::Dynamic) return {};
  return {.quiet = test_.quiet().atLeast(testkit::kEncoderStillSeconds),
          .awaited = testkit::kEncoderStill,
          .losing = test_.quiet().losing()};
}

// After a gap the dynamic test passes the encoder over until it stands still.
const char* RehabTestWindow::familyDisarmedUntil() const {
  const bool measures = type_ == multichannel_test::RehabType::Dynamic && persons_->person() != 0;
  return measures && test_.followsUntilStill() ? testkit::kEncoderStill : nullptr;
}

void RehabTestWindow::showStartStop(int32_t state) {
  const bool running = state == RehabTest::kRunning;
  startStop_->setText(running ? translated(shownText("STOP")) : translated(shownText("START")));
  QPalette palette = startStop_->palette();
  palette.setColor(QPalette::ButtonText, running ? QColor(Qt::red) : QColor(kGreen));
  startStop_->setPalette(palette);
}

// The list buttons: the list back at its top, the button's action, then "Ready" while there is
// room for a trial (or, while the selection is not ready, what it misses). An action that did
// nothing (no row marked) changes nothing more.
void RehabTestWindow::listButton(const std::function<bool()>& action) {
  list_->list()->scrollToTop();
  if (!action()) return;
  personNote_.clear();
  if (rows_.rowCount() < multichannel_test::kRehabListRows) setInfo(selection_.status());
}

void provideRehabWindow() {
  testkit::provideTestWindow<RehabTestWindow>(QStringLiteral("TestRehab"));
}

}  // namespace kinovar::multichannel_windows
