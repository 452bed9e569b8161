#include "field_windows/spin_test_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include "charts/result_chart.h"
#include "core/day_time.h"
#include "core/picture.h"
#include "field_test/spin_reader.h"
#include "link/frame_rules.h"
#include "link/link_outcome.h"
#include "link/link_plan.h"
#include "link/unit_link.h"
#include "platform/prompt.h"
#include "platform/shown_text.h"
#include "shell/window_entry_points.h"
#include "testkit/person_choice.h"
#include "testkit/test_helpers.h"
#include "testkit/test_window_services.h"
#include "testkit/window_controls.h"
#include "lists/drop_lists.h"
#include "trials/gap_drop.h"
#include "trials/list_actions.h"
#include "trials/serial_unit.h"
#include "widgets/number_box.h"

namespace kinovar::field_windows {
namespace {

using field_test::SpinMeasure;
using field_test::SpinSaved;

// The days before today that a new log is built from unless the user says otherwise.
constexpr int kLogDaysBack = 500;

// What a set waits for before it is armed (lineQuiet()): the wheel at rest, the set before over.
constexpr const char* kWheelStill = shownText("Waiting for the wheel to stand still");
constexpr double kWheelStillSeconds = 1.0;

testkit::TestWindowSpec spinSpec() {
  testkit::TestWindowSpec s{.procedure = QStringLiteral("TestVuVeSpin"),
                            .caption = QStringLiteral("VuVe Multi Gym"),
                            .settingsKey = QStringLiteral("VuVeSpinSetup"),
                            .numbers = {{TestFamily::VuVeSpin1, QStringLiteral("VuVeSpin1"), QStringLiteral("YOSP1:TESTNO")}}};
  // The link is only reset and opened here: the stream starts once sensor, person and exercise
  // are chosen (StartSpinUnit).
  s.tickHundredths = 10;
  s.frames = frameRuleOf(FrameFamily::Encoder, trials::isSerialUnit());
  s.helpTopic = QStringLiteral("1030.htm");
  return s;
}

// The encoder stream's commands per unit model.
testkit::LinkStartPlan streamCommands() {
  testkit::LinkStartPlan plan;
  plan.serialTexts = {"VUVE"};
  switch (UnitModel(unitLink().kvType)) {
    case UnitModel::Q71: plan.usbCommands = {{'J', 0}, {'A', 'C'}}; break;
    case UnitModel::Q71x: plan.usbCommands = {{'A', 'C'}}; break;
    default: plan.usbCommands = {{'J', 0}, {'m', 'F'}, {'H', 9}, {'A', 'C'}}; break;
  }
  return plan;
}

QTableWidgetItem* repetitionCell(float value, int decimals) {
  auto* item = new QTableWidgetItem(shownFigure(value, decimals));
  item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return item;
}

QString clockText(int32_t hundredths) {
  const int32_t seconds = hundredths / 100;
  return QStringLiteral("%1:%2:%3")
      .arg(seconds / 3600)
      .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

SpinTestWindow::SpinTestWindow(QWidget* parent) : LiveTestWindow(spinSpec(), parent) {
  build();
  connectChoices();
}

SpinTestWindow::~SpinTestWindow() = default;

const charts::ChartModel& SpinTestWindow::chart() const { return chart_->model(); }

const QString& SpinTestWindow::status() const { return statusText_; }

// A unit gone stays gone for this opening, and the line keeps saying so after a set is saved or
// reset.
void SpinTestWindow::setStatus(const char* text) { setStatus(text, translated(text)); }

void SpinTestWindow::setStatus(const char* text, const QString& shown) {
  const bool gone = unitGone();
  if (gone) text = linkOutcomeText(LinkOutcome::Lost);
  statusText_ = QString::fromLatin1(text);
  statusLine_->setText(lineText(gone ? translated(text) : shown));
  readinessShown_ = false;
}

void SpinTestWindow::unitWentAway() { setStatus(linkOutcomeText(LinkOutcome::Lost)); }

// "Ready" for the next set, or what it waits for, after what a change of choice dropped; a unit
// gone stays gone for this opening (setStatus()).
void SpinTestWindow::showReady() {
  // With the person blanked (a group change) the person is what arms the set again.
  if (persons_->person() == 0 && !unitGone()) {
    const QString select = translated("Select person");
    statusText_ = QString::fromLatin1(choiceDrop() ? choiceDrop() : "Select person");
    statusLine_->setText(lineText(choiceDrop() ? testkit::statusParts(translated(choiceDrop()), select) : select));
  } else if (choiceDrop() && !unitGone()) {
    statusText_ = QString::fromLatin1(choiceDrop());
    statusLine_->setText(lineText(withRearming(translated(choiceDrop()))));
  } else {
    const char* until = disarmedUntil();
    setStatus(until ? until : "Ready");
  }
  readinessShown_ = true;
}

// The pull is dropped and said at once (choiceDrop(), through showReady() so that the line follows
// the arming from here), and again once the window has reset for the new choice.
void SpinTestWindow::endUnderWay(const char*) {
  detector_.dropPull();
  showReady();
}

// What arms the set again changed (the wheel stood still, the line stopped losing frames, or it
// lost some while the wheel stood): a line that says it follows, and what a change dropped has had
// its moment once the family is armed for the next person (choiceDrop() then null). A repetition
// read or dropped keeps its word.
void SpinTestWindow::disarmedChanged() {
  if (readinessShown_) showReady();
}

testkit::LineQuiet SpinTestWindow::lineQuiet() const {
  return {.quiet = detector_.quiet().atLeast(kWheelStillSeconds),
          .awaited = kWheelStill,
          .losing = detector_.quiet().losing()};
}

void SpinTestWindow::fillDropLists() {
  persons_->fill();
  exercises_->fill();
}

void SpinTestWindow::bindSettings(trials::WindowSettings& settings) {
  field_test::bindSpinSetup(settings, setup_);
  showSettings();
  {
    const QSignalBlocker quiet(fromDate_);
    fromDate_->setDate(daytime::toDate(daytime::dayNumber(QDate::currentDate()) - kLogDaysBack));
  }
  ResetSpinSet();
  StartSpinUnit();
  // The group of the last opening, by its row; choosing it clears the person.
  if (setup_.groupPos >= 1 && setup_.groupPos <= groupList_->count()) groupList_->setCurrentIndex(setup_.groupPos - 1);
}

void SpinTestWindow::showSettings() {
  const QSignalBlocker a(setPause_), b(spinFilter_), c(barColour_), d(background_), e(firstAsRef_), f(autoSave_),
      g(sensorList_);
  setPause_->setValue(setup_.setPause);
  spinFilter_->setValue(setup_.spinFilter);
  barColour_->setValue(setup_.barColour);
  background_->setValue(setup_.background);
  firstAsRef_->setChecked(setup_.firstAsRef != 0);
  autoSave_->setChecked(setup_.autoSave != 0);
  save_->setEnabled(false);
  reset_->setEnabled(setup_.autoSave == 0);
  sensorList_->clear();
  for (const field_test::SpinSensor& sensor : field_test::spinSensors(kSensorRotaryEncoder))
    sensorList_->addItem(sensor.description);
  sensorList_->setCurrentIndex(sensorList_->findText(setup_.sensor, Qt::MatchFixedString));
  angleSensorList_->clear();
  for (const field_test::SpinSensor& sensor : field_test::spinSensors(kSensorAngle))
    angleSensorList_->addItem(sensor.description);
  angleSensorList_->setCurrentIndex(-1);
}

// Sensor, person and exercise must be chosen; the unit then streams, once per opening. Every
// call reads the three again, and the set is stored under what it read.
void SpinTestWindow::StartSpinUnit() {
  const std::optional<field_test::SpinSensor> sensor = field_test::findSpinSensor(setup_.sensor);
  // Each says where: the sensor is chosen on the Setup tab, and one of none registered is
  // registered first.
  if (!sensor) {
    const QString shown = sensorList_->count() > 0
                              ? translated("Select sensor on the %1 tab").arg(translated("Setup"))
                              : testkit::emptyListHintText(testkit::EmptyListHint::Sensor, kSensorRotaryEncoder);
    return setStatus(shownText("Select sensor"), shown);
  }
  const std::optional<field_test::SpinPerson> person = field_test::readSpinPerson(persons_->person());
  if (!person) return setStatus("Select person");
  const std::optional<field_test::SpinExercise> exercise = field_test::readSpinExercise(exercises_->exercise());
  if (!exercise) {
    if (exerciseList_->count() > 0) return setStatus("Select exercise");
    return setStatus("Select exercise",
                     testkit::emptyListHintText(testkit::EmptyListHint::Exercise, field_test::kFlywheelExercises));
  }
  person_ = *person;
  exercise_ = *exercise;
  detector_.setup.ticksPerRevolution = sensor->ticksPerRevolution;
  detector_.setup.inertia = exercise_.inertia;
  armWhenQuiet();
  showReady();
  // A unit gone stays gone for this opening: nothing is asked of it.
  if (unitGone() || started_) return;
  started_ = true;
  if (linkStarted()) sendStreamCommands();
}

void SpinTestWindow::linkReady() {
  if (started_) sendStreamCommands();
}

// The stream starts from silence: nothing of an old mode is left to purge, and a purge after the
// command would drop the stream's first frames, so the commands go out alone (as a mode change
// would, but without its purge) and the ticks read from the first frame on.
void SpinTestWindow::sendStreamCommands() {
  const testkit::LinkStartPlan commands = streamCommands();
  LinkPlan plan;
  if (trials::isSerialUnit()) {
    for (const std::string& text : commands.serialTexts) plan.text(text);
  } else {
    for (const auto& [code, argument] : commands.usbCommands) plan.command(code, argument);
  }
  stream_ = testkit::testWindowServices().runPlan(plan, "TestVuVeSpin stream");
  stream_.then(this, [this](LinkOutcome outcome) {
    if (finished()) return;
    if (outcome != LinkOutcome::Done) {
      // The window stays open: person, exercise and the set listed so far may still be saved.
      tellLinkOutcome(outcome);
      noteUnitGone();
      return;
    }
    streaming_ = true;
  });
}

ReadTick SpinTestWindow::readFrames() {
  ReadTick read;
  if (streaming_) {
    read = readSpinStream();
  } else if (!started_) {
    // Nothing is asked of the unit before the choices are made, yet a unit gone meanwhile is told
    // now, not when the stream is asked of it. It sends nothing yet: no byte is worth keeping.
    read = reader().pull();
    reader().clear();
  }
  return read;
}

ReadTick SpinTestWindow::readSpinStream() {
  detector_.setup.spinFilter = setup_.spinFilter;
  detector_.setup.setPause = setup_.setPause;
  return field_test::ReadSpinFrames(detector_, reader(), trials::isSerialUnit(),
                                    [this](const field_test::SpinFrameEvents& events) { onFrameEvents(events); },
                                    armPoint());
}

// No person chosen (a group change blanked it): the unit streams on, but nothing is listed or
// stored until a person is chosen again.
void SpinTestWindow::disarm() {
  person_ = {};
  ResetSpinSet();
  stopAwaitingArming();
  setStatus("Select person");
}

void SpinTestWindow::onFrameEvents(const field_test::SpinFrameEvents& events) {
  if (person_.id == 0) {
    // The detector keeps following the wheel, so the next person's first repetition is measured
    // from where the wheel really is.
    detector_.resetSet();
    return;
  }
  // What a gap dropped stays said until the set is saved or reset, beside the repetitions kept.
  const char* const dropped = trials::gapDropText(trials::GapDrop::Repetition);
  if (events.repetitionDropped) setStatus(dropped);
  if (events.repetition) {
    if (events.firstOfList) {
      forgetChoiceDrop();  // a new set: what a change dropped is no longer news
      lockChoices(true);
      if (statusText_ != QLatin1String(dropped)) setStatus(shownText("Reading.."));
      if (setup_.autoSave == 0) save_->setEnabled(true);
    }
    addRow(detector_.rows().back());
    graph_ = SpinGraph::Normal;
    {
      const QSignalBlocker quiet(graphs_);
      graphs_->button(int(graph_))->setChecked(true);
    }
    DrawSpinChart();
  }
  if (events.setEnded && setup_.autoSave != 0) saveSet(setEndedClock_);
}

void SpinTestWindow::afterTick() { showCounters(); }

void SpinTestWindow::showCounters() {
  setNoLabel_->setText(QString::number(setNo_));
  repNoLabel_->setText(QString::number(detector_.repNo()));
  clockLabel_->setText(clockText(detector_.timeClock()));
}

void SpinTestWindow::addRow(const field_test::SpinRepetition& row) {
  const int at = list_->rowCount();
  list_->insertRow(at);
  list_->setItem(at, 0, repetitionCell(row.repNo, 0));
  list_->setItem(at, 1, repetitionCell(row.work, 1));
  list_->setItem(at, 2, repetitionCell(row.time, 2));
  list_->setItem(at, 3, repetitionCell(row.power, 1));
  list_->scrollToBottom();
}

void SpinTestWindow::lockChoices(bool locked) {
  for (QWidget* choice : {static_cast<QWidget*>(sideBox_), static_cast<QWidget*>(groupList_),
                          static_cast<QWidget*>(personList_), static_cast<QWidget*>(exerciseList_)})
    choice->setEnabled(!locked);
}

void SpinTestWindow::SaveSpinSet() { saveSet(trials::TestClock::system()); }

void SpinTestWindow::saveSet(const trials::TestClock& clock) {
  const SpinSaved saved =
      field_test::SaveSpinSet({.person = person_,
                               .exercise = exercise_,
                               .group = persons_->storedGroup() == kAllPersonsGroup ? 0 : persons_->storedGroup(),
                               .side = side_,
                               .measure = measure_,
                               .rows = detector_.rows()},
                              clock);
  if (saved == SpinSaved::Failed) return;  // told; the list stays for another try
  // The set is stored all the same: say so, and where a whole set of zeros comes from.
  if (saved == SpinSaved::SavedNoBest)
    PromptService::tell(QStringLiteral("The set is saved, but the work and power of every repetition are 0. "
                                       "Check the Inertia Of Wheel of the exercise."),
                        QStringLiteral("Information"), PromptIcon::Information);
  if (saved != SpinSaved::Empty) {
    ++setNo_;
    noteSaved();
  }
  ResetSpinSet();
}

void SpinTestWindow::ResetSpinSet() {
  detector_.resetSet();
  list_->setRowCount(0);
  save_->setEnabled(false);
  reset_->setEnabled(setup_.autoSave == 0);  // Auto Save keeps both buttons off
  lockChoices(false);
  if (person_.id != 0) armWhenQuiet();
  showReady();
  graph_ = SpinGraph::History;
  {
    const QSignalBlocker quiet(graphs_);
    graphs_->button(int(graph_))->setChecked(true);
  }
  showCounters();
  DrawSpinChart();
}

void SpinTestWindow::LoadSpinRefLevel() {
  refLevel_ = field_test::readSpinRefLevel(persons_->person(), exercises_->exercise());
  if (setup_.autoSave != 0) SaveSpinSet();
  else ResetSpinSet();
  setNo_ = 1;
  showCounters();
}

field_test::SpinLogOf SpinTestWindow::chosenLog() const {
  return {persons_->person(), exercises_->exercise(), side_};
}

void SpinTestWindow::DrawSpinChart() {
  std::vector<field_test::SpinLogDay> days;
  if (graph_ == SpinGraph::History) {
    bool more = false;
    const field_test::SpinLogOf log = chosenLog();
    days = field_test::readSpinLog(log, kMostSpinBars, &more);
    const bool sameLog = log.person == toldLog_.person && log.exercise == toldLog_.exercise && log.side == toldLog_.side;
    // Said once per person, exercise and side, not at every redraw of the set's end.
    if (more && !(tooManyTold_ && sameLog)) {
      tooManyTold_ = true;
      toldLog_ = log;
      PromptService::tell(QStringLiteral("To many records in log file"), QString(), PromptIcon::None);
    }
  }
  std::optional<float> level;
  if (setup_.firstAsRef != 0) level = refLevel_;
  chart_->show(spinChartModel({.kind = graph_,
                               .measure = measure_,
                               .rows = detector_.rows(),
                               .days = days,
                               .barColour = setup_.barColour,
                               .background = setup_.background,
                               .referenceLevel = level}));
}

void SpinTestWindow::chooseMeasure(SpinMeasure measure) {
  if (measure == measure_) return;
  // Without AutoSave the listed repetitions would go unsaved; a pull under way ends.
  const auto mayDropRows = [this] {
    return setup_.autoSave != 0 || detector_.rows().empty() || testkit::MayDropUnsavedData(true);
  };
  if (!mayChangeChoice(testkit::ChoiceKind::TestType, mayDropRows)) {
    const QSignalBlocker quiet(measures_);
    measures_->button(int(measure_))->setChecked(true);
    return;
  }
  measure_ = measure;
  {
    const QSignalBlocker quiet(measures_);
    measures_->button(int(measure_))->setChecked(true);
  }
  LoadSpinRefLevel();
  StartSpinUnit();
}

void SpinTestWindow::chooseGraph(SpinGraph graph) {
  graph_ = graph;
  {
    const QSignalBlocker quiet(graphs_);
    graphs_->button(int(graph_))->setChecked(true);
  }
  DrawSpinChart();
}

void SpinTestWindow::chooseSide(int16_t side) {
  side_ = side;
  const QSignalBlocker quiet(sides_);
  sides_->button(side)->setChecked(true);
}

void SpinTestWindow::stepPerson() {
  if (!personList_->isEnabled() || personList_->count() == 0) return;
  personList_->setCurrentIndex((personList_->currentIndex() + 1) % personList_->count());
}

void SpinTestWindow::stepExercise() {
  if (!exerciseList_->isEnabled() || exerciseList_->count() == 0) return;
  exerciseList_->setCurrentIndex((exerciseList_->currentIndex() + 1) % exerciseList_->count());
}

void SpinTestWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F11 || event->key() == Qt::Key_F12) {
    event->key() == Qt::Key_F11 ? stepPerson() : stepExercise();
    event->accept();
    return;
  }
  LiveTestWindow::keyPressEvent(event);
}

// The picture of a standard exercise; an exercise of the user's own says it has none, so the tab is
// not an empty frame.
void SpinTestWindow::showPicture() {
  QPixmap image;
  const std::optional<field_test::SpinExercise> exercise = field_test::readSpinExercise(exercises_->exercise());
  if (exercise) image.loadFromData(field_test::standardExercisePicture(*exercise));
  if (!image.isNull()) return picture_->setPixmap(image.scaled(picture_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  picture_->setText(exercise ? translated("Only a standard exercise has a picture") : QString());
}

void SpinTestWindow::browseRefLevel() {
  {
    const TickHold hold = holdTicks();
    WindowEntryPoints::call(QStringLiteral("BrowseRefLevel"), this);
  }
  // The level may have changed: read the chosen person's again, and only redraw.
  refLevel_ = field_test::readSpinRefLevel(persons_->person(), exercises_->exercise());
  DrawSpinChart();
}

void SpinTestWindow::RebuildSpinLog() {
  if (persons_->person() == 0) return trials::tellSelectPerson();
  field_test::RebuildSpinLog(chosenLog(), daytime::dayNumber(fromDate_->date()), measure_);
  DrawSpinChart();
}

void SpinTestWindow::DeleteSpinLog() {
  if (persons_->person() == 0) return trials::tellSelectPerson();
  if (PromptService::ask(QStringLiteral("Are sure you want to delete the history log?"), QStringLiteral("Question"),
                         PromptIcon::Exclamation, ButtonYes | ButtonNo, ButtonNo) == ButtonYes)
    field_test::DeleteSpinLogRecords(chosenLog());
  DrawSpinChart();
}

// Listed repetitions are asked about first (No keeps the window open); once the window goes,
// AutoSave stores them rather than dropping them.
void SpinTestWindow::closing() {
  stream_.cancel();
  if (setup_.autoSave != 0 && !detector_.rows().empty()) SaveSpinSet();
}

void provideSpinWindows() { testkit::provideTestWindow<SpinTestWindow>(QStringLiteral("TestVuVeSpin")); }

}  // namespace kinovar::field_windows
