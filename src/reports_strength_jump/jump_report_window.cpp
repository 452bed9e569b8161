/*
 * Builds the jump report selection window from the "Jump type" combo, the best-trial box, the
 * EXPORT button and the export, text and graphic menus. Choosing a kind stores it in kind_, shows
 * the best-trial box only for single and drop jumps, and refills the list; fillRows then rebuilds
 * list_ for that kind. The text report, graphic report, Excel export and text export all write the
 * work tables first through buildReports. buildReports feeds list_, the kind and the box to
 * BuildJumpReports and keeps the summary counts for the single-jump report. updateMenus enables
 * the report menus from UpdateJumpMenus for the kind and the number of marks.
 */
#include "reports_strength_jump/jump_report_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "core/latin1.h"
#include "platform/prompt.h"
#include "report_selection/bar_graph_window.h"
#include "reports_strength_jump/jump_codes.h"
#include "reports_strength_jump/jump_report_build.h"
#include "reports_strength_jump/jump_report_exports.h"
#include "reports_strength_jump/jump_reports.h"
#include "reports_strength_jump/work_table_write.h"
#include "shell/global_data.h"
#include "testkit/window_controls.h"
#include "translation/tp_str.h"

namespace kinovar::reports_strength_jump {

JumpReportWindow::JumpReportWindow(QWidget* parent)
    : SelectionWindow({.procedure = latin1("SetupJumpTestReport"), .caption = latin1("Create report from Jump tests"),
                       .helpTopic = latin1("1047.htm")},
                      parent) {
  auto* row = new QHBoxLayout;
  kinds_ = testkit::named(new QComboBox(this), "COMBO1");
  // Each item's data holds its kind as an int, and chooseKind reads that data back. The item text
  // can therefore be translated without changing which kind is chosen.
  for (const JumpKindChoice& choice : JumpTypeQueue()) kinds_->addItem(choice.text, int(choice.kind));
  bestTrial_ = testkit::named(new QCheckBox(translated("Show only best trial for each date in reports"), this),
                              "DATEFILTER");
  // Checked by default, which matches the default of JumpBuildInput::bestTrialOnly.
  bestTrial_->setChecked(true);
  // Its export comes with the window's other exports; shown, as ever, only with an export folder.
  exportButton_ = testkit::named(new QPushButton(translated("EXPORT"), this), "BUTTONEXPORT");
  connect(exportButton_, &QPushButton::clicked, this, guarded(this, [this] { exportJumpHeights(*this); }));
  // Visibility is set once here from the export path. A path set while the window is open does not
  // show the button.
  exportButton_->setVisible(!glo().exportPath.isEmpty());
  row->addWidget(new QLabel(translated("Jump type")));
  row->addWidget(kinds_, 1);
  row->addWidget(bestTrial_);
  row->addWidget(exportButton_);
  ownFilters()->addLayout(row);

  QMenu* exports = exportMenu();
  QAction* excelExport = addItem(exports, "EXCELSENDRESULTSTOEXCEL", "Export to &Excel");
  excelExport->setShortcut(QKeySequence(latin1("Ctrl+E")));
  connect(excelExport, &QAction::triggered, this, guarded(this, [this] { StartJumpExcelExport(*this); }));
  connect(addItem(exports, "OPTIONSEXPORTEXPORTTOASCII", "Export to &ASCII"), &QAction::triggered, this,
          guarded(this, [this] { exportJumpText(*this); }));
  connect(addItem(exports, "OPTIONSEXPORTVIEWANASCIIFILE", "&View an ASCII file"), &QAction::triggered, this,
          guarded(this, [this] { viewTextFile(); }));
  exchangeExport_ = addItem(exports, "MENUEXPORTTESTS", "Export to &Kinovr format");
  connect(exchangeExport_, &QAction::triggered, this, guarded(this, [this] { ExportJumpExchange(*this); }));
  textMenu_ = menus()->addMenu(translated("&Text reports"));
  textMenu_->setObjectName(latin1("TEXTREPORTS"));
  textReport_ = addItem(textMenu_, "MENUTXTJMP", "&Text report");
  connect(textReport_, &QAction::triggered, this, guarded(this, [this] { textReport(); }));
  graphicMenu_ = menus()->addMenu(translated("&Graphic reports"));
  graphicMenu_->setObjectName(latin1("GRAPHICREPORTS"));
  graphicReport_ = addItem(graphicMenu_, "MENUGRPJMP", "&Graphic report");
  connect(graphicReport_, &QAction::triggered, this, guarded(this, [this] { graphicReport(); }));
  // The columns are bound to list_.rows before anything can fill the list.
  setUpColumns();
  repeatJumpExcelExport(*this);
  // Connected last. Adding the first item to the empty combo can already emit currentIndexChanged,
  // and an earlier connection would reach chooseKind before bestTrial_ exists. The first kind is
  // applied in fillDropLists instead.
  connect(kinds_, &QComboBox::currentIndexChanged, this, &JumpReportWindow::chooseKind);
}

void JumpReportWindow::setUpColumns() {
  // The marks and each column read their fields from list_.rows, so they follow the list whenever
  // fillRows replaces it.
  marks().init(list(), MarkedQueue::of(list_.rows, &JumpListRow::mark), 6);
  marks().addColumn(1, latin1("@s20"), MarkedList::fieldOf(list_.rows, &JumpListRow::name), translated("Name"));
  marks().addColumn(2, latin1("@s10"), MarkedList::fieldOf(list_.rows, &JumpListRow::side), translated("Side"));
  marks().addColumn(3, latin1("@s20"), MarkedList::fieldOf(list_.rows, &JumpListRow::jumpType), translated("Jump Type"));
  marks().addColumn(4, latin1("@D6"), MarkedList::fieldOf(list_.rows, &JumpListRow::date), translated("Date"));
  marks().addColumn(5, latin1("@T4"), MarkedList::fieldOf(list_.rows, &JumpListRow::time), translatedSense("time of day|Time"));
  marks().addColumn(6, latin1("@s20"), MarkedList::fieldOf(list_.rows, &JumpListRow::sensor), translated("Sensor Type"));
}

void JumpReportWindow::fillDropLists() {
  SelectionWindow::fillDropLists();
  // The base class fills the filter drop lists first. Applying the kind afterwards then refills
  // the rows with those filters in place.
  chooseKind(kinds_->currentIndex());
}

void JumpReportWindow::chooseKind(int index) {
  kind_ = JumpReportKind(kinds_->itemData(index).toInt());
  // Only the single-jump and drop-jump builds read this box, so it is hidden for every other kind.
  bestTrial_->setVisible(kind_ == JumpReportKind::SingleJumps || kind_ == JumpReportKind::DropJumps);
  // The kind decides which tests are listed, so each change of kind refills the list.
  refill();
}

void JumpReportWindow::fillRows(const report_selection::SelectionFilters& filters) {
  list_ = FillJumpList(filters, kind_);
}

void JumpReportWindow::updateMenus(int marked) {
  const JumpMenuStates states = UpdateJumpMenus(kind_, marked);
  textReport_->setEnabled(states.textReport);
  textMenu_->setEnabled(states.textReport);
  // The exchange export follows the text report's state rather than a state of its own.
  exchangeExport_->setEnabled(states.textReport);
  graphicReport_->setEnabled(states.graphicReport);
  graphicMenu_->setEnabled(states.graphicReport);
}

bool JumpReportWindow::buildReports() {
  // The box is read even while hidden, because the build always takes a value.
  const JumpBuildResult built = BuildJumpReports({list_.rows, list_.facts, kind_, bestTrial_->isChecked()});
  if (!built.written) {
    PromptService::tell(notWrittenText(built.error));
    return false;
  }
  // Tests that are no longer stored are reported, but the build still counts as done and the
  // report goes on without them.
  if (!built.gone.empty()) PromptService::tell(goneTestsText(built.gone));
  // counts_ changes only after a successful build; after a failed one the previous counts remain.
  counts_ = built.counts;
  return true;
}

void JumpReportWindow::textReport() {
  // counts_ is passed for every kind, but only the single-jump report uses it.
  if (markedCount() > 0 && buildReports()) runJumpReport(kind_, counts_, this);
}

void JumpReportWindow::graphicReport() {
  if (markedCount() == 0 || !buildReports()) return;
  // Only rebound jumps use the rebound bar mode; every other kind is drawn as a jump series.
  report_selection::GraphWinBars(kind_ == JumpReportKind::ReboundJumps ? report_selection::BarGraphMode::ReboundJumps
                                                                       : report_selection::BarGraphMode::JumpSeries,
                                 this);
}

void provideJumpReportWindow() {
  // Registered under the same procedure name the window gives its SelectionWindow base.
  testkit::provideTestWindow<JumpReportWindow>(latin1("SetupJumpTestReport"));
}

}  // namespace kinovar::reports_strength_jump
