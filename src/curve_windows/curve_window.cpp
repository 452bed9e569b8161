/*
 * Builds and runs what both curve windows share: the frame with its tab sheet and graph area, the
 * Select test tab's filters and marked list, the cursor entries, the result list and the Graph
 * control menu. Filter changes call refill, which asks the derived window for its rows and
 * refreshes the marked list; mark changes go to the derived window's TestSelectionChanged. Cursor
 * moves from the entries or from chart clicks store the new cursors in the shared CursorState,
 * then post kCursorsMovedEvent, which event answers by recomputing the statistics and redrawing
 * every region. Zoom items post their own events the same way. GraphRegionSet draws the regions
 * and asks back through chartOf and kindShown.
 */
#include "curve_windows/curve_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "charts/chart_output.h"
#include "charts/chart_view.h"
#include "core/picture.h"
#include "curve_analysis/curve_cursors.h"
#include "curve_analysis/graph_parameters.h"
#include "curve_windows/curve_chart.h"
#include "curve_windows/graph_region_set.h"
#include "lists/drop_lists.h"
#include "report_selection/command_guard.h"
#include "tables/record.h"
#include "tables/table_access.h"
#include "testkit/person_choice.h"
#include "testkit/window_controls.h"
#include "testkit/window_frame.h"
#include "widgets/chart_region.h"
#include "widgets/number_box.h"

