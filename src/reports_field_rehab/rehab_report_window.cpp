/*
 * Builds the rehab report window and keeps its list rows, marks, curves, graph and menus in step.
 * The choice column drives the list: choosing a test type empties the list and refills the
 * parameter list, whose first row is then chosen and refreshed, while changes of exercise, group,
 * person or sides call refill(), which rebuilds rows_ from the table and drops the marks. The
 * table view's row selection is the set of marks: afterSelection() copies it into rows_ and calls
 * refresh(), which relabels the rows, realigns the curves, redraws the graph and enables the
 * commands. The print, export and transfer commands all work from the marked flags in rows_.
 */
#include "reports_field_rehab/rehab_report_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "charts/chart_output.h"
#include "charts/chart_view.h"
#include "charts/result_chart.h"
#include "core/latin1.h"
#include "file_windows/text_file_view.h"
#include "lists/drop_list_fillers.h"
#include "platform/program_folder.h"
#include "platform/prompt.h"
#include "platform/shown_text.h"
#include "reports_field_rehab/rehab_exports.h"
#include "reports_field_rehab/rehab_report_build.h"
#include "reports_field_rehab/rehab_report_model.h"
#include "reports_field_rehab/rehab_report_refresh.h"
#include "report_selection/command_guard.h"
#include "report_selection/export_steps.h"
#include "reports_field_rehab/rehab_transfer.h"
#include "shell/global_data.h"
#include "testkit/person_choice.h"
#include "testkit/window_controls.h"
#include "translation/tp_str.h"

