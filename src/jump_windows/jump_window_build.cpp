// The controls and menus of the jump test window, named after the use variables they stand for.
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include <initializer_list>

#include "charts/result_chart.h"
#include "jump_windows/earlier_jump_tests.h"
#include "jump_windows/jump_test_window.h"
#include "jump_windows/jump_window_lists.h"
#include "shell/global_data.h"
#include "testkit/person_choice.h"
#include "tests_jump_load/jump_lists.h"
#include "translation/tp_str.h"
#include "translation/window_translator.h"
#include "widgets/chart_region.h"
#include "widgets/marked_list.h"

namespace kinovar::jump_windows {
namespace {

using namespace tests_jump_load;

QString tr_(const char* text) { return TranslateString(QString::fromLatin1(text)); }

template <class W>
W* named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

QDoubleSpinBox* spin(const char* name, double low, double high, double step, int decimals) {
  auto* box = named(new QDoubleSpinBox, name);
  box->setRange(low, high);
  box->setSingleStep(step);
  box->setDecimals(decimals);
  return box;
}

QGroupBox* radios(const char* name, const char* title, std::initializer_list<const char*> texts, QButtonGroup*& group,
                  QWidget* owner) {
  auto* box = named(new QGroupBox(tr_(title)), name);
  auto* row = new QHBoxLayout(box);
  group = new QButtonGroup(owner);
  int id = 0;
  for (const char* text : texts) {
    auto* button = new QRadioButton(tr_(text));
    group->addButton(button, ++id);
    row->addWidget(button);
  }
  group->button(1)->setChecked(true);
  return box;
}

struct ListNames {
  const char* group;
  const char* title;
  const char* list;
  const char* end;  // of the button names
};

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

void JumpTestWindow::build() {
  auto* layout = new QVBoxLayout(this);
  buildMenus();
  layout->setMenuBar(menuBar_);
  auto* top = new QHBoxLayout;
  top->addWidget(buildChoices());
  auto* region = named(new ChartRegion(kTestChartRegion), "GRAPHJMP1");
  region->setMinimumSize(360, 240);
  top->addWidget(region, 1);
  layout->addLayout(top, 1);
  layout->addWidget(buildPlatformGroup());
  layout->addWidget(buildLists(), 1);
  chart_ = std::make_unique<charts::ResultChart>(region);
  TranslateWhenShown(this);
}

void JumpTestWindow::buildMenus() {
  menuBar_ = new QMenuBar(this);
  QMenu* options = menuBar_->addMenu(tr_("&Options"));
  named(options->addAction(tr_("&Copy graph to clipboard"), this, [this] { chart_->copyToClipboard(); }),
        "OPTIONSCOPYGRAPHTOCLIPBOARD");
  named(options->addAction(tr_("&Earlier tests"), this,
                           [this] { EarlierJumpTests(personList_->currentText(), test_.person.id, this); }),
        "OPTIONSEARLIERTESTS");
  named(options->addAction(tr_("&Close"), this, &QWidget::close), "CLOSE");
  QMenu* sensors = menuBar_->addMenu(tr_("&Select sensor"));
  const auto sensor = [this, sensors](const char* name, const char* text, JumpSensor code) {
    QAction* a = named(sensors->addAction(tr_(text), this, [this, code] { ApplySensor(code); }), name);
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
  groupList_ = new QComboBox;
  personList_ = new QComboBox;
  persons_ = new testkit::PersonChoice(groupList_, personList_, this);
  connect(persons_, &testkit::PersonChoice::personChosen, this, &JumpTestWindow::onPersonChosen);
  connect(persons_, &testkit::PersonChoice::groupChosen, this, [this](int32_t group) {
    test_.choices.group = group;
    updateStartStop();
  });
  auto* newPerson = named(new QPushButton, "BUTTONNEWPERSON");
  newPerson->setToolTip(tr_("Register a new person"));
  newPerson->setIcon(QIcon(QStringLiteral(":/icons/athlete.ico")));
  connect(newPerson, &QPushButton::clicked, this, [this] { persons_->addPerson(); });
  typeList_ = named(new QComboBox, "COMBO1");
  connect(typeList_, &QComboBox::activated, this,
          [this](int index) { chooseJumpType(JumpType(typeList_->itemData(index).toInt())); });
  grid->addWidget(new QLabel(tr_("Group")), 0, 0);
  grid->addWidget(groupList_, 0, 1, 1, 2);
  grid->addWidget(new QLabel(tr_("Name")), 1, 0);
  grid->addWidget(personList_, 1, 1);
  grid->addWidget(newPerson, 1, 2);
  grid->addWidget(new QLabel(tr_("Jump type")), 2, 0);
  grid->addWidget(typeList_, 2, 1, 1, 2);
  grid->addWidget(ftMessage_ = named(new QLabel, "FTMESSAGE"), 3, 0, 1, 3);
  grid->addWidget(bestFigures_ = named(new QLabel, "BESTJUMPS"), 4, 0, 1, 3);
  grid->addWidget(sideBox_ = radios("SIDE", "Leg(s) to test", {"Both", "Left", "Right"}, side_, this), 5, 0, 1, 3);
  connect(side_, &QButtonGroup::idClicked, this, [this](int id) { test_.choices.side = int16_t(id); });
  grid->addWidget(image_ = named(new QLabel, "IMAGE1"), 6, 0, 1, 3);
  image_->setMinimumSize(120, 120);
  return box;
}

QWidget* JumpTestWindow::buildPlatformGroup() {
  platformGroup_ = named(new QGroupBox(tr_("Force platform")), "GROUPFORCEPLATFORM");
  auto* row = new QHBoxLayout(platformGroup_);
  startStop_ = named(new QPushButton(tr_("START")), "BUTTONSTARTSTOP");
  zeroPlate_ = named(new QPushButton(tr_("Zero plate")), "BUTTONZEROPLATE");
  connect(startStop_, &QPushButton::clicked, this, [this] { platform_.StartStopPlatformJump(); });
  connect(zeroPlate_, &QPushButton::clicked, this, [this] { platform_.ZeroPlate(); });
  yMax_ = spin("YMAXF", -100000, 100000, 100, 0);
  yMin_ = spin("YMINF", -100000, 100000, 100, 0);
  for (QDoubleSpinBox* s : {yMax_, yMin_}) connect(s, &QDoubleSpinBox::editingFinished, this, [this] { applyGraphRange(); });
  row->addWidget(startStop_);
  row->addWidget(zeroPlate_);
  row->addWidget(new QLabel(tr_("Y-axis Max:")));
  row->addWidget(yMax_);
  row->addWidget(new QLabel(tr_("Y-axis Min:")));
  row->addWidget(yMin_);
  row->addWidget(new QLabel(tr_("Force[N]")));
  row->addWidget(platformForce_ = named(new QLabel, "PLATFORMFORCE"));
  row->addWidget(platformInfo_ = named(new QLabel, "FPINFO"), 1);
  return platformGroup_;
}

QWidget* JumpTestWindow::buildLists() {
  auto* holder = new QWidget;
  auto* layout = new QVBoxLayout(holder);
  layout->setContentsMargins(0, 0, 0, 0);
  for (int code = 1; code <= 7; ++code) {
    QGroupBox* box = buildListGroup(JumpType(code));
    box->hide();
    layout->addWidget(box);
  }
  return holder;
}

QGroupBox* JumpTestWindow::buildListGroup(JumpType type) {
  const ListNames names = namesOf(type);
  ListGroup& group = groupOf(type);
  group.box = named(new QGroupBox(tr_(names.title)), names.group);
  auto* layout = new QHBoxLayout(group.box);
  auto* view = named(new QTableView, names.list);
  group.view = jumpListView(view, test_.lists, type);
  layout->addWidget(view, 1);
  auto* buttons = new QVBoxLayout;
  const auto add = [&](const QString& name, const char* text, std::function<void()> action) {
    auto* b = new QPushButton(tr_(text));
    b->setObjectName(name);
    connect(b, &QPushButton::clicked, this, std::move(action));
    buttons->addWidget(b);
    return b;
  };
  const QString end = QString::fromLatin1(names.end);
  const bool single = type != JumpType::ReboundJump && type != JumpType::Series;
  group.save = add(type == JumpType::LoadJump ? QStringLiteral("SAVEMARKEDLJ") : QStringLiteral("BUTTONSAVE") + end,
                   "Save test", [this, type] { save(type); });
  if (single) {
    add(QStringLiteral("BUTTONDELETE") + end, "Delete Marked tests", [this, type] { DeleteMarkedJumps(test_, type); });
    add(QStringLiteral("BUTTONSMARTERASE") + end, "Delete all except best trials",
        [this, type] { KeepBestJumps(test_, type); });
  }
  const QString reset = type == JumpType::ReboundJump ? QStringLiteral("CLEARLISTRJ")
                        : type == JumpType::Series    ? QStringLiteral("BUTTONRESETSER")
                                                      : QStringLiteral("BUTTONCLEARLIST") + end;
  add(reset, "Reset", [this, type] {
    ResetJumpList(test_, type);
    showState();
  });
  if (type == JumpType::Series)
    add(QStringLiteral("BUTTONCOMPLETESER"), "Stop", [this] {
      test_.stopSeries();
      showState();
    });
  buttons->addStretch();
  layout->addLayout(buttons);
  if (QWidget* extras = buildListExtras(type)) layout->addWidget(extras);
  return group.box;
}

QWidget* JumpTestWindow::buildListExtras(JumpType type) {
  if (type == JumpType::ReboundJump) return buildReboundFigures();
  if (type == JumpType::Series) return buildSeriesSettings();
  if (type != JumpType::DropJump && type != JumpType::LoadJump) return nullptr;
  auto* box = new QWidget;
  auto* grid = new QGridLayout(box);
  if (type == JumpType::DropJump) {
    dropHeight_ = spin("DROPHEIGHT", 0, 200, 1, 1);
    dropHeight_->setValue(test_.choices.dropHeight);
    connect(dropHeight_, &QDoubleSpinBox::editingFinished, this, [this] { applyControls(); });
    grid->addWidget(new QLabel(tr_("Drop height (cm):")), 0, 0);
    grid->addWidget(dropHeight_, 0, 1);
    return box;
  }
  ljLoad_ = spin("LJLOAD", 0, 1000, 0.5, 1);
  connect(ljLoad_, &QDoubleSpinBox::valueChanged, this, [this](double v) { test_.choices.loadJumpLoad = v; });
  grid->addWidget(new QLabel(tr_("External load:")), 0, 0);
  grid->addWidget(ljLoad_, 0, 1);
  grid->addWidget(named(new QLabel(glo().loadUnitText), "GLO:LOADUNITTEXT"), 0, 2);
  grid->addWidget(radios("LJJUMPTYPE", "External load", {"bw", "1/2 bw", "Other"}, loadKind_, this), 1, 0, 1, 3);
  connect(loadKind_, &QButtonGroup::idClicked, this, [this](int id) { chooseLoadKind(id); });
  return box;
}

QWidget* JumpTestWindow::buildReboundFigures() {
  auto* box = new QWidget;
  auto* grid = new QGridLayout(box);
  int row = 0;
  const auto figure = [&](const char* name, const char* text) {
    grid->addWidget(new QLabel(tr_(text)), row, 0);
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
  connect(reboundTime_, &QDoubleSpinBox::editingFinished, this, [this] { applyControls(); });
  grid->addWidget(new QLabel(tr_("Test duration (seconds):")), row, 0);
  grid->addWidget(reboundTime_, row, 1);
  return box;
}

QWidget* JumpTestWindow::buildSeriesSettings() {
  auto* box = new QWidget;
  auto* grid = new QGridLayout(box);
  useFeedback_ = named(new QCheckBox(tr_("Use Feed Back")), "USEFEEDBACK");
  connect(useFeedback_, &QCheckBox::clicked, this, [this] { applyFeedback(); });
  feedbackBase_ = spin("FEEDBACKBASE", 0, 200, 0.5, 1);
  feedbackPercent_ = named(new QSpinBox, "FEEDBACKPERCENT");
  feedbackPercent_->setRange(1, 200);
  feedbackPercent_->setValue(test_.series.feedbackPercent);
  connect(feedbackBase_, &QDoubleSpinBox::editingFinished, this, [this] { applyFeedback(); });
  connect(feedbackPercent_, &QSpinBox::editingFinished, this, [this] { applyFeedback(); });
  auto* baseText = new QLabel(tr_("Feedback Base[cm]:"));
  auto* percentText = new QLabel(tr_("Feedback level[%]:"));
  feedbackControls_ = {baseText, feedbackBase_, percentText, feedbackPercent_};
  description_ = named(new QComboBox, "SERTESTDESCRIPTION");
  description_->setEditable(true);
  connect(description_, &QComboBox::activated, this, &JumpTestWindow::onDescriptionIndex);
  connect(description_, &QComboBox::editTextChanged, this,
          [this](const QString& text) { test_.series.testDescription = text.left(40); });
  grid->addWidget(useFeedback_, 0, 0, 1, 2);
  grid->addWidget(baseText, 1, 0);
  grid->addWidget(feedbackBase_, 1, 1);
  grid->addWidget(percentText, 2, 0);
  grid->addWidget(feedbackPercent_, 2, 1);
  grid->addWidget(radios("SERSTART", "Start at", {"Take off", "Landing"}, seriesStart_, this), 3, 0, 1, 2);
  connect(seriesStart_, &QButtonGroup::idClicked, this, [this](int id) { test_.series.start = int16_t(id); });
  grid->addWidget(new QLabel(tr_("Test description:")), 4, 0);
  grid->addWidget(description_, 4, 1);
  return box;
}

}  // namespace kinovar::jump_windows
