// The controls and menus of the shuttle run window, named after the use variables they stand for.
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "field_windows/shuttle_test_window.h"
#include "platform/sound_cues.h"
#include "testkit/choice_block.h"
#include "testkit/person_choice.h"
#include "testkit/window_controls.h"
#include "testkit/window_frame.h"

namespace kinovar::field_windows {

using testkit::named;

namespace {

// The "No" and "Status" cells keep their own colours on a selected row.
class OwnColoursWhenSelected final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  // Styles the cell as usual, then swaps the selection colours for the cell's own background and
  // foreground, so a selected row does not repaint them.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant background = index.data(Qt::BackgroundRole);
    // A cell with no background of its own keeps the ordinary selection colours.
    if (!background.isValid()) return;
    option->palette.setBrush(QPalette::Highlight, background.value<QBrush>());
    option->palette.setBrush(QPalette::HighlightedText, index.data(Qt::ForegroundRole).value<QBrush>());
  }
};

// Enter on the list warns the runner of the current row; the list's own handling (which would
// also report a double click as an activation) never sees it.
class EnterWarns final : public QObject {
 public:
  // The filter is parented to the list, so Qt deletes it along with the list.
  EnterWarns(QTableWidget* list, std::function<void(int)> warn) : QObject(list), list_(list), warn_(std::move(warn)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Events other than key presses go to the base handler. Other keys return false, so the arrow
    // keys still move the row without warning anyone.
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    // With no current row (-1) nobody is warned, but the key is still consumed.
    if (list_->currentRow() >= 0) warn_(list_->currentRow());
    return true;
  }

 private:
  QTableWidget* list_;
  std::function<void(int)> warn_;
};

// Puts the prompt in column 0, the right-aligned value in column 1 and the unit, when given, in
// column 2. The value's minimum width fits "0000.0", so the column does not jump as figures grow.
// The caller keeps the returned label to update.
QLabel* figureWithUnit(QGridLayout* grid, int row, const char* prompt, const char* name, const char* unit) {
  QLabel* value = testkit::figure(name);
  value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("0000.0")));
  grid->addWidget(new QLabel(translated(prompt)), row, 0);
  grid->addWidget(value, row, 1);
  if (unit) grid->addWidget(new QLabel(translated(unit)), row, 2);
  return value;
}

}  // namespace

void ShuttleTestWindow::build() {
  // The choices strip is built first and framed. The runner list goes into the body after the
  // menus exist.
  testkit::WindowFrame frame = testkit::buildWindowFrame(*this, buildChoices(), nullptr);
  optionsMenu_ = frame.options;
  // The sounds menu is made here so that buildMenus() can fill it beside the frame's options menu.
  soundsMenu_ = frame.menus->addMenu(translated("Sound signals"));
  buildMenus(frame.options, soundsMenu_);
  // Stretch 1 gives the runner list all the spare height.
  frame.body->addWidget(buildRunners(), 1);
  resize(760, 560);
}

// Each action is given a name through named(). The three test-sound actions play the pacing's cues
// directly and change nothing in the test.
void ShuttleTestWindow::buildMenus(QMenu* options, QMenu* sounds) {
  named(options->addAction(translated("&Close"), this, &QWidget::close), "OPTIONSEXIT");
  named(sounds->addAction(translated("Test sound - start new &test"), this,
                          [] { SoundCues::play(QString::fromLatin1(field_test::kStartCue)); }),
        "SOUNDSTART");
  named(sounds->addAction(translated("Test sound - new &shuttle"), this,
                          [] { SoundCues::play(QString::fromLatin1(field_test::kShuttleCue)); }),
        "SOUNDSHUTTLE");
  named(sounds->addAction(translated("Test sound - new &level"), this,
                          [] { SoundCues::play(QString::fromLatin1(field_test::kLevelCue)); }),
        "SOUNDLEVEL");
  warningCue_ = named(sounds->addAction(translated("Test and enable sound - &warning")), "WARNINGENABLE");
  warningCue_->setCheckable(true);
  // The warning cue starts checked.
  warningCue_->setChecked(true);
  // Connected after the initial check, so building the menu does not call setWarningCue().
  connect(warningCue_, &QAction::toggled, this, [this](bool on) { setWarningCue(on); });
}

