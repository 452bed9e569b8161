/*
 * Builds the advanced curve window: a tab sheet for test selection, the X axis, each graph
 * family's title and options, and the results, plus a hidden Merlaine tab, the export, report and
 * graph menus, and keyboard shortcuts. Each control writes into choices_ or the graph parameters,
 * then rebuilds what depends on it through setDisplayRange, computeStatistics, familyChanged or a
 * full reload. Export commands go through advancedExportSlots, a single table shared by all
 * windows. InitAdvancedWindow must run after the tabs exist, because it disables X-axis buttons
 * and fills the title boxes it finds in the sheet.
 */
#include "curve_windows/advanced_report_window.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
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
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "core/latin1.h"
#include "curve_analysis/curve_cursors.h"
#include "curve_analysis/graph_parameters.h"
#include "curve_windows/graph_region_set.h"
#include "curve_windows/graph_regions.h"
#include "link/unit_link.h"
#include "lists/drop_list_fillers.h"
#include "report_selection/export_steps.h"
#include "spreadsheet/excel_run.h"
#include "testkit/person_choice.h"
#include "testkit/window_controls.h"
#include "widgets/number_box.h"

namespace kinovar::curve_windows {

using namespace curve_analysis;
using testkit::named;

namespace {

// A named check box with translated text and the given starting state.
QCheckBox* checkBox(const char* name, const char* text, bool checked) {
  auto* box = named(new QCheckBox(translated(text)), name);
  box->setChecked(checked);
  return box;
}

// A radio group whose button `value` is chosen.
QGroupBox* choice(const char* name, const char* title, std::initializer_list<const char*> texts, QButtonGroup*& group,
                  QWidget* owner, int value) {
  QGroupBox* box = testkit::radios(name, title, texts, group, owner);
  // A value with no matching button leaves the group with nothing checked.
  if (QAbstractButton* chosen = group->button(value)) chosen->setChecked(true);
  return box;
}

}  // namespace

// A function-local static, built on first call and shared by every window.
AdvancedExportSlots& advancedExportSlots() {
  static AdvancedExportSlots exportSlots;
  return exportSlots;
}

AdvancedReportWindow::AdvancedReportWindow(QWidget* parent)
    : CurveWindow({.procedure = latin1("AdvancedReportR2"), .caption = latin1("Advanced report"),
                   .settingsKey = latin1("Advanced"), .helpTopic = latin1("1045.htm")},
                  parent) {
  setWindowTitle(translated("Advanced report"));
  QGridLayout* selectGrid = nullptr;
  // buildSelectTab hands back its grid through selectGrid; the load figures go into that grid's
  // fourth row, spanning two columns.
  sheet()->addTab(buildSelectTab(exercise_kind::kAll, "Exercise", selectGrid), translated("Select test"));
  auto* loads = new QGridLayout;
  externalLoad_ = testkit::figure("EXTERNALLOAD");
  totalLoad_ = testkit::figure("TOTALLOAD");
  loads->addWidget(new QLabel(translated("External Load:")), 0, 0);
  loads->addWidget(externalLoad_, 0, 1);
  loads->addWidget(new QLabel(translated("Total load:")), 1, 0);
  loads->addWidget(totalLoad_, 1, 1);
  selectGrid->addLayout(loads, 3, 0, 1, 2);
  sheet()->addTab(buildXAxisTab(), translated("X-axis"));
  sheet()->addTab(buildTitleTab(kForceGraph), translated("Force"));
  sheet()->addTab(buildTitleTab(kVelocityGraph), translated("Velocity"));
  sheet()->addTab(buildPowerTab(), translated("Power"));
  sheet()->addTab(buildPositionTab(), translated("Position"));
  sheet()->addTab(buildTitleTab(kJointAngleGraph), translated("Angle"));
  sheet()->addTab(buildEmgTab(), translated("EMG"));
  sheet()->addTab(buildFatigueTab(), translated("Fatigue"));
  sheet()->addTab(buildResultTab(), translated("Result"));
  // The Merlaine tab joins the sheet only on its key chord.
  merlaineTab_ = buildMerlaineTab();
  // Parented to the window so it is owned and deleted with it while outside the sheet, and hidden
  // so it does not draw over the window.
  merlaineTab_->setParent(this);
  merlaineTab_->hide();
  sheet()->setMaximumHeight(260);
  buildMenus();
  buildKeys();
  // On the session's next-export request, the loaded test's person is put back into the person
  // drop list before the results are exported. Unlike the menu command, a missing slot here does
  // nothing.
  report_selection::repeatOnNextExport(this, [this] {
    spreadsheet::beginSessionIfClosed();
    if (test_) dropLists().person = loadedRow_.name;
    if (auto& slot = advancedExportSlots().resultToExcel) slot(*this);
  });
  // InitAdvancedWindow needs the X-axis buttons and title boxes built above.
  InitAdvancedWindow();
  setupListColumns({});
  resize(1100, 820);
}

AdvancedReportWindow::~AdvancedReportWindow() = default;

QWidget* AdvancedReportWindow::buildXAxisTab() {
  auto* tab = named(new QWidget, "TABX");
  auto* row = new QHBoxLayout(tab);
  // Button ids are used directly as XAxisMode values, with time as id 1, which starts checked.
  row->addWidget(choice("GPR:XAXISMODE", "X-axis",
                        {"Time[s]", "Distance", "Joint Angle CH1[degrees]", "Joint Angle CH2[degrees]"}, xAxis_, tab,
                        1));
  row->addStretch(1);
  // An axis change sets the range and redraws all regions but does not recompute the statistics.
  connect(xAxis_, &QButtonGroup::idClicked, this, [this](int mode) {
    graphParameters().xAxisMode = XAxisMode(mode);
    setDisplayRange();
    redrawAll();
  });
  return tab;
}

QWidget* AdvancedReportWindow::buildTitleTab(int kind) {
  // Indexed by graph kind minus one, so this order must match the kind numbers; kind 1 gets
  // TABFORCE.
  static const std::array<const char*, 10> tabs{"TABFORCE", "TABANGLE",    "TABEMG",   "TABVELOCITY", "TABPOWER",
                                               "TABPOSITION", "TABANGVEL", "TABFATIGUE", "TABACC",   "TABNONE"};
  // Each title box is named GPR:GRAPHTITLE followed by its kind, and InitAdvancedWindow reads the
  // kind back from that name.
  return CurveWindow::buildTitleTab(tabs[size_t(kind - 1)], QStringLiteral("GPR:GRAPHTITLE%1").arg(kind),
                                    shownText("Graph title:"), kind);
}

QWidget* AdvancedReportWindow::buildPowerTab() {
  QWidget* tab = buildTitleTab(kPowerGraph);
  // The inserts at positions 2 and 3 need the title tab's layout to be a QHBoxLayout.
  auto* row = static_cast<QHBoxLayout*>(tab->layout());
  // Button 2 (CH1) starts checked, matching calcPower 1 set in InitAdvancedWindow.
  calcPowerBox_ = choice("CALCPOWER", "Calculate power from velocity and:", {"None", "CH1", "CH2", "CH3", "CH4"},
                         calcPower_, tab, 2);
  // The radios are numbered from 1; CALCPOWER counts from 0 ("None").
  calcForce_ = checkBox("ALLOWCALCFORCE", "Calculate force and power from velocity", false);
  row->insertWidget(2, calcPowerBox_);
  row->insertWidget(3, calcForce_);
  // Both controls share one reload. The choices are read first, and the test reloads with them
  // only while a test number is set, followed by the same rebuild steps as a new selection.
  const auto reload = [this] {
    choices_.calcPower = calcPower_->checkedId() - 1;
    calculateForce_ = calcForce_->isChecked();
    if (!loadedTestNo_) return;
    loadCurves();
    setDisplayRange();
    computeStatistics();
    rebuildRegions();
  };
  connect(calcPower_, &QButtonGroup::idClicked, this, reload);
  connect(calcForce_, &QCheckBox::toggled, this, reload);
  return tab;
}

QWidget* AdvancedReportWindow::buildPositionTab() {
  QWidget* tab = buildTitleTab(kPositionGraph);
  auto* row = static_cast<QHBoxLayout*>(tab->layout());
  // Ids 1 and 2 are used as PositionUnit values; cm (2) starts checked until bindSettings checks
  // the stored unit.
  row->insertWidget(2, choice("POSITIONUNIT", "Position unit", {"m", "cm"}, positionUnit_, tab, 2));
  connect(positionUnit_, &QButtonGroup::idClicked, this, [this](int unit) {
    choices_.positionUnit = PositionUnit(unit);
    // A unit change rebuilds the X-axis and velocity data, and familyChanged then redraws only the
    // position graph.
    familyChanged(kPositionGraph, [this](const LoadedTest& test) {
      BuildXAxisData(test, choices_, graphParameters());
      BuildVelocityGraphData(test, choices_, graphParameters());
    });
  });
  return tab;
}

QWidget* AdvancedReportWindow::buildEmgTab() {
  QWidget* tab = buildTitleTab(kEmgGraph);
  auto* row = static_cast<QHBoxLayout*>(tab->layout());
  // Ids 1 and 2 are used as EmgScale values; Arbitrary starts checked.
  row->insertWidget(2, choice("EMGMODE", "Display EMG as", {"Arbitrary[mV]", "Percent"}, emgMode_, tab, 1));
  row->insertWidget(3, buildEmgChannels(tab));
  connect(emgMode_, &QButtonGroup::idClicked, this, [this](int mode) {
    choices_.emgScale = EmgScale(mode);
    familyChanged(kEmgGraph, [this](const LoadedTest& test) { BuildEmgGraphData(test, choices_, graphParameters()); });
  });
  return tab;
}

// Kept in the window only: nothing computes fatigue curves. The four names are the power curves'.
QWidget* AdvancedReportWindow::buildFatigueTab() {
  QWidget* tab = buildTitleTab(kFatigueGraph);
  auto* row = static_cast<QHBoxLayout*>(tab->layout());
  QButtonGroup* against = nullptr;
  row->insertWidget(2, choice("FATIGUEAGAINST", "Fatigue Against", {"Force", "Power"}, against, tab, 1));
  auto* grid = new QGridLayout;
  // A four-by-four grid of check boxes named CH<row>_<column>: channel headers in row 0 and legend
  // boxes in column 0.
  for (int c = 1; c <= 4; ++c) {
    grid->addWidget(new QLabel(QStringLiteral("CH%1").arg(c)), 0, c);
    for (int r = 1; r <= 4; ++r)
      grid->addWidget(named(new QCheckBox(tab), qPrintable(QStringLiteral("CH%1_%2").arg(r).arg(c))), r, c);
  }
  for (int r = 1; r <= 4; ++r) {
    auto* legend = named(new QLineEdit(tab), qPrintable(QStringLiteral("GPR:LEGENDS_5_%1").arg(r)));
    legend->setMaxLength(kLegendLength);
    grid->addWidget(legend, r, 0);
    // The same boxes that setDisplayRange refills from the power graph's legends.
    powerNames_[size_t(r - 1)] = legend;
    // A typed name holds until the power curve is built again, which names it anew.
    connect(legend, &QLineEdit::editingFinished, this, [this, r, legend] {
      std::vector<GraphCurve>& curves = graphParameters().kind(kPowerGraph).curves;
      // Nothing happens when the curve does not exist yet or the text is unchanged, so leaving the
      // box without typing does not recompute the statistics.
      if (r > int(curves.size()) || curves[size_t(r - 1)].legend == legend->text()) return;
      curves[size_t(r - 1)].legend = legend->text();
      computeStatistics();
      regions_->redrawKind(kPowerGraph);
    });
  }
  row->insertLayout(3, grid);
  return tab;
}

QWidget* AdvancedReportWindow::buildResultTab() {
  auto* tab = named(new QWidget, "TABRESULT");
  auto* layout = new QVBoxLayout(tab);
  QHBoxLayout* cursors = buildCursorRow();
  cursors->addStretch(1);
  layout->addLayout(cursors);
  layout->addWidget(buildResultList(tab), 1);
  return tab;
}

QWidget* AdvancedReportWindow::buildMerlaineTab() {
  auto* tab = named(new QWidget, "TABMERLANE");
  auto* row = new QHBoxLayout(tab);
  // Repetitions range from 0 to 9999; every starting value comes from merlaine_.
  maxReps_ = testkit::intSpin("YOYOMAXREPS", 0, 9999, merlaine_.maxReps);
  auto* reps = new QVBoxLayout;
  reps->addWidget(new QLabel(translated("Max no of Reps:")));
  reps->addWidget(maxReps_);
  row->addLayout(reps);
  row->addWidget(choice("YOYOTARGETANGLE", "Target Joint", {"Knee", "Ankle"}, targetJoint_, tab, merlaine_.targetJoint));
  row->addWidget(choice("YOYOREPORTTYPE", "Report Type", {"Standard", "Within angle range"}, reportType_, tab,
                        merlaine_.reportType));
  angleGroup_ = named(new QGroupBox(tab), "GROUPYOYOANGLESELECT");
  auto* angles = new QGridLayout(angleGroup_);
  angleStart_ = testkit::intSpin("YOYOANGSTART", -999, 999, merlaine_.angleStart);
  angleEnd_ = testkit::intSpin("YOYOANGEND", -999, 999, merlaine_.angleEnd);
  angles->addWidget(new QLabel(translated("Angle Start:")), 0, 0);
  angles->addWidget(angleStart_, 0, 1);
  angles->addWidget(new QLabel(translated("Angle End:")), 1, 0);
  angles->addWidget(angleEnd_, 1, 1);
  // The angle range is editable only for report type 2, "Within angle range", and starts disabled
  // whatever merlaine_.reportType holds.
  angleGroup_->setEnabled(false);
  row->addWidget(angleGroup_);
  row->addWidget(testkit::button("BUTTONANALYZE", "Analyze and send to Excel", this, [this] { analyzeToExcel(); }));
  row->addStretch(1);
  connect(reportType_, &QButtonGroup::idClicked, this, [this](int type) { angleGroup_->setEnabled(type == 2); });
  // Angle End below Angle Start: the value not being edited follows the one that is.
  connect(angleEnd_, &QSpinBox::valueChanged, this, [this](int end) {
    // The follow-up setValue fires the other handler, which finds the two values equal and stops.
    // For example, with start 10, setting end to 5 moves start to 5; the start handler then sees 5
    // < 5 false.
    if (end < angleStart_->value()) angleStart_->setValue(end);
  });
  connect(angleStart_, &QSpinBox::valueChanged, this, [this](int start) {
    if (angleEnd_->value() < start) angleEnd_->setValue(start);
  });
  return tab;
}

void AdvancedReportWindow::buildMenus() {
  QMenu* options = this->options();
  QMenu* exports = options->addMenu(translated("&Export"));
  // Ctrl+E runs the same Excel export as the menu item.
  addItem(exports, "OPTIONSEXPORTEXPORTTOEXCEL", "Export to &Excel", [this] { exportToExcel(); })
      ->setShortcut(QKeySequence(latin1("Ctrl+E")));
  // The curves and the result both go through exportText with different slots; resultToText_ keeps
  // the result action for later use.
  addItem(exports, "MEXPORTALLASCII", "Export all to &ASCII", [this] { exportText(advancedExportSlots().curvesToText); });
  resultToText_ = addItem(exports, "MEXPORTRESULTASCII", "Export result to &ASCII",
                          [this] { exportText(advancedExportSlots().resultToText); });
  addItem(exports, "MVIEWASCII", "&View an ASCII file", [this] { viewTextFile(); });
  addItem(exports, "MEXPORT", "Export to &Kinovr format", [this] { exportExchange(); });
  addItem(options, "EXIT", "&Close", [this] { close(); });

  reportsMenu_ = menuBar()->addMenu(translated("&Reports"));
  reportsMenu_->setObjectName(latin1("REPORTS"));
  addItem(reportsMenu_, "MPRINTRESULT", "&Print result", [this] { printResult(); });

  graphsMenu_ = menuBar()->addMenu(translated("Enable &Graphs"));
  graphsMenu_->setObjectName(latin1("ENABLEGRAPHS"));
  struct KindItem {
    const char* name;
    const char* text;
    int kind;
  };
  static constexpr std::array<KindItem, 8> kKindItems{{{"GRAPHFORCE", "&Force", kForceGraph},
                                                       {"GRAPHVELOCITY", "&Velocity", kVelocityGraph},
                                                       {"GRAPHPOWER", "&Power", kPowerGraph},
                                                       {"GRAPHACCELERATION", "A&cceleration", kAccelerationGraph},
                                                       {"GRAPHPOSITION", "P&osition", kPositionGraph},
                                                       {"GRAPHANGLE", "&Angle", kJointAngleGraph},
                                                       {"GRAPHANGULARVELOCITY", "A&ngular Velocity", kAngularVelocityGraph},
                                                       {"GRAPHEMG", "&EMG", kEmgGraph}}};
  // Each item enables one graph kind, under the object name given in the table.
  for (const KindItem& k : kKindItems) addEnableItem(graphsMenu_, latin1(k.name), k.text, k.kind);

  buildGraphControl({.zoomTarget = "ZOOMTARGET",
                     .zoomFull = "ZOOMFULL",
                     .lineThickness = "LINETHICKNESS",
                     .lineThicknessText = "Line thickness",
                     .columns = {"COLUMNS1", "COLUMNS2", "COLUMNS3"},
                     .legends = "GRAPHLEGENDS"});
}

void AdvancedReportWindow::buildKeys() {
  // Window-context shortcuts fire anywhere inside this window but not from other windows.
  const auto key = [this](const QKeySequence& sequence, auto action) {
    auto* shortcut = new QShortcut(sequence, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, action);
  };
  key(QKeySequence(latin1("Ctrl+P")), [this] { printGraph(); });
  // A chord that ordinary typing never produces.
  key(QKeySequence(latin1("Ctrl+Alt+Shift+M")), [this] { showMerlaine(); });
}

void AdvancedReportWindow::InitAdvancedWindow() {
  // The EMG divisor follows the linked unit's type: 1000 for type 1, 10000 for any other.
  choices_.emgDivisor = unitLink().kvType == 1 ? 1000.0f : 10000.0f;
  resetGraphParameters();
  GraphParameters& graphs = graphParameters();
  InitAdvancedGraphKinds(graphs);
  graphs.windowKind = 2;
  graphs.zoomFull = true;
  // Only time (button 1) stays enabled until showLoadOffer enables the modes a loaded test offers.
  for (int mode = 2; mode <= 4; ++mode) xAxis_->button(mode)->setEnabled(false);
  for (QLineEdit* title : sheet()->findChildren<QLineEdit*>()) {
    const QString name = title->objectName();
    // mid(14) skips the 14 characters of "GPR:GRAPHTITLE", leaving the kind number:
    // GPR:GRAPHTITLE3 gives kind 3.
    if (name.startsWith(latin1("GPR:GRAPHTITLE"))) title->setText(graphs.kind(name.mid(14).toInt()).title);
  }
  choices_.calcPower = 1;
  lineWidth_ = 0;
  toggleLineWidth();
}

void AdvancedReportWindow::bindSettings(trials::WindowSettings& settings) {
  // LoadPositionUnit: 0 or missing is centimetres.
  settings.bind(latin1("PositionUnit"), &positionUnitSetting_, 2, 0, 2);
  // A stored 0 becomes 2 (cm). The value then sets both the choice and the radio, so it must name
  // an existing button, 1 or 2.
  if (positionUnitSetting_ == 0) positionUnitSetting_ = 2;
  choices_.positionUnit = PositionUnit(positionUnitSetting_);
  positionUnit_->button(positionUnitSetting_)->setChecked(true);
  // Called with 0 when settings are bound and with 1 in closing.
  AdvancedGraphPositions(0);
}

void AdvancedReportWindow::fillDropLists() {
  persons_->fill();
  exercises_->fill();
  // Marks the window as opened once both drop lists are filled.
  opened_ = true;
}

void AdvancedReportWindow::closing() {
  // The current position unit is copied back into the bound setting field.
  positionUnitSetting_ = int32_t(choices_.positionUnit);
  AdvancedGraphPositions(1);
  regions_->hideAll();
  marks_.kill();
}

// Provides the window under the same procedure name its constructor passes to CurveWindow.
void provideCurveWindows() { testkit::provideTestWindow<AdvancedReportWindow>(latin1("AdvancedReportR2")); }

}  // namespace kinovar::curve_windows
