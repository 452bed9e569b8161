// The controls and menus of the jump test window, named after the use variables they stand for.
#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "charts/result_chart.h"
#include "jump_windows/earlier_jump_tests.h"
#include "jump_windows/jump_test_window.h"
#include "jump_windows/jump_window_controls.h"
#include "shell/global_data.h"
#include "testkit/choice_block.h"
#include "testkit/person_choice.h"
#include "testkit/window_frame.h"
#include "translation/tp_str.h"
#include "widgets/marked_list.h"
#include "widgets/number_box.h"

namespace kinovar::jump_windows {

using namespace jump_test;
using namespace controls;

// buildChoices() runs as the frame's argument, before anything else, so the person, type and
// picture controls exist first; the frame then supplies the menus, body layout, chart and status
// line taken below.
void JumpTestWindow::build() {
  // Three lines: what the mat waits for with the trials a change of person kept and those that came
  // back, each with a person's name.
  testkit::WindowFrame frame = testkit::buildWindowFrame(*this, buildChoices(), "GRAPHJMP1", 3);
  buildMenus(frame);
  frame.body->addWidget(buildPlatformGroup());
  // Stretch factor 1 gives the lists the body's spare height; the platform group above keeps its
  // own size.
  frame.body->addWidget(buildLists(), 1);
  chart_ = std::move(frame.chart);
  status_ = frame.status;
}

void JumpTestWindow::buildMenus(const testkit::WindowFrame& frame) {
  QMenu* options = frame.options;
  // Each action is passed through named() with the upper-case name beside it, as the controls are.
  named(options->addAction(translated("&Copy graph to clipboard"), this, [this] { chart_->copyToClipboard(); }),
        "OPTIONSCOPYGRAPHTOCLIPBOARD");
  // The name and id are read when the action fires, so the person chosen at that moment is used.
  named(options->addAction(translated("&Earlier tests"), this,
                           [this] { EarlierJumpTests(personList_->currentText(), test_.person.id, *this); }),
        "OPTIONSEARLIERTESTS");
  named(options->addAction(translated("&Close"), this, &QWidget::close), "CLOSE");
  QMenu* sensors = frame.menus->addMenu(translated("&Select sensor"));
  // The three sensor actions differ only in name, text and code; each is checkable, and showSensor
  // sets all three so only the current sensor stays checked.
  const auto sensor = [this, sensors](const char* name, const char* text, JumpSensor code) {
    QAction* a = named(sensors->addAction(translated(text), this, [this, code] { ApplySensor(code); }), name);
    a->setCheckable(true);
    return a;
  };
  lightMat_ = sensor("SELECTSENSORLIGHTMAT", "&Light mat", JumpSensor::LightMat);
  contactMat_ = sensor("SELECTSENSORCONTACTMAT", "&Contact mat", JumpSensor::ContactMat);
  forcePlatform_ = sensor("SELECTSENSORFORCEPLATFORM", "&Force platform", JumpSensor::ForcePlatform);
}

QWidget* JumpTestWindow::buildChoices() {
  auto* box = new QWidget;
  auto* grid = new QGridLayout(box);
  const testkit::ChoiceBlock choice = testkit::buildChoiceBlock(
      this, {.groupLabel = "Group", .personLabel = "Name", .newPersonButton = "BUTTONNEWPERSON"});
  std::tie(groupList_, personList_, persons_) = choice.personParts();
  // A hand-over to person 0 is always allowed; any other waits on maySwap().
  persons_->canHandOver = [this](int32_t, int32_t person) { return person == 0 || maySwap(); };
  // Whether the new person is taken is left to mayChoosePerson; both callbacks ignore their first
  // argument.
  persons_->handOver = [this](int32_t, int32_t person) { return mayChoosePerson(person); };
  connect(persons_, &testkit::PersonChoice::personChosen, this, [this](int32_t, int32_t person) { onPersonChosen(person); });
  // A group change re-checks START, which stays disabled while no person is chosen.
  connect(persons_, &testkit::PersonChoice::groupChosen, this, [this] { updateStartStop(); });
  typeList_ = named(new QComboBox, "COMBO1");
  // activated fires only on the user's pick, so the setCurrentIndex calls of fillTypeList and
  // chooseJumpType do not come back here; the item data is the jump type code.
  connect(typeList_, &QComboBox::activated, this,
          [this](int index) { chooseJumpType(JumpType(typeList_->itemData(index).toInt())); });
  choice.addRows(grid, 0);
  grid->addWidget(new QLabel(translated("Jump type")), 2, 0);
  grid->addWidget(typeList_, 2, 1, 1, 2);
  grid->addWidget(ftMessage_ = testkit::messageLine("FTMESSAGE", 1), 3, 0, 1, 3);
  grid->addWidget(bestFigures_ = named(new QLabel, "BESTJUMPS"), 4, 0, 1, 3);
  grid->addWidget(sideBox_ = radioRow("SIDE", "Leg(s) to test", {"Both", "Left", "Right"}, side_, this), 5, 0, 1, 3);
  sideBox_->hide();  // until a jump type that has sides is chosen
  // The clicked button's id is stored as the side choice as it stands.
  connect(side_, &QButtonGroup::idClicked, this, [this](int id) { test_.choices.side = int16_t(id); });
  grid->addWidget(image_ = named(new QLabel, "IMAGE1"), 6, 0, 1, 3);
  image_->setMinimumSize(88, 88);  // room for the force platform's rows on a 1024x768 screen
  return box;
}

QWidget* JumpTestWindow::buildPlatformGroup() {
  platformGroup_ = named(new QGroupBox(translated("Force platform")), "GROUPFORCEPLATFORM");
  auto* column = new QVBoxLayout(platformGroup_);
  auto* row = new QHBoxLayout;
  column->addLayout(row);
  startStop_ = named(new QPushButton(translated("START")), "BUTTONSTARTSTOP");
  zeroPlate_ = named(new QPushButton(translated("Zero plate")), "BUTTONZEROPLATE");
  // START and Zero plate call the platform object directly; START is enabled only while this group
  // is visible to the window and a person and a jump type are chosen.
  connect(startStop_, &QPushButton::clicked, this, [this] { platform_.StartStopPlatformJump(); });
  connect(zeroPlate_, &QPushButton::clicked, this, [this] { platform_.ZeroPlate(); });
  yMax_ = spin("YMAXF", -100000, 100000, 100, 0);
  yMin_ = spin("YMINF", -100000, 100000, 100, 0);
  // The graph range is applied only when editing finishes; bindSettings loads both boxes with
  // signals blocked.
  for (NumberBox* s : {yMax_, yMin_}) connect(s, &NumberBox::editingFinished, this, [this] { applyGraphRange(); });
  row->addWidget(startStop_);
  row->addWidget(zeroPlate_);
  row->addWidget(new QLabel(translated("Y-axis Max:")));
  row->addWidget(yMax_);
  row->addWidget(new QLabel(translated("Y-axis Min:")));
  row->addWidget(yMin_);
  row->addWidget(new QLabel(translated("Force[N]")));
  row->addWidget(platformForce_ = named(new QLabel, "PLATFORMFORCE"));
  // The platform's own line under its controls, across the group: what a loss on the line dropped
  // is read whole there (beside the controls it kept a few words' room).
  column->addWidget(platformInfo_ = testkit::messageLine("FPINFO", 1));
  return platformGroup_;
}

QWidget* JumpTestWindow::buildLists() {
  auto* holder = new QWidget;
  auto* layout = new QVBoxLayout(holder);
  layout->setContentsMargins(0, 0, 0, 0);
  // One box per jump type code 1 to 7, in code order, all hidden here; showJumpType makes only the
  // chosen type's box visible.
  for (int code = 1; code <= 7; ++code) {
    QGroupBox* box = buildListGroup(JumpType(code));
    box->hide();
    layout->addWidget(box);
  }
  return holder;
}

}  // namespace kinovar::jump_windows
