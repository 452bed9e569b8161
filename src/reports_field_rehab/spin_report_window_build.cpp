// The controls, tabs, keys and menu of the flywheel report window, named after the use variables
// they stand for, and what each one does.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "charts/result_chart.h"
#include "core/day_time.h"
#include "field_test/spin_registers.h"
#include "field_windows/spin_tabs.h"
#include "report_selection/command_guard.h"
#include "reports_field_rehab/spin_report_window.h"
#include "testkit/choice_block.h"
#include "testkit/person_choice.h"
#include "testkit/window_controls.h"
#include "testkit/window_frame.h"

namespace kinovar::reports_field_rehab {

using field_test::SpinMeasure;
using field_windows::SpinGraph;
using testkit::named;

namespace {
// The days before today that a new log is built from unless the user says otherwise.
constexpr int kSpinLogDaysBack = 500;
}  // namespace

// The left column stacks the choices above the tabs, and the tabs take the spare height (stretch
// 1). The frame supplies the chart, the options menu and the status bar.
void SpinReportWindow::build() {
  auto* choices = new QWidget;
  auto* left = new QVBoxLayout(choices);
  left->setContentsMargins(0, 0, 0, 0);
  left->addWidget(buildChoices());
  left->addWidget(buildTabs(), 1);
  testkit::WindowFrame frame = testkit::buildWindowFrame(*this, choices, "SPINGRAPH1");
  // From here the window owns the chart, which chart(), DrawSpinGraph and the print all use.
  chart_ = std::move(frame.chart);
  buildMenus(frame.options);
  frame.body->addWidget(buildGraphControls());
  // Hidden, because the window reports what it is doing in INFOTEXT.
  frame.status->hide();  // the window says what it does in INFOTEXT
  buildKeys();
  resize(1000, 620);
}

void SpinReportWindow::buildMenus(QMenu* options) {
  QMenu* exports = named(options->addMenu(translated("&Export")), "OPTIONSEXPORT");
  // The two exports run through report_selection::guarded. Viewing a file, copying and printing
  // are connected directly.
  named(exports->addAction(translated("Export to &ASCII"), this, report_selection::guarded(this, [this] { exportText(); })), "EXPORTTOASCII");
  named(exports->addAction(translated("&View an ASCII file"), this, [this] { viewTextFile(); }), "VIEWASCII");
  named(exports->addAction(translated("Export to &Kinovr format"), this, report_selection::guarded(this, [this] { exportExchange(); })),
        "EXPORTTOKINOVAR");
  named(options->addAction(translated("Cop&y graph to clipboard"), this, [this] { copyGraph(); }), "COPYGRAPH");
  named(options->addAction(translated("&Print graph"), this, [this] { printGraph(); }), "PRINTGRAPH");
  options->addSeparator();
  named(options->addAction(translated("&Close"), this, &QWidget::close), "OPTIONSEXIT");
}

// The window's keys work whichever of its controls has the focus.
void SpinReportWindow::buildKeys() {
  // Each key gets a QShortcut whose parent is the window, so Qt deletes it with the window.
  const auto key = [this](Qt::Key k, void (SpinReportWindow::*act)()) {
    auto* shortcut = new QShortcut(QKeySequence(k), this);
    connect(shortcut, &QShortcut::activated, this, act);
  };
  key(Qt::Key_F11, &SpinReportWindow::stepPerson);
  key(Qt::Key_F12, &SpinReportWindow::stepExercise);
  // PageUp goes forward and PageDown goes back, as the buttons' labels say.
  key(Qt::Key_PageUp, &SpinReportWindow::nextSet);
  key(Qt::Key_PageDown, &SpinReportWindow::previousSet);
}

QWidget* SpinReportWindow::buildChoices() {
  auto* box = new QWidget;
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  // The choice block builds the group, person and exercise lists, limited to flywheel exercises.
  // Its parts are unpacked into the members that connectChoices uses later.
  const testkit::ChoiceBlock choice =
      testkit::buildChoiceBlock(this, {.exerciseKind = field_test::kFlywheelExercises});
  std::tie(groupList_, personList_, persons_) = choice.personParts();
  std::tie(exerciseList_, exercises_) = choice.exerciseParts();
  QGroupBox* sides = testkit::radios("SIDE", "Side", {"Both", "Left", "Right"}, sides_, this, Qt::Horizontal);
  // Checked from side_ before any signal is connected, so this check triggers no reload.
  sides_->button(side_)->setChecked(true);
  grid->addWidget(new QLabel(translated("Group:")), 0, 0);
  grid->addWidget(groupList_, 0, 1);
  grid->addWidget(new QLabel(translated("Person (F11):")), 1, 0);
  grid->addWidget(personList_, 1, 1);
  grid->addWidget(new QLabel(translated("Exercise (F12):")), 2, 0);
  grid->addWidget(exerciseList_, 2, 1);
  grid->addWidget(sides, 3, 0, 1, 2);
  grid->setColumnStretch(1, 1);
  return box;
}

QWidget* SpinReportWindow::buildTabs() {
  // The two tabs go into the shared tab widget, which also holds the exercise picture label that
  // showPicture fills.
  const field_windows::SpinTabs shared = field_windows::buildSpinTabs(buildSetupTab(), buildLogTab());
  picture_ = shared.picture;
  return shared.tabs;
}

QWidget* SpinReportWindow::buildSetupTab() {
  auto* tab = new QWidget;
  auto* grid = new QGridLayout(tab);
  // The measure radios and the two colour spin boxes come from the shared rows, with the current
  // measure checked.
  const field_windows::SpinColours colours = field_windows::addSpinDisplayRows(grid, 0, measures_, int(measure_), this);
  barColour_ = colours.bar;
  background_ = colours.background;
  grid->setRowStretch(3, 1);
  return tab;
}

QWidget* SpinReportWindow::buildLogTab() {
  auto* tab = new QWidget;
  auto* grid = new QGridLayout(tab);
  firstAsRef_ = field_windows::addFirstAsReference(grid, 0, 3);
  // Starts 500 days before today. CreateSpinLog reads this box, never reportFromDate_.
  logFrom_ = named(new QDateEdit(daytime::toDate(daytime::dayNumber(QDate::currentDate()) - kSpinLogDaysBack)), "FROMDATE");
  logFrom_->setCalendarPopup(true);
  // In figures, as the other report windows' date boxes: a month's name would be the system's, not
  // the program's language.
  logFrom_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  // Percentage from 0 to 9999 (default 20) and best-of count from 0 to 999 (default 5). logRule
  // reads both whenever a log is built.
  percentArtifact_ = testkit::intSpin("PERCENTARTIFACT", 0, 9999, 20);
  avgNoSet_ = testkit::intSpin("AVGNOSET", 0, 999, 5);
  grid->addWidget(new QLabel(translated("Create Log from Date:")), 1, 0);
  grid->addWidget(logFrom_, 1, 1, 1, 2);
  grid->addWidget(new QLabel(translated("Remove reps higher than")), 2, 0);
  grid->addWidget(percentArtifact_, 2, 1);
  grid->addWidget(new QLabel(translated("% of average")), 2, 2);
  grid->addWidget(new QLabel(translated("Take average of best:")), 3, 0);
  grid->addWidget(avgNoSet_, 3, 1);
  grid->addWidget(new QLabel(translated("reps")), 3, 2);
  // Delete asks first, in DeleteSpinLog; create builds the log and redraws.
  grid->addWidget(testkit::button("BUTTON5", "Delete current history log", this, [this] { DeleteSpinLog(); }), 4, 0, 1, 3);
  grid->addWidget(testkit::button("BUTTON6", "Create new history log", this, [this] { CreateSpinLog(); }), 5, 0, 1, 3);
  grid->setRowStretch(6, 1);
  return tab;
}

QWidget* SpinReportWindow::buildGraphControls() {
  auto* box = new QWidget;
  box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);  // the chart takes the height
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(testkit::radios("GRAPHTYPE", "Graph Type", {"Normal", "History"}, graphs_, this, Qt::Horizontal));
  // Checked from graph_, which starts as History; enableSteps below then disables Next and
  // Previous.
  graphs_->button(int(graph_))->setChecked(true);
  row->addWidget(new QLabel(translated("Report From Date:")));
  // Shows reportFromDate_, which the constructor sets before calling build().
  reportFrom_ = named(new QDateEdit(daytime::toDate(reportFromDate_)), "REPORTFROMDATE");
  reportFrom_->setCalendarPopup(true);
  reportFrom_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  row->addWidget(reportFrom_);
  next_ = testkit::button("BUTTONNEXT", "Next (PgUp)", this, [this] { nextSet(); });
  previous_ = testkit::button("BUTTONPREVIOUS", "Previous (PgDn)", this, [this] { previousSet(); });
  row->addWidget(next_);
  row->addWidget(previous_);
  info_ = named(new QLabel, "INFOTEXT");
  info_->setMinimumWidth(160);
  row->addWidget(info_, 1);
  enableSteps();
  return box;
}

