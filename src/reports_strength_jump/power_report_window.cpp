/*
 * Builds the power report selection window: its own filter row (exercise, test kind, eccentric and
 * concentric boxes, sides), its export, text and graphic menus, and the marked list columns. Every
 * filter change refills the list through FillPowerList with the current options(). Commands first
 * build their work tables from the marked rows through a build method, whose result `told`
 * reports, and only on success call the named procedure. updateMenus enables commands from
 * UpdateReportMenus for the kind and marked count. Registering the window also provides its
 * reports, graph windows and exports, and sets the force-velocity picture writer.
 */
#include "reports_strength_jump/power_report_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "core/latin1.h"
#include "lists/drop_list_fillers.h"
#include "platform/prompt.h"
#include "platform/shown_text.h"
#include "report_selection/bar_graph_window.h"
#include "reports_strength_jump/bio_feedback_window.h"
#include "reports_strength_jump/force_velocity.h"
#include "reports_strength_jump/jump_codes.h"
#include "reports_strength_jump/fv_graph_window.h"
#include "reports_strength_jump/power_reports.h"
#include "reports_strength_jump/power_report_exports.h"
#include "reports_strength_jump/work_table_write.h"
#include "shell/window_entry_points.h"
#include "testkit/person_choice.h"
#include "testkit/window_controls.h"
#include "translation/tp_str.h"

