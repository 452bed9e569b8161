/*
 * Builds the force plate report window on the shared curve window frame: the select, X-axis,
 * title, sway, EMG and result tabs, the export, report and graph menus, and the starting graph
 * state. The X-axis, EMG mode, sway checkbox and calculation controls pass their changes to the
 * command methods, which recompute the loaded test's display range and statistics and redraw the
 * regions. The region rectangles are read under "ForcePlateGraph" when the drop lists are filled
 * and written back when the window closes.
 */
#include "curve_windows/platform_report_window.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "core/latin1.h"
#include "core/picture.h"
#include "curve_analysis/curve_cursors.h"
#include "curve_analysis/graph_parameters.h"
#include "curve_analysis/platform_results.h"
#include "curve_analysis/platform_graphs.h"
#include "curve_windows/graph_region_set.h"
#include "curve_windows/graph_regions.h"
#include "curve_windows/platform_sample_model.h"
#include "link/unit_link.h"
#include "lists/drop_list_fillers.h"
#include "lists/drop_lists.h"
#include "report_selection/export_steps.h"
#include "spreadsheet/excel_run.h"
#include "testkit/person_choice.h"
#include "testkit/window_controls.h"
#include "widgets/number_box.h"

namespace kinovar::curve_windows {

using namespace curve_analysis;
using testkit::named;

namespace {

}  // namespace

PlatformReportWindow::PlatformReportWindow(QWidget* parent)
    : CurveWindow({.procedure = latin1("ForcePlatformReportR2"), .caption = latin1("Force plate report"),
                   .settingsKey = latin1("ForcePlateGraph"),
                   .helpTopic = latin1("1053.htm")},
                  parent) {
  setWindowTitle(translated("Force plate report"));
  resetGraphParameters();
  InitPlatformGraphKinds(graphParameters());
  QGridLayout* selectGrid = nullptr;
  sheet()->addTab(buildSelectTab(exercise_kind::kForcePlatform, "Exercise:", selectGrid), translated("Select test"));
  sheet()->addTab(buildXAxisTab(), translated("X-axis"));
  sheet()->addTab(buildTitleTab("TABFORCE", kPlatformForceGraph), translated("Force"));
  sheet()->addTab(buildTitleTab("TABZX", kSwayGraph), translated("XZ"));
  sheet()->addTab(buildSwayTab(), translated("Sway"));
  sheet()->addTab(buildTitleTab("TABANGLE", kPlatformAngleGraph), translated("Angle"));
  sheet()->addTab(buildEmgTab(), translated("EMG"));
  sheet()->addTab(named(new QWidget, "TABYPOS"), translated("Y-Posistion"));
  sheet()->addTab(buildResultTab(), translated("Result"));
  sheet()->setMaximumHeight(280);
  buildMenus();
  // On each later export request the session is opened if it is closed, the person list is set to
  // the loaded test's name when there is one, and the Excel export runs again.
  report_selection::repeatOnNextExport(this, [this] {
    spreadsheet::beginSessionIfClosed();
    if (test_) dropLists().person = loadedRow_.name;
    exportToExcel();
  });
  // InitPlatformWindow() runs after the tabs are built because it disables buttons of xAxis_,
  // which buildXAxisTab() creates.
  InitPlatformWindow();
  // Adds an "Eyes" column to the marked list, read from each row's eyes field.
  setupListColumns({{"@s15", MarkedList::fieldOf(rows_, &CurveTestRow::eyes), "Eyes"}});
  resize(1100, 860);
}

PlatformReportWindow::~PlatformReportWindow() = default;

QAbstractItemModel& PlatformReportWindow::sampleModel() { return *sampleModel_; }

QWidget* PlatformReportWindow::buildXAxisTab() {
  auto* tab = named(new QWidget, "TABX");
  auto* row = new QHBoxLayout(tab);
  row->addWidget(testkit::radios("GPR:XAXISMODE", "XA xis Mode",
                                 {"Time[s]", "Load displacement[cm]", "Joint Angle CH1[degrees]",
                                  "Joint Angle CH2[degrees]"},
                                 xAxis_, tab));
  // Button 1 starts checked; the button ids are cast straight to XAxisMode below.
  xAxis_->button(1)->setChecked(true);
  row->addStretch(1);
  connect(xAxis_, &QButtonGroup::idClicked, this, [this](int mode) {
    // The mode is stored even when no test is loaded; only the recomputation needs a test.
    graphParameters().xAxisMode = XAxisMode(mode);
    if (!test_) return;
    // Every curve again: in time mode each carries its own sample times, which would stay.
    setDisplayRange();
    computeStatistics();
    redrawAll();
  });
  return tab;
}

QWidget* PlatformReportWindow::buildSwayTab() {
  QWidget* tab = buildTitleTab("TABSWAY", kSwayPathGraph);
  swayToAverage_ = named(new QCheckBox(translated("Set sway reference to average")), "SWAYREFTOAVG");
  // Index 2 places the checkbox after the first two items of the title tab's horizontal row.
  static_cast<QHBoxLayout*>(tab->layout())->insertWidget(2, swayToAverage_);
  connect(swayToAverage_, &QCheckBox::toggled, this, [this] { swayReferenceChanged(); });
  return tab;
}

QWidget* PlatformReportWindow::buildEmgTab() {
  QWidget* tab = buildTitleTab("TABEMG", kPlatformEmgGraph);
  auto* row = static_cast<QHBoxLayout*>(tab->layout());
  row->insertWidget(2, testkit::radios("EMGMODE", "Display EMG as", {"Arbitrary[mV]", "Percent"}, emgMode_, tab));
  emgMode_->button(1)->setChecked(true);
  row->insertWidget(3, buildEmgChannels(tab));
  connect(emgMode_, &QButtonGroup::idClicked, this, [this](int mode) {
    // A change of EMG mode rebuilds only the EMG graph data and redraws only the EMG region, while
    // an X-axis change redraws every region.
    choices_.emgScale = EmgScale(mode);
    if (!test_) return;
    BuildPlatformEmgGraphData(*test_, choices_, graphParameters());
    computeStatistics();
    regions_->redrawKind(kPlatformEmgGraph);
  });
  return tab;
}

QWidget* PlatformReportWindow::buildResultTab() {
  auto* tab = named(new QWidget, "TABRESULT");
  auto* layout = new QGridLayout(tab);
  QHBoxLayout* cursors = buildCursorRow();
  weight_ = testkit::spin("FPLT1:WEIGHT", 0, 99999.9, 0.1, 1);
  cursors->addWidget(new QLabel(translated("BW[N]:")));
  cursors->addWidget(weight_);
  cursors->addWidget(testkit::button("BUTTONCALCT1", "Start calc = t1", this, [this] {
    // The start and end buttons only set the calculation bounds from the cursors; nothing is
    // recalculated until Calculate is pressed.
    if (test_) setCalculationStart(*test_, curveCursors());
  }));
  cursors->addWidget(testkit::button("BUTTON2", "End calc = t2", this, [this] {
    if (test_) setCalculationEnd(*test_, curveCursors());
  }));
  cursors->addWidget(testkit::button("BUTTONCALC", "Calculate", this, [this] { calculate(); }));
  cursors->addStretch(1);
  layout->addLayout(cursors, 0, 0, 1, 2);
  // The derived curves are flat zero lines until Calculate has run: say what it needs, or they
  // look like a result.
  calculationHint_ = named(new QLabel(translated("The calculated curves stay at zero until BW[N] is given, Start calc = t1 and "
                                          "End calc = t2 are set and Calculate is pressed.")),
                           "CALCULATIONHINT");
  calculationHint_->setWordWrap(true);
  calculationHint_->hide();
  layout->addWidget(calculationHint_, 1, 0, 1, 2);
  layout->addWidget(buildResultList(tab), 2, 0);
  auto* samples = named(new QTableView(tab), "LIST3");
  // The model is parented to the view, so it lives as long as the table.
  sampleModel_ = new PlatformSampleModel(samples);
  samples->setModel(sampleModel_);
  samples->verticalHeader()->hide();
  // Every row the same height, so the view never measures the rows it does not paint.
  samples->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Fixed column widths: fitting them to their contents would read every row.
  samples->horizontalHeader()->setDefaultSectionSize(96);
  // The fixed width holds three columns of the 96-pixel default plus 24, so the table takes no
  // stretch from the grid, whose column 0 gets all of it.
  samples->setFixedWidth(3 * 96 + 24);
  layout->addWidget(samples, 2, 1);
  layout->setColumnStretch(0, 1);
  return tab;
}

void PlatformReportWindow::buildMenus() {
  QMenu* options = this->options();
  options->setObjectName(latin1("OPTIONS"));
  QMenu* exports = options->addMenu(translated("&Export"));
  exports->setObjectName(latin1("OPTIONSEXPORT"));
  addItem(exports, "OPTIONSEXPORTEXPORTTOEXCEL", "Export to &Excel", [this] {
    spreadsheet::beginSessionIfClosed();
    exportToExcel();
  })->setShortcut(QKeySequence(latin1("Ctrl+E")));
  addItem(exports, "OPTIONSEXPORTEXPORTALLTOASCII", "Export all to &ASCII", [this] { exportCurvesText(); });
  resultToText_ = addItem(exports, "OPTIONSEXPORTEXPORTRESULTTOASCII", "Export result to &ASCII",
                          [this] { exportResultText(); });
  addItem(exports, "OPTIONSEXPORTVIEWANASCIIFILE", "View an ASCII file", [this] { viewTextFile(); });
  addItem(exports, "OPTIONSEXPORTEXPORTTOKINOVRFORMAT", "Export to &Kinovr format", [this] { exportExchange(); });
  addItem(options, "OPTIONSCLOSE", "&Close", [this] { close(); });

  reportsMenu_ = menuBar()->addMenu(translated("&Reports"));
  reportsMenu_->setObjectName(latin1("OPTIONSREPORTS"));
  addItem(reportsMenu_, "OPTIONSEXPORTPRINTRESULT", "&Print result", [this] { PrintPlatformResult(); });

  graphsMenu_ = menuBar()->addMenu(translated("Enable &Graphs"));
  graphsMenu_->setObjectName(latin1("GRAPHS"));
  // One menu item for each platform graph kind; each item's object name carries the kind number,
  // and addEnableItem ties the item to that kind.
  static constexpr std::array<std::pair<const char*, int>, 10> kKindItems{
      {{"&Force", kPlatformForceGraph},
       {"&XZ-Position", kSwayGraph},
       {"&SwayPath", kSwayPathGraph},
       {"&Angle", kPlatformAngleGraph},
       {"Angular Velo&city", kPlatformAngularVelocityGraph},
       {"&EMG", kPlatformEmgGraph},
       {"&Acceleration (calculated)", kPlatformAccelerationGraph},
       {"&Velocity (calculated)", kPlatformVelocityGraph},
       {"Y-&Position (calculated)", kPlatformPositionGraph},
       {"Po&wer (calculated)", kPlatformPowerGraph}}};
  for (const auto& [text, kind] : kKindItems)
    addEnableItem(graphsMenu_, QStringLiteral("GRAPHSENABLE_%1").arg(kind), text, kind);

  // These object names identify the zoom, line thickness, column count and legend items that
  // buildGraphControl adds.
  buildGraphControl({.zoomTarget = "ITEM6",
                     .zoomFull = "GRAPHCONTROLZOOMFULL",
                     .lineThickness = "THICKLINES",
                     .lineThicknessText = "&Line thickness",
                     .columns = {"GRAPHCONTROL1COLOUMN", "GRAPHCONTROL2COLOUMNS", "GRAPHCONTROL3COLOUMNS"},
                     .legends = "ENABLELEGENDS"});
}

void PlatformReportWindow::InitPlatformWindow() {
  // The EMG divisor follows the linked unit's type: 1000 for type 1 and 10000 for any other type.
  choices_.emgDivisor = unitLink().kvType == 1 ? 1000.0f : 10000.0f;
  GraphParameters& graphs = graphParameters();
  graphs.zoomFull = true;
  graphs.xAxisMode = XAxisMode::Time;
  // Modes 2 to 4 start disabled; loadTest() later enables 3 and 4 according to what the test
  // holds, and never enables 2.
  for (int mode = 2; mode <= 4; ++mode) xAxis_->button(mode)->setEnabled(false);
  // The width is zeroed before toggleLineWidth(), so the toggle starts from a known value.
  lineWidth_ = 0;
  toggleLineWidth();
}

void PlatformReportWindow::fillDropLists() {
  // The rectangles are read from settings when the lists are filled, with defaults for any missing
  // value.
  ForcePlateGraphPositions(0);
  persons_->fill();
  exercises_->fill();
  opened_ = true;
}

void PlatformReportWindow::closing() {
  // The rectangles are saved before the regions are hidden; hideAll() zeroes only the widgets'
  // geometry, not the shared rectangles.
  ForcePlateGraphPositions(1);
  regions_->hideAll();
  marks_.kill();
}

void providePlatformReportWindow() {
  testkit::provideTestWindow<PlatformReportWindow>(latin1("ForcePlatformReportR2"));
}

}  // namespace kinovar::curve_windows