namespace kinovar::curve_windows {

using namespace curve_analysis;
using testkit::named;

namespace {

// The result list's columns.
constexpr std::array<const char*, 14> kResultListTitles{"Item", "Y1 Val", "Y2 Val",   "Min",  "Min@",
                                                        "Max",  "Max@",   "Avg",      "Std Dev", "RMS",
                                                        "Slope", "Integral", "Span", "Path"};

}  // namespace

CurveWindow::CurveWindow(testkit::KitWindowSpec spec, QWidget* parent) : KitWindow(std::move(spec), parent) {
  const testkit::MenuFrame frame = testkit::buildMenuFrame(*this);
  QVBoxLayout* layout = frame.layout;
  layout->setContentsMargins(4, 4, 4, 4);
  menuBar_ = frame.menus;
  options_ = frame.options;
  sheet_ = named(new QTabWidget(this), "SHEET1");
  layout->addWidget(sheet_);
  auto* graphArea = named(new QWidget(this), "GRAPHAREA");
  layout->addWidget(graphArea, 1);
  // The regions call back into chartOf for each kind's chart and into kindShown to decide which
  // kinds get a region.
  regions_ = std::make_unique<GraphRegionSet>(
      graphArea, this, [this](int kind) { return chartOf(kind); }, [this](int kind) { return kindShown(kind); });
  // Window-wide, so Ctrl+C copies the current region's chart whichever child has the focus.
  auto* copy = new QShortcut(QKeySequence(QStringLiteral("Ctrl+C")), this);
  copy->setContext(Qt::WindowShortcut);
  connect(copy, &QShortcut::activated, this, [this] { copyGraph(); });
}

CurveWindow::~CurveWindow() {
  marks_.kill();
  // Hiding the dialog as it goes moves the focus, which ends an entry's editing: nothing of a
  // window half destroyed may answer it.
  for (QObject* child : findChildren<QObject*>()) QObject::disconnect(child, nullptr, this, nullptr);
}

// grid is handed back through the reference so that a derived window can add its own rows to this
// tab.
QWidget* CurveWindow::buildSelectTab(int exerciseKind, const char* exerciseLabel, QGridLayout*& grid) {
  auto* tab = named(new QWidget, "TAB1");
  grid = new QGridLayout(tab);
  auto* exerciseList = named(new QComboBox(tab), "GLO:EXERCISE");
  exercises_ = new testkit::ExerciseChoice(exerciseList, exerciseKind, this);
  auto* groups = named(new QComboBox(tab), "GLO:GROUP");
  auto* persons = named(new QComboBox(tab), "GLO:PERSON");
  personList_ = persons;
  persons_ = new testkit::PersonChoice(groups, persons, this);
  usePerson_ = named(new QCheckBox(translated("Limit to Person")), "USEPERSON");
  grid->addWidget(new QLabel(translated(exerciseLabel)), 0, 0);
  grid->addWidget(exerciseList, 0, 1);
  grid->addWidget(new QLabel(translated("Group:")), 1, 0);
  grid->addWidget(groups, 1, 1);
  grid->addWidget(usePerson_, 2, 0);
  grid->addWidget(persons, 2, 1);
  list_ = named(new QTableView(tab), "LISTTESTQUEUE");
  list_->verticalHeader()->hide();
  list_->horizontalHeader()->setStretchLastSection(true);
  // The marked list spans rows 0 to 3 of column 2, beside the filters; column 2 takes the spare
  // width.
  grid->addWidget(list_, 0, 2, 4, 1);
  info_ = testkit::figure("INFOTEXT");
  // The status text spans all three columns under the list.
  grid->addWidget(info_, 4, 0, 1, 3);
  grid->setColumnStretch(2, 1);

  connect(exercises_, &testkit::ExerciseChoice::exerciseChosen, this, [this] { exerciseChosen(); });
  connect(persons_, &testkit::PersonChoice::groupChosen, this, [this] { refill(); });
  connect(persons_, &testkit::PersonChoice::personChosen, this, [this] { refill(); });
  // Toggling the box refills and shows or hides the person list. The list starts hidden, matching
  // the box's unchecked start.
  connect(usePerson_, &QCheckBox::toggled, this, [this](bool on) {
    refill();
    personList_->setVisible(on);
  });
  // Every change of the marks reaches the derived window, which decides whether a test is loaded.
  connect(&marks_, &MarkedList::marksChanged, this, [this] { TestSelectionChanged(); });
  personList_->hide();
  return tab;
}

// init takes the mark column; Name, Date, Time and Side are columns 1 to 4, the entries of `more`
// follow in order from 5, and Description comes after them.
void CurveWindow::setupListColumns(const std::vector<ListColumn>& more) {
  const int columns = 5 + int(more.size());
  marks_.init(list_, MarkedQueue::of(rows_, &CurveTestRow::mark), columns);
  marks_.addColumn(1, QStringLiteral("@s20"), MarkedList::fieldOf(rows_, &CurveTestRow::name), translated("Name"));
  marks_.addColumn(2, QStringLiteral("@D6"), MarkedList::fieldOf(rows_, &CurveTestRow::date), translated("Date"));
  marks_.addColumn(3, QStringLiteral("@T8"), MarkedList::fieldOf(rows_, &CurveTestRow::time), translated("Time"));
  marks_.addColumn(4, QStringLiteral("@s10"), MarkedList::fieldOf(rows_, &CurveTestRow::side), translated("Side"));
  int column = 5;
  for (const ListColumn& c : more) marks_.addColumn(column++, QString::fromLatin1(c.picture), c.field, translated(c.title));
  marks_.addColumn(column, QStringLiteral("@s20"), MarkedList::fieldOf(rows_, &CurveTestRow::description),
                   translated("Description"));
}

QHBoxLayout* CurveWindow::buildCursorRow() {
  auto* cursors = new QHBoxLayout;
  // Both entries take 0.01 to 100000 seconds in steps of 0.01 with two decimals.
  t1_ = testkit::spin("GPR:X1TIME", 0.01, 100000, 0.01, 2);
  t2_ = testkit::spin("GPR:X2TIME", 0.01, 100000, 0.01, 2);
  dt_ = testkit::figure("TIMEINTERVAL");
  cursors->addWidget(new QLabel(translated("t1:")));
  cursors->addWidget(t1_);
  cursors->addWidget(new QLabel(translated("t2:")));
  cursors->addWidget(t2_);
  cursors->addWidget(new QLabel(translated("dt[s]:")));
  cursors->addWidget(dt_);
  // Every change moves the cursor: a step of the arrows at once, a typed time when it is accepted
  // (not at each key, which would drag the other cursor along while the number is half typed).
  for (NumberBox* entry : {t1_, t2_}) {
    entry->setKeyboardTracking(false);
    // The entry tells cursorFromEntry which cursor it sets: 1 for t1, 2 for t2.
    const int cursor = entry == t1_ ? 1 : 2;
    connect(entry, &NumberBox::valueChanged, this, [this, cursor] { cursorFromEntry(cursor); });
  }
  return cursors;
}

QTableView* CurveWindow::buildResultList(QWidget* tab) {
  auto* view = named(new QTableView(tab), "LIST2");
  // The model is the view's child and goes with it; showResults sets its row count and cells.
  resultModel_ = new QStandardItemModel(0, int(kResultListTitles.size()), view);
  QStringList titles;
  for (const char* title : kResultListTitles) titles << translated(title);
  resultModel_->setHorizontalHeaderLabels(titles);
  view->setModel(resultModel_);
  view->verticalHeader()->hide();
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return view;
}

QAction* CurveWindow::addItem(QMenu* menu, const char* name, const char* text, std::function<void()> action) {
  QAction* added = menu->addAction(translated(text));
  added->setObjectName(QString::fromLatin1(name));
  // One command at a time, also against the Excel session's Ctrl+E (report_selection's guard).
  connect(added, &QAction::triggered, this, report_selection::guarded(this, std::move(action)));
  return added;
}

// graphsEnabled_ is indexed by kind minus 1, so kind runs from 1 to 10. Toggling rebuilds the
// regions, which ask kindShown again.
QAction* CurveWindow::addEnableItem(QMenu* menu, const QString& name, const char* text, int kind) {
  QAction* enable = menu->addAction(translated(text));
  enable->setObjectName(name);
  enable->setCheckable(true);
  enable->setChecked(true);
  connect(enable, &QAction::toggled, this, [this, kind](bool on) {
    graphsEnabled_[size_t(kind - 1)] = on;
    rebuildRegions();
  });
  return enable;
}

void CurveWindow::buildGraphControl(const GraphControlNames& names) {
  QMenu* control = menuBar_->addMenu(translated("&Graph control"));
  control->setObjectName(QStringLiteral("GRAPHCONTROL"));
  // Zooming posts an event rather than calling setZoom, so event handles it once the menu's
  // trigger has returned.
  addItem(control, names.zoomTarget, "Zoom &target",
          [this] { QCoreApplication::postEvent(this, new QEvent(kZoomTargetEvent)); })
      ->setShortcut(QKeySequence(Qt::Key_F5));
  addItem(control, names.zoomFull, "Zoom &full", [this] { QCoreApplication::postEvent(this, new QEvent(kZoomFullEvent)); })
      ->setShortcut(QKeySequence(Qt::Key_F6));
  addItem(control, names.lineThickness, names.lineThicknessText, [this] {
    toggleLineWidth();
    redrawAll();
  });
  static constexpr std::array<const char*, 3> kColumnTexts{"&1 Coloumn", "&2 Coloumns", "&3 Coloumns"};
  for (int c = 1; c <= 3; ++c)
    addItem(control, names.columns[size_t(c - 1)], kColumnTexts[size_t(c - 1)], [this, c] {
      regions_->setColumns(c);
      regions_->retile();
    });
  // The lambda reads legendsItem_ only when triggered, by which time it has been assigned here.
  legendsItem_ = addItem(control, names.legends, "Graph Le&gends", [this] {
    legends_ = legendsItem_->isChecked();
    redrawAll();
  });
  legendsItem_->setCheckable(true);
  legendsItem_->setChecked(true);
}

// The title entry takes up to 30 characters. Its text is stored into the kind's graph parameters
// when editing ends, and only that kind's region is redrawn.
QWidget* CurveWindow::buildTitleTab(const char* tabName, const QString& entryName, const char* label, int kind) {
  auto* tab = named(new QWidget, tabName);
  auto* row = new QHBoxLayout(tab);
  auto* title = new QLineEdit(tab);
  title->setObjectName(entryName);
  title->setMaxLength(30);
  title->setText(graphParameters().kind(kind).title);
  connect(title, &QLineEdit::editingFinished, this, [this, kind, title] {
    graphParameters().kind(kind).title = title->text();
    regions_->redrawKind(kind);
  });
  row->addWidget(new QLabel(translated(label)));
  row->addWidget(title, 1);
  row->addStretch(1);
  return tab;
}

QGroupBox* CurveWindow::buildEmgChannels(QWidget* tab) {
  auto* channels = named(new QGroupBox(translated("Enable/disable EMG"), tab), "GROUPEMG");
  auto* grid = new QGridLayout(channels);
  static constexpr std::array<const char*, 8> kChannelTexts{"EMG CH1", "EMG CH2", "EMG CH3", "EMG CH4",
                                                            "EMG CH5", "EMG CH6", "EMG CH7", "EMG CH8"};
  // Eight boxes in two rows of four, row c/4 and column c%4, e.g. channel 6 (c 5) at row 1, column
  // 1.
  for (int c = 0; c < 8; ++c) {
    const QByteArray name = "USEEMG_" + QByteArray::number(c + 1);
    auto* use = named(new QCheckBox(translated(kChannelTexts[size_t(c)])), name.constData());
    use->setChecked(true);
    grid->addWidget(use, c / 4, c % 4);
    connect(use, &QCheckBox::toggled, this, [this, c](bool on) {
      // The display range is set again before the redraw so that it reflects the channels now
      // shown.
      choices_.emgShown[size_t(c)] = on;
      setDisplayRange();
      redrawAll();
    });
  }
  return channels;
}

// All rows are counted, and the last marked row is kept. E.g. three marked rows give null and
// disable the result export, reports and graphs items.
const CurveTestRow* CurveWindow::singleMarkedRow() {
  int marked = 0;
  const CurveTestRow* last = nullptr;
  for (const CurveTestRow& row : rows_)
    if (row.mark) {
      ++marked;
      last = &row;
    }
  const bool one = marked == 1;
  resultToText_->setEnabled(one);
  reportsMenu_->setEnabled(one);
  graphsMenu_->setEnabled(one);
  return one ? last : nullptr;
}

void CurveWindow::refill() {
  // Nothing is filled until opened_ is set, so filter signals during setup cause no fill.
  if (!opened_) return;
  info_->setText(translated("Working..."));
  // Repainted at once so that the status shows while fillTestList runs.
  info_->repaint();
  rows_ = fillTestList(exercises_->exercise(), {.groupId = persons_->group(),
                                                .limitToPerson = usePerson_->isChecked(),
                                                .personId = persons_->person()});
  // The exercise now listed, kept for keepLoadedRow to pair with a marked row.
  listedExercise_ = dropLists().exercise;
  info_->clear();
  // Only the list: the loaded test, its graphs and the commands stay as they were until a row is
  // marked.
  marks_.refresh();
}

void CurveWindow::keepLoadedRow(const CurveTestRow& row) {
  loadedRow_ = row;
  loadedExercise_ = listedExercise_;
  dropLists().person = row.name;
}

void CurveWindow::clampCursors() {
  Cursors& c = curveCursors().cursors;
  // n is at least 1, so without samples both indices become 1. With 500 samples an index of 0
  // becomes 1 and one of 700 becomes 500.
  const int32_t n = std::max<int32_t>(loadedSamples(), 1);
  c.index1 = std::clamp(c.index1, 1, n);
  c.index2 = std::clamp(c.index2, 1, n);
}

void CurveWindow::showResults() {
  const CursorState& state = curveCursors();
  // Blocked so that setting the entries does not call cursorFromEntry and post another move.
  const QSignalBlocker block1(t1_), block2(t2_);
  t1_->setValue(state.cursors.t1);
  t2_->setValue(state.cursors.t2);
  dt_->setText(shownPicture(u"@n8.2", state.cursors.t2 - state.cursors.t1).trimmed());
  resultModel_->setRowCount(int(results_.size()));
  for (int r = 0; r < int(results_.size()); ++r) {
    const ResultRow& row = results_[size_t(r)];
    const std::array<const QString*, 14> cells{&row.item,    &row.y1,   &row.y2,  &row.minimum, &row.minimumAt,
                                               &row.maximum, &row.maximumAt, &row.mean, &row.standardDeviation,
                                               &row.rms,     &row.slope, &row.integral, &row.span, &row.path};
    // The figures are the texts the printed result and the files share, shown in the program's language.
    for (int c = 0; c < int(cells.size()); ++c)
      resultModel_->setItem(r, c, new QStandardItem(c == 0 ? *cells[size_t(c)] : shownNotation(*cells[size_t(c)])));
  }
}

// A kind has a region only when its enable item is checked, it has curves and it has points.
bool CurveWindow::kindShown(int kind) const {
  return graphsEnabled_[size_t(kind - 1)] && !graphParameters().kind(kind).curves.empty() &&
         graphParameters().kind(kind).points > 0;
}

charts::ChartModel CurveWindow::chartOf(int kind) const {
  return curveChartModel(graphParameters(), kind, curveCursors(), legends_);
}

void CurveWindow::rebuildRegions() {
  if (loadedSamples() > 0) regions_->rebuild();
  else regions_->hideAll();
  // The region drawn last is the one in view: Ctrl+C copies it before any click.
  currentRegion_ = regions_->count();
}

void CurveWindow::redrawAll() { regions_->redrawAll(); }

// lineWidth_ starts at 0, so the first toggle sets 1, the next 2, then 1 again. Every kind gets
// the new width.
void CurveWindow::toggleLineWidth() {
  lineWidth_ = lineWidth_ == 1 ? 2 : 1;
  for (KindGraph& kind : graphParameters().kinds) kind.width = lineWidth_;
}

void CurveWindow::setZoom(bool full) {
  graphParameters().zoomFull = full;
  setDisplayRange();
  redrawAll();
}

void CurveWindow::cursorFromEntry(int cursor) {
  // Without a loaded test an entry change moves no cursor.
  if (loadedSamples() <= 0) return;
  CursorState& state = curveCursors();
  const double t = cursor == 1 ? t1_->value() : t2_->value();
  state.cursors = curve_analysis::cursorFromEntry(state.cursors, cursor, t, loadedSamples(), loadedSampleRate());
  // Posted, so that the statistics and the redraw follow in event once this change is done.
  QCoreApplication::postEvent(this, new QEvent(kCursorsMovedEvent));
}

// The click's position is mapped through the region's view to a chart x value; curve_analysis
// decides the new cursors, and an empty answer leaves them as they were.
void CurveWindow::cursorFromMouse(const ChartRegionEvent& event, int cursor) {
  const int kind = regions_->kindOf(event.region());
  charts::ChartView* view = regions_->view(event.region());
  if (loadedSamples() <= 0 || !kind || !view) return;
  const GraphParameters& graphs = graphParameters();
  const double t = view->valueAt(event.position()).x();
  CursorState& state = curveCursors();
  const std::optional<Cursors> moved =
      curve_analysis::cursorFromMouse(state.cursors, cursor, t, graphs.timeStart, graphs.timeEnd, loadedSamples(),
                                      loadedSampleRate(), graphs.xAxisMode == XAxisMode::Time, graphs.kind(kind).xy);
  if (!moved) return;
  state.cursors = *moved;
  QCoreApplication::postEvent(this, new QEvent(kCursorsMovedEvent));
}

void CurveWindow::lookUpVideo(const char16_t* table, const QString& prefix, int32_t testNo) {
  tables::TableAccess& videos = tables::TableAccess::of(table);
  if (!videos.open()) return;
  videos.record().clear();
  videos.record().set(videos.field(prefix + QStringLiteral("TESTNO")), testNo);
  if (videos.fetch(videos.key(prefix + QStringLiteral("KeyTestNo")))) {
    // The path is "video\" followed by the trimmed stored file name.
    videoPath_ = QStringLiteral("video\\") + videos.record().text(videos.field(prefix + QStringLiteral("VIDEOFILE"))).trimmed();
    videoShown_ = true;
  } else {
    // Only the path is cleared; videoShown_ keeps whatever it held.
    videoPath_.clear();
  }
  videos.close();
}

void CurveWindow::copyGraph() {
  // Nothing is copied when the current region has no view.
  if (charts::ChartView* view = regions_->view(currentRegion_)) charts::copyToClipboard(view->model(), view->size());
}

bool CurveWindow::event(QEvent* event) {
  switch (int(event->type())) {
    case int(kCursorT1Event):
    case int(kCursorT2Event): {
      // These event types come as ChartRegionEvent, which the cast relies on; a click also makes
      // its region the current one.
      const auto* e = static_cast<ChartRegionEvent*>(event);
      currentRegion_ = e->region();
      cursorFromMouse(*e, event->type() == kCursorT1Event ? 1 : 2);
      return true;
    }
    case int(kRegionChosenEvent):
      currentRegion_ = static_cast<ChartRegionEvent*>(event)->region();
      return true;
    case int(kCursorsMovedEvent):
      computeStatistics();
      redrawAll();
      return true;
    case int(kZoomTargetEvent):
      setZoom(false);
      return true;
    case int(kZoomFullEvent):
      setZoom(true);
      return true;
    default:
      // Every other event goes to KitWindow's handling.
      return KitWindow::event(event);
  }
}

void CurveWindow::resizeEvent(QResizeEvent* event) {
  KitWindow::resizeEvent(event);
  // Regions are retiled only when there are any, to the window's new size.
  if (regions_ && regions_->count() > 0) regions_->retile();
}

}  // namespace kinovar::curve_windows
