/*
 * Runs the report selection window for stored sprint tests. The start mode radios, the optional
 * distance limit and the best-only box feed sprintFilters, which fillRows merges with the base
 * window's selection filters to fill rows_ through FillSprintList; every change to these controls
 * calls refill. Each report or export first turns the marked rows into work tables through
 * buildSprRep or buildColumns, then prints, shows or writes them. The single-tests, columns and
 * graph reports call reset afterwards. Which menu actions are enabled comes from sprintMenuStates
 * for the marked count.
 */
#include "reports_field_rehab/sprint_report_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

#include "core/latin1.h"
#include "exchange/exchange_kind.h"
#include "file_windows/exchange_export.h"
#include "file_windows/file_name_dialog.h"
#include "file_windows/text_export.h"
#include "lists/drop_lists.h"
#include "platform/prompt.h"
#include "platform/shown_text.h"
#include "report_selection/export_steps.h"
#include "reports_field_rehab/sprint_exports.h"
#include "reports_field_rehab/sprint_graph.h"
#include "reports_field_rehab/sprint_report_build.h"
#include "reports_field_rehab/sprint_reports.h"
#include "tables/catalogue/catalogue.h"
#include "presenters/number_field.h"
#include "testkit/window_controls.h"
#include "translation/tp_str.h"
#include "widgets/number_box.h"

