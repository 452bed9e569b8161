// The controls, tabs and menu of the flywheel test window, named after the use variables they
// stand for, and what each one does.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "charts/result_chart.h"
#include "field_windows/spin_tabs.h"
#include "field_windows/spin_test_window.h"
#include "testkit/choice_block.h"
#include "testkit/person_choice.h"
#include "testkit/test_window.h"
#include "testkit/window_controls.h"
#include "testkit/window_frame.h"
#include "widgets/number_box.h"

namespace kinovar::field_windows {

using field_test::SpinMeasure;
using testkit::named;

// The choices sit above the tabs in a left column, and the tabs take its spare height. The shared
// frame keyed "SPINGRAPH1" returns the chart, status line, options menu and body that the
// remaining steps fill. chart_ takes ownership of the chart by move.
void SpinTestWindow::build() {
  auto* choices = new QWidget;
  auto* left = new QVBoxLayout(choices);
  left->setContentsMargins(0, 0, 0, 0);
  left->addWidget(buildChoices());
  left->addWidget(buildTabs(), 1);
  testkit::WindowFrame frame = testkit::buildWindowFrame(*this, choices, "SPINGRAPH1");
  chart_ = std::move(frame.chart);
  statusLine_ = frame.status;
  buildMenus(frame.options);
  frame.body->addWidget(buildResults(), 1);
}

void SpinTestWindow::buildMenus(QMenu* options) {
  // The Biofeedback entry opens browseRefLevel. Close goes through QWidget::close, so the window
  // gets the same close event as from its title bar.
  named(options->addAction(translated("&Biofeedback level"), this, [this] { browseRefLevel(); }), "OPTIONSBIOFEEDBACKLEVEL");
  options->addSeparator();
  named(options->addAction(translated("&Close"), this, &QWidget::close), "OPTIONSEXIT");
}

QWidget* SpinTestWindow::buildChoices() {
  auto* box = new QWidget;
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  // The F11 and F12 in the labels are the keys that stepPerson and stepExercise answer. The lists
  // and choice objects unpacked below are the members that connectChoices hooks up, so they must
  // be set before it runs.
  const testkit::ChoiceBlock choice = testkit::buildChoiceBlock(
      this, {.personLabel = "Person (F11):", .exerciseLabel = "Exercise (F12):", .newPersonButton = "BUTTON4",
             .groupQuestionIcon = PromptIcon::Exclamation, .exerciseKind = field_test::kFlywheelExercises});
  std::tie(groupList_, personList_, persons_) = choice.personParts();
  std::tie(exerciseList_, exercises_) = choice.exerciseParts();
  choice.newPerson->setToolTip(translated("Register a new person"));
  // sides_ is filled here; connectChoices checks the button whose id is side_ (1 at start), so a
  // button with that id must exist.
  sideBox_ = testkit::radios("YOSP1:SIDE", "Side", {"Both", "Left", "Right"}, sides_, this, Qt::Horizontal);
  // addRows returns the first grid row under the person and exercise rows, where the side box
  // goes.
  const int sideRow = choice.addRows(grid, 0);
  grid->addWidget(sideBox_, sideRow, 0, 1, 3);
  // The chosen person and exercise, large enough to read from the machine.
  personShown_ = testkit::figure("GLO:PERSON:2");
  exerciseShown_ = testkit::figure("GLO:EXERCISE:2");
  for (QLabel* shown : {personShown_, exerciseShown_}) {
    QFont big = shown->font();
    // Half as large again and bold, so a 10 pt label becomes 15 pt.
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    shown->setFont(big);
  }
  grid->addWidget(personShown_, 4, 0, 1, 3);
  grid->addWidget(exerciseShown_, 5, 0, 1, 3);
  return box;
}

QWidget* SpinTestWindow::buildTabs() {
  // buildSpinTabs wraps the set-up and log tabs and hands back the picture label that showPicture
  // fills. The joint angle tab is appended after them.
  const SpinTabs shared = buildSpinTabs(buildSetupTab(), buildLogTab());
  picture_ = shared.picture;
  shared.tabs->addTab(buildJointAngleTab(), translated("Joint angle"));
  return shared.tabs;
}

QWidget* SpinTestWindow::buildSetupTab() {
  auto* tab = new QWidget;
  auto* grid = new QGridLayout(tab);
  sensorList_ = named(new QComboBox, "ENCODERSENSORDESCR");
  setPause_ = testkit::intSpin("SETPAUSE", 10, 600, 60);
  // The pause between set starts moves in steps of 10 s.
  setPause_->setSingleStep(10);
  spinFilter_ = testkit::spin("SPINFILTER", 0.5, 20, 0.5, 1);
  grid->addWidget(new QLabel(translated("Sensor:")), 0, 0);
  grid->addWidget(sensorList_, 0, 1);
  grid->addWidget(new QLabel(translated("Time between start of sets[s]:")), 1, 0);
  grid->addWidget(setPause_, 1, 1);
  grid->addWidget(new QLabel(translated("Minimum spin required[rev/s]:")), 2, 0);
  grid->addWidget(spinFilter_, 2, 1);
  // The measure radios land in measures_ with the button for measure_ (Power at start) checked.
  // Together with the two colour boxes they fill rows 3 to 5, and the stretch on row 6 keeps them
  // at the top.
  const SpinColours colours = addSpinDisplayRows(grid, 3, measures_, int(measure_), this);
  barColour_ = colours.bar;
  background_ = colours.background;
  grid->setRowStretch(6, 1);
  return tab;
}

QWidget* SpinTestWindow::buildLogTab() {
  auto* tab = new QWidget;
  auto* grid = new QGridLayout(tab);
  firstAsRef_ = addFirstAsReference(grid, 0, 2);
  fromDate_ = named(new QDateEdit, "FROMDATE");
  // Shown month first, as month/day/year.
  fromDate_->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
  fromDate_->setCalendarPopup(true);
  grid->addWidget(testkit::button("BUTTON5", "Delete current history log", this, [this] { DeleteSpinLog(); }), 1, 0, 1, 2);
  grid->addWidget(testkit::button("BUTTON6", "Create new history log", this, [this] {
                    RebuildSpinLog();
                  }),
                  2, 0, 1, 2);
  grid->addWidget(new QLabel(translated("Create Log from Date:")), 3, 0);
  grid->addWidget(fromDate_, 3, 1);
  grid->setRowStretch(4, 1);
  return tab;
}

// Shown as the stored set-up has it; the flywheel test neither reads nor stores an angle.
QWidget* SpinTestWindow::buildJointAngleTab() {
  auto* tab = new QWidget;
  auto* grid = new QGridLayout(tab);
  angleSensorList_ = named(new QComboBox, "ANGLE1SENSORDESCR");
  grid->addWidget(named(new QCheckBox(translated("Use Angle CH1")), "USEANGLE1"), 0, 0, 1, 2);
  grid->addWidget(new QLabel(translated("Sensor")), 1, 0);
  grid->addWidget(angleSensorList_, 1, 1);
  grid->addWidget(new QLabel(translated("Angle should now be:")), 2, 0);
  grid->addWidget(testkit::spin("ANGLE1ACTUAL", -360, 360, 1, 0), 2, 1);
  grid->addWidget(named(new QLineEdit, "ANGLE1DESCR"), 3, 0, 1, 2);
  grid->addWidget(testkit::button("BUTTONCALIBRATEANGLE", "Calibrate", this, [] {}), 4, 0);
  grid->addWidget(new QLabel(translated("Note that only min and max will be stored")), 5, 0, 1, 2);
  grid->setRowStretch(6, 1);
  return tab;
}

QWidget* SpinTestWindow::buildResults() {
  auto* box = new QWidget;
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  // The table starts with no rows; its four columns are Rep, Work, Time and Power in that order.
  list_ = named(new QTableWidget(0, 4), "LIST1");
  list_->setHorizontalHeaderLabels({translated("Rep"), translated("Work[J]"), translated("Time[s]"), translated("Power[W]")});
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->verticalHeader()->hide();
  list_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  // Rows are the font height plus 6 px, so a 14 px font gives 20 px rows. showAtLeastRows keeps
  // five of them visible.
  list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 6);
  testkit::showAtLeastRows(list_, 5);
  layout->addWidget(list_, 1);
  auto* side = new QGridLayout;
  setNoLabel_ = testkit::figure("SETNO");
  repNoLabel_ = testkit::figure("REPNOQ");
  clockLabel_ = testkit::figure("TIMECLOCK");
  // Compact, so the window fits a small screen: the set and repetition side by side, the graph types
  // in a row.
  side->addWidget(new QLabel(translated("Set. No.:")), 0, 0);
  side->addWidget(setNoLabel_, 0, 1);
  side->addWidget(new QLabel(translated("Rep no.:")), 0, 2);
  side->addWidget(repNoLabel_, 0, 3);
  side->addWidget(new QLabel(translated("Clock:")), 1, 0);
  side->addWidget(clockLabel_, 1, 1, 1, 3);
  save_ = testkit::button("BUTTONSAVETEST", "Save", this, [this] { SaveSpinSet(); });
  // The drop note is cleared before ResetSpinSet, so whatever the reset shows on the line no
  // longer carries it.
  reset_ = testkit::button("BUTTONRESET", "Reset", this, [this] {
    forgetChoiceDrop();  // the operator's word: what a change dropped has been seen
    ResetSpinSet();
  });
  // While checked, its handler in connectChoices disables both Save and Reset.
  autoSave_ = named(new QCheckBox(translated("Auto Save")), "AUTOSAVE");
  side->addWidget(save_, 2, 0, 1, 2);
  side->addWidget(reset_, 2, 2, 1, 2);
  side->addWidget(autoSave_, 3, 0, 1, 4);
  side->addWidget(testkit::radios("GRAPHTYPE", "Graph Type", {"Normal", "History"}, graphs_, this, Qt::Horizontal), 4, 0,
                  1, 4);
  side->setRowStretch(5, 1);
  layout->addLayout(side);
  return box;
}

