// The controls, lists and menus of the load test window, named after the use variables they
// stand for, and what each one does.
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include <functional>

#include "charts/live_graph_calls.h"
#include "charts/result_chart.h"
#include "load_test/load_lists.h"
#include "load_windows/load_dialogs.h"
#include "load_windows/load_test_window.h"
#include "load_windows/load_window_lists.h"
#include "testkit/choice_block.h"
#include "testkit/person_choice.h"
#include "presenters/number_field.h"
#include "testkit/window_controls.h"
#include "testkit/window_frame.h"
#include "widgets/focus_action.h"
#include "widgets/number_box.h"

namespace kinovar::load_windows {

using namespace load_test;
using testkit::addLoadRows;
using testkit::button;
using testkit::figure;
using testkit::intSpin;
using testkit::LoadRows;
using testkit::radios;
using testkit::spin;

// The setup box is built first, as an argument to the frame, and the lists only afterwards:
// buildSetup assigns feedbackControls_ and layOutEnduranceSettings later appends to it, so
// swapping the order would drop the load box's feedback labels. The lists go into the body with
// stretch 1, so they take the spare height. Until status_ is assigned at the end, showLine returns
// at once and changes no text.
void LoadTestWindow::build() {
  testkit::WindowFrame frame = testkit::buildWindowFrame(*this, buildSetup(), "GRAPHBASIC1");
  buildMenus(frame);
  frame.body->addWidget(buildLists(), 1);
  chart_ = std::move(frame.chart);
  status_ = frame.status;
}

QWidget* LoadTestWindow::buildSetup() {
  auto* box = new QGroupBox(translated("Test setup"));
  box->setObjectName(QStringLiteral("GROUP3"));
  auto* grid = new QGridLayout(box);
  // The group question carries a warning icon here, as the load test has always had it.
  const testkit::ChoiceBlock choice = testkit::buildChoiceBlock(
      this, {.newPersonButton = "BUTTONADDQUICK", .groupQuestionIcon = PromptIcon::Exclamation, .exerciseKind = 1});
  std::tie(groupList_, personList_, persons_) = choice.personParts();
  std::tie(exerciseList_, exercises_) = choice.exerciseParts();
  // A blanked person (id 0) is always let through without asking maySwap; any other hand-over of a
  // person or an exercise needs maySwap's consent.
  persons_->canHandOver = [this](int32_t, int32_t person) { return person == 0 || maySwap(); };
  exercises_->canHandOver = [this](int32_t, int32_t) { return maySwap(); };
  // mayChoose is asked about the pair that would result: the new person with the current exercise,
  // or the current person with the new exercise.
  persons_->handOver = [this](int32_t, int32_t person) { return person == 0 || mayChoose(person, test_.exerciseId); };
  exercises_->handOver = [this](int32_t, int32_t exercise) { return mayChoose(test_.personId, exercise); };
  connect(persons_, &testkit::PersonChoice::personChosen, this, [this](int32_t, int32_t person) { onPersonChosen(person); });
  connect(persons_, &testkit::PersonChoice::groupChosen, this, [this] { onGroupChosen(); });
  connect(exercises_, &testkit::ExerciseChoice::exerciseChosen, this,
          [this](int32_t, int32_t exercise) { onExerciseChosen(exercise); });
  choice.addExerciseRow(grid, 0);
  choice.addPersonRows(grid, 1);
  lowerPos_ = spin("LOWERPOS", -200, 0, 1, 1);  // a measured position keeps its tenths
  // Typed values reach the test through setLowerPosition; the lower-position menu action also
  // calls setLowerPosition itself after setValue, so it does not depend on this signal.
  connect(lowerPos_, &NumberBox::valueChanged, this, [this](double v) { setLowerPosition(v); });
  grid->addWidget(new QLabel(translated("Lower position")), 3, 0);
  grid->addWidget(lowerPos_, 3, 1);
  grid->addWidget(radios("TESTTYPE", "Test Type", {"Concentric", "Eccentric-Concentric", "Muscle Endurance"}, testType_, this),
                  4, 0, 1, 2);
  grid->addWidget(radios("SIDE", "Side", {"Both", "Left", "Right"}, side_, this), 4, 2);
  // Button id 1 starts checked. The tooltip goes on the button's parent widget, so it shows over
  // the side group as a whole rather than over one button.
  side_->button(1)->setChecked(true);
  side_->button(1)->parentWidget()->setToolTip(translated("Select which side (arm, leg etc.) to test"));
  // idClicked comes only from a click, not from setChecked, so checks made in code call neither
  // chooseTestType nor the side handler.
  connect(testType_, &QButtonGroup::idClicked, this, [this](int id) { chooseTestType(id); });
  connect(side_, &QButtonGroup::idClicked, this, [this](int) {
    // applyControls runs before recompute, so the recomputation works from the side just chosen.
    applyControls();
    test_.recompute();
  });
  auto* load = new QGroupBox(translated("Set Load"));
  load->setObjectName(QStringLiteral("GROUP4"));
  auto* loads = new QGridLayout(load);
  // bindSettings later replaces this single step with the saved load step and sets the value to it
  // without signalling.
  externalLoad_ = spin("EXTERNALLOAD", 0, 1000, 0.5, 2);
  externalLoad_->setToolTip(translated("Spin to desired load or input manually"));
  connect(externalLoad_, &NumberBox::valueChanged, this, [this](double v) { setExternalLoad(v); });
  const LoadRows rows = addLoadRows(loads, externalLoad_, "BWPERCENTINCLUDE");
  bwInclude_ = rows.percent;
  bwLoad_ = rows.bodyWeightLoad;
  totalLoad_ = rows.total;
  // Rows 3 and 4 hold the share of body weight and the feedback power; the three feedback widgets
  // are kept so the endurance switch can show and hide them.
  loads->addWidget(bwPercent_ = figure("BWPERCENT"), 3, 0);
  loads->addWidget(new QLabel(translated("% of bw")), 3, 1);
  auto* feedback = new QLabel(translated("Feedback:"));
  auto* watts = new QLabel(QStringLiteral("W"));
  loads->addWidget(feedback, 4, 0);
  loads->addWidget(feedbackPower_ = figure("FEEDBACKPOWER"), 4, 1);
  loads->addWidget(watts, 4, 2);
  feedbackControls_ = {feedback, feedbackPower_, watts};
  // Beside the choices rather than under them: the window's height is what a small screen lacks.
  grid->addWidget(load, 0, 3, 5, 1, Qt::AlignTop);
  return box;
}

// The type picks the list: Concentric gives LIST1, mpcList_, test_.concentric and names ending
// "MPC"; any other type gets LIST2, mpeList_, test_.eccCon and "MPE", e.g. BUTTONSAVEMPE.
QGroupBox* LoadTestWindow::buildLiftGroup(LoadTestType type, const char* name, const char* title) {
  auto* box = new QGroupBox(translated(title));
  box->setObjectName(QString::fromLatin1(name));
  auto* layout = new QVBoxLayout(box);
  auto* view = new QTableView;
  view->setObjectName(type == LoadTestType::Concentric ? QStringLiteral("LIST1") : QStringLiteral("LIST2"));
  layout->addWidget(view);
  (type == LoadTestType::Concentric ? mpcList_ : mpeList_) =
      liftListView(view, type == LoadTestType::Concentric ? test_.concentric : test_.eccCon);
  testkit::showAtLeastRows(view, 5);
  const QString end = type == LoadTestType::Concentric ? QStringLiteral("MPC") : QStringLiteral("MPE");
  auto* buttons = new QHBoxLayout;
  const auto named = [&end](const char* base) { return QString::fromLatin1(base) + end; };
  // The button lambdas capture this and type by value, so they stay valid after this function
  // returns; named and end are used only while the buttons are built.
  const auto add = [&](const char* base, const char* text, std::function<void()> action) {
    QPushButton* b = button("", text, this, std::move(action));
    b->setObjectName(named(base));
    buttons->addWidget(b);
  };
  add("BUTTONSAVE", "Save test", [this, type] { saveList(type); });
  // A lift list's Reset clears its returned-trial notes and the dropped text; it does not rearm
  // the test, unlike the endurance list's Reset, which goes through resetSet.
  add("BUTTONCLEAR", "Reset", [this, type] {
    ResetLiftList(test_, type);
    notes_.dealtWith(size_t(type));  // the trials that came back were dealt with
    notes_.moved();
    showReadiness();
  });
  // These two change the rows without touching the status line: the next afterTick sees fewer
  // rows, updates rowsSeen_ and, nothing being added, says no note.
  add("BUTTONSMARTERASE", "Delete all except best trials", [this, type] { KeepBestLifts(test_, type); });
  add("BUTTONDELETE", "Delete Marked test", [this, type] { DeleteMarkedLifts(test_, type); });
  layout->addLayout(buttons);
  return box;
}

QGroupBox* LoadTestWindow::buildEnduranceGroup() {
  auto* box = new QGroupBox(translated("Muscle Endurance/Training"));
  box->setObjectName(QStringLiteral("GROUPENDURANCE"));
  auto* layout = new QVBoxLayout(box);
  buildEnduranceInputs();
  layout->addLayout(layOutEnduranceSettings());
  addEnduranceList(layout);
  return box;
}

// The switches of the set's duration, feedback and end, with their figures.
void LoadTestWindow::buildEnduranceInputs() {
  const auto check = [this](const char* name, const char* text) {
    auto* c = new QCheckBox(translated(text));
    c->setObjectName(QString::fromLatin1(name));
    // The toggle is applied to the test before the visible controls follow, so the shown controls
    // match what the test holds.
    connect(c, &QCheckBox::toggled, this, [this] {
      applyEnduranceControls();
      showEnduranceControls();
    });
    return c;
  };
  durationOn_ = check("ENDURANCETIME", "Set duration");
  feedbackOn_ = check("ENDURANCEFEEDBACK", "Set feedback");
  terminateOn_ = check("ENDURANCETERMINATE", "Terminate on");
  duration_ = intSpin("ENDURANCEDURATION", 5, 900, 10);
  duration_->setSingleStep(5);
  feedbackPercent_ = intSpin("FEEDBACKPERCENT", 5, 200, 100);
  feedbackPercent_->setSingleStep(5);
  terminateReps_ = intSpin("ENDURANCETERMINATEREPS", 0, 10, 0);
  // editingFinished fires on Enter or loss of focus, so a half-typed figure is not applied
  // keystroke by keystroke.
  for (QSpinBox* s : {duration_, feedbackPercent_, terminateReps_})
    connect(s, &QAbstractSpinBox::editingFinished, this, [this] { applyEnduranceControls(); });
  feedbackBase_ = spin("FEEDBACKBASE", 0, 10000, 1, 1);
  // The caption is the feedback switch's text with " [W]" after it.
  setFieldCaption(feedbackBase_, feedbackOn_->text() + QStringLiteral(" [W]"));  // "... % of ... W"
  connect(feedbackBase_, &QAbstractSpinBox::editingFinished, this, [this] { takeFeedbackBase(); });
  new FocusAction(feedbackBase_, [this] {
    // The order matters: the feedback power follows from the proposed base, and only then are the
    // base and the lists shown.
    test_.proposeFeedbackBase();
    test_.updateFeedbackPower();
    showFeedbackBase();
    refreshLists();
  });
}

// The switches in rows with their units, and which controls each switch shows.
QGridLayout* LoadTestWindow::layOutEnduranceSettings() {
  // Row 0 is the duration in seconds, row 1 the feedback percentage of a base in watts, row 2 the
  // low-repetition end, row 3 the training status across three columns.
  auto* settings = new QGridLayout;
  auto* seconds = new QLabel(QStringLiteral("s"));
  auto* percent = new QLabel(QStringLiteral("%"));
  auto* of = new QLabel(translated("of"));
  auto* watts = new QLabel(QStringLiteral("W"));
  auto* lowReps = new QLabel(translated("low reps"));
  settings->addWidget(durationOn_, 0, 0);
  settings->addWidget(duration_, 0, 1);
  settings->addWidget(seconds, 0, 2);
  settings->addWidget(feedbackOn_, 1, 0);
  settings->addWidget(feedbackPercent_, 1, 1);
  settings->addWidget(percent, 1, 2);
  settings->addWidget(of, 1, 3);
  settings->addWidget(feedbackBase_, 1, 4);
  settings->addWidget(watts, 1, 5);
  settings->addWidget(terminateOn_, 2, 0);
  settings->addWidget(terminateReps_, 2, 1);
  settings->addWidget(lowReps, 2, 2);
  settings->addWidget(trainStatus_ = testkit::messageLine("TRAINSTATUS", 1), 3, 0, 1, 3);
  // Only the family is changed; the size and style of the message line stay as they were.
  QFont arial = trainStatus_->font();
  arial.setFamily(QStringLiteral("Arial"));
  trainStatus_->setFont(arial);
  durationControls_ = {duration_, seconds};
  // Appended, not assigned, so the three feedback widgets from the load box stay in the list.
  feedbackControls_.insert(feedbackControls_.end(), {feedbackPercent_, percent, of, feedbackBase_, watts});
  terminateRepsControls_ = {terminateReps_, lowReps};
  return settings;
}

// The list of the set's repetitions with Save, Reset and "Test completed".
void LoadTestWindow::addEnduranceList(QVBoxLayout* layout) {
  auto* view = new QTableView;
  view->setObjectName(QStringLiteral("LIST3"));
  layout->addWidget(view);
  enduranceList_ = enduranceListView(view, test_.endurance);
  testkit::showAtLeastRows(view, 5);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(button("BUTTONSAVEENDURANCE", "Save test", this, [this] { saveList(LoadTestType::Endurance); }));
  buttons->addWidget(button("BUTTONCLEARENDURANCE", "Reset", this, [this] { resetSet(); }));
  // completeEnduranceSet ends the running set so it can be saved; showReadiness then clears any
  // refusal or dropped text at once rather than at the next tick.
  buttons->addWidget(button("BUTTONENDURANCECOMPLETED", "Test completed", this, [this] {
    test_.completeEnduranceSet();
    showReadiness();
  }));
  layout->addLayout(buttons);
}

QWidget* LoadTestWindow::buildLists() {
  auto* holder = new QWidget;
  auto* layout = new QVBoxLayout(holder);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(groupMpc_ = buildLiftGroup(LoadTestType::Concentric, "GROUPMPC", "Concentric"));
  layout->addWidget(groupMpe_ = buildLiftGroup(LoadTestType::EccentricConcentric, "GROUPMPE", "Eccentric-Concentric"));
  layout->addWidget(groupEndurance_ = buildEnduranceGroup());
  // All three list groups start hidden; showEnduranceControls then sets the endurance switches'
  // controls before anything is shown.
  for (QGroupBox* g : {groupMpc_, groupMpe_, groupEndurance_}) g->hide();
  showEnduranceControls();
  return holder;
}

void LoadTestWindow::buildMenus(const testkit::WindowFrame& frame) {
  QMenu* options = frame.options;
  // The graph actions start invisible and checkable, shown later as the chart allows.
  const auto checkable = [options](const char* name, const char* text) {
    QAction* a = options->addAction(translated(text));
    a->setObjectName(QString::fromLatin1(name));
    a->setCheckable(true);
    a->setVisible(false);
    return a;
  };
  barGraph1_ = checkable("MBARGRAPH1", "&Bar graph");
  barGraph2_ = checkable("MBARGRAPH2", "&Bar graph");
  forceVelGraph_ = checkable("MFORCEVELGRAPH", "&Force velocity graph");
  lineGraph_ = checkable("MLINEGRAPH", "&Line graph");
  // The actions form two pairs: Bar graph 1 or Force velocity (lifts true), and Bar graph 2 or
  // Line (lifts false). Each keeps the other pair's current choice from setup_; Line graph, for
  // example, calls chooseChart(forceVelGraph != 0, true, false).
  connect(barGraph1_, &QAction::triggered, this, [this] { chooseChart(false, setup_.lineGraph != 0, true); });
  connect(forceVelGraph_, &QAction::triggered, this, [this] { chooseChart(true, setup_.lineGraph != 0, true); });
  connect(barGraph2_, &QAction::triggered, this, [this] { chooseChart(setup_.forceVelGraph != 0, false, false); });
  connect(lineGraph_, &QAction::triggered, this, [this] { chooseChart(setup_.forceVelGraph != 0, true, false); });
  options->addAction(translated("Cop&y graph to clipboard"), this, [this] { chart_->copyToClipboard(); });
  options->addAction(translated("&Earlier tests made"), this, [this] {
    EarlierBasicLoadTests(personList_->currentText(), exerciseList_->currentText(), test_.personId, test_.exerciseId, *this);
  });
  options->addAction(translated("&Close"), this, &QWidget::close);
  QMenu* setupMenu = frame.menus->addMenu(translated("&Setup"));
  setupMenu->addAction(translated("Set load &step and displacement filter"), this, [this] {
    // The dialog edits setup_ in place with no cancel, so it starts from the box's current step.
    setup_.loadStep = float(externalLoad_->singleStep());
    {
      // The hold lasts only while the dialog is open; ticks resume before the new step is applied.
      const TickHold hold = holdTicks();
      SetLoadStep(setup_.loadStep, setup_.displFilter, this);
    }
    externalLoad_->setSingleStep(setup_.loadStep);
    // The step also becomes the load, and setExternalLoad is called directly, so it does not
    // depend on whether setValue signals.
    externalLoad_->setValue(setup_.loadStep);
    setExternalLoad(setup_.loadStep);
  });
  setupMenu->addAction(translated("Set lower p&osition"), this, [this] {
    // The dialog starts from the value in the box and writes the measured position back into
    // lower.
    float lower = float(lowerPos_->value());
    {
      const TickHold hold = holdTicks();
      SetLowerPosition(lower, ticksPerMetre_, reader(), this);
      // The movement made while the dialog read the stream is no lift of this window's: the test
      // takes the encoder up again where it is, before the hold's end reads what the unit sent
      // after the dialog's last reading (it came while the dialog stood).
      test_.resumeFollowing();
    }
    // Applied only after the hold ended; setLowerPosition is called directly so the value reaches
    // the test even when the box held it already.
    lowerPos_->setValue(lower);
    setLowerPosition(lower);
  });
  setupMenu->addAction(translated("Show position &graph"), this, [this] { charts::GOPos(this); });
}

}  // namespace kinovar::load_windows