namespace kinovar::reports_strength_jump {

namespace {

// Creates the box with a translated label and an object name, in the given initial state.
QCheckBox* check(const char* name, const char* text, bool checked, QWidget* owner) {
  auto* box = testkit::named(new QCheckBox(translated(text), owner), name);
  box->setChecked(checked);
  return box;
}

// Whether the exercise has a file name for the automatic exports (ExcersiseExportFile).
bool hasExportFile(int32_t exerciseId) {
  const std::array<QString, 3> names = exerciseExportNames(exerciseId);
  // Only the first two names count, so an exercise with just a picture name leaves the EXPORT
  // button hidden.
  return !names[0].isEmpty() || !names[1].isEmpty();
}

}  // namespace

PowerReportWindow::PowerReportWindow(QWidget* parent)
    : SelectionRows({.procedure = latin1("SetupBasicLoadReport"), .caption = latin1("Report - Power and force/velocity"),
                       .helpTopic = latin1("1036.htm"), .personCheck = "USEATHLETE",
                       .limitToPeriod = shownText("Limit to Period"), .filterTab = shownText("Select tests"),
                       .helpMenu = true},
                      parent) {
  // Filters come before the menus, and both before the columns; the menus' commands read the
  // filter widgets through options().
  buildOwnFilters();
  buildMenus();
  setUpColumns();
  // Registers the Ctrl+E repeat against this window once it is fully built.
  repeatPowerExcelExport(*this);
}

void PowerReportWindow::buildOwnFilters() {
  auto* row = new QHBoxLayout;
  // This object name is also how exerciseChosen finds the list again to read its text.
  auto* exerciseList = testkit::named(new QComboBox(this), "GLO:EXERCISE");
  exercises_ = new testkit::ExerciseChoice(exerciseList, exercise_kind::kEncoder, this);
  row->addWidget(new QLabel(translated("Exercise:")));
  row->addWidget(exerciseList, 1);
  kinds_ = testkit::named(new QComboBox(this), "TESTTYPE");
  // The item data holds the kind as an int, read back by options() and located by chooseKind.
  kinds_->addItem(translated("Max power"), int(PowerTestKind::MaxPower));
  kinds_->addItem(translated("Muscle endurance"), int(PowerTestKind::Endurance));
  row->addWidget(new QLabel(translated("Test Type")));
  row->addWidget(kinds_);
  eccCon_ = check("ECCCON", "Ecc Con", true, this);
  con_ = check("CON", "Con", true, this);
  row->addWidget(eccCon_);
  row->addWidget(con_);
  // Its automatic exports join with the window's other exports; shown for an exercise with export files.
  exportButton_ = testkit::named(new QPushButton(translated("EXPORT"), this), "BUTTONEXPORT");
  // Hidden until a chosen exercise has export file names.
  exportButton_->hide();
  connect(exportButton_, &QPushButton::clicked, this, guarded(this, [this] { PowerAutomaticExports(*this); }));
  row->addWidget(exportButton_);
  ownFilters()->addLayout(row);

  auto* sides = new QHBoxLayout;
  useSide_ = check("USESIDE", "Limit to Side", false, this);
  sideBox_ = testkit::named(new QGroupBox(this), "GROUPSIDE");
  auto* sideRow = new QHBoxLayout(sideBox_);
  both_ = check("SIDEBOTH", "Both", true, sideBox_);
  left_ = check("SIDELEFT", "Left", true, sideBox_);
  right_ = check("SIDERIGHT", "Right", true, sideBox_);
  for (QCheckBox* side : {both_, left_, right_}) sideRow->addWidget(side);
  // Shown only while "Limit to Side" is checked.
  sideBox_->hide();
  // Kept with the window's settings of the analysis, which does not read it: what it should
  // change is not settled.
  includeAll_ = check("INCLUDEALLTESTS", "Include all tests in Force/velocity calculation", false, this);
  sides->addWidget(useSide_);
  sides->addWidget(sideBox_);
  sides->addStretch(1);
  sides->addWidget(includeAll_);
  ownFilters()->addLayout(sides);

  connect(exercises_, &testkit::ExerciseChoice::exerciseChosen, this, &PowerReportWindow::exerciseChosen);
  connect(kinds_, &QComboBox::currentIndexChanged, this, &PowerReportWindow::kindChanged);
  // Toggling the side limit both shows the side boxes and refills, since the list filter changes.
  connect(useSide_, &QCheckBox::toggled, this, [this](bool on) {
    sideBox_->setVisible(on);
    refill();
  });
  // Every remaining filter box refills the list when toggled.
  for (QCheckBox* box : {eccCon_, con_, both_, left_, right_}) connect(box, &QCheckBox::toggled, this, [this] { refill(); });
}

void PowerReportWindow::buildMenus() {
  QMenu* exports = exportMenu();
  QAction* excelExport = addItem(exports, "OPTIONSEXPORTEXPORTTOEXCEL", "Export to &Excel");
  excelExport->setShortcut(QKeySequence(latin1("Ctrl+E")));
  fvToExcel_ = addItem(exports, "EXPORTFVTOEXCEL", "&Force/Velocity summary to Excel");
  textExport_ = addItem(exports, "MEXPORTASCII", "Export to &ASCII");
  connect(addItem(exports, "MVIEWASCII", "&View an ASCII file"), &QAction::triggered, this,
          guarded(this, [this] { viewTextFile(); }));
  QAction* exchangeExport = addItem(exports, "MEXPORT", "Export to &Kinovr format");

  textMenu_ = menus()->addMenu(translated("&Text reports"));
  textMenu_->setObjectName(latin1("TEXTREPORTS"));
  fvSummary_ = addItem(textMenu_, "MFVTEXT", "&Force/Velocity summary");
  maxPowerSummary_ = addItem(textMenu_, "MMPSUM", "&Max power, summary");
  connect(addItem(textMenu_, "TEXTREPORTSBIOFEEDBACKTRAININGPROGRAM", "Biofeedback &training program"),
          &QAction::triggered, this, guarded(this, [this] { bioFeedbackProgram(); }));
  enduranceDetail_ = addItem(textMenu_, "MTRADETAIL", "Muscle endurance, &detail");
  enduranceSummary_ = addItem(textMenu_, "MTRASUM", "Muscle endurance, &summary");
  graphicMenu_ = menus()->addMenu(translated("&Graphic reports"));
  graphicMenu_->setObjectName(latin1("GRAPHICREPORTS"));
  fvGraph_ = addItem(graphicMenu_, "MFVGRAPH", "&Force/velocity graph (Max 5 sets)");
  enduranceGraph_ = addItem(graphicMenu_, "MTRAGRAPH", "&Muscle endurance");

  // Each command builds the tables its report, graph or export reads, then calls it by name;
  // one not provided yet shows the note that it is not available.
  const auto command = [this](QAction* action, bool (PowerReportWindow::*build)(), const char* procedure) {
    connect(action, &QAction::triggered, this, guarded(this, [this, build, procedure] {
              if (!build || (this->*build)()) WindowEntryPoints::call(latin1(procedure), this);
            }));
  };
  command(maxPowerSummary_, &PowerReportWindow::buildMaxPowerTables, "MaxPowReportText");
  command(enduranceDetail_, &PowerReportWindow::buildEnduranceTables, "TRReportText");
  command(enduranceSummary_, &PowerReportWindow::buildEnduranceTables, "TRReportSumText");
  command(enduranceGraph_, &PowerReportWindow::buildEnduranceTables, "GraphWinBars");
  command(fvSummary_, &PowerReportWindow::buildForceVelocityTables, "FVReportText");
  command(fvGraph_, &PowerReportWindow::buildForceVelocityTables, "FVReportGraphR2");
  command(fvToExcel_, &PowerReportWindow::buildForceVelocityTables, "FVSummaryToExcel");
  // nullptr: excelExportOf checks the marks and builds the tables of the kind itself.
  command(excelExport, nullptr, "StartPowerExcelExport");
  // The kind is read when the command fires, so it follows the current test type choice.
  connect(exchangeExport, &QAction::triggered, this, guarded(this, [this] {
            WindowEntryPoints::call(
                latin1(options().kind == PowerTestKind::MaxPower ? "ExportMaxPowerExchange" : "ExportTrainingExchange"), this);
          }));
  connect(textExport_, &QAction::triggered, this, guarded(this, [this] {
            WindowEntryPoints::call(
                latin1(options().kind == PowerTestKind::MaxPower ? "MaxPowerTextExport" : "EnduranceTextExport"), this);
          }));
}

void PowerReportWindow::setUpColumns() {
  // The row's `mark` member backs the marks, over seven columns.
  marks().init(list(), MarkedQueue::of(rows_, &PowerListRow::mark), 7);
  marks().addColumn(1, latin1("@n_5"), MarkedList::fieldOf(rows_, &PowerListRow::testNo), translated("Test"));
  marks().addColumn(2, latin1("@s20"), MarkedList::fieldOf(rows_, &PowerListRow::name), translated("Name"));
  marks().addColumn(3, latin1("@D6"), MarkedList::fieldOf(rows_, &PowerListRow::date), translated("Date"));
  marks().addColumn(4, latin1("@T4"), MarkedList::fieldOf(rows_, &PowerListRow::time), translatedSense("time of day|Time"));
  marks().addColumn(5, latin1("@n5.1"), MarkedList::fieldOf(rows_, &PowerListRow::load), translated("Load"));
  marks().addColumn(6, latin1("@s10"), MarkedList::fieldOf(rows_, &PowerListRow::testType), translated("Test Type"));
  marks().addColumn(7, latin1("@s10"), MarkedList::fieldOf(rows_, &PowerListRow::side), translated("Side"));
}

void PowerReportWindow::fillDropLists() {
  // The base lists first, then the exercise list, then one refill with the options as they now
  // stand.
  SelectionWindow::fillDropLists();
  exercises_->fill();
  refill();
}

PowerListOptions PowerReportWindow::options() const {
  // Read from the widgets on every call; nothing caches the filter state.
  return {.exerciseId = exercises_->exercise(),
          .kind = PowerTestKind(kinds_->currentData().toInt()),
          .eccCon = eccCon_->isChecked(),
          .con = con_->isChecked(),
          .limitToSide = useSide_->isChecked(),
          .both = both_->isChecked(),
          .left = left_->isChecked(),
          .right = right_->isChecked()};
}

// Changing the index emits currentIndexChanged, which runs kindChanged and refills.
void PowerReportWindow::chooseKind(PowerTestKind kind) { kinds_->setCurrentIndex(kinds_->findData(int(kind))); }

void PowerReportWindow::exerciseChosen() {
  const int32_t id = exercises_->exercise();
  // Id 0 leaves the name, the EXPORT button and the list as they were.
  if (id == 0) return;
  // The exercise name is stored for the builds, which write it into every report row.
  exerciseName_ = findChild<QComboBox*>(latin1("GLO:EXERCISE"))->currentText();
  exportButton_->setVisible(hasExportFile(id));
  refill();
}

void PowerReportWindow::kindChanged() {
  const bool maxPower = options().kind == PowerTestKind::MaxPower;
  // The eccentric and concentric boxes apply only to max power, so they are hidden for endurance.
  eccCon_->setVisible(maxPower);
  con_->setVisible(maxPower);
  refill();
}

void PowerReportWindow::fillRows(const report_selection::SelectionFilters& filters) {
  // Replaces the whole row list with the current filters and options.
  rows_ = FillPowerList(filters, options());
}

void PowerReportWindow::updateMenus(int marked) {
  const PowerMenuStates states = UpdateReportMenus(options().kind, marked);
  maxPowerSummary_->setEnabled(states.maxPowerSummary);
  textExport_->setEnabled(states.textExport);
  fvSummary_->setEnabled(states.fvSummary);
  fvGraph_->setEnabled(states.fvGraph);
  fvToExcel_->setEnabled(states.fvToExcel);
  enduranceDetail_->setEnabled(states.enduranceDetail);
  enduranceSummary_->setEnabled(states.enduranceSummary);
  enduranceGraph_->setEnabled(states.enduranceGraph);
  textMenu_->setEnabled(states.textMenu);
  graphicMenu_->setEnabled(states.graphicMenu);
  // The EXPORT button follows the graphic menu's state.
  exportButton_->setEnabled(states.graphicMenu);
}

bool PowerReportWindow::told(const PowerBuildResult& built) {
  // An unwritten build is told and stops the command; tests no longer stored are told but the
  // command still runs.
  if (!built.written) {
    PromptService::tell(notWrittenText(built.error));
    return false;
  }
  if (!built.gone.empty()) PromptService::tell(goneTestsText(built.gone));
  return true;
}

bool PowerReportWindow::buildMaxPowerTables() { return told(BuildTESTReport(rows_, exerciseName_)); }
bool PowerReportWindow::buildEnduranceTables() { return told(BuildTrainReports(rows_, exerciseName_)); }
bool PowerReportWindow::buildForceVelocityTables() {
  // The force-velocity sets come from the same rows, then the analysis result is reported through
  // told like the other builds.
  return told(ForceVelocityAnalysis(BuildForceVelocitySets(rows_)));
}

void PowerReportWindow::bioFeedbackProgram() {
  // The program window opens only when the force-velocity tables were built.
  if (buildForceVelocityTables()) BioFeedbackProgram(this);
}

void providePowerReportWindow() {
  // The window's entry point comes first, then its reports, graph windows and exports.
  testkit::provideTestWindow<PowerReportWindow>(latin1("SetupBasicLoadReport"));
  providePowerReports();
  provideForceVelocityGraphWindow();
  report_selection::provideBarGraphWindow();
  providePowerExports();
  // The EXPORT button's third file is the force-velocity graph drawn as its window would draw it.
  forceVelocityPicture() = [](const QString& path, QWidget*) { return writeForceVelocityPicture(path); };
}

}  // namespace kinovar::reports_strength_jump
