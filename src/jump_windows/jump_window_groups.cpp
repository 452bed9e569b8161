// The seven list groups of the jump test window: each list with its buttons, and beside it what
// the type asks for (drop height, load, the rebound figures, the series settings).
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include "jump_windows/jump_test_window.h"
#include "jump_windows/jump_window_controls.h"
#include "jump_windows/jump_window_lists.h"
#include "shell/global_data.h"
#include "jump_test/jump_lists.h"
#include "trials/list_actions.h"
#include "widgets/marked_list.h"
#include "widgets/number_box.h"

namespace kinovar::jump_windows {
namespace {

using namespace jump_test;
using namespace controls;

// The texts that name one list group's widgets: group and list become the object names of the box
// and the table, title is translated into the box's caption, and end is added to the button names
// (for example "BUTTONDELETE" plus "DJ").
struct ListNames {
  const char* group;
  const char* title;
  const char* list;
  const char* end;  // of the button names
};

// Squat, counter movement, arm swing, drop, rebound and load jumps have their own names; every
// other value, Series and None alike, gets the series names.
ListNames namesOf(JumpType type) {
  switch (type) {
    case JumpType::SquatJump: return {"GROUPSJ", "Squat Jump", "LISTSJ", "SJ"};
    case JumpType::CounterMovementJump: return {"GROUPCMJ", "Counter Movement Jump", "LISTCMJ", "CMJ"};
    case JumpType::ArmSwingJump: return {"GROUPCMJAS", "Counter Movement Jump with arm swing", "LISTCMJAS", "CMJAS"};
    case JumpType::DropJump: return {"GROUPDJ", "Drop Jump", "LISTDJ", "DJ"};
    case JumpType::ReboundJump: return {"GROUPRJ", "Rebound Jump", "LISTRJ", "RJ"};
    case JumpType::LoadJump: return {"GROUPLJ", "Jump with Load", "LISTLJ", "LJ"};
    default: return {"GROUPSER", "Series of Jumps", "LISTSER", "SER"};
  }
}

}  // namespace

// Fills the type's ListGroup (box, view, save button), which showState later reads to enable the
// save buttons and refresh every view. The table comes first and takes the spare width (stretch
// 1), then a column of buttons, then any extras the type has.
QGroupBox* JumpTestWindow::buildListGroup(JumpType type) {
  const ListNames names = namesOf(type);
  ListGroup& group = groupOf(type);
  group.box = named(new QGroupBox(translated(names.title)), names.group);
  auto* layout = new QHBoxLayout(group.box);
  auto* view = named(new QTableView, names.list);
  group.view = jumpListView(view, test_, type);
  testkit::showAtLeastRows(view, 5);
  layout->addWidget(view, 1);
  auto* buttons = new QVBoxLayout;
  // Each button runs its action through act(), and the connection is tied to this window. The
  // button is returned so that the save button can be kept in the group.
  const auto add = [&](const QString& name, const char* text, std::function<void()> action) {
    auto* b = new QPushButton(translated(text));
    b->setObjectName(name);
    connect(b, &QPushButton::clicked, this, [this, action = std::move(action)] { act(action); });
    buttons->addWidget(b);
    return b;
  };
  const QString end = QString::fromLatin1(names.end);
  // Rebound and series lists get no "Delete Marked tests" or "Delete all except best trials"
  // buttons; only the single-jump types get them.
  const bool single = type != JumpType::ReboundJump && type != JumpType::Series;
  // The load jump's save button is named "SAVEMARKEDLJ". Every other type appends its end, so the
  // drop jump's becomes "BUTTONSAVEDJ".
  group.save = add(type == JumpType::LoadJump ? QStringLiteral("SAVEMARKEDLJ") : QStringLiteral("BUTTONSAVE") + end,
                   "Save test", [this, type] { save(type); });
  if (single) {
    add(QStringLiteral("BUTTONDELETE") + end, "Delete Marked tests", [this, type] { DeleteMarkedJumps(test_, type); });
    add(QStringLiteral("BUTTONSMARTERASE") + end, "Delete all except best trials",
        [this, type] { KeepBestJumps(test_, type); });
  }
  // Reset names: rebound "CLEARLISTRJ", series "BUTTONRESETSER", otherwise "BUTTONCLEARLIST" plus
  // the end, so the squat jump's is "BUTTONCLEARLISTSJ".
  const QString reset = type == JumpType::ReboundJump ? QStringLiteral("CLEARLISTRJ")
                        : type == JumpType::Series    ? QStringLiteral("BUTTONRESETSER")
                                                      : QStringLiteral("BUTTONCLEARLIST") + end;
  // An empty list is reset without asking; a list with rows is reset only after confirmDeleteAll
  // agrees.
  add(reset, "Reset", [this, type] {
    // Unsaved trials go only when the user says so.
    if (test_.lists.rowsOf(type) > 0 && !trials::confirmDeleteAll()) return;
    ResetJumpList(test_, type);
    armWhenQuiet();  // the operator's word, once the mat is still: what comes next is measured
    notes_.dealtWith(size_t(type));  // the trials that came back were dealt with
    notes_.moved();
    forgetChoiceDrop();  // the operator's next step after it
    // Runs after the list is emptied, so the rebound save button and the figures match the reset
    // test.
    showState();
    showReadiness();
  });
  // Only the series group has a Stop button; showState then enables the series save button once
  // series.finished is nonzero.
  if (type == JumpType::Series)
    add(QStringLiteral("BUTTONCOMPLETESER"), "Stop", [this] {
      test_.stopSeries();
      showState();
    });
  buttons->addStretch();
  layout->addLayout(buttons);
  // The squat, counter movement and arm swing jumps have no extras; a null widget adds nothing
  // beside the buttons.
  if (QWidget* extras = buildListExtras(type)) layout->addWidget(extras);
  return group.box;
}

// Rebound and series have their own builders. Drop and load jumps share one grid widget, and every
// other type returns nullptr.
QWidget* JumpTestWindow::buildListExtras(JumpType type) {
  if (type == JumpType::ReboundJump) return buildReboundFigures();
  if (type == JumpType::Series) return buildSeriesSettings();
  if (type != JumpType::DropJump && type != JumpType::LoadJump) return nullptr;
  auto* box = new QWidget;
  auto* grid = new QGridLayout(box);
  if (type == JumpType::DropJump) {
    dropHeight_ = spin("DROPHEIGHT", 0, 200, 1, 1);
    // Starts from the stored choice; an edit reaches the test only through applyControls, once
    // editing has finished.
    dropHeight_->setValue(test_.choices.dropHeight);
    connect(dropHeight_, &NumberBox::editingFinished, this, [this] { applyControls(); });
    grid->addWidget(new QLabel(translated("Drop height (cm):")), 0, 0);
    grid->addWidget(dropHeight_, 0, 1);
    return box;
  }
  ljLoad_ = spin("LJLOAD", 0, 1000, 0.5, 1);
  // Every value change is written into the choices at once, including values set by
  // showProposedJumpLoad.
  connect(ljLoad_, &NumberBox::valueChanged, this, [this](double v) { test_.choices.loadJumpLoad = v; });
  grid->addWidget(new QLabel(translated("External load:")), 0, 0);
  grid->addWidget(ljLoad_, 0, 1);
  grid->addWidget(named(new QLabel(glo().loadUnitText), "GLO:LOADUNITTEXT"), 0, 2);
  // The clicked id goes to chooseLoadKind, which stores it as loadJumpKind and shows the proposed
  // load.
  grid->addWidget(radioRow("LJJUMPTYPE", "External load", {"bw", "1/2 bw", "Other"}, loadKind_, this), 1, 0, 1, 3);
  connect(loadKind_, &QButtonGroup::idClicked, this, [this](int id) { chooseLoadKind(id); });
  return box;
}

// These labels stay blank until showState fills them from the rebound state. The shared row
// counter puts the duration box on row 5, after the five figures, and the wait text on row 6
// across both columns.
QWidget* JumpTestWindow::buildReboundFigures() {
  auto* box = new QWidget;
  auto* grid = new QGridLayout(box);
  int row = 0;
  // Captures row by reference, so each call adds its caption and label on the next row.
  const auto figure = [&](const char* name, const char* text) {
    grid->addWidget(new QLabel(translated(text)), row, 0);
    auto* label = named(new QLabel, name);
    grid->addWidget(label, row++, 1);
    return label;
  };
  jumpTime_ = figure("JUMPTIME", "JumpTime[s]:");
  noOfJumps_ = figure("RJNOOFJUMPS", "No of jumps:");
  avgPower_ = figure("RJAVGP", "Average Power[W/kg]:");
  avgHcg_ = figure("RJAVGHCG", "Average hcg[cm]:");
  stiffness_ = figure("RJSTIFFNESS", "Stiffness[N/m]:");
  reboundTime_ = spin("RJTIME", 0, 600, 1, 1);
  reboundTime_->setValue(test_.rebound.duration);
  connect(reboundTime_, &NumberBox::editingFinished, this, [this] { applyControls(); });
  grid->addWidget(new QLabel(translated("Test duration (seconds):")), row, 0);
  grid->addWidget(reboundTime_, row++, 1);
  reboundWait_ = named(new QLabel, "RJWAIT");
  reboundWait_->setWordWrap(true);
  grid->addWidget(reboundWait_, row, 0, 1, 2);
  return box;
}

// The feedback checkbox and both feedback boxes all go through applyFeedback. The four feedback
// widgets are kept together in feedbackControls_.
QWidget* JumpTestWindow::buildSeriesSettings() {
  auto* box = new QWidget;
  auto* grid = new QGridLayout(box);
  useFeedback_ = named(new QCheckBox(translated("Use Feed Back")), "USEFEEDBACK");
  connect(useFeedback_, &QCheckBox::clicked, this, [this] { applyFeedback(); });
  feedbackBase_ = spin("FEEDBACKBASE", 0, 200, 0.5, 1);
  feedbackPercent_ = intSpin("FEEDBACKPERCENT", 1, 200, test_.series.feedbackPercent);
  connect(feedbackBase_, &NumberBox::editingFinished, this, [this] { applyFeedback(); });
  connect(feedbackPercent_, &QSpinBox::editingFinished, this, [this] { applyFeedback(); });
  auto* baseText = new QLabel(translated("Feedback Base[cm]:"));
  auto* percentText = new QLabel(translated("Feedback level[%]:"));
  feedbackControls_ = {baseText, feedbackBase_, percentText, feedbackPercent_};
  description_ = named(new QComboBox, "SERTESTDESCRIPTION");
  description_->setEditable(true);
  // Choosing a listed item goes to onDescriptionIndex, which opens the description form for
  // "Insert new"; typed text is cut to 40 characters on each change.
  connect(description_, &QComboBox::activated, this, &JumpTestWindow::onDescriptionIndex);
  connect(description_, &QComboBox::editTextChanged, this,
          [this](const QString& text) { test_.series.testDescription = text.left(40); });
  grid->addWidget(useFeedback_, 0, 0, 1, 2);
  grid->addWidget(baseText, 1, 0);
  grid->addWidget(feedbackBase_, 1, 1);
  grid->addWidget(percentText, 2, 0);
  grid->addWidget(feedbackPercent_, 2, 1);
  grid->addWidget(radioRow("SERSTART", "Start at", {"Take off", "Landing"}, seriesStart_, this), 3, 0, 1, 2);
  // The clicked id is stored as the series start, narrowed to int16_t.
  connect(seriesStart_, &QButtonGroup::idClicked, this, [this](int id) { test_.series.start = int16_t(id); });
  grid->addWidget(new QLabel(translated("Test description:")), 4, 0);
  grid->addWidget(description_, 4, 1);
  return box;
}

}  // namespace kinovar::jump_windows