namespace kinovar::reports_field_rehab {

using report_selection::guarded;
using testkit::named;

namespace {

QAction* rehabMenuItem(QMenu* menu, const char* name, const char* text) {
  QAction* action = menu->addAction(translated(text));
  action->setObjectName(latin1(name));
  return action;
}

QAction* rehabCheckItem(QMenu* menu, const char* name, const char* text) {
  QAction* action = rehabMenuItem(menu, name, text);
  action->setCheckable(true);
  return action;
}

QListWidget* rehabChoiceList(const char* name) {
  auto* list = named(new QListWidget, name);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  return list;
}

QString testTypeTextOf(RehabTestType type) {
  return translated(type == RehabTestType::Isometric ? shownText("Isometric") : shownText("Dynamic with Load"));
}

}  // namespace

RehabReportWindow::RehabReportWindow(QWidget* parent)
    : KitWindow({.procedure = latin1("RehabReport"),
                  .caption = latin1("Rehab report"),
                  .settingsKey = latin1("RehabReport"),
                  .numbers = {{TestFamily::TESTDATA, latin1("TESTDATA"), latin1("TES:TESTNO")}},
                  .helpTopic = latin1("1043.htm")},
                 parent) {
  setWindowTitle(translated("Rehab report"));
  frame_ = testkit::buildWindowFrame(*this, buildChoices(), "GRAPH1");
  // The model is built over rows_ itself; later changes to rows_ reach the view only through
  // rowsReplaced() or textsChanged().
  model_ = new RehabTestListModel(rows_, this);
  list_ = named(new QTableView(this), "LISTTESTS");
  list_->setModel(model_);
  list_->setItemDelegate(new RehabListDelegate(list_));
  // Extended row selection is the marking: ctrl-click and shift-click mark several tests at once.
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->verticalHeader()->hide();
  list_->horizontalHeader()->setStretchLastSection(true);
  list_->horizontalHeader()->setDefaultSectionSize(68);
  // Starting widths only; fitColumnsToTitles then widens any column whose translated title or test
  // type text is wider.
  list_->setColumnWidth(kRehabIdColumn, 34);
  list_->setColumnWidth(kRehabNameColumn, 150);
  list_->setColumnWidth(kRehabDateColumn, 90);
  list_->setColumnWidth(kRehabParameterColumn, 80);
  fitColumnsToTitles();
  frame_.body->addWidget(list_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(testkit::button("BUTTONUNMARK", "Clear Marks", this, [this] { setAllMarks(false); }));
  buttons->addWidget(testkit::button("BUTTONMARKALL", "Mark all", this, [this] { setAllMarks(true); }));
  frame_.body->addLayout(buttons);
  // Connected after setModel, because setting a model gives the view a new selection model; a
  // connection made earlier would be to the old one.
  connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &RehabReportWindow::afterSelection);
  // Built after the frame, whose options menu, menu bar and status it uses.
  buildMenus();
  // The Excel session's next-export request repeats the results export with whatever is marked,
  // whether the menu item has followed the marks yet or not.
  report_selection::repeatOnNextExport(this, [this] { resultsToExcel(); });
  resize(960, 680);
}

RehabReportWindow::~RehabReportWindow() = default;

QWidget* RehabReportWindow::buildChoices() {
  auto* box = new QWidget(this);
  box->setMinimumWidth(280);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  types_ = rehabChoiceList("LISTTESTTYPE");
  types_->addItem(testTypeTextOf(RehabTestType::Dynamic));
  // Each item carries its RehabTestType in UserRole, which chooseTestType reads back instead of
  // relying on the row number.
  types_->item(0)->setData(Qt::UserRole, int(RehabTestType::Dynamic));
  types_->addItem(testTypeTextOf(RehabTestType::Isometric));
  types_->item(1)->setData(Qt::UserRole, int(RehabTestType::Isometric));
  testkit::showRowsWhole(types_, 2);
  column->addWidget(new QLabel(translated("Test type")));
  column->addWidget(types_);

  auto* exerciseList = named(new QComboBox, "GLO:EXERCISE");
  // Starts with encoder exercises, the kind the dynamic type uses; chooseTestType switches the
  // kind whenever the type changes.
  exercises_ = new testkit::ExerciseChoice(exerciseList, exercise_kind::kEncoder, this);
  column->addWidget(new QLabel(translated("Exercise:")));
  column->addWidget(exerciseList);

  auto* groups = named(new QComboBox, "GLO:GROUP");
  auto* personList = named(new QComboBox, "GLO:PERSON");
  personList_ = personList;
  persons_ = new testkit::PersonChoice(groups, personList, this);
  column->addWidget(new QLabel(translated("Group:")));
  column->addWidget(groups);
  usePerson_ = named(new QCheckBox(translated("Limit to person")), "USEPERSON");
  column->addWidget(usePerson_);
  column->addWidget(personList);
  // Hidden until Limit to person is ticked; the toggle handler below shows it and refills.
  personList->hide();

  parameters_ = rehabChoiceList("LISTCOMPARE");
  // As wide as the longest parameter of either test type, so no choice moves the column.
  for (RehabTestType type : {RehabTestType::Dynamic, RehabTestType::Isometric})
    for (const RehabParameterChoice& choice : rehabParameters(type)) parameters_->addItem(choice.text);
  testkit::showRowsWhole(parameters_, 3);
  // Emptied once the widths have been set from every parameter text; chooseTestType fills it with
  // the chosen type's three parameters.
  parameters_->clear();
  column->addWidget(new QLabel(translated("Compared to:")));
  column->addWidget(parameters_);

  useSide_ = named(new QCheckBox(translated("Limit to Side")), "USESIDE");
  sideBox_ = named(new QGroupBox, "GROUPSIDE");
  auto* sides = new QHBoxLayout(sideBox_);
  const char* names[3] = {"SIDEBOTH", "SIDELEFT", "SIDERIGHT"};
  const char* texts[3] = {shownText("Both"), shownText("Left"), shownText("Right")};
  for (int s = 0; s < 3; ++s) {
    sideChecks_[s] = named(new QCheckBox(translated(texts[s])), names[s]);
    // All three sides start ticked, matching the defaults in RehabListFilters, so turning on side
    // limiting by itself still lists every side.
    sideChecks_[s]->setChecked(true);
    sides->addWidget(sideChecks_[s]);
    // A tick refills even while side limiting is off; the filter then ignores the ticks, and the
    // list comes back unchanged but unmarked.
    connect(sideChecks_[s], &QCheckBox::toggled, this, &RehabReportWindow::refill);
  }
  column->addWidget(useSide_);
  column->addWidget(sideBox_);
  sideBox_->hide();
  column->addStretch(1);

  // Both choice lists act on currentRowChanged, so a current row set by code, as in
  // chooseTestType, acts like a click.
  connect(types_, &QListWidget::currentRowChanged, this, &RehabReportWindow::chooseTestType);
  connect(parameters_, &QListWidget::currentRowChanged, this, &RehabReportWindow::chooseParameter);
  connect(exercises_, &testkit::ExerciseChoice::exerciseChosen, this, &RehabReportWindow::refill);
  connect(persons_, &testkit::PersonChoice::groupChosen, this, &RehabReportWindow::refill);
  connect(persons_, &testkit::PersonChoice::personChosen, this, &RehabReportWindow::refill);
  connect(usePerson_, &QCheckBox::toggled, this, [this](bool on) {
    personList_->setVisible(on);
    refill();
  });
  connect(useSide_, &QCheckBox::toggled, this, [this](bool on) {
    sideBox_->setVisible(on);
    refill();
  });
  return box;
}

void RehabReportWindow::buildMenus() {
  QMenu* options = frame_.options;
  QMenu* exports = options->addMenu(translated("&Export"));
  // Kept as a member so that refill and refresh can enable it with the marks.
  excel_ = rehabMenuItem(exports, "OPTIONSEXPORTEXCEL", shownText("Export to &Excel"));
  excel_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  connect(excel_, &QAction::triggered, this, guarded(this, [this] { resultsToExcel(); }));
  connect(rehabMenuItem(exports, "OPTIONSEXPORTEXPORTTOASCII", shownText("Export to &ASCII")), &QAction::triggered,
          this, guarded(this, [this] { textExport(); }));
  connect(rehabMenuItem(exports, "OPTIONSEXPORTEXPORTRAWDATATOEXCEL", shownText("Export raw data to Excel")),
          &QAction::triggered, this, guarded(this, [this] { rawDataToExcel(); }));
  connect(rehabMenuItem(exports, "OPTIONSEXPORTVIEWANASCIIFILE", shownText("&View an ASCII file")), &QAction::triggered,
          this, guarded(this, [this] {
            // The ASCII file chooser and viewer run with the program's mascii folder as the
            // current directory; the previous directory is restored afterwards.
            const QString before = QDir::currentPath();
            QDir::setCurrent(ProgramFolder::resolve(latin1("mascii")));
            file_windows::SelectASCIIFile(this);
            file_windows::TextFileView(this);
            QDir::setCurrent(before);
          }));
  connect(rehabMenuItem(exports, "OPTIONSEXPORTEXPORTTOKINOVARFORMAT", shownText("Export to &Kinovar format")),
          &QAction::triggered, this, guarded(this, [this] { exchangeExport(); }));
  // Kept so that chooseTestType can offer the transfer for dynamic tests only.
  transfer_ = rehabMenuItem(options, "TRANSFERTOMAXPOWER", shownText("&Transfer to Max Power database"));
  connect(transfer_, &QAction::triggered, this, guarded(this, [this] { transferToMaxPower(); }));
  connect(rehabMenuItem(options, "OPTIONSEXPORTITEM13", shownText("Cop&y graph to clipboard")), &QAction::triggered,
          this, guarded(this, [this] { copyGraph(); }));
  connect(rehabMenuItem(options, "CLOSE", shownText("&Close")), &QAction::triggered, this, &QWidget::close);

  reportsMenu_ = frame_.menus->addMenu(translated("&Reports"));
  reportsMenu_->menuAction()->setObjectName(latin1("REPORTS"));
  printResult_ = rehabMenuItem(reportsMenu_, "REPORTSPRINTRESULT", shownText("&Print result"));
  connect(printResult_, &QAction::triggered, this, guarded(this, [this] { printResult(); }));

  QMenu* graph = frame_.menus->addMenu(translated("&Graph control"));
  xTime_ = rehabCheckItem(graph, "MENUXAXISTIME", shownText("&Time as X-axis "));
  xPosition_ = rehabCheckItem(graph, "MENUXAXISPOS", shownText("&Position as X-axis"));
  graph->addSeparator();
  colourBySide_ = rehabCheckItem(graph, "COLSIDE", shownText("&One color for each side"));
  colourByTest_ = rehabCheckItem(graph, "COLIND", shownText("&Individual color for each test"));
  connect(xTime_, &QAction::triggered, this, [this] { setXAxis(RehabXAxis::Time); });
  connect(xPosition_, &QAction::triggered, this, [this] { setXAxis(RehabXAxis::Position); });
  connect(colourBySide_, &QAction::triggered, this, [this] { setColourMode(RehabColourMode::BySide); });
  connect(colourByTest_, &QAction::triggered, this, [this] { setColourMode(RehabColourMode::ByTest); });
  // The x-axis pair and the colour pair are not grouped actions; setXAxis and setColourMode
  // uncheck the other item of each pair themselves.
  xPosition_->setChecked(true);
  colourBySide_->setChecked(true);
  // Reports, print and Excel stay off until a refresh finds a mark, and transfer stays off until a
  // dynamic type is chosen.
  reportsMenu_->menuAction()->setEnabled(false);
  printResult_->setEnabled(false);
  excel_->setEnabled(false);
  transfer_->setEnabled(false);
}

void RehabReportWindow::fillDropLists() { persons_->fill(); }

// No column title is cut, in any language ("Diese Seite"): a column is at least as wide as its title,
// and the test type column as its longest text ("Isometrisk").
void RehabReportWindow::fitColumnsToTitles() {
  const QHeaderView* titles = list_->horizontalHeader();
  for (int column = 0; column < kRehabListColumns; ++column)
    list_->setColumnWidth(column, std::max(list_->columnWidth(column), titles->sectionSizeHint(column)));
  int testTypes = 0;
  // Measured in the list's font for all three test type texts, with 12 pixels added to the widest
  // of them.
  for (const char* text : {shownText("Con"), shownText("Ecc-Con"), shownText("Isometric")})
    testTypes = std::max(testTypes, list_->fontMetrics().horizontalAdvance(translated(text)) + 12);
  list_->setColumnWidth(kRehabTestTypeColumn, std::max(list_->columnWidth(kRehabTestTypeColumn), testTypes));
}

RehabListFilters RehabReportWindow::filters() const {
  RehabListFilters f{.type = type_,
                     .exercise = exercises_->exercise(),
                     .group = persons_->group(),
                     .limitToPerson = usePerson_->isChecked(),
                     .person = persons_->person(),
                     .limitToSide = useSide_->isChecked()};
  // Copied whether side limiting is on or not; limitToSide decides whether FillRehabTestList looks
  // at them at all.
  for (int s = 0; s < 3; ++s) f.sides[s] = sideChecks_[s]->isChecked();
  return f;
}

void RehabReportWindow::chooseTestType(int row) {
  // -1 comes when the list has no current row; the type is then left as it was.
  if (row < 0) return;
  type_ = RehabTestType(types_->item(row)->data(Qt::UserRole).toInt());
  // The old type's rows and curves are dropped at once, so no list or graph of the previous type
  // stays on screen while the exercises are refilled.
  rows_.clear();
  model_->rowsReplaced();
  curves_ = {};
  drawGraph();
  exercises_->setKind(type_ == RehabTestType::Isometric ? exercise_kind::kIsometric : exercise_kind::kEncoder);
  exercises_->fill();
  // Only a dynamic test's load moved: the column of isometric tests (all 0) keeps its title.
  if (type_ == RehabTestType::Dynamic) {
    model_->setLoadTitle(translated("Load") + QLatin1Char(' ') + glo().loadUnitText);
    fitColumnsToTitles();
  }
  transfer_->setEnabled(type_ == RehabTestType::Dynamic);
  parameter_ = RehabParameter::None;
  {
    // Signals are blocked while the list is cleared and refilled, so the intermediate current-row
    // changes run no chooseParameter; setCurrentRow after the block then runs it once.
    const QSignalBlocker quiet(parameters_);
    parameters_->clear();
    for (const RehabParameterChoice& choice : rehabParameters(type_)) {
      parameters_->addItem(choice.text);
      parameters_->item(parameters_->count() - 1)->setData(Qt::UserRole, int(choice.id));
    }
  }
  parameters_->setCurrentRow(0);  // the parameter takes effect at once
}

void RehabReportWindow::chooseParameter(int row) {
  // Ignores the -1 of an emptied list and any row past its end.
  if (row < 0 || row >= parameters_->count()) return;
  parameter_ = RehabParameter(parameters_->item(row)->data(Qt::UserRole).toInt());
  refresh();
}

void RehabReportWindow::refill() {
  // rows_ is replaced as a whole; the model, which refers to it, learns of this in the reset
  // below.
  rows_ = FillRehabTestList(filters(), parameter_, glo().loadUnit);
  // Every refill drops the marks; the Id labels, comparison and graph follow at the next refresh.
  quietMarks_ = true;
  model_->rowsReplaced();
  quietMarks_ = false;
  // The commands are turned off along with the marks; the next refresh turns them back on once
  // there is a mark.
  reportsMenu_->menuAction()->setEnabled(false);
  printResult_->setEnabled(false);
  excel_->setEnabled(false);
  // Clears any message about marks beyond the drawn curves.
  frame_.status->clear();
}

void RehabReportWindow::takeMarksFromView() {
  const QItemSelectionModel* selection = list_->selectionModel();
  // isRowSelected with the root parent counts a row only if every column of it is selected, which
  // row selection behaviour gives whole.
  for (size_t r = 0; r < rows_.size(); ++r) rows_[r].marked = selection->isRowSelected(int(r), {});
}

void RehabReportWindow::afterSelection() {
  takeMarksFromView();
  // A refresh rereads the tests of the marked rows, so it is skipped while a bulk change is under
  // way.
  if (!quietMarks_) refresh();
}

// quietMarks_ holds back afterSelection's refresh during selectAll or clearSelection; the single
// refresh below covers the whole change.
void RehabReportWindow::setAllMarks(bool marked) {
  quietMarks_ = true;
  if (marked)
    list_->selectAll();
  else
    list_->clearSelection();
  quietMarks_ = false;
  // The marks take effect at once, as a click's do: the Ids, the curves and the menus follow them.
  takeMarksFromView();
  refresh();
}

// Every marked row, in list order, including those past the eighth, which have no curve.
std::vector<int32_t> RehabReportWindow::markedTestNumbers() const {
  std::vector<int32_t> numbers;
  for (const RehabListRow& row : rows_)
    if (row.marked) numbers.push_back(row.testNo);
  return numbers;
}

void RehabReportWindow::refresh() {
  // Writes rows_ and curves_ in place, and returns the counts of marked and drawn rows.
  const RehabRefresh done = RefreshRehabComparison(rows_, parameter_, colourMode_, curves_);
  // The refresh rewrote Ids, Id colours, parameter texts and comparison texts, so every cell is
  // reread.
  model_->textsChanged();
  // The commands work on every marked row, so the menus follow the marks even beyond the eight
  // curves the graph shows.
  reportsMenu_->menuAction()->setEnabled(done.marked > 0);
  printResult_->setEnabled(done.marked > 0);
  excel_->setEnabled(done.marked > 0);
  drawGraph();
  // For example, with 11 marks the text names 11 marked tests and #1 to #8 drawn; with 8 or fewer
  // marks the text is cleared.
  frame_.status->setText(done.marked > done.drawn
                             ? translated("%1 tests marked: the graph shows the first %2 (#1 to #%2); every marked "
                                          "test is compared, printed and exported")
                                   .arg(done.marked)
                                   .arg(done.drawn)
                             : QString());
}

// The frame chart's model, which the report build and the clipboard copy both take, so they use
// the graph as it is drawn.
const charts::ChartModel& RehabReportWindow::graph() const { return frame_.chart->model(); }

void RehabReportWindow::drawGraph() {
  // No marked test, or only ones no longer stored, leaves shift and after at 0 and so points at 0;
  // the chart is cleared instead of showing empty axes.
  if (curves_.points < 1)
    frame_.chart->clear();
  else
    frame_.chart->show(rehabGraphModel(curves_, type_, xAxis_));
}

// Only redraws: the aligned curves hold both times and positions, so switching the axis needs no
// refresh.
void RehabReportWindow::setXAxis(RehabXAxis axis) {
  xAxis_ = axis;
  xTime_->setChecked(axis == RehabXAxis::Time);
  xPosition_->setChecked(axis == RehabXAxis::Position);
  drawGraph();
}

// Colours live in the rows' Id colours and in the aligned curves, so unlike the axis a full
// refresh is needed.
void RehabReportWindow::setColourMode(RehabColourMode mode) {
  colourMode_ = mode;
  colourBySide_->setChecked(mode == RehabColourMode::BySide);
  colourByTest_->setChecked(mode == RehabColourMode::ByTest);
  refresh();
}

bool RehabReportWindow::buildReportTable() {
  // The type and parameter titles come from the lists' current items, and are empty when a list
  // has none.
  const QString typeText = types_->currentItem() ? types_->currentItem()->text() : QString();
  const QString parameterText = parameters_->currentItem() ? parameters_->currentItem()->text() : QString();
  const RehabRepOutcome built =
      BuildRehabRep(rows_, {.testTypeText = typeText, .parameterText = parameterText, .loadUnit = glo().loadUnit},
                    graph(), frame_.chart->view()->size());
  // When the picture is not written, the command stops here without a message of its own.
  if (built.pictureNotWritten) return false;
  if (!built.written) {
    PromptService::tell(translated("The report tables could not be written: %1").arg(built.error));
    return false;
  }
  // Tests deleted since the list was filled are named to the user, but the report is still built
  // without them.
  if (!built.gone.empty()) {
    QStringList numbers;
    for (int32_t testNo : built.gone) numbers << QString::number(testNo);
    PromptService::tell(
        translated("These tests are no longer stored and are left out: %1").arg(numbers.join(QStringLiteral(", "))));
  }
  return true;
}

void RehabReportWindow::printResult() {
  // Prints only when there are marks and the report table was written.
  if (!markedTestNumbers().empty() && buildReportTable())
    RehabCompareReport(findChild<QComboBox*>(latin1("GLO:EXERCISE"))->currentText(), this);
}

void RehabReportWindow::copyGraph() { charts::copyToClipboard(graph(), frame_.chart->view()->size()); }

void RehabReportWindow::transferToMaxPower() {
  TransferRehabToMaxPower(markedTestNumbers(), int32_t(type_));
}

// The results and text exports need the report table built first; the raw data and exchange
// exports below work straight from the marked test numbers.
void RehabReportWindow::resultsToExcel() {
  if (report_selection::exportHasTests(markedTestNumbers().size()) && buildReportTable()) RehabResultsToExcel();
}

void RehabReportWindow::rawDataToExcel() {
  const std::vector<int32_t> marked = markedTestNumbers();
  if (report_selection::exportHasTests(marked.size())) RehabRawDataToExcel(marked);
}

void RehabReportWindow::textExport() {
  if (report_selection::exportHasTests(markedTestNumbers().size()) && buildReportTable()) RehabTextExport(this);
}

void RehabReportWindow::exchangeExport() {
  if (report_selection::exportHasTests(markedTestNumbers().size())) ExportRehabExchange(markedTestNumbers(), this);
}

void provideRehabReportWindow() { testkit::provideTestWindow<RehabReportWindow>(latin1("RehabReport")); }

}  // namespace kinovar::reports_field_rehab