void SpinReportWindow::showSettings() {
  // Blocked, so loading the stored values does not run the handlers in connectChoices, which would
  // redraw and write setup_ again.
  const QSignalBlocker a(barColour_), b(background_), c(firstAsRef_);
  barColour_->setValue(setup_.barColour);
  background_->setValue(setup_.background);
  firstAsRef_->setChecked(setup_.firstAsRef != 0);
}

void SpinReportWindow::connectChoices() {
  connect(persons_, &testkit::PersonChoice::groupChosen, this,
          [this](int32_t) { setup_.groupPos = groupList_->currentIndex() + 1; });
  connect(persons_, &testkit::PersonChoice::personChosen, this, [this](int32_t, int32_t person) {
    // Nothing loads until both a person and an exercise are chosen.
    if (person == 0 || exercises_->exercise() == 0) return;
    LoadSpinSets();
    DrawSpinGraph();
  });
  connect(exercises_, &testkit::ExerciseChoice::exerciseChosen, this, [this](int32_t, int32_t exercise) {
    if (exercise == 0) return;
    if (persons_->person() != 0) {
      LoadSpinSets();
      DrawSpinGraph();
    }
    // The picture follows the exercise even when no person is chosen.
    showPicture();
  });
  connect(sides_, &QButtonGroup::idClicked, this, [this](int id) { chooseSide(int16_t(id)); });
  connect(graphs_, &QButtonGroup::idClicked, this, [this](int id) { chooseGraph(SpinGraph(id)); });
  connect(measures_, &QButtonGroup::idClicked, this, [this](int id) { chooseMeasure(SpinMeasure(id)); });
  connect(firstAsRef_, &QCheckBox::toggled, this, [this](bool on) {
    setup_.firstAsRef = on ? 1 : 0;
    DrawSpinGraph();
  });
  // Each colour change is stored in setup_ and redrawn at once.
  connect(barColour_, &QSpinBox::valueChanged, this, [this](int value) {
    setup_.barColour = value;
    DrawSpinGraph();
  });
  connect(background_, &QSpinBox::valueChanged, this, [this](int value) {
    setup_.background = value;
    DrawSpinGraph();
  });
  // editingFinished rather than every change, so a half-typed date does not trigger a reload.
  connect(reportFrom_, &QDateEdit::editingFinished, this,
          [this] { setReportFromDate(daytime::dayNumber(reportFrom_->date())); });
}

}  // namespace kinovar::reports_field_rehab