namespace kinovar::reports_field_rehab {

SprintReportWindow::SprintReportWindow(QWidget* parent)
    : SelectionRows({.procedure = latin1("SetupSprintTestReport"),
                       .caption = latin1(shownText("Create report from Sprint results")),
                       .helpTopic = latin1("1048.htm"),
                       .personCheck = "USEATHLETE",
                       .limitToPerson = shownText("Limit to Person")},
                      parent) {
  report_selection::repeatOnNextExport(this, [this] { excelExport(); });
  auto* row = new QHBoxLayout;
  QGroupBox* modes = testkit::radios("STARTMODE", "Start Mode", {"Stepping on mat", "Leaving mat", "Flying start"},
                                     startModes_, this, Qt::Horizontal);
  // Leaving mat is the start mode before the first fill. setChecked does not emit idClicked, so
  // this line triggers no refill.
  startModes_->button(kLeavingMat)->setChecked(true);
  connect(startModes_, &QButtonGroup::idClicked, this, [this] { refill(); });
  row->addWidget(modes);

  auto* distanceColumn = new QVBoxLayout;
  useDistance_ = testkit::named(new QCheckBox(translated("Limit to Distance"), this), "USEDISTANCE");
  distanceBox_ = testkit::named(new QGroupBox(this), "GROUPDISTANCE");
  auto* distanceRow = new QHBoxLayout(distanceBox_);
  distance_ = testkit::spin("TESTDISTANCE", 0, 9999, 1, 0);
  setFieldCaption(distance_, useDistance_->text());  // the box under the check box that shows it
  distanceRow->addWidget(distance_);
  distanceRow->addWidget(new QLabel(latin1("[m]")));
  // The distance box stays hidden until the check box is ticked, and the toggled handler below
  // shows it.
  distanceBox_->hide();
  distanceColumn->addWidget(useDistance_);
  distanceColumn->addWidget(distanceBox_);
  row->addLayout(distanceColumn);
  // Ticking or unticking both shows or hides the value and refills, because the limit's on/off
  // state is one of the filters.
  connect(useDistance_, &QCheckBox::toggled, this, [this](bool on) {
    distanceBox_->setVisible(on);
    refill();
  });
  // The list refills when editing of the distance ends, not on every keystroke.
  connect(distance_, &NumberBox::editingFinished, this, [this] { refill(); });

  row->addStretch(1);
  ownFilters()->addLayout(row);

  // Below the start modes: beside them the window needed more than a 1024-pixel screen's width.
  auto* secondRow = new QHBoxLayout;
  useBest_ = testkit::named(
      new QCheckBox(translated("Show only best trial for each distance each date"), this), "USEBEST");
  connect(useBest_, &QCheckBox::toggled, this, [this] { refill(); });
  secondRow->addWidget(useBest_);
  secondRow->addWidget(testkit::button("BUTTONREFRESH", "Refresh list", this, [this] { refill(); }));
  secondRow->addStretch(1);
  ownFilters()->addLayout(secondRow);

  QMenu* exports = exportMenu();
  QAction* excel = addItem(exports, "OPTIONSEXPORTEXPORTTOEXCEL", shownText("Export to &Excel"));
  excel->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  connect(excel, &QAction::triggered, this, guarded(this, [this] { excelExport(); }));
  connect(addItem(exports, "MENUEXPORTASCII", shownText("Export to &ASCII")), &QAction::triggered, this,
          guarded(this, [this] { textExport(); }));
  connect(addItem(exports, "MENUVIEWASCII", shownText("&View an ASCII file")), &QAction::triggered, this,
          guarded(this, [this] { viewTextFile(); }));
  // The exchange action is kept as a member so updateMenus can enable it together with the text
  // reports.
  exchange_ = addItem(exports, "MENUEXPORTDATA", shownText("Export to &Kinovr format"));
  connect(exchange_, &QAction::triggered, this, guarded(this, [this] { exchangeExport(); }));

  QMenu* reports = menus()->addMenu(translated("&Reports"));
  reports->setObjectName(latin1("REPORTS"));
  singleTests_ = addItem(reports, "MENUSINGLETESTS", shownText("Text - &single tests"));
  connect(singleTests_, &QAction::triggered, this, guarded(this, [this] { singleTestsReport(); }));
  columns_ = addItem(reports, "MENUCOLUMNS", shownText("Text - &columns"));
  connect(columns_, &QAction::triggered, this, guarded(this, [this] { columnsReport(); }));
  graphic_ = addItem(reports, "MENUGRAPHIC", shownText("&Graphic report"));
  connect(graphic_, &QAction::triggered, this, guarded(this, [this] { graphicReport(); }));
  // The columns must be set up before anything fills the list. updateMenus(0) then starts every
  // report action in its state for no marks.
  setUpColumns();
  updateMenus(0);
}

void SprintReportWindow::setUpColumns() {
  // The mark column follows SprintListRow::mark, and six data columns follow. Each column's
  // picture string sets how its field is shown, for example two decimals for the sprint time.
  marks().init(list(), MarkedQueue::of(rows_, &SprintListRow::mark), 6);
  marks().addColumn(1, latin1("@n_6"), MarkedList::fieldOf(rows_, &SprintListRow::testNo), translated("Test No"));
  marks().addColumn(2, latin1("@s20"), MarkedList::fieldOf(rows_, &SprintListRow::name), translated("Name"));
  marks().addColumn(3, latin1("@D6"), MarkedList::fieldOf(rows_, &SprintListRow::date), translated("Date"));
  marks().addColumn(4, latin1("@T4"), MarkedList::fieldOf(rows_, &SprintListRow::time), translated("time of day|Time"));
  marks().addColumn(5, latin1("@n6.1"), MarkedList::fieldOf(rows_, &SprintListRow::distance),
                    translated("Distance[m]"));
  marks().addColumn(6, latin1("@n8.2"), MarkedList::fieldOf(rows_, &SprintListRow::totalTime),
                    translated("Sprint Time[s]"));
}

// Reads the controls as they stand. The start mode is the checked radio's id, and the distance
// value is passed even when the limit box is off, so the flag decides whether it applies.
SprintFilters SprintReportWindow::sprintFilters() const {
  return {.selection = filters(),
          .startMode = int16_t(startModes_->checkedId()),
          .limitToDistance = useDistance_->isChecked(),
          .distance = float(distance_->value()),
          .bestOnly = useBest_->isChecked()};
}

void SprintReportWindow::fillDropLists() {
  SelectionWindow::fillDropLists();
  refill();
}

// The person, period and group filters come from the base window's argument, replacing the ones
// sprintFilters read. The sprint-specific fields still come from the controls.
void SprintReportWindow::fillRows(const report_selection::SelectionFilters& filters) {
  SprintFilters f = sprintFilters();
  f.selection = filters;
  rows_ = FillSprintList(f);
}

// The single-tests report, the columns report and the exchange export share one enabled state. The
// graph has its own, because it also has an upper limit on the number of marked tests.
void SprintReportWindow::updateMenus(int marked) {
  const SprintMenuStates states = sprintMenuStates(marked);
  singleTests_->setEnabled(states.reports);
  columns_->setEnabled(states.reports);
  exchange_->setEnabled(states.reports);
  graphic_->setEnabled(states.graph);
}

// Uses the marked rows in list order and reads their split times by test number, then writes the
// SprRep rows. On failure the user is told here, so callers only return.
bool SprintReportWindow::buildSprRep() {
  const std::vector<const SprintListRow*> marked = markedRows(rows_);
  const SprintBuildOutcome outcome = writeSprRep(sprRepRows(marked, readSprintSplits(testNumbers(marked))));
  if (!outcome.written) PromptService::tell(sprintTablesNotWritten(outcome.error));
  return outcome.written;
}

// Fills `columns` from the marked rows and their splits, with the start mode currently checked,
// and then writes SprintCol1 to SprintCol3. Callers use `columns` only when this returns true.
bool SprintReportWindow::buildColumns(SprintColumns& columns) {
  const std::vector<const SprintListRow*> marked = markedRows(rows_);
  columns = sprintColumns(marked, readSprintSplits(testNumbers(marked)), int16_t(startModes_->checkedId()));
  const SprintBuildOutcome outcome = writeSprintColumns(columns);
  if (!outcome.written) PromptService::tell(sprintTablesNotWritten(outcome.error));
  return outcome.written;
}

void SprintReportWindow::singleTestsReport() {
  // With nothing marked the command does nothing. A failed build has already told the user.
  if (markedCount() == 0 || !buildSprRep()) return;
  SprintTestReport(this);
  reset();
}

void SprintReportWindow::columnsReport() {
  SprintColumns columns;
  if (markedCount() == 0 || !buildColumns(columns)) return;
  // The column count is the number of distances the build found; sprintColumnsLayout clamps it to
  // 15.
  SprintTestReport2(int(columns.distances.size()), dropLists().group, this);
  reset();
}

void SprintReportWindow::graphicReport() {
  const int marked = markedCount();
  // More than kMaxGraphTests marked tests, like none, returns without building or telling the
  // user.
  if (marked == 0 || marked > kMaxGraphTests || !buildSprRep()) return;
  SprintGraphWindow graph(this);
  graph.exec();
  reset();
}

void SprintReportWindow::excelExport() {
  SprintColumns columns;
  // Builds the same column tables as the columns report before writing the workbook, and names the
  // group from the drop lists.
  if (!report_selection::exportHasTests(size_t(markedCount())) || !buildColumns(columns)) return;
  writeSprintExcel(columns, dropLists().group);
}

void SprintReportWindow::textExport() {
  if (!report_selection::exportHasTests(size_t(markedCount()))) return;
  // A cancelled name dialog writes nothing: no earlier file is overwritten.
  tables::catalogue::asciiFileName().clear();
  // The file name is asked before building, so a cancelled dialog leaves the work tables
  // untouched.
  if (!file_windows::AsciiName(this)) return;
  SprintColumns columns;
  if (!buildColumns(columns)) return;
  file_windows::TextExport out;
  // The group chosen, named as the workbook and the columns report name it.
  out.add(sprintTextLines(columns, dropLists().group));
  // The text lines are added first and finish closes the export.
  out.finish();
}

void SprintReportWindow::exchangeExport() {
  // Exports the marked tests' numbers under the SP5 exchange kind; no work tables are built for
  // it.
  report_selection::exchangeExport(latin1("SP5"), testNumbers(markedRows(rows_)), this);
}

// Registered under the same procedure name the constructor gives the window.
void provideSprintReportWindow() { testkit::provideTestWindow<SprintReportWindow>(latin1("SetupSprintTestReport")); }

}  // namespace kinovar::reports_field_rehab
