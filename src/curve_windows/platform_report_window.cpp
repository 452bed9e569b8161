#include "curve_windows/platform_report_window.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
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

#include "core/picture.h"
#include "curve_analysis/graph_parameters.h"
#include "curve_analysis/platform_graphs.h"
#include "curve_windows/graph_region_set.h"
#include "curve_windows/graph_regions.h"
#include "curve_windows/platform_sample_model.h"
#include "link/unit_link.h"
#include "lists/drop_list_fillers.h"
#include "spreadsheet/excel_run.h"
#include "testkit/person_choice.h"
#include "testkit/window_controls.h"

namespace kinovar::curve_windows {

using namespace curve_analysis;
using testkit::named;
using testkit::tr_;

namespace {

QString platformLatin(const char* text) { return QString::fromLatin1(text); }

QCheckBox* platformCheckBox(const char* name, const char* text, bool checked) {
  auto* box = named(new QCheckBox(tr_(text)), name);
  box->setChecked(checked);
  return box;
}

// The result list's columns.
constexpr std::array<const char*, 14> kPlatformResultTitles{"Item", "Y1 Val", "Y2 Val",   "Min",  "Min@",
                                                            "Max",  "Max@",   "Avg",      "Std Dev", "RMS",
                                                            "Slope", "Integral", "Span", "Path"};

}  // namespace

PlatformReportWindow::PlatformReportWindow(QWidget* parent)
    : TestWindow({.procedure = platformLatin("ForcePlatformReportR2"), .caption = platformLatin("Force plate report"),
                  .settingsKey = platformLatin("ForcePlateGraph"), .usesUnit = false,
                  .helpTopic = platformLatin("1053.htm")},
                 parent) {
  setWindowTitle(tr_("Force plate report"));
  // Window-modal rather than application-modal: the Excel session window, a thread of its own,
  // stays usable while the window is open.
  setWindowModality(Qt::WindowModal);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setMenuBar(new QMenuBar(this));
  resetGraphParameters();
  InitPlatformGraphKinds(graphParameters());
  sheet_ = named(new QTabWidget(this), "SHEET1");
  sheet_->addTab(buildSelectTab(), tr_("Select test"));
  sheet_->addTab(buildXAxisTab(), tr_("X-axis"));
  sheet_->addTab(buildTitleTab("TABFORCE", kPlatformForceGraph), tr_("Force"));
  sheet_->addTab(buildTitleTab("TABZX", kSwayGraph), tr_("XZ"));
  sheet_->addTab(buildSwayTab(), tr_("Sway"));
  sheet_->addTab(buildTitleTab("TABANGLE", kPlatformAngleGraph), tr_("Angle"));
  sheet_->addTab(buildEmgTab(), tr_("EMG"));
  sheet_->addTab(named(new QWidget, "TABYPOS"), tr_("Y-Posistion"));
  sheet_->addTab(buildResultTab(), tr_("Result"));
  sheet_->setMaximumHeight(280);
  layout->addWidget(sheet_);
  graphArea_ = named(new QWidget(this), "GRAPHAREA");
  layout->addWidget(graphArea_, 1);
  regions_ = std::make_unique<GraphRegionSet>(
      graphArea_, this, [this](int kind) { return chartOf(kind); }, [this](int kind) { return kindShown(kind); });
  buildMenus();
  auto* copy = new QShortcut(QKeySequence(platformLatin("Ctrl+C")), this);
  copy->setContext(Qt::WindowShortcut);
  connect(copy, &QShortcut::activated, this, [this] { copyGraph(); });
  nextExport_ = std::make_unique<spreadsheet::NextExportRepeat>(this, [this] {
    spreadsheet::beginSessionIfClosed();
    if (test_) dropLists().person = loadedRow_.name;
    exportToExcel();
  });
  InitPlatformWindow();
  SetupPlatformListColumns();
  resize(1100, 860);
}

PlatformReportWindow::~PlatformReportWindow() { marks_.kill(); }

QAbstractItemModel& PlatformReportWindow::sampleModel() { return *sampleModel_; }

QWidget* PlatformReportWindow::buildSelectTab() {
  auto* tab = named(new QWidget, "TAB1");
  auto* grid = new QGridLayout(tab);
  auto* exerciseList = named(new QComboBox(tab), "GLO:EXERCISE");
  exercises_ = new testkit::ExerciseChoice(exerciseList, exercise_kind::kForcePlatform);
  auto* groups = named(new QComboBox(tab), "GLO:GROUP");
  auto* persons = named(new QComboBox(tab), "GLO:PERSON");
  personList_ = persons;
  persons_ = new testkit::PersonChoice(groups, persons, this);
  usePerson_ = platformCheckBox("USEPERSON", "Limit to Person", false);
  grid->addWidget(new QLabel(tr_("Exercise:")), 0, 0);
  grid->addWidget(exerciseList, 0, 1);
  grid->addWidget(new QLabel(tr_("Group:")), 1, 0);
  grid->addWidget(groups, 1, 1);
  grid->addWidget(usePerson_, 2, 0);
  grid->addWidget(persons, 2, 1);
  list_ = named(new QTableView(tab), "LISTTESTQUEUE");
  list_->verticalHeader()->hide();
  list_->horizontalHeader()->setStretchLastSection(true);
  grid->addWidget(list_, 0, 2, 4, 1);
  info_ = testkit::figure("INFOTEXT");
  grid->addWidget(info_, 4, 0, 1, 3);
  grid->setColumnStretch(2, 1);

  connect(exercises_, &testkit::ExerciseChoice::exerciseChosen, this, [this] { refill(); });
  connect(persons_, &testkit::PersonChoice::groupChosen, this, [this] { refill(); });
  connect(persons_, &testkit::PersonChoice::personChosen, this, [this] { refill(); });
  connect(usePerson_, &QCheckBox::toggled, this, [this](bool on) {
    refill();
    personList_->setVisible(on);
  });
  connect(&marks_, &MarkedList::marksChanged, this, [this] { SelectPlatformTest(); });
  return tab;
}

QWidget* PlatformReportWindow::buildXAxisTab() {
  auto* tab = named(new QWidget, "TABX");
  auto* row = new QHBoxLayout(tab);
  row->addWidget(testkit::radios("GPR:XAXISMODE", "XA xis Mode",
                                 {"Time[s]", "Load displacement[cm]", "Joint Angle CH1[degrees]",
                                  "Joint Angle CH2[degrees]"},
                                 xAxis_, tab));
  xAxis_->button(1)->setChecked(true);
  row->addStretch(1);
  connect(xAxis_, &QButtonGroup::idClicked, this, [this](int mode) {
    graphParameters().xAxisMode = XAxisMode(mode);
    if (!test_) return;
    BuildPlatformXAxisData(*test_, graphParameters());
    computeStatistics();
    redrawAll();
  });
  return tab;
}

QWidget* PlatformReportWindow::buildTitleTab(const char* name, int kind) {
  auto* tab = named(new QWidget, name);
  auto* row = new QHBoxLayout(tab);
  const QByteArray entryName = "GPR:GRAPHTITLE_" + QByteArray::number(kind);
  auto* title = named(new QLineEdit(tab), entryName.constData());
  title->setMaxLength(30);
  title->setText(graphParameters().kind(kind).title);
  connect(title, &QLineEdit::editingFinished, this, [this, kind, title] {
    graphParameters().kind(kind).title = title->text();
    regions_->redrawKind(kind);
  });
  row->addWidget(new QLabel(tr_("Graph Title:")));
  row->addWidget(title, 1);
  row->addStretch(1);
  return tab;
}

QWidget* PlatformReportWindow::buildSwayTab() {
  QWidget* tab = buildTitleTab("TABSWAY", kSwayPathGraph);
  swayToAverage_ = platformCheckBox("SWAYREFTOAVG", "Set sway reference to average", false);
  static_cast<QHBoxLayout*>(tab->layout())->insertWidget(2, swayToAverage_);
  connect(swayToAverage_, &QCheckBox::toggled, this, [this] { swayReferenceChanged(); });
  return tab;
}

QWidget* PlatformReportWindow::buildEmgTab() {
  QWidget* tab = buildTitleTab("TABEMG", kPlatformEmgGraph);
  auto* row = static_cast<QHBoxLayout*>(tab->layout());
  row->insertWidget(2, testkit::radios("EMGMODE", "Display EMG as", {"Arbitrary[mV]", "Percent"}, emgMode_, tab));
  emgMode_->button(1)->setChecked(true);
  auto* channels = named(new QGroupBox(tr_("Enable/disable EMG"), tab), "GROUPEMG");
  auto* grid = new QGridLayout(channels);
  static constexpr std::array<const char*, 8> kChannelTexts{"EMG CH1", "EMG CH2", "EMG CH3", "EMG CH4",
                                                            "EMG CH5", "EMG CH6", "EMG CH7", "EMG CH8"};
  for (int c = 0; c < 8; ++c) {
    const QByteArray name = "USEEMG_" + QByteArray::number(c + 1);
    useEmg_[size_t(c)] = platformCheckBox(name.constData(), kChannelTexts[size_t(c)], true);
    grid->addWidget(useEmg_[size_t(c)], c / 4, c % 4);
    connect(useEmg_[size_t(c)], &QCheckBox::toggled, this, [this, c](bool on) {
      choices_.emgShown[size_t(c)] = on;
      setDisplayRange();
      redrawAll();
    });
  }
  row->insertWidget(3, channels);
  connect(emgMode_, &QButtonGroup::idClicked, this, [this](int mode) {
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
  auto* cursors = new QHBoxLayout;
  t1_ = testkit::spin("GPR:X1TIME", 0, 100000, 0.01, 2);
  t2_ = testkit::spin("GPR:X2TIME", 0, 100000, 0.01, 2);
  dt_ = testkit::figure("TIMEINTERVAL");
  weight_ = testkit::spin("FPLT1:WEIGHT", 0, 99999.9, 0.1, 1);
  cursors->addWidget(new QLabel(tr_("t1:")));
  cursors->addWidget(t1_);
  cursors->addWidget(new QLabel(tr_("t2:")));
  cursors->addWidget(t2_);
  cursors->addWidget(new QLabel(tr_("dt[s]:")));
  cursors->addWidget(dt_);
  cursors->addWidget(new QLabel(tr_("BW[N]:")));
  cursors->addWidget(weight_);
  cursors->addWidget(testkit::button("BUTTONCALCT1", "Start calc = t1", this, [this] {
    if (test_) setCalculationStart(*test_, curveCursors());
  }));
  cursors->addWidget(testkit::button("BUTTON2", "End calc = t2", this, [this] {
    if (test_) setCalculationEnd(*test_, curveCursors());
  }));
  cursors->addWidget(testkit::button("BUTTONCALC", "Calculate", this, [this] { calculate(); }));
  cursors->addStretch(1);
  layout->addLayout(cursors, 0, 0, 1, 2);
  resultList_ = named(new QTableView(tab), "LIST2");
  resultModel_ = new QStandardItemModel(0, int(kPlatformResultTitles.size()), resultList_);
  QStringList titles;
  for (const char* title : kPlatformResultTitles) titles << tr_(title);
  resultModel_->setHorizontalHeaderLabels(titles);
  resultList_->setModel(resultModel_);
  resultList_->verticalHeader()->hide();
  resultList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  layout->addWidget(resultList_, 1, 0);
  auto* samples = named(new QTableView(tab), "LIST3");
  sampleModel_ = new PlatformSampleModel(samples);
  samples->setModel(sampleModel_);
  samples->verticalHeader()->hide();
  // Every row the same height, so the view never measures the rows it does not paint.
  samples->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Fixed column widths: fitting them to their contents would read every row.
  samples->horizontalHeader()->setDefaultSectionSize(96);
  samples->setFixedWidth(3 * 96 + 24);
  layout->addWidget(samples, 1, 1);
  layout->setColumnStretch(0, 1);
  connect(t1_, &QDoubleSpinBox::editingFinished, this, [this] { cursorFromEntry(1); });
  connect(t2_, &QDoubleSpinBox::editingFinished, this, [this] { cursorFromEntry(2); });
  return tab;
}

void PlatformReportWindow::buildMenus() {
  auto* bar = static_cast<QMenuBar*>(layout()->menuBar());
  const auto item = [this](QMenu* menu, const char* name, const char* text, auto action) {
    QAction* added = menu->addAction(tr_(text));
    added->setObjectName(platformLatin(name));
    connect(added, &QAction::triggered, this, action);
    return added;
  };
  QMenu* options = bar->addMenu(tr_("&Options"));
  options->setObjectName(platformLatin("OPTIONS"));
  QMenu* exports = options->addMenu(tr_("&Export"));
  exports->setObjectName(platformLatin("OPTIONSEXPORT"));
  item(exports, "OPTIONSEXPORTEXPORTTOEXCEL", "Export to &Excel", [this] {
    spreadsheet::beginSessionIfClosed();
    exportToExcel();
  })->setShortcut(QKeySequence(platformLatin("Ctrl+E")));
  item(exports, "OPTIONSEXPORTEXPORTALLTOASCII", "Export all to &ASCII", [this] { exportCurvesText(); });
  resultToText_ = item(exports, "OPTIONSEXPORTEXPORTRESULTTOASCII", "Export result to &ASCII",
                       [this] { exportResultText(); });
  item(exports, "OPTIONSEXPORTVIEWANASCIIFILE", "View an ASCII file", [this] { viewTextFile(); });
  item(exports, "OPTIONSEXPORTEXPORTTOKINOVRFORMAT", "Export to &Kinovr format", [this] { exportExchange(); });
  item(options, "OPTIONSCLOSE", "&Close", [this] { close(); });

  reportsMenu_ = bar->addMenu(tr_("&Reports"));
  reportsMenu_->setObjectName(platformLatin("OPTIONSREPORTS"));
  item(reportsMenu_, "OPTIONSEXPORTPRINTRESULT", "&Print result", [this] { PrintPlatformResult(); });

  graphsMenu_ = bar->addMenu(tr_("Enable &Graphs"));
  graphsMenu_->setObjectName(platformLatin("GRAPHS"));
  struct KindItem {
    const char* text;
    int kind;
  };
  static constexpr std::array<KindItem, 10> kKindItems{{{"&Force", kPlatformForceGraph},
                                                        {"&XZ-Position", kSwayGraph},
                                                        {"&SwayPath", kSwayPathGraph},
                                                        {"&Angle", kPlatformAngleGraph},
                                                        {"Angular Velo&city", kPlatformAngularVelocityGraph},
                                                        {"&EMG", kPlatformEmgGraph},
                                                        {"&Acceleration (calculated)", kPlatformAccelerationGraph},
                                                        {"&Velocity (calculated)", kPlatformVelocityGraph},
                                                        {"Y-&Position (calculated)", kPlatformPositionGraph},
                                                        {"Po&wer (calculated)", kPlatformPowerGraph}}};
  for (const KindItem& k : kKindItems) {
    QAction* enable = graphsMenu_->addAction(tr_(k.text));
    enable->setObjectName(QStringLiteral("GRAPHSENABLE_%1").arg(k.kind));
    enable->setCheckable(true);
    enable->setChecked(true);
    connect(enable, &QAction::toggled, this, [this, kind = k.kind](bool on) {
      graphsEnabled_[size_t(kind - 1)] = on;
      RebuildPlatformGraphRegions();
    });
  }

  QMenu* control = bar->addMenu(tr_("&Graph control"));
  control->setObjectName(platformLatin("GRAPHCONTROL"));
  item(control, "ITEM6", "Zoom &target", [this] { QCoreApplication::postEvent(this, new QEvent(kZoomTargetEvent)); })
      ->setShortcut(QKeySequence(Qt::Key_F5));
  item(control, "GRAPHCONTROLZOOMFULL", "Zoom &full",
       [this] { QCoreApplication::postEvent(this, new QEvent(kZoomFullEvent)); })
      ->setShortcut(QKeySequence(Qt::Key_F6));
  item(control, "THICKLINES", "&Line thickness", [this] {
    TogglePlatformLineWidth();
    redrawAll();
  });
  static constexpr std::array<std::pair<const char*, const char*>, 3> kColumnItems{
      {{"GRAPHCONTROL1COLOUMN", "&1 Coloumn"}, {"GRAPHCONTROL2COLOUMNS", "&2 Coloumns"},
       {"GRAPHCONTROL3COLOUMNS", "&3 Coloumns"}}};
  for (int c = 1; c <= 3; ++c)
    item(control, kColumnItems[size_t(c - 1)].first, kColumnItems[size_t(c - 1)].second, [this, c] {
      regions_->setColumns(c);
      regions_->retile();
    });
  legendsItem_ = item(control, "ENABLELEGENDS", "Graph Le&gends", [this] {
    legends_ = legendsItem_->isChecked();
    redrawAll();
  });
  legendsItem_->setCheckable(true);
  legendsItem_->setChecked(true);
}

void PlatformReportWindow::SetupPlatformListColumns() {
  marks_.init(list_, MarkedQueue::of(rows_, &CurveTestRow::mark), 6);
  marks_.addColumn(1, platformLatin("@s20"), MarkedList::fieldOf(rows_, &CurveTestRow::name), tr_("Name"));
  marks_.addColumn(2, platformLatin("@D17"), MarkedList::fieldOf(rows_, &CurveTestRow::date), tr_("Date"));
  marks_.addColumn(3, platformLatin("@T8"), MarkedList::fieldOf(rows_, &CurveTestRow::time), tr_("Time"));
  marks_.addColumn(4, platformLatin("@s10"), MarkedList::fieldOf(rows_, &CurveTestRow::side), tr_("Side"));
  marks_.addColumn(5, platformLatin("@s15"), MarkedList::fieldOf(rows_, &CurveTestRow::eyes), tr_("Eyes"));
  marks_.addColumn(6, platformLatin("@s20"), MarkedList::fieldOf(rows_, &CurveTestRow::description),
                   tr_("Description"));
}

void PlatformReportWindow::InitPlatformWindow() {
  choices_.emgDivisor = unitLink().kvType == 1 ? 1000.0f : 10000.0f;
  personList_->hide();
  GraphParameters& graphs = graphParameters();
  graphs.zoomFull = true;
  graphs.xAxisMode = XAxisMode::Time;
  for (int mode = 2; mode <= 4; ++mode) xAxis_->button(mode)->setEnabled(false);
  lineWidth_ = 0;
  TogglePlatformLineWidth();
}

void PlatformReportWindow::fillDropLists() {
  ForcePlateGraphPositions(0);
  persons_->fill();
  exercises_->fill();
  opened_ = true;
}

void PlatformReportWindow::closing() {
  ForcePlateGraphPositions(1);
  regions_->hideAll();
  marks_.kill();
}

void providePlatformReportWindow() {
  testkit::provideTestWindow<PlatformReportWindow>(platformLatin("ForcePlatformReportR2"));
}

}  // namespace kinovar::curve_windows
