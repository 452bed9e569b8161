#include "reports_field_rehab/reaction_report_window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>

#include "reports_field_rehab/reaction_reports.h"
#include "spreadsheet/excel_run.h"
#include "testkit/window_controls.h"
#include "translation/tp_str.h"

namespace kinovar::reports_field_rehab {

namespace {

QString reactionWindowText(const char* text) { return QString::fromLatin1(text); }

}  // namespace

ReactionReportWindow::ReactionReportWindow(QWidget* parent)
    : SelectionWindow({.procedure = reactionWindowText("SetupReactionTimeReport"),
                       .caption = reactionWindowText("Create report from reaction time tests"),
                       .helpTopic = reactionWindowText("1055.htm")},
                      parent) {
  buildStimuli();
  buildMenus();
  setUpColumns();
  nextExport_ = std::make_unique<spreadsheet::NextExportRepeat>(this, [this] {
    if (compactExport_->isEnabled()) compactToExcel();
  });
}

ReactionReportWindow::~ReactionReportWindow() = default;

void ReactionReportWindow::buildStimuli() {
  auto* box = testkit::named(new QGroupBox(TranslateString(reactionWindowText("Stimuli")), this), "GROUPSTIMULI");
  auto* row = new QHBoxLayout(box);
  const auto check = [&](const char* name, const char* text) {
    auto* c = testkit::named(new QCheckBox(TranslateString(reactionWindowText(text)), box), name);
    c->setChecked(true);
    row->addWidget(c);
    return c;
  };
  visual_ = check("VISUAL", "Visual");
  audible_ = check("AUDIBLE", "Audible");
  allStimuli_ = check("ALLSTIMULI", "All stimuli combinations");
  row->addStretch(1);
  visual_->setEnabled(false);
  audible_->setEnabled(false);
  connect(allStimuli_, &QCheckBox::toggled, this, [this](bool all) {
    visual_->setEnabled(!all);
    audible_->setEnabled(!all);
    refill();
  });
  for (QCheckBox* kind : {visual_, audible_}) connect(kind, &QCheckBox::toggled, this, [this] { refill(); });
  ownFilters()->addWidget(box);
}

void ReactionReportWindow::buildMenus() {
  QMenu* exports = exportMenu();
  exports->menuAction()->setObjectName(reactionWindowText("OPTIONSEXPORT"));
  QAction* detailExport = addItem(exports, "OPTIONSEXPORTITEM7", "Export to &Excel (Detail)");
  compactExport_ = addItem(exports, "OPTIONSEXPORTTOEXCEL", "Export to &Excel (Compact)");
  compactExport_->setShortcut(QKeySequence(reactionWindowText("Ctrl+E")));
  reports_ = menus()->addMenu(TranslateString(reactionWindowText("&Reports")));
  reports_->menuAction()->setObjectName(reactionWindowText("REPORTS"));
  QAction* detailReport = addItem(reports_, "MENUTEXTREP", "&Print text report (detailed)");
  QAction* compactReport = addItem(reports_, "REPORTSITEM6", "&Print text report (compact)");
  connect(detailExport, &QAction::triggered, this, [this] {
    if (build()) ReactionDetailToExcel();
  });
  connect(compactExport_, &QAction::triggered, this, &ReactionReportWindow::compactToExcel);
  connect(detailReport, &QAction::triggered, this, [this] {
    if (build()) ReactReport(this);
  });
  connect(compactReport, &QAction::triggered, this, [this] {
    if (build()) ReactReport2(this);
  });
}

void ReactionReportWindow::setUpColumns() {
  const auto title = [](const char* text) { return TranslateString(reactionWindowText(text)); };
  marks().init(list(), MarkedQueue::of(rows_, &ReactionListRow::mark), 6);
  marks().addColumn(1, reactionWindowText("@s30"), MarkedList::fieldOf(rows_, &ReactionListRow::name), title("Name"));
  marks().addColumn(2, reactionWindowText("@D17"), MarkedList::fieldOf(rows_, &ReactionListRow::date), title("Date"));
  marks().addColumn(3, reactionWindowText("@T8"), MarkedList::fieldOf(rows_, &ReactionListRow::time), title("Time"));
  marks().addColumn(4, reactionWindowText("@s10"), MarkedList::fieldOf(rows_, &ReactionListRow::side), title("Side"));
  marks().addColumn(5, reactionWindowText("@s10"), MarkedList::fieldOf(rows_, &ReactionListRow::dominantSide),
                    title("Dominant side"));
  marks().addColumn(6, reactionWindowText("@n7.3"), MarkedList::fieldOf(rows_, &ReactionListRow::averageTime),
                    title("Average Time"));
}

void ReactionReportWindow::fillDropLists() {
  SelectionWindow::fillDropLists();
  refill();
}

StimuliFilter ReactionReportWindow::stimuli() const {
  return {.all = allStimuli_->isChecked(), .visual = visual_->isChecked(), .audible = audible_->isChecked()};
}

void ReactionReportWindow::fillRows(const report_selection::SelectionFilters& filters) {
  rows_ = FillReactionTestList(filters, stimuli());
}

void ReactionReportWindow::updateMenus(int marked) {
  const ReactionMenuStates states = UpdateReactionMenus(marked);
  reports_->setEnabled(states.reports);
  for (QAction* item : reports_->actions()) item->setEnabled(states.reports);
  exportMenu()->setEnabled(states.exports);
  for (QAction* item : exportMenu()->actions()) item->setEnabled(states.exports);
}

bool ReactionReportWindow::build() {
  if (markedCount() == 0) return false;
  return report_selection::toldBuild(BuildReactionReports(rows_));
}

void ReactionReportWindow::compactToExcel() {
  if (build()) ReactionCompactToExcel();
}

void provideReactionReportWindow() {
  testkit::provideTestWindow<ReactionReportWindow>(reactionWindowText("SetupReactionTimeReport"));
}

}  // namespace kinovar::reports_field_rehab
