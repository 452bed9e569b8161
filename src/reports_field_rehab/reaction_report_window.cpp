/*
 * The reaction time report selection window. The constructor hands the fixed procedure, caption,
 * help topic and filter labels to SelectionRows. It then builds the stimuli box, the menus and the
 * list columns, in that order. The base window calls fillRows with its filters, and this window
 * adds its stimuli boxes to them. It also calls updateMenus with the number of marked rows. Each
 * report or export command first calls build(), which rewrites ReactRep1 and ReactRep2 from the
 * marked rows, and only then prints or exports from those tables.
 */
#include "reports_field_rehab/reaction_report_window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>

#include "reports_field_rehab/reaction_reports.h"
#include "report_selection/export_steps.h"
#include "testkit/window_controls.h"
#include "platform/shown_text.h"
#include "translation/tp_str.h"

namespace kinovar::reports_field_rehab {

ReactionReportWindow::ReactionReportWindow(QWidget* parent)
    : SelectionRows({.procedure = QString::fromLatin1("SetupReactionTimeReport"),
                       .caption = QString::fromLatin1("Create report from reaction time tests"),
                       .helpTopic = QString::fromLatin1("1055.htm"),
                       .limitToPerson = shownText("Limit to Person"),
                       .limitToPeriod = shownText("Limit to Period"),
                       .personLabel = shownText("Person:")},
                      parent) {
  buildStimuli();
  buildMenus();
  setUpColumns();
  // The repeated export goes through compactToExcel, so it checks the marked rows exactly as the
  // menu item does.
  report_selection::repeatOnNextExport(this, [this] { compactToExcel(); });
}

// All three boxes start checked. Visual and audible are disabled while "All stimuli combinations"
// is checked, because the filter ignores them then, and any toggle refills the list.
void ReactionReportWindow::buildStimuli() {
  auto* box = testkit::named(new QGroupBox(translated("Stimuli"), this), "GROUPSTIMULI");
  auto* row = new QHBoxLayout(box);
  const auto check = [&](const char* name, const char* text) {
    auto* c = testkit::named(new QCheckBox(translated(text), box), name);
    c->setChecked(true);
    row->addWidget(c);
    return c;
  };
  visual_ = check("VISUAL", shownText("Visual"));
  audible_ = check("AUDIBLE", shownText("Audible"));
  allStimuli_ = check("ALLSTIMULI", shownText("All stimuli combinations"));
  row->addStretch(1);
  // Starting disabled matches the checked "All" box, since the toggled handler below runs only
  // when the box changes.
  visual_->setEnabled(false);
  audible_->setEnabled(false);
  // Unchecking "All" with Visual checked and Audible unchecked keeps only the tests whose stored
  // VISUAL is 1 and AUDIBLE is 0.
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
  exports->menuAction()->setObjectName(QString::fromLatin1("OPTIONSEXPORT"));
  QAction* detailExport = addItem(exports, "OPTIONSEXPORTITEM7", shownText("Export to &Excel (Detail)"));
  compactExport_ = addItem(exports, "OPTIONSEXPORTTOEXCEL", shownText("Export to &Excel (Compact)"));
  compactExport_->setShortcut(QKeySequence(QString::fromLatin1("Ctrl+E")));
  reports_ = menus()->addMenu(translated("&Reports"));
  reports_->menuAction()->setObjectName(QString::fromLatin1("REPORTS"));
  QAction* detailReport = addItem(reports_, "MENUTEXTREP", shownText("&Print text report (detailed)"));
  QAction* compactReport = addItem(reports_, "REPORTSITEM6", shownText("&Print text report (compact)"));
  connect(detailExport, &QAction::triggered, this, guarded(this, [this] {
    // The && order makes build() run only after exportHasTests accepts the count, so no work table
    // is rewritten for a refused export.
    if (report_selection::exportHasTests(size_t(markedCount())) && build()) ReactionDetailToExcel();
  }));
  connect(compactExport_, &QAction::triggered, this, guarded(this, [this] { compactToExcel(); }));
  connect(detailReport, &QAction::triggered, this, guarded(this, [this] {
    if (build()) ReactReport(this);
  }));
  connect(compactReport, &QAction::triggered, this, guarded(this, [this] {
    if (build()) ReactReport2(this);
  }));
}

void ReactionReportWindow::setUpColumns() {
  // Six columns over rows_, with each row's mark kept in ReactionListRow::mark.
  marks().init(list(), MarkedQueue::of(rows_, &ReactionListRow::mark), 6);
  marks().addColumn(1, QString::fromLatin1("@s30"), MarkedList::fieldOf(rows_, &ReactionListRow::name), translated("Name"));
  marks().addColumn(2, QString::fromLatin1("@D6"), MarkedList::fieldOf(rows_, &ReactionListRow::date), translated("Date"));
  marks().addColumn(3, QString::fromLatin1("@T8"), MarkedList::fieldOf(rows_, &ReactionListRow::time), translatedSense("time of day|Time"));
  marks().addColumn(4, QString::fromLatin1("@s10"), MarkedList::fieldOf(rows_, &ReactionListRow::side), translated("Side"));
  marks().addColumn(5, QString::fromLatin1("@s10"), MarkedList::fieldOf(rows_, &ReactionListRow::dominantSide),
                    translated("Dominant side"));
  // The float average is shown with three decimals, so a mean of 0.26 s reads 0.260.
  marks().addColumn(6, QString::fromLatin1("@n7.3"), MarkedList::fieldOf(rows_, &ReactionListRow::averageTime),
                    translated("Average Time"));
}

void ReactionReportWindow::fillDropLists() {
  SelectionWindow::fillDropLists();
  // The base fills the drop lists first, so the list is refilled with them in place.
  refill();
}

StimuliFilter ReactionReportWindow::stimuli() const {
  return {.all = allStimuli_->isChecked(), .visual = visual_->isChecked(), .audible = audible_->isChecked()};
}

void ReactionReportWindow::fillRows(const report_selection::SelectionFilters& filters) {
  // rows_ is replaced whole by new rows whose mark is 0, so earlier marks do not carry over.
  rows_ = FillReactionTestList(filters, stimuli());
}

void ReactionReportWindow::updateMenus(int marked) {
  const ReactionMenuStates states = UpdateReactionMenus(marked);
  reports_->setEnabled(states.reports);
  // Both the menu and each of its actions are set, so the state holds for each item, including the
  // shortcut Ctrl+E.
  for (QAction* item : reports_->actions()) item->setEnabled(states.reports);
  exportMenu()->setEnabled(states.exports);
  for (QAction* item : exportMenu()->actions()) item->setEnabled(states.exports);
}

bool ReactionReportWindow::build() {
  // Without a marked row it returns false before any work table is touched.
  if (markedCount() == 0) return false;
  return report_selection::toldBuild(BuildReactionReports(rows_));
}

void ReactionReportWindow::compactToExcel() {
  // Uses the same guard as the detailed export, and is also the target of the repeated next-export
  // request.
  if (report_selection::exportHasTests(size_t(markedCount())) && build()) ReactionCompactToExcel();
}

void provideReactionReportWindow() {
  // The same procedure name the constructor passes to SelectionRows.
  testkit::provideTestWindow<ReactionReportWindow>(QString::fromLatin1("SetupReactionTimeReport"));
}

}  // namespace kinovar::reports_field_rehab
