// The choices, lists and menu of the stair test window, named after the use variables they
// stand for, and what each one does.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "charts/result_chart.h"
#include "field_windows/stair_test_window.h"
#include "testkit/choice_block.h"
#include "testkit/person_choice.h"
#include "testkit/window_controls.h"
#include "testkit/window_frame.h"

namespace kinovar::field_windows {
namespace {

using testkit::named;

QTableWidget* listOf(const char* name, const QStringList& titles) {
  auto* list = named(new QTableWidget(0, int(titles.size())), name);
  list->setHorizontalHeaderLabels(titles);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->verticalHeader()->hide();
  list->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  // The steps of a test in sight, rather than a row squeezed under the setup.
  testkit::showAtLeastRows(list, 5);
  return list;
}

// A contact indicator: a round lamp, shown while its contact is clear.
QLabel* lamp(const char* name, const char* colour) {
  auto* label = named(new QLabel, name);
  label->setFixedSize(28, 28);
  label->setStyleSheet(QStringLiteral("background:%1; border-radius:14px; border:1px solid black;").arg(QLatin1String(colour)));
  return label;
}

}  // namespace

// Hands the choices column to buildWindowFrame with nullptr for its third argument, keeps the
// frame's status label in status_ for the window's messages, and adds the lists to the body with
// stretch 1 so they take the room the body leaves.
void StairTestWindow::build() {
  testkit::WindowFrame frame = testkit::buildWindowFrame(*this, buildChoices(), nullptr);
  // The Close entry sits in the frame's options menu and closes this widget; the "EXIT" name lets
  // it be found by that name like the other named controls.
  named(frame.options->addAction(translated("&Close"), this, &QWidget::close), "EXIT");
  status_ = frame.status;
  frame.body->addWidget(buildLists(), 1);
}

// The person block comes first, then the comment, a "Setup" group with the type, the support box
// and four spin boxes, then the two contact lamps. Each control writes its value straight into
// setup_, so setup_ always holds what the controls show.
QWidget* StairTestWindow::buildChoices() {
  auto* box = new QWidget;
  auto* grid = new QGridLayout(box);
  const testkit::ChoiceBlock choice =
      testkit::buildChoiceBlock(this, {.newPersonButton = "BUTTONQUICKADD", .groupQuestionIcon = PromptIcon::Exclamation});
  std::tie(groupList_, personList_, persons_) = choice.personParts();
  // mayChange gets the current and the next person; only the next one is passed on, and its answer
  // decides whether the switch goes through.
  persons_->mayChange = [this](int32_t, int32_t next) { return mayChoosePerson(next); };
  connect(persons_, &testkit::PersonChoice::personChosen, this, [this](int32_t, int32_t) { onPersonChosen(); });
  comments_ = named(new QLineEdit, "STAIR1:COMMENTS");
  // textEdited fires only on the user's typing, not on setText, so putting a stored comment into
  // the box does not write it back into setup_; the box takes at most 40 characters.
  comments_->setMaxLength(40);
  connect(comments_, &QLineEdit::textEdited, this, [this](const QString& text) { setup_.comments = text; });
  testType_ = named(new QComboBox, "STAIR1:TESTTYPE");
  testType_->addItems({translated("Normal"), translated("Half"), translated("Crutches")});
  // activated fires only on the user's choice. Index 0 to 2 becomes type 1 to 3, the numbering
  // chooseTestType takes: "Half" is index 1, so type 2.
  connect(testType_, &QComboBox::activated, this, [this](int index) { chooseTestType(index + 1); });
  support_ = named(new QCheckBox(translated("Walk with support")), "STAIR1:SUPPORT");
  connect(support_, &QCheckBox::toggled, this, [this](bool on) { setup_.support = on ? 1 : 0; });
  stepHeight_ = testkit::intSpin("STAIR1:STEPHIGHT", 0, 9999, 170);
  stepDepth_ = testkit::intSpin("STAIR1:STEPDEPTH", 0, 9999, 300);
  minTime_ = testkit::intSpin("MINTIME", 1, 100, 20);
  steps_ = testkit::intSpin("STAIR1:NOOFSTEPS", 1, 1000, 5);
  // Each spin box is paired with the setup_ field it feeds. The lambda copies the field pointer
  // (target = value) because the array ends with this function, while the pointers point into
  // setup_, which lives as long as the window. valueChanged also fires on values set from code, so
  // those changes run followSetup too.
  const std::pair<QSpinBox*, int32_t*> follows[] = {
      {stepHeight_, &setup_.stepHeight}, {stepDepth_, &setup_.stepDepth}, {minTime_, &setup_.minTime}, {steps_, &setup_.noOfSteps}};
  for (const auto& [spin, value] : follows)
    connect(spin, &QSpinBox::valueChanged, this, [this, target = value](int v) {
      *target = v;
      followSetup();
    });
  // Both lamps start with the same green.
  left_ = lamp("ELLIPSELEFT", "limegreen");
  right_ = lamp("ELLIPSERIGHT", "limegreen");
  // addRows fills the grid from row 0 and returns the next free row; r then moves down one row per
  // block, and the comment box spans columns 1 and 2.
  int r = choice.addRows(grid, 0);
  grid->addWidget(new QLabel(translated("Comments:")), r, 0);
  grid->addWidget(comments_, r++, 1, 1, 2);
  auto* setupBox = named(new QGroupBox(translated("Setup")), "GROUP1");
  auto* setupGrid = new QGridLayout(setupBox);
  int s = 0;
  setupGrid->addWidget(new QLabel(translated("Test type")), s, 0);
  setupGrid->addWidget(testType_, s, 1);
  setupGrid->addWidget(support_, s++, 2);
  const std::pair<const char*, QSpinBox*> spins[] = {{"Step Hight[mm]:", stepHeight_},
                                                     {"Step Depth[mm]:", stepDepth_},
                                                     {"Min step time [1/100s]:", minTime_},
                                                     {"Number of steps:", steps_}};
  for (const auto& [label, spin] : spins) {
    setupGrid->addWidget(new QLabel(translated(label)), s, 0);
    setupGrid->addWidget(spin, s++, 1);
  }
  // The setup group and the lamp row span all three columns.
  grid->addWidget(setupBox, r++, 0, 1, 3);
  auto* lamps = new QHBoxLayout;
  lamps->addWidget(left_);
  lamps->addWidget(right_);
  lamps->addStretch(1);
  grid->addLayout(lamps, r++, 0, 1, 3);
  // A stretch on the empty row below the last block keeps the controls at the top when the column
  // is taller than they need.
  grid->setRowStretch(r, 1);
  return box;
}

// The two tables sit side by side, each under its caption, with Save and Reset in a row at the
// left beneath them.
QWidget* StairTestWindow::buildLists() {
  auto* box = new QWidget;
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* lists = new QHBoxLayout;
  events_ = listOf("LIST1", {translated("State"), translated("Time[s]"), translated("Action"), translated("Side")});
  stepList_ = listOf("LIST2", {translated("Step no."), translated("Side"), translated("Time[s]"), translated("AP [W/bw]")});
  // Each table takes the stretch of its own column, so the tables grow with the window while the
  // caption labels keep their height.
  for (const auto& [caption, list] : {std::pair{"Steps", events_}, std::pair{"Work", stepList_}}) {
    auto* column = new QVBoxLayout;
    column->addWidget(new QLabel(translated(caption)));
    column->addWidget(list, 1);
    lists->addLayout(column);
  }
  layout->addLayout(lists, 1);
  save_ = testkit::button("BUTTONSAVETEST", "Save test", this, [this] { saveTest(); });
  reset_ = testkit::button("BUTTONRESET", "Reset", this, [this] { resetTest(); });
  layout->addLayout(testkit::buttonRowAtLeft({save_, reset_}));
  return box;
}

// Only the group and person lists have to be filled again.
void StairTestWindow::fillDropLists() { persons_->fill(); }

}  // namespace kinovar::field_windows
