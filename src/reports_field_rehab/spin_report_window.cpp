/*
 * Drives the flywheel report window: the choices of person, exercise, side, graph kind, measure
 * and start date reload the stored sets and redraw the chart. LoadSpinSets fills loaded_ and
 * resets the set pointer. DrawSpinGraph builds the chart model either from the shown set's
 * repetitions or from a freshly read history log, so for the Normal graph it must follow a load.
 * history_ and historyMeasure_ keep what was last drawn, and the text export writes them. When a
 * radio group or date box is set from code, its signals are blocked so its handler does not run a
 * second time.
 */
#include "reports_field_rehab/spin_report_window.h"

#include <algorithm>

#include <QButtonGroup>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>

#include "charts/chart_output.h"
#include "charts/chart_view.h"
#include "charts/result_chart.h"
#include "core/day_time.h"
#include "core/picture.h"
#include "field_test/spin_registers.h"
#include "file_windows/text_file_view.h"
#include "link/unit_link.h"
#include "lists/drop_lists.h"
#include "platform/prompt.h"
#include "report_selection/export_steps.h"
#include "reports_field_rehab/spin_report_output.h"
#include "testkit/person_choice.h"
#include "testkit/window_controls.h"
#include "translation/tp_str.h"

namespace kinovar::reports_field_rehab {
namespace {

using field_test::SpinMeasure;
using field_windows::SpinGraph;

// The days before today that the sets are loaded from at opening.
constexpr int kSpinReportDaysBack = 14;

testkit::KitWindowSpec spinReportSpec() {
  return {.procedure = QStringLiteral("VuVeSpinGraph"),
          .caption = QStringLiteral("VuVe Multi Gym"),
          .settingsKey = QStringLiteral("VuVeSpinSetup"),
          .helpTopic = QStringLiteral("1052.htm")};
}

}  // namespace

SpinReportWindow::SpinReportWindow(QWidget* parent) : KitWindow(spinReportSpec(), parent) {
  // Today's day number minus 14, so the sets loaded at opening cover the last two weeks.
  reportFromDate_ = daytime::dayNumber(QDate::currentDate()) - kSpinReportDaysBack;
  build();
  connectChoices();
}

SpinReportWindow::~SpinReportWindow() = default;

const charts::ChartModel& SpinReportWindow::chart() const { return chart_->model(); }

const SpinSetRow* SpinReportWindow::shownSet() const {
  // A row of -1, or one past the end, means no set is shown, and DrawSpinGraph then draws no
  // repetitions.
  return shownSetRow_ >= 0 && size_t(shownSetRow_) < loaded_.sets.size() ? &loaded_.sets[size_t(shownSetRow_)] : nullptr;
}

void SpinReportWindow::fillDropLists() {
  persons_->fill();
  exercises_->fill();
}

void SpinReportWindow::bindSettings(trials::WindowSettings& settings) {
  field_test::bindSpinSetup(settings, setup_);
  showSettings();
  chooseGroupAtOpening();
}

// The group of the last opening, by its row; a row past the end of the list takes the last.
void SpinReportWindow::chooseGroupAtOpening() {
  if (groupList_->count() == 0) return;
  // groupPos is 1-based. A stored 7 with 5 groups becomes 5, the last row; a stored 0 gives index
  // -1.
  setup_.groupPos = std::min(setup_.groupPos, groupList_->count());
  groupList_->setCurrentIndex(setup_.groupPos - 1);
}

void SpinReportWindow::closing() {
  // The window reads no unit; the reset reaches one only where a link is open.
  ResetUnit();
  // The loaded sets and repetitions are dropped at close.
  loaded_ = {};
}

field_test::SpinLogOf SpinReportWindow::chosenLog() const {
  return {persons_->person(), exercises_->exercise(), side_};
}

bool SpinReportWindow::bothChosen() const { return persons_->person() != 0 && exercises_->exercise() != 0; }

SpinLogRule SpinReportWindow::logRule() const {
  // The log rule's take-best count and artifact percentage come straight from the log tab's spin
  // boxes.
  return {.measure = measure_, .takeBest = avgNoSet_->value(), .removeAbove = double(percentArtifact_->value())};
}

void SpinReportWindow::setInfo(const QString& text) {
  infoText_ = text;
  // The untranslated text is kept for info(). An empty text clears the label without going through
  // translation.
  info_->setText(text.isEmpty() ? QString() : TranslateString(text));
}

void SpinReportWindow::LoadSpinSets() {
  // Qualified, so this calls the free function rather than this member of the same name.
  loaded_ = reports_field_rehab::LoadSpinSets(chosenLog(), reportFromDate_);
  // The pointer starts at the first set while the graph shows the last one loaded: Next then
  // goes to the second set, Previous to the first.
  setPointer_ = 1;
  // With 0 sets loaded, the row is -1, so nothing is shown.
  shownSetRow_ = int(loaded_.sets.size()) - 1;
}

void SpinReportWindow::readHistory() {
  history_.clear();
  // Set before the early return, so an export after an empty read still names the measure asked
  // for.
  historyMeasure_ = measure_;
  if (!bothChosen()) return;
  bool more = false;
  const field_test::SpinLogOf log = chosenLog();
  // At most kMostSpinBars days are read; more tells whether the log held further days.
  history_ = field_test::readSpinLog(log, field_windows::kMostSpinBars, &more);
  const bool sameLog = log.person == toldLog_.person && log.exercise == toldLog_.exercise && log.side == toldLog_.side;
  // Said once per person, exercise and side, not at every redraw.
  if (more && !(tooManyTold_ && sameLog)) {
    tooManyTold_ = true;
    toldLog_ = log;
    PromptService::tell(QStringLiteral("To many records in log file"), QString(), PromptIcon::None);
  }
}

void SpinReportWindow::DrawSpinGraph() {
  std::vector<field_test::SpinRepetition> reps;
  // Only the Normal graph uses a set; History passes no repetition rows.
  const SpinSetRow* set = graph_ == SpinGraph::Normal ? shownSet() : nullptr;
  if (set) reps = repetitionsOf(loaded_, *set);
  // The history is read again at each redraw, so a log just created or deleted shows at once.
  if (graph_ == SpinGraph::History) readHistory();
  std::optional<float> level;
  // With firstAsRef off there is no reference level. With it on and no stored level, 0 is passed.
  if (setup_.firstAsRef != 0) level = loaded_.refLevel;
  charts::ChartModel model = field_windows::spinChartModel({.kind = graph_,
                                                            .measure = measure_,
                                                            .rows = reps,
                                                            .days = history_,
                                                            .barColour = setup_.barColour,
                                                            .background = setup_.background,
                                                            .referenceLevel = level});
  // An empty model clears the chart instead of being shown.
  if (model.bars.empty()) return chart_->clear();
  if (set)
    model.title = translated("Set no:") + QString::number(set->setNo) + QStringLiteral(",  ") +
                  formatPicture(u"@D17", double(set->date));
  chart_->show(std::move(model));
}

void SpinReportWindow::nextSet() {
  if (graph_ != SpinGraph::Normal || loaded_.sets.empty()) return;
  // The pointer stays between 1 and the set count: with 3 sets, Next from 3 stays at 3, and
  // Previous from 1 stays at 1.
  setPointer_ = std::min(setPointer_ + 1, int(loaded_.sets.size()));
  shownSetRow_ = setPointer_ - 1;
  DrawSpinGraph();
}

void SpinReportWindow::previousSet() {
  if (graph_ != SpinGraph::Normal || loaded_.sets.empty()) return;
  setPointer_ = std::max(setPointer_ - 1, 1);
  shownSetRow_ = setPointer_ - 1;
  DrawSpinGraph();
}

void SpinReportWindow::stepPerson() {
  if (personList_->count() == 0) return;
  // Wraps from the last entry back to the first.
  personList_->setCurrentIndex((personList_->currentIndex() + 1) % personList_->count());
}

void SpinReportWindow::stepExercise() {
  if (exerciseList_->count() == 0) return;
  exerciseList_->setCurrentIndex((exerciseList_->currentIndex() + 1) % exerciseList_->count());
}

void SpinReportWindow::chooseSide(int16_t side) {
  side_ = side;
  {
    // Blocked, so checking the button does not call chooseSide again through idClicked.
    const QSignalBlocker quiet(sides_);
    sides_->button(side)->setChecked(true);
  }
  // A side change reloads the sets, because the tests are filtered by side when read.
  LoadSpinSets();
  DrawSpinGraph();
}

void SpinReportWindow::chooseGraph(SpinGraph graph) {
  graph_ = graph;
  {
    const QSignalBlocker quiet(graphs_);
    graphs_->button(int(graph_))->setChecked(true);
  }
  DrawSpinGraph();
  // Next and Previous are enabled only for the Normal graph.
  enableSteps();
}

void SpinReportWindow::enableSteps() {
  next_->setEnabled(graph_ == SpinGraph::Normal);
  previous_->setEnabled(graph_ == SpinGraph::Normal);
}

void SpinReportWindow::chooseMeasure(SpinMeasure measure) {
  measure_ = measure;
  {
    const QSignalBlocker quiet(measures_);
    measures_->button(int(measure_))->setChecked(true);
  }
  DrawSpinGraph();
}

void SpinReportWindow::setReportFromDate(int32_t date) {
  // Only reloads the sets; the chart changes at the next action that calls DrawSpinGraph.
  reportFromDate_ = date;
  {
    const QSignalBlocker quiet(reportFrom_);
    reportFrom_->setDate(daytime::toDate(date));
  }
  LoadSpinSets();
}

void SpinReportWindow::showPicture() {
  QPixmap image;
  // If the exercise record or its picture data is missing, the pixmap stays null and the label is
  // cleared.
  if (const std::optional<field_test::SpinExercise> exercise = field_test::readSpinExercise(exercises_->exercise()))
    image.loadFromData(field_test::standardExercisePicture(*exercise));
  if (image.isNull()) picture_->clear();
  else picture_->setPixmap(image.scaled(picture_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void SpinReportWindow::CreateSpinLog() {
  // The log is built from the log tab's date, not from reportFromDate_, and the redraw then shows
  // it when History is chosen.
  reports_field_rehab::CreateSpinLog(chosenLog(), daytime::dayNumber(logFrom_->date()), logRule());
  DrawSpinGraph();
}

void SpinReportWindow::DeleteSpinLog() {
  // No is the default button. The graph is redrawn whichever answer is given.
  if (PromptService::ask(QStringLiteral("Are sure you want to delete the history log?"), QStringLiteral("Question"),
                         PromptIcon::Question, ButtonYes | ButtonNo, ButtonNo) == ButtonYes)
    field_test::DeleteSpinLogRecords(chosenLog());
  DrawSpinGraph();
}

void SpinReportWindow::copyGraph() { chart_->copyToClipboard(); }

void SpinReportWindow::printGraph() {
  // The picture file is written first, at the chart view's size. If that fails, nothing is
  // printed.
  if (!report_selection::writeGraphPicture(chart(), chart_->view()->size(), QString::fromLatin1(kSpinGraphPicture))) return;
  PrintVuVeSpin1(chart().title, dropLists().person, dropLists().exercise, this);
}

void SpinReportWindow::exportText() {
  // historyMeasure_ rather than measure_, so the file's column header matches the bars last drawn.
  ExportSpinText({.person = dropLists().person,
                  .exercise = dropLists().exercise,
                  .side = side_,
                  .kind = graph_,
                  .reps = loaded_.reps,
                  .days = history_,
                  .measure = historyMeasure_},
                 this);
}

void SpinReportWindow::exportExchange() {
  // "Working..." shows during the export and is cleared afterwards, whatever the result.
  setInfo(QStringLiteral("Working..."));
  ExportSpinExchange(chosenLog(), reportFromDate_, this);
  setInfo({});
}

void SpinReportWindow::viewTextFile() {
  file_windows::SelectASCIIFile(this);
  file_windows::TextFileView(this);
}

}  // namespace kinovar::reports_field_rehab