// This must run after build, since every connection dereferences a control made there.
void SpinTestWindow::connectChoices() {
  // A change of person, group or exercise starts the set anew, armed once the wheel stood still; a
  // pull under way was dropped before (endUnderWay), and the line says so after the reset.
  connect(persons_, &testkit::PersonChoice::personChosen, this, [this](int32_t, int32_t person) {
    // A person of 0 clears the large name and disarms; the ready text is shown only when a change
    // dropped something. A real person loads the reference level before the unit restarts, so the
    // start sees the new person's level.
    personShown_->setText(person == 0 ? QString() : personList_->currentText());
    if (person == 0) {
      disarm();
      if (choiceDrop()) showReady();
    } else {
      LoadSpinRefLevel();
      StartSpinUnit();
    }
  });
  connect(persons_, &testkit::PersonChoice::groupChosen, this,
          [this](int32_t) { setup_.groupPos = groupList_->currentIndex() + 1; });
  connect(exercises_, &testkit::ExerciseChoice::exerciseChosen, this, [this](int32_t, int32_t exercise) {
    exerciseShown_->setText(exercise == 0 ? QString() : exerciseList_->currentText());
    // Unlike a person of 0, an exercise of 0 only clears its label: it neither disarms nor redraws
    // the status line.
    if (exercise == 0) return;
    LoadSpinRefLevel();
    StartSpinUnit();
    showPicture();
  });
  // activated fires only on the operator's pick, even of the same sensor, so picking the sensor
  // again restarts the unit.
  connect(sensorList_, &QComboBox::activated, this, [this] {
    setup_.sensor = sensorList_->currentText();
    StartSpinUnit();
  });
  // The pause and minimum spin are only stored; the colour and reference changes below also redraw
  // the chart.
  connect(setPause_, &QSpinBox::valueChanged, this, [this](int value) { setup_.setPause = value; });
  connect(spinFilter_, &NumberBox::valueChanged, this, [this](double value) { setup_.spinFilter = float(value); });
  connect(barColour_, &QSpinBox::valueChanged, this, [this](int value) {
    setup_.barColour = value;
    DrawSpinChart();
  });
  connect(background_, &QSpinBox::valueChanged, this, [this](int value) {
    setup_.background = value;
    DrawSpinChart();
  });
  connect(firstAsRef_, &QCheckBox::toggled, this, [this](bool on) {
    setup_.firstAsRef = on ? 1 : 0;
    DrawSpinChart();
  });
  connect(autoSave_, &QCheckBox::toggled, this, [this](bool on) {
    setup_.autoSave = on ? 1 : 0;
    // Save is enabled only with AutoSave off and repetitions in the detector. For example,
    // switching AutoSave off before any repetition leaves Save disabled. Reset follows AutoSave
    // alone.
    save_->setEnabled(!on && !detector_.rows().empty());
    reset_->setEnabled(!on);
  });
  connect(sides_, &QButtonGroup::idClicked, this, [this](int id) { side_ = int16_t(id); });
  // setChecked emits no idClicked, so side_ keeps its value here.
  sides_->button(side_)->setChecked(true);
  // The clicked id is cast straight to SpinMeasure, so the button ids must match the enum values;
  // the same holds for SpinGraph below.
  connect(measures_, &QButtonGroup::idClicked, this, [this](int id) { chooseMeasure(SpinMeasure(id)); });
  connect(graphs_, &QButtonGroup::idClicked, this, [this](int id) { chooseGraph(SpinGraph(id)); });
}

}  // namespace kinovar::field_windows