// The group and person choices in "Group 1", the pace figures and the description beside them.
QWidget* ShuttleTestWindow::buildChoices() {
  auto* top = new QWidget;
  auto* row = new QHBoxLayout(top);
  row->setContentsMargins(0, 0, 0, 0);
  groupControls_ = named(new QGroupBox(translated("Group 1")), "GROUPCONTROLS");
  auto* choices = new QGridLayout(groupControls_);
  // One choice block supplies the group list, the person list and the PersonChoice that links
  // them.
  std::tie(groupList_, personList_, persons_) = testkit::buildChoiceBlock(this, {}).personParts();
  // Each person chosen becomes a runner named by the person list's current text. The group
  // argument is not used.
  connect(persons_, &testkit::PersonChoice::personChosen, this, [this](int32_t, int32_t person) {
    test_.addRunner(person, personList_->currentText());
  });
  choices->addWidget(new QLabel(translated("Group:")), 0, 0);
  choices->addWidget(groupList_, 0, 1);
  choices->addWidget(new QLabel(translated("Person:")), 1, 0);
  choices->addWidget(personList_, 1, 1);
  // Column 1 stretches, so the two lists take the box's width.
  choices->setColumnStretch(1, 1);
  // The group box and the description column share the spare width. The pace box keeps its natural
  // width.
  row->addWidget(groupControls_, 1);

  auto* pace = new QGroupBox;
  auto* figures = new QGridLayout(pace);
  speed_ = figureWithUnit(figures, 0, "Speed", "SPEED", "km/h");
  level_ = figureWithUnit(figures, 1, "Level", "LEVEL", nullptr);
  shuttle_ = figureWithUnit(figures, 2, "Shuttle", "SHUTTLE", nullptr);
  vo2_ = figureWithUnit(figures, 3, "VO2 level", "VO2LEVEL", "ml/kg/min");
  row->addWidget(pace);

  auto* described = new QVBoxLayout;
  described->addWidget(new QLabel(translated("Description:")));
  description_ = named(new QLineEdit, "DESCRIPTION");
  description_->setMaxLength(40);
  described->addWidget(description_);
  info_ = testkit::infoLine("INFOSTR");
  described->addWidget(info_);
  // The stretch keeps the description and info line at the top of their column.
  described->addStretch(1);
  row->addLayout(described, 1);
  return top;
}

// The runner list with its buttons beside it.
QWidget* ShuttleTestWindow::buildRunners() {
  auto* box = new QWidget;
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  // The table starts with no rows and six columns, matching the header labels below.
  list_ = named(new QTableWidget(0, 6), "LIST1");
  list_->setHorizontalHeaderLabels(
      {translatedSense("running number|No"), translated("Name"), translated("Level"), translated("Shuttles"), translated("VO2"), translated("Status")});
  // Cells are read-only: a click selects the row and warns the runner, and never opens an editor.
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setItemDelegate(new OwnColoursWhenSelected(list_));
  list_->verticalHeader()->hide();
  // Every column fits its contents except Name, which takes the remaining width.
  list_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  list_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  // Tall enough to show the largest allowed list of runners without scrolling.
  testkit::showAtLeastRows(list_, field_test::ShuttleTest::kMaxRunners);
  // A double click yields one cellClicked (the item view drops the click of the second release),
  // so each click, single or double, is exactly one warning.
  connect(list_, &QTableWidget::cellClicked, this, [this](int clicked, int) { warnRow(clicked); });
  // The Enter filter sends the current row to the same warnRow() that a click reaches.
  list_->installEventFilter(new EnterWarns(list_, [this](int current) { warnRow(current); }));
  row->addWidget(list_, 1);

  auto* buttons = new QVBoxLayout;
  moveUp_ = testkit::button("BUTTONMOVEUP", "Move up", this, [this] { moveRunner(-1); });
  moveDown_ = testkit::button("BUTTONMOVEDOWN", "Mowe down", this, [this] { moveRunner(1); });
  delete_ = testkit::button("BUTTONDELETE", "Delete", this, [this] { deleteRunner(); });
  reset_ = testkit::button("BUTTONRESET", "Reset", this, [this] { resetTest(); });
  start_ = testkit::button("BUTTONSTART", "Start new test", this, [this] { startTest(); });
  save_ = testkit::button("BUTTONSAVE", "Save", this, [this] { saveTest(); });
  // The four list buttons sit at the top. Start and Save are pushed to the bottom by the stretch.
  for (QPushButton* b : {moveUp_, moveDown_, delete_, reset_}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(start_);
  buttons->addWidget(save_);
  row->addLayout(buttons);
  return box;
}

}  // namespace kinovar::field_windows
