// The controls and menus of the reaction test window, named after the use variables they stand for.
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "field_windows/reaction_test_window.h"
#include "testkit/choice_block.h"
#include "testkit/person_choice.h"
#include "testkit/window_controls.h"
#include "testkit/window_frame.h"

namespace kinovar::field_windows {

using testkit::named;

// The choice row is built first, so groupControls_ exists, and buildResults runs before the last
// lines, so save_ and reset_ exist when those lines disable them. The frame's chart is moved into
// chart_, while status_ keeps only the frame's pointer.
void ReactionTestWindow::build() {
  testkit::WindowFrame frame = testkit::buildWindowFrame(*this, buildChoices(), "GRAPHREGION1");
  chart_ = std::move(frame.chart);
  status_ = frame.status;
  // Close calls QWidget::close on this window.
  named(frame.options->addAction(translated("&Close"), this, &QWidget::close), "OPTIONSEXIT");
  stimulusMenu_ = named(frame.menus->addMenu(translated("&Stimulus")), "STIMULUS");
  audible_ = named(stimulusMenu_->addAction(translated("&Audible")), "AUDIBLE");
  visual_ = named(stimulusMenu_->addAction(translated("&Visual")), "VISUAL");
  // The two stimulus kinds are not in an action group, so each can be checked or unchecked alone;
  // both start checked.
  for (QAction* kind : {audible_, visual_}) {
    kind->setCheckable(true);
    kind->setChecked(true);
  }
  // Stretch factor 1 gives the results the body's spare room.
  frame.body->addWidget(buildResults(), 1);
  // Until the calibration run has ended.
  groupControls_->setEnabled(false);
  stimulusMenu_->setEnabled(false);
  save_->setEnabled(false);
  reset_->setEnabled(false);
}

// The light, then the choices in one group with "Start new test".
QWidget* ReactionTestWindow::buildChoices() {
  auto* box = new QWidget;
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  light_ = new ReactionLight;
  row->addWidget(light_);
  groupControls_ = named(new QGroupBox, "GROUPCONTROLS");
  auto* grid = new QGridLayout(groupControls_);
  // The block is built with default options; personParts unpacks its group list, person list and
  // person choice into the three members at once.
  const testkit::ChoiceBlock choice = testkit::buildChoiceBlock(this, {});
  std::tie(groupList_, personList_, persons_) = choice.personParts();
  // The block's rows start at row 0, and the side choices sit at the fixed row 2 below them,
  // because the return value of addRows is not used here.
  choice.addRows(grid, 0);
  // Side to test spans columns 0 and 1, which leaves column 2 of the same row for the dominant
  // side.
  grid->addWidget(testkit::radios("SIDE", "Side to test", {"Both", "Left", "Right"}, side_, this), 2, 0, 1, 2);
  grid->addWidget(testkit::radios("DOMINANTSIDE", "Dominant side", {"Left", "Right"}, dominantSide_, this), 2, 2);
  grid->addWidget(new QLabel(translated("No of trials:")), 3, 0);
  // The trial count's upper bound comes from ReactionTest::kMaxTrials, so the spin box and the
  // test share one limit.
  trials_ = testkit::intSpin("NOOFTRIALS", 1, field_test::ReactionTest::kMaxTrials, 3);
  grid->addWidget(trials_, 3, 1);
  // Start spans all three columns of row 4 and hands the work to startTest.
  grid->addWidget(testkit::button("BUTTONSTART", "Start new test", this, [this] { startTest(); }), 4, 0, 1, 3);
  row->addWidget(groupControls_);
  return box;
}

// The message line, the trial list with the failures and the average, Save and Reset.
QWidget* ReactionTestWindow::buildResults() {
  auto* box = new QWidget;
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  info_ = testkit::infoLine("INFOSTRING");
  layout->addWidget(info_);
  layout->addWidget(named(new QLabel(translated("Press keyboard SPACE bar or right-click mouse at signal")), "STRING6"));
  auto* row = new QHBoxLayout;
  // The table starts with no rows and two columns, trial number and time, and trials are added as
  // rows. It is read-only, has no row header, stretches both columns and keeps room for at least
  // five rows.
  list_ = named(new QTableWidget(0, 2), "LIST1");
  list_->setHorizontalHeaderLabels({translated("Trial no"), translated("Reaction time[s]")});
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->verticalHeader()->hide();
  list_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  testkit::showAtLeastRows(list_, 5);
  row->addWidget(list_, 1);
  auto* figures = new QGridLayout;
  failures_ = testkit::figure("FAILURES");
  average_ = testkit::figure("AVERAGESTR");
  figures->addWidget(new QLabel(translated("Failures:")), 0, 0);
  figures->addWidget(failures_, 0, 1);
  figures->addWidget(new QLabel(translated("Average:")), 1, 0);
  figures->addWidget(average_, 1, 1);
  // Save and Reset are created here, and build disables both until the calibration run ends.
  save_ = testkit::button("BUTTONSAVE", "Save", this, [this] { saveTest(); });
  reset_ = testkit::button("BUTTONRESET", "Reset", this, [this] { resetTest(); });
  figures->addWidget(save_, 2, 0, 1, 2);
  figures->addWidget(reset_, 3, 0, 1, 2);
  // The empty stretch row below the buttons keeps the figures and buttons at the top.
  figures->setRowStretch(4, 1);
  row->addLayout(figures);
  layout->addLayout(row, 1);
  return box;
}

}  // namespace kinovar::field_windows
