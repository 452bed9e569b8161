// The controls and menu of the sprint test window, named after the use variables they stand for.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "charts/result_chart.h"
#include "field_windows/display_port_window.h"
#include "field_windows/earlier_sprint_tests.h"
#include "field_windows/sprint_test_window.h"
#include "platform/shown_text.h"
#include "testkit/choice_block.h"
#include "testkit/person_choice.h"
#include "testkit/window_controls.h"
#include "testkit/window_frame.h"
#include "widgets/number_box.h"

namespace kinovar::field_windows {

using testkit::named;

// The choices and the cells on the left of the chart; the information line, the splits and the
// buttons below.
void SprintTestWindow::build() {
  // The left column stacks the choices over the cells, and the stretch keeps both at the top. The
  // frame takes that column, builds the chart beside it and returns the chart, the options menu
  // and the body layout that the results are added to.
  auto* choices = new QWidget;
  auto* left = new QVBoxLayout(choices);
  left->setContentsMargins(0, 0, 0, 0);
  left->addWidget(buildChoices());
  left->addWidget(buildCells());
  left->addStretch(1);
  testkit::WindowFrame frame = testkit::buildWindowFrame(*this, choices, "GRAPHSPR1");
  // From here the window owns the chart. The copy action in buildMenus dereferences chart_ when it
  // fires, so chart_ must hold the chart for as long as that action can be triggered.
  chart_ = std::move(frame.chart);
  buildMenus(frame.options);
  // Stretch factor 1 gives the results, not the frame's other parts, the body's spare height.
  frame.body->addWidget(buildResults(), 1);
}

void SprintTestWindow::buildMenus(QMenu* options) {
  timeGraph_ = named(options->addAction(translated("Show &Time graph"), this, [this] { showGraph(SprintGraph::Time); }),
                     "SHOWTIMEGRAPH");
  velocityGraph_ = named(
      options->addAction(translated("Show &Velocity graph"), this, [this] { showGraph(SprintGraph::Vel); }), "SHOWVELOCITYGRAPH");
  // Both graph actions are checkable so the chosen one can be marked. Nothing here sets the check;
  // each action only calls showGraph.
  timeGraph_->setCheckable(true);
  velocityGraph_->setCheckable(true);
  options->addSeparator();
  named(options->addAction(translated("&Copy graph to clipboard"), this, [this] { chart_->copyToClipboard(); }),
        "COPYGRAPHTOCLIPBOARD");
  // Earlier tests is given the name as the list shows it and the chosen person's id, read when the
  // action fires rather than when the menu is built.
  named(options->addAction(translated("&Earlier tests made"), this,
                           [this] { EarlierSprintTests(personList_->currentText(), persons_->person(), *this); }),
        "OPTIONSEARLIERTESTSMADE");
  named(options->addAction(translated("External &Display "), this,
                           [this] {
                             // The hold is a local of the lambda, so ticks stay held for as long
                             // as SelectCom2 runs and are released when the lambda returns.
                             const TickHold hold = holdTicks();
                             SelectCom2(this);
                           }),
        "EXTERNALDISPLAY");
  options->addSeparator();
  named(options->addAction(translated("&Close"), this, &QWidget::close), "OPTIONSEXIT");
}

QWidget* SprintTestWindow::buildChoices() {
  auto* box = new QWidget;
  auto* grid = new QGridLayout(box);
  const testkit::ChoiceBlock choice = testkit::buildChoiceBlock(
      this, {.groupLabel = "Group", .personLabel = "Name", .newPersonButton = "BUTTONADDQUICK"});
  std::tie(groupList_, personList_, persons_) = choice.personParts();
  // Leaving the current person is put to mayDropRun with the person to come. If it returns false,
  // the handover below does not run.
  persons_->mayChange = [this](int32_t, int32_t next) { return mayDropRun(next); };
  // The rows went with the question (a run under way was dropped before): the run starts again.
  persons_->handOver = [this](int32_t, int32_t next) {
    // Choosing the run's own person again keeps its rows. Any other person, or none (0), clears
    // rows that belong to runPerson_. Returning true lets the choice go through.
    if (!run_.rows().empty() && next != runPerson_) run_.ResetRun();
    return true;
  };
  connect(persons_, &testkit::PersonChoice::personChosen, this, [this](int32_t, int32_t) { personCheck(); });
  testType_ = named(new QComboBox, "TESTTYPESTRING");
  for (const field_test::StartModeChoice& mode : field_test::sprintStartModes()) testType_->addItem(translated(mode.text));
  // activated passes a 0-based row, and chooseStartMode takes 1 to 3: row 0 is start mode 1. In
  // Qt, activated fires only on the operator's choice, not on setCurrentIndex.
  connect(testType_, &QComboBox::activated, this, [this](int index) { chooseStartMode(index + 1); });
  intervalFilter_ = testkit::spin("INTERVALFILTER", 0, 2.0, 0.05, 2);
  connect(intervalFilter_, &NumberBox::valueChanged, this,
          [this](double value) { setup_.intervalFilter = float(value); });
  choice.addRows(grid, 0);
  // The test type and filter take grid rows 2 and 3, below the rows the choice block adds from row
  // 0.
  grid->addWidget(new QLabel(translated("Test type")), 2, 0);
  grid->addWidget(testType_, 2, 1, 1, 2);
  auto* filter = new QHBoxLayout;
  filter->addWidget(new QLabel(translated("Ignore time intervals shorter than")));
  filter->addWidget(intervalFilter_);
  filter->addWidget(new QLabel(translated("sec")));
  filter->addStretch(1);
  grid->addLayout(filter, 3, 0, 1, 3);
  return box;
}

QWidget* SprintTestWindow::buildCells() {
  auto* box = new QWidget;
  auto* grid = new QGridLayout(box);
  cells_ = testkit::intSpin("NOOFPHOTOCELLS", 1, field_test::kMaxPhotocells, 6);
  cycles_ = testkit::intSpin("CYCLESTOGO", 1, 100, 1);
  lastEqualFirst_ = named(new QCheckBox(translated("Last photocell = first photocell")), "LASTEQUALFIRST");
  cyclesPrompt_ = named(new QLabel(translated("Number of runs:")), "CYCLES:PROMPT");
  totalDistance_ = testkit::figure("TOTDISTANCE");
  // Each of these handlers writes the setup before it calls onSettingChanged, so that method works
  // from the new value.
  connect(cells_, &QSpinBox::valueChanged, this, [this](int value) {
    setup_.cells = value;
    onSettingChanged();
  });
  connect(cycles_, &QSpinBox::valueChanged, this, [this](int value) {
    setup_.cycles = value;
    onSettingChanged();
  });
  connect(lastEqualFirst_, &QCheckBox::toggled, this, [this](bool on) {
    setup_.lastEqualFirst = on;
    onSettingChanged();
  });
  grid->addWidget(new QLabel(translated("Number of photo cells in use:")), 0, 0, 1, 2);
  grid->addWidget(cells_, 0, 2);
  grid->addWidget(lastEqualFirst_, 1, 0, 1, 3);
  grid->addWidget(cyclesPrompt_, 2, 0, 1, 2);
  grid->addWidget(cycles_, 2, 2);
  grid->addWidget(new QLabel(translated("Total distance:")), 3, 0, 1, 2);
  auto* total = new QHBoxLayout;
  total->addWidget(totalDistance_);
  total->addWidget(new QLabel(QStringLiteral("m")));
  grid->addLayout(total, 3, 2);
  // Two columns of nine cells: label and distance.
  for (int k = 1; k <= field_test::kMaxPhotocells; ++k) {
    // Cells 1 to 9 fill column 0 and cells 10 and up fill column 2, starting at row 4 below the
    // four setting rows. For example, k=1 goes to row 4, column 0; k=9 to row 12, column 0; k=10
    // to row 4, column 2.
    const int row = 4 + (k - 1) % 9, column = (k - 1) / 9 * 2;
    // Both arrays are indexed by cell number from 1, so slot 0 stays null.
    cellLabels_[size_t(k)] = named(new QLabel, QStringLiteral("STRINGNO_%1").arg(k).toLatin1().constData());
    QSpinBox* distance = new WholeNumberBox;
    distance->setObjectName(QStringLiteral("PHOTOCELLS_%1").arg(k));
    distance->setRange(0, 999);
    distances_[size_t(k)] = distance;
    // k is captured by value, so each box reports its own cell number.
    connect(distance, &QSpinBox::valueChanged, this, [this, k](int value) { onDistanceChanged(k, value); });
    grid->addWidget(cellLabels_[size_t(k)], row, column);
    grid->addWidget(distance, row, column + 1);
  }
  return box;
}

QWidget* SprintTestWindow::buildResults() {
  auto* box = new QWidget;
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  info_ = testkit::infoLine("INFOSTRING", 2);  // what a drop left to do follows what was dropped
  layout->addWidget(info_);
  list_ = named(new QTableWidget(0, 4), "LIST1");
  list_->setHorizontalHeaderLabels({translated("Dist[m]"), translated("Time[s]"), translated("AV[m/s]"), translated("Int V[m/s]")});
  // The splits are shown only. The operator cannot edit them in the table.
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->verticalHeader()->hide();
  list_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 6);
  list_->setMinimumHeight(list_->verticalHeader()->defaultSectionSize() * 7);  // a run of six cells at a glance
  layout->addWidget(list_, 1);
  // The buttons call the same public handlers that the tests call directly.
  save_ = testkit::button("BUTTONSAVESPR", "Save Test", this, [this] { saveTest(); });
  reset_ = testkit::button("BUTTONCLEARSPR", "Reset", this, [this] { resetTest(); });
  layout->addLayout(testkit::buttonRowAtLeft({save_, reset_}));
  return box;
}

}  // namespace kinovar::field_windows
