/*
 * Builds the base of every selection window: the menu frame with Options (Export and Close) and an
 * optional Help item, the filter row (group, person, period) with the window's own filters below
 * it, the LIST1 table, and the two mark buttons. Every filter change calls refill(). refill() does
 * nothing until fillDropLists() has set opened_; after that it reads filters(), lets the subclass
 * fillRows(), refreshes the marks and calls updateMenus(0). Mark changes, whether from the buttons
 * or from the marked list's signal, reach updateMenus through afterMarks with the count from
 * markedCount().
 */
#include "report_selection/selection_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "core/day_time.h"
#include "core/latin1.h"
#include "file_windows/text_file_view.h"
#include "platform/program_folder.h"
#include "testkit/person_choice.h"
#include "testkit/window_controls.h"
#include "testkit/window_frame.h"
#include "translation/tp_str.h"

namespace kinovar::report_selection {

namespace {

using daytime::dayNumber;
using daytime::epoch;
using daytime::toDate;
using daytime::today;

// Dates before epoch() cannot be chosen in the edit; `day` is a day number turned into a date by
// toDate.
QDateEdit* dateEdit(const char* name, int32_t day) {
  auto* edit = testkit::named(new QDateEdit(toDate(day)), name);
  edit->setDisplayFormat(latin1("dd/MM/yyyy"));
  edit->setMinimumDate(epoch());
  edit->setCalendarPopup(true);
  return edit;
}

}  // namespace

SelectionWindow::SelectionWindow(const SelectionSpec& spec, QWidget* parent)
    : KitWindow({.procedure = spec.procedure, .caption = spec.caption, .settingsKey = spec.procedure, .helpTopic = spec.helpTopic},
                 parent) {
  setWindowTitle(TranslateString(spec.caption));
  const testkit::MenuFrame frame = testkit::buildMenuFrame(*this);
  QVBoxLayout* layout = frame.layout;
  menus_ = frame.menus;
  QMenu* options = frame.options;
  // Kept so that subclasses add their export items to it. Close is added after it, so Export comes
  // first in Options.
  exportMenu_ = options->addMenu(translated("&Export"));
  QAction* close = options->addAction(translated("&Close"), this, &QWidget::close);
  close->setObjectName(latin1("EXIT"));
  if (spec.helpMenu) {
    // Added now; fillDropLists() moves it behind the window's own menus.
    help_ = menus_->addAction(translated("&Help"), this, [this] { help().ShowIndex(); });
    help_->setObjectName(latin1("HELP"));
  }
  // The pattern's filters with the window's own below them, on the window's tab where it has one.
  auto* filters = new QWidget(this);
  // One widget holds both the pattern's filters and ownFilters_, so they stand together on the tab
  // or directly in the layout.
  auto* filterRows = new QVBoxLayout(filters);
  filterRows->setContentsMargins(0, 0, 0, 0);
  filterRows->addWidget(buildFilters(spec));
  // Left empty here; subclasses add their filters to it through ownFilters().
  ownFilters_ = new QVBoxLayout;
  filterRows->addLayout(ownFilters_);
  if (spec.filterTab) {
    auto* sheet = testkit::named(new QTabWidget(this), "SHEET1");
    sheet->addTab(filters, translated(spec.filterTab));
    layout->addWidget(sheet);
  } else {
    layout->addWidget(filters);
  }
  auto* table = testkit::named(new QTableView(this), "LIST1");
  table->verticalHeader()->hide();
  table->horizontalHeader()->setStretchLastSection(true);
  list_ = table;
  // A stretch factor of 1 gives the list all the spare height.
  layout->addWidget(list_, 1);
  auto* bottom = new QHBoxLayout;
  info_ = testkit::named(new QLabel(this), "INFOTEXT");
  bottom->addWidget(info_, 1);
  bottom->addWidget(testkit::button("BUTTONCLEARMARKS", "Clear Marks", this, [this] {
    markEveryRow(false);
    // afterMarks is called here as well as on marksChanged, so the menus follow the change even
    // when a window's own markEveryRow does not go through marks_.
    afterMarks();
  }));
  bottom->addWidget(testkit::button("BUTTON6", "Mark all", this, [this] {
    markEveryRow(true);
    afterMarks();
  }));
  layout->addLayout(bottom);
  connect(&marks_, &MarkedList::marksChanged, this, &SelectionWindow::afterMarks);
  resize(720, 520);
}

SelectionWindow::~SelectionWindow() { marks_.kill(); }

QWidget* SelectionWindow::buildFilters(const SelectionSpec& spec) {
  auto* box = new QWidget(this);
  auto* grid = new QHBoxLayout(box);
  auto* groups = testkit::named(new QComboBox(box), "GLO:GROUP");
  // Made without a parent; it takes personBox_ as its parent when it is added to personRows.
  auto* personList = testkit::named(new QComboBox, "GLO:PERSON");
  auto* groupColumn = new QVBoxLayout;
  groupColumn->addWidget(new QLabel(translated("Group:")));
  groupColumn->addWidget(groups);
  grid->addLayout(groupColumn);

  auto* personColumn = new QVBoxLayout;
  usePerson_ = testkit::named(new QCheckBox(translated(spec.limitToPerson), box), spec.personCheck);
  personBox_ = testkit::named(new QGroupBox(box), "GROUPPERSON");
  auto* personRows = new QVBoxLayout(personBox_);
  if (spec.personLabel) personRows->addWidget(new QLabel(translated(spec.personLabel)));
  personRows->addWidget(personList);
  personColumn->addWidget(usePerson_);
  personColumn->addWidget(personBox_);
  grid->addLayout(personColumn);

  auto* dateColumn = new QVBoxLayout;
  useDate_ = testkit::named(new QCheckBox(translated(spec.limitToPeriod), box), "USEDATE");
  dateBox_ = testkit::named(new QGroupBox(box), "GROUPDATE");
  auto* dates = new QHBoxLayout(dateBox_);
  // From starts at day 0 and To at today, so turning on "Limit to period" without editing keeps
  // every test up to today.
  dateFrom_ = dateEdit("DATEFROM", 0);
  dateTo_ = dateEdit("DATETO", today());
  dates->addWidget(new QLabel(translated("From")));
  dates->addWidget(dateFrom_);
  dates->addWidget(new QLabel(translated("to")));
  dates->addWidget(dateTo_);
  dateColumn->addWidget(useDate_);
  dateColumn->addWidget(dateBox_);
  grid->addLayout(dateColumn);
  // Both boxes stay hidden until their checkbox is ticked.
  personBox_->hide();
  dateBox_->hide();

  persons_ = new testkit::PersonChoice(groups, personList, this);
  connect(persons_, &testkit::PersonChoice::groupChosen, this, [this] { refill(); });
  // No person chosen is id 0, which lists nothing while "Limit to person" is on.
  connect(persons_, &testkit::PersonChoice::personChosen, this, [this] { refill(); });
  for (QCheckBox* check : {usePerson_, useDate_})
    connect(check, &QCheckBox::toggled, this, [this] {
      personBox_->setVisible(usePerson_->isChecked());
      dateBox_->setVisible(useDate_->isChecked());
      refill();
    });
  // Connected to editingFinished rather than to every change, so typing a date does not refill the
  // list at each digit.
  for (QDateEdit* edit : {dateFrom_, dateTo_}) connect(edit, &QDateEdit::editingFinished, this, [this] { refill(); });
  return box;
}

void SelectionWindow::fillDropLists() {
  // The window's own menus came after the base's: the help item moves behind them, to the end.
  if (help_) menus_->addAction(help_);
  persons_->fill();
  // Set after persons_->fill(), so any signal raised while the combos are filled finds refill()
  // returning early.
  opened_ = true;
}

QAction* SelectionWindow::addItem(QMenu* menu, const char* name, const char* text) {
  QAction* action = menu->addAction(translated(text));
  action->setObjectName(latin1(name));
  return action;
}

SelectionFilters SelectionWindow::filters() const {
  // Read from the widgets on every call. With no person chosen, personId is 0.
  return {.groupId = persons_->group(),
          .limitToPerson = usePerson_->isChecked(),
          .personId = persons_->person(),
          .limitToPeriod = useDate_->isChecked(),
          .dateFrom = dayNumber(dateFrom_->date()),
          .dateTo = dayNumber(dateTo_->date())};
}

void SelectionWindow::refill() {
  // Before fillDropLists() there are no persons to filter by, so the call is ignored.
  if (!opened_) return;
  info_->setText(translated("Working..."));
  // repaint() paints "Working..." at once; an update() would not be drawn before the event loop
  // runs again, which happens only after fillRows() has finished.
  info_->repaint();
  fillRows(filters());
  marks_.refresh();
  info_->clear();
  // The refill drops every mark, so the menus are updated for zero marks.
  updateMenus(0);
}

void SelectionWindow::markEveryRow(bool marked) {
  if (marked)
    marks_.markAll();
  else
    marks_.clearAll();
}

int SelectionWindow::markedCount() const {
  const MarkingRules* rules = marks_.rules();
  // Without marking rules, nothing counts as marked.
  if (!rules) return 0;
  int marked = 0;
  // Counts the marked rows among the first rowCount() rows; for example, rows 0 and 2 of 3 marked
  // gives 2.
  for (int row = 0; row < rowCount(); ++row) marked += rules->queue().marked(row);
  return marked;
}

void SelectionWindow::afterMarks() { updateMenus(markedCount()); }

void SelectionWindow::viewTextFile() {
  // The current folder is saved, then restored after the viewer closes, so the rest of the program
  // sees its folder as before.
  const QString before = QDir::currentPath();
  QDir::setCurrent(ProgramFolder::resolve(latin1("mascii")));
  file_windows::SelectASCIIFile(this);
  file_windows::TextFileView(this);
  QDir::setCurrent(before);
}

}  // namespace kinovar::report_selection
