// The rehab test window's controls, menus and tabs; what they do is in rehab_test_window.cpp.
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "charts/result_chart.h"
#include "lists/curve_helpers.h"
#include "multichannel_test/rehab_save.h"
#include "multichannel_windows/multichannel_controls.h"
#include "multichannel_windows/rehab_test_window.h"
#include "platform/shown_text.h"
#include "shell/global_data.h"
#include "testkit/choice_block.h"
#include "testkit/person_choice.h"
#include "testkit/window_controls.h"
#include "testkit/window_frame.h"
#include "widgets/chart_region.h"
#include "widgets/marked_list.h"
#include "widgets/number_box.h"

namespace kinovar::multichannel_windows {
namespace {

using multichannel_test::RehabSensor;
using testkit::addLoadRows;
using testkit::button;
using testkit::LoadRows;
using testkit::figure;
using testkit::named;
using testkit::radios;
using testkit::spin;

// Turns a colour index from rehabRowColours into the colour the list cells are drawn with.
QColor colourOf(int index) { return CurveColor(index); }

// The list's columns over the rows (the mark column in the row's own colours).
std::unique_ptr<MarkedList> rehabListView(QTableView* view, RehabTrialRows& rows) {
  // The mark queue works on the same row vector the columns read, so ticking a row on screen
  // writes RehabRow::mark, which DeleteMarkedRehabTrials and deleteRows read.
  auto marks = std::make_unique<MarkedList>();
  trials::TrialList<RehabRow>& list = rows.rows;
  MarkedQueue queue = MarkedQueue::of(list.rowsForMarking(), &RehabRow::mark);
  // The lambda holds a reference to the list inside `rows`, so the returned MarkedList must not
  // outlive that RehabTrialRows; in the window list_ is declared after rows_ and goes first.
  queue.changes = [&list] { return list.changes(); };
  marks->init(view, std::move(queue), 5);
  const auto column = [&list](QString RehabRow::*field) { return MarkedList::fieldOf(list.rowsForMarking(), field); };
  marks->addColumn(1, QStringLiteral("@s1"), column(&RehabRow::best));
  view->horizontalHeader()->resizeSection(0, 24);  // the best mark only
  marks->addColumn(2, QStringLiteral("@s10"), column(&RehabRow::sideText), translated(shownText("Side")));
  // Only column 1, the best mark, takes the row's own colours; every other column returns nullopt
  // and keeps the view's defaults.
  marks->setCellColours([&list](int row, int col) -> std::optional<MarkedList::CellColours> {
    // The size check keeps a row index the view still holds from reading past the end of a
    // shortened list.
    if (col != 1 || size_t(row) >= list.size()) return std::nullopt;
    const RehabRowColours c = rehabRowColours(list[size_t(row)]);
    return MarkedList::CellColours{.text = colourOf(c.foreground), .background = colourOf(c.background)};
  });
  return marks;
}

}  // namespace

void RehabTestWindow::build() {
  // The frame supplies the menu bar, the Options menu and the tab widget that the rest of build
  // fills.
  testkit::TabbedFrame frame = testkit::buildTabbedFrame(*this);
  buildMenus(frame.menus, frame.options);
  tabs_ = frame.tabs;
  tabs_->addTab(named(buildRunTab(), "TABTEST"), translated("Run test"));
  tabs_->addTab(named(buildForceTab(), "TABFORCE"), translated("Force sensors"));
  tabs_->addTab(named(buildAngleTab(), "TABANGLE"), translated("Joint angle sensor"));
  tabs_->addTab(named(buildEncoderTab(), "TABENCODER"), translated("Velocity/Encoder"));
}

void RehabTestWindow::buildMenus(QMenuBar* menus, QMenu* options) {
  named(options->addAction(translated("&Close"), this, &QWidget::close), "CLOSE");
  QMenu* graphs = menus->addMenu(translated("&Display graph"));
  graphs->setObjectName(QStringLiteral("GRAPHS"));
  named(graphs->addAction(translated("&Velocity"), this, [this] { openVelocityGraph(); }), "DISPLAYGRAPHVELOCITY");
  named(graphs->addAction(translated("Force &Scrolling"), this, [this] { openLoadtraceGraph(); }), "GRAPHFORCE");
  named(graphs->addAction(translated("Force &Bargraph"), this, [this] { openForceGraph(); }), "DISPLAYGRAPHITEM11");
  named(graphs->addAction(translated("Angle CH&1"), this, [this] { openAngleGraph(); }), "GRAPHANGLE");
  graphControl_ = menus->addMenu(translated("&Graph control"));
  graphControl_->setObjectName(QStringLiteral("GRAPHCONTROL"));
  // Both axis actions only call setXAxis; they are made checkable below, and nothing here decides
  // which one shows as checked.
  xAxisTime_ = named(graphControl_->addAction(translated("&Time as X-axis"), this, [this] { setXAxis(RehabXAxis::Time); }),
                     "MENUXAXISTIME");
  xAxisPosition_ = named(
      graphControl_->addAction(translated("&Position as X-axis"), this, [this] { setXAxis(RehabXAxis::Position); }),
      "MENUXAXISPOS");
  for (QAction* a : {xAxisTime_, xAxisPosition_}) a->setCheckable(true);
}

QWidget* RehabTestWindow::buildRunTab() {
  auto* tab = new QWidget;
  auto* layout = new QGridLayout(tab);
  auto* choices = new QGridLayout;
  // Across the tab, above the choices and the chart: it says where to register an exercise and
  // which trials a change of person kept, which the choices' column has no room for.
  infoLine_ = testkit::messageLine("INFOSTRING", 3);
  // The font is copied, made bold and set back, so only the info line turns bold.
  QFont bold = infoLine_->font();
  bold.setBold(true);
  infoLine_->setFont(bold);
  layout->addWidget(infoLine_, 0, 0, 1, 2);
  // The shared choice block builds the group, person and exercise lists with their choice objects;
  // the window keeps pointers to the parts and places their rows in its own grid.
  const testkit::ChoiceBlock choice = testkit::buildChoiceBlock(
      this, {.newPersonButton = "BUTTONNEWPERSON", .groupQuestionIcon = PromptIcon::Exclamation, .exerciseKind = 1});
  std::tie(groupList_, personList_, persons_) = choice.personParts();
  std::tie(exerciseList_, exercises_) = choice.exerciseParts();
  // Only the person number goes on; the first argument of the signal is dropped.
  connect(persons_, &testkit::PersonChoice::personChosen, this, [this](int32_t, int32_t person) { onPersonChosen(person); });
  // A change of group goes straight to applyPersonChange, with no person number.
  connect(persons_, &testkit::PersonChoice::groupChosen, this, [this] { applyPersonChange(); });
  connect(exercises_, &testkit::ExerciseChoice::exerciseChosen, this,
          [this](int32_t, int32_t exercise) { onExerciseChosen(exercise); });
  choice.addPersonRows(choices, 1);
  typeList_ = named(new QListWidget, "LIST1");
  // The list rows follow the order of rehabTestTypes, which chooseTestType reads as a row number.
  for (const multichannel_test::RehabTypeChoice& type : multichannel_test::rehabTestTypes())
    typeList_->addItem(translated(type.text));
  testkit::showRowsWhole(typeList_, typeList_->count());
  // currentRowChanged passes -1 when no row is current, so chooseTestType can get -1 as well as 0
  // to 2.
  connect(typeList_, &QListWidget::currentRowChanged, this, [this](int row) { chooseTestType(row); });
  choices->addWidget(new QLabel(translated("Test type")), 3, 0);
  choices->addWidget(typeList_, 3, 1, 1, 2);
  choice.addExerciseRow(choices, 4);
  description_ = named(new QLineEdit, "REH1D:TESTDESCR");
  description_->setMaxLength(40);
  choices->addWidget(new QLabel(translated("Description:")), 5, 0);
  choices->addWidget(description_, 5, 1, 1, 2);

  loadGroup_ = named(new QGroupBox(translated("Load")), "GROUPLOAD");
  auto* loads = new QGridLayout(loadGroup_);
  externalLoad_ = spin("EXTERNALLOAD", 0, 9999.9, 0.5, 1);
  externalLoad_->setToolTip(translated("Not used for force sensor"));
  // Each change of the external load goes into the setup and at once has the selection compute its
  // loads again.
  connect(externalLoad_, &NumberBox::valueChanged, this, [this](double v) {
    setup_.externalLoad = float(v);
    selection_.ComputeRehabLoads();
  });
  // The body-weight and total load labels come from the shared load rows and are kept for
  // showLoads to fill.
  const LoadRows rows = addLoadRows(loads, externalLoad_, "REHPERCENTBW");
  percentBwLabel_ = rows.percent;
  bwLoad_ = rows.bodyWeightLoad;
  totalLoadLabel_ = rows.total;
  choices->addWidget(loadGroup_, 6, 0, 1, 3);

  // The side buttons' ids 1, 2, 3 are the side numbers RehabRow::side uses; Both is checked at the
  // start.
  choices->addWidget(radios("SIDE", "Side", {"Both", "Left", "Right"}, side_, this, Qt::Horizontal), 7, 0, 1, 3);
  side_->button(1)->setChecked(true);
  connect(side_, &QButtonGroup::idClicked, this, [this] { showSide(); });
  startStop_ = button("BUTTONSTARTSTOP", "START", this, [this] { StartStopRehabTest(); });
  choices->addWidget(startStop_, 8, 0);
  sideLine_ = figure("SIDESTR");
  loadLine_ = figure("LOADSTR");
  choices->addWidget(sideLine_, 8, 1);
  choices->addWidget(loadLine_, 8, 2);
  // The stretch under the last row keeps the choices packed at the top of their column.
  choices->setRowStretch(9, 1);
  layout->addLayout(choices, 1, 0);

  auto* region = new ChartRegion(kTestChartRegion);
  region->setObjectName(QStringLiteral("GRAPHREH"));
  region->setMinimumSize(420, 300);
  // chart_ owns the ResultChart drawing into the region, while the region widget itself goes to
  // the layout.
  chart_ = std::make_unique<charts::ResultChart>(region);
  layout->addWidget(region, 1, 1);
  layout->addWidget(buildListGroup(), 2, 0, 1, 2);
  // The chart's column takes the spare width, and the choices-and-chart row and the list row share
  // the height 3 to 2.
  layout->setColumnStretch(1, 1);
  layout->setRowStretch(1, 3);
  layout->setRowStretch(2, 2);
  return tab;
}

QWidget* RehabTestWindow::buildListGroup() {
  auto* box = new QWidget;
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel(translated("Current test:")));
  auto* view = named(new QTableView, "LISTRESULT");
  // list_ must exist before showResultTitles, which adds its columns to it.
  list_ = rehabListView(view, rows_);
  // Until a test type names them.
  showResultTitles({translated("Result1"), translated("Result2"), translated("Result3")});
  // Four trials in sight on a small screen too, rather than two squeezed under the chart (the
  // choices beside the chart leave no room for a fifth at 768 pixels).
  testkit::showAtLeastRows(view, 4);
  layout->addWidget(view);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(button("BUTTONSAVE", "Save test(s)", this, [this] {
    // A result of 0 returns at once, leaving on the info line whatever the save told through
    // setInfo; only a save that returned more clears the dropped-choice and person notes.
    if (multichannel_test::SaveRehabTrials(rows_, [this](const QString& text) { setInfo(text); }) == 0) return;
    noteSaved();
    forgetChoiceDrop();  // what a change dropped is no longer news
    personNote_.clear();
    showInfo();
  }));
  buttons->addWidget(button("BUTTONERASE", "Delete Marked test", this, [this] {
    // listButton runs each list action; DeleteMarkedRehabTrials reports true only when rows went.
    listButton([this] { return DeleteMarkedRehabTrials(rows_); });
  }));
  buttons->addWidget(button("BUTTONSMRTERASE", "Delete all except best trials", this, [this] {
    listButton([this] {
      // KeepBestRehabTrials returns nothing, so this action reports true whatever it deleted.
      KeepBestRehabTrials(rows_);
      return true;
    });
  }));
  buttons->addWidget(button("BUTTONERASE:2", "Reset", this, [this] {
    listButton([this] {
      // The dropped-choice note is forgotten before the delete, so it goes even when the delete
      // fails.
      forgetChoiceDrop();
      ResetRehabTrials(rows_);
      return true;
    });
  }));
  layout->addLayout(buttons);
  return box;
}

QWidget* RehabTestWindow::buildForceTab() {
  auto* tab = new QWidget;
  auto* layout = new QVBoxLayout(tab);
  useAd_ = named(new QCheckBox(translated("Use A/D")), "USEAD");
  // Ticking the box stores the setting, shows or hides the channel controls, and has the selection
  // check again whether it is ready.
  connect(useAd_, &QCheckBox::toggled, this, [this](bool on) {
    setup_.useAd = on;
    ShowRehabChannelControls();
    selection_.recheckSelection();
  });
  layout->addWidget(useAd_);
  adGroup_ = named(new QGroupBox, "GROUPADCH1");
  auto* grid = new QGridLayout(adGroup_);
  grid->addWidget(radios("ADCH", "Active", {"CH1", "CH2"}, adChannel_, this, Qt::Horizontal), 0, 0);
  connect(adChannel_, &QButtonGroup::idClicked, this, [this](int channel) {
    // The clicked button's id is stored as the channel number, so ids 1 and 2 are channels 1 and
    // 2; showSetup checks the button by the same number.
    setup_.adChannel = channel;
    selection_.recheckSelection();
  });
  grid->addWidget(radios("AD1TYPE", "A/D CH1 type", {"Force", "Accelerometer"}, ad1Type_, this, Qt::Horizontal), 0, 1);
  // Button 2 (Accelerometer) becomes type 5 and button 1 (Force) type 2; showSetup maps 5 back to
  // button 2 and any other type to button 1.
  connect(ad1Type_, &QButtonGroup::idClicked, this, [this](int id) { onAd1Type(id == 2 ? 5 : 2); });
  force1Sensor_ = named(new QComboBox, "FORCE1SENSORDESCR");
  force1Sensor_->setToolTip(translated("Sensor on A/D CH1"));
  force2Sensor_ = named(new QComboBox, "FORCE2SENSORDESCR");
  // textActivated fires only on the operator's pick, not when fillSensorList refills or sets the
  // box.
  connect(force1Sensor_, &QComboBox::textActivated, this, [this](const QString& s) { chooseSensor(RehabSensor::Channel1, s); });
  connect(force2Sensor_, &QComboBox::textActivated, this, [this](const QString& s) { chooseSensor(RehabSensor::Channel2, s); });
  grid->addWidget(new QLabel(translated("Sensor CH1")), 1, 0);
  grid->addWidget(force1Sensor_, 1, 1);
  grid->addWidget(new QLabel(translated("Sensor CH2")), 2, 0);
  grid->addWidget(force2Sensor_, 2, 1);
  yMinF_ = spin("YMINF", -99999, 99999, 100, 0);
  yMaxF_ = spin("YMAXF", -99999, 99999, 100, 0);
  // Applied when editing ends, not on each keystroke, so the graph scale does not jump while a
  // number is typed.
  for (NumberBox* s : {yMinF_, yMaxF_}) connect(s, &QAbstractSpinBox::editingFinished, this, [this] { applyForceScale(); });
  grid->addWidget(new QLabel(translated("Y-axis Min:")), 3, 0);
  grid->addWidget(yMinF_, 3, 1);
  grid->addWidget(new QLabel(translated("Y-axis Max:")), 4, 0);
  grid->addWidget(yMaxF_, 4, 1);
  // Zeroing goes straight to the test for the channel named.
  grid->addWidget(button("BUTTONZEROAD1", "Zero A/D CH1", this, [this] { test_.zeroChannel1(); }), 5, 0);
  grid->addWidget(button("BUTTONZEROAD2", "Zero A/D CH2", this, [this] { test_.zeroChannel2(); }), 5, 1);
  // The threshold starts the isometric measuring of the channel's force, so it goes with the channel.
  forceThreshold_ = spin("FORCETHRESHOLD", 0, 99999.9, 1, 1);
  connect(forceThreshold_, &NumberBox::valueChanged, this, [this](double v) {
    // The threshold only goes into the setup; no selection check follows, as it does for the use
    // boxes.
    setup_.forceThreshold = float(v);
  });
  grid->addWidget(new QLabel(translated("Force Threshold [N]:")), 6, 0);
  grid->addWidget(forceThreshold_, 6, 1);
  layout->addWidget(adGroup_);
  layout->addStretch(1);
  return tab;
}

QWidget* RehabTestWindow::buildAngleTab() {
  auto* tab = new QWidget;
  auto* layout = new QGridLayout(tab);
  useAngle_ = named(new QCheckBox(translated("Use Angle CH1")), "USEANGLE1");
  connect(useAngle_, &QCheckBox::toggled, this, [this](bool on) {
    setup_.useAngle1 = on;
    ShowRehabChannelControls();
    selection_.recheckSelection();
  });
  layout->addWidget(useAngle_, 0, 0, 1, 3);
  startAngle_ = spin("STARTANGLE", -999.9, 999.9, 1, 1);
  auto* startPrompt = new QLabel(translated("Start Angle:"));
  auto* startUnit = new QLabel(translated("Degrees"));
  // The three start angle controls are kept together so they can be shown or hidden at once.
  startAngleControls_ = {startPrompt, startAngle_, startUnit};
  layout->addWidget(startPrompt, 1, 0);
  layout->addWidget(startAngle_, 1, 1);
  layout->addWidget(startUnit, 1, 2);
  angleGroup_ = named(new QGroupBox, "GROUPANGLE1");
  auto* grid = new QGridLayout(angleGroup_);
  angleSensor_ = named(new QComboBox, "ANGLE1SENSORDESCR");
  angleSensor_->setToolTip(translated("Angle sensor CH1"));
  connect(angleSensor_, &QComboBox::textActivated, this, [this](const QString& s) { chooseSensor(RehabSensor::Angle, s); });
  jointName_ = named(new QLineEdit, "ANGLE1DESCR");
  jointName_->setMaxLength(20);
  // textChanged fires on every keystroke, so the selection is checked again with each letter of
  // the joint name.
  connect(jointName_, &QLineEdit::textChanged, this, [this](const QString& text) {
    setup_.angle1Descr = text;
    selection_.recheckSelection();
  });
  angleActual_ = spin("ANGLE1ACTUAL", -999.9, 999.9, 1, 1);
  grid->addWidget(new QLabel(translated("Sensor")), 0, 0);
  grid->addWidget(angleSensor_, 0, 1, 1, 2);
  grid->addWidget(new QLabel(translated("Joint")), 1, 0);
  grid->addWidget(jointName_, 1, 1, 1, 2);
  grid->addWidget(new QLabel(translated("Angle should now be:")), 2, 0);
  grid->addWidget(angleActual_, 2, 1);
  grid->addWidget(new QLabel(translated("Degrees")), 2, 2);
  // calibrationLine_ beside it is where the result of calibrating is shown.
  grid->addWidget(button("BUTTONCALIBRATEANGLE", "Calibrate", this, [this] { test_.calibrateAngle(); }), 3, 0);
  calibrationLine_ = named(new QLabel, "CALIBRATIONLINE");
  calibrationLine_->setWordWrap(true);
  grid->addWidget(calibrationLine_, 3, 1, 1, 2);
  layout->addWidget(angleGroup_, 2, 0, 1, 3);
  angleNote_ = named(new QLabel(translated("Note that only min and max will be stored for the angle measured in rehab test")),
                     "STRINGANGINFO");
  angleNote_->setWordWrap(true);
  layout->addWidget(angleNote_, 3, 0, 1, 3);
  // "Use Angle CH1" shows one of the start angle and the note: each keeps its room while hidden, so
  // nothing on the tab moves under the pointer when the box is ticked.
  for (QWidget* w : std::initializer_list<QWidget*>{startPrompt, startAngle_, startUnit, angleNote_}) {
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
  }
  layout->setRowStretch(4, 1);
  layout->setColumnStretch(3, 1);
  return tab;
}

QWidget* RehabTestWindow::buildEncoderTab() {
  auto* tab = new QWidget;
  auto* layout = new QVBoxLayout(tab);
  auto* encoderBox = new QGroupBox(translated("Encoder"));
  auto* grid = new QGridLayout(encoderBox);
  encoder_ = named(new QComboBox, "ENCODERDESCR");
  encoder_->setToolTip(translated("Select encoder"));
  connect(encoder_, &QComboBox::textActivated, this, [this](const QString& s) { chooseSensor(RehabSensor::Encoder, s); });
  displacementThreshold_ = testkit::intSpin("DISPLACEMENTTHRESHOLD", 1, 999, 10);
  // The value is in centimetres, as the unit label beside it says, and goes only into the setup.
  connect(displacementThreshold_, &QSpinBox::valueChanged, this, [this](int v) {
    setup_.displacementThreshold = v;
  });
  grid->addWidget(new QLabel(translated("Encoder:")), 0, 0);
  grid->addWidget(encoder_, 0, 1);
  grid->addWidget(new QLabel(translated("Minimum load displacement required:")), 1, 0);
  grid->addWidget(displacementThreshold_, 1, 1);
  grid->addWidget(named(new QLabel(translated("cm")), "DISPLACEMENTUNIT"), 1, 2);
  layout->addWidget(encoderBox);
  auto* velocityBox = new QGroupBox(translated("Velocity graph"));
  auto* velocity = new QGridLayout(velocityBox);
  yMaxVel_ = spin("YMAXVEL", -99999.9, 99999.9, 0.5, 1);
  yMinVel_ = spin("YMINVEL", -99999.9, 99999.9, 0.5, 1);
  for (NumberBox* s : {yMaxVel_, yMinVel_})
    connect(s, &QAbstractSpinBox::editingFinished, this, [this] { applyVelocityScale(); });
  velocity->addWidget(new QLabel(translated("Y-axis Max:")), 0, 0);
  velocity->addWidget(yMaxVel_, 0, 1);
  velocity->addWidget(new QLabel(translated("Y-axis Min:")), 1, 0);
  velocity->addWidget(yMinVel_, 1, 1);
  layout->addWidget(velocityBox);
  layout->addStretch(1);
  return tab;
}

// Columns 3 to 5 under the titles of the test type.
void RehabTestWindow::showResultTitles(const std::array<QString, 3>& titles) {
  // The pointers to members map columns 3, 4, 5 onto result1, result2, result3 in turn.
  QString RehabRow::*const fields[] = {&RehabRow::result1, &RehabRow::result2, &RehabRow::result3};
  for (int i = 0; i < 3; ++i)
    list_->addColumn(3 + i, QStringLiteral("@s8"), MarkedList::fieldOf(rows_.rows.rowsForMarking(), fields[i]), titles[size_t(i)]);
}

void RehabTestWindow::fillSensorList(QComboBox* list, std::optional<int32_t> type, bool byTypeKey,
                                     const QString& chosen) {
  // The blocker keeps clearing and refilling the box from reaching any of its handlers.
  const QSignalBlocker quiet(list);
  list->clear();
  list->addItems(multichannel_test::rehabSensorList(type, byTypeKey));
  // The saved description is trimmed before the lookup; when it is not in the list, findText gives
  // -1 and the box is left with no selection.
  list->setCurrentIndex(list->findText(chosen.trimmed()));
  // With no type given the hint is asked for type 0.
  testkit::showEmptyListHint(list, testkit::EmptyListHint::Sensor, type.value_or(0));
}

void RehabTestWindow::fillChannel1Sensors() {
  // The channel 1 list follows setup_.ad1Type, force or accelerometer, and is filtered by type
  // key.
  fillSensorList(force1Sensor_, setup_.ad1Type, true, setup_.force1SensorDescr);
}

// The settings into the controls, without their handlers.
void RehabTestWindow::showSetup() {
  // Every blocker lives to the end of the function, so none of the settings written below reaches
  // the handlers that would write setup_ back or check the selection again.
  std::vector<std::unique_ptr<QSignalBlocker>> quiet;
  for (QObject* o : std::initializer_list<QObject*>{useAd_, adChannel_, ad1Type_, yMinF_, yMaxF_, forceThreshold_, useAngle_,
                                                    jointName_, externalLoad_, displacementThreshold_, yMaxVel_, yMinVel_})
    quiet.push_back(std::make_unique<QSignalBlocker>(o));
  useAd_->setChecked(setup_.useAd != 0);
  adChannel_->button(setup_.adChannel)->setChecked(true);
  ad1Type_->button(setup_.ad1Type == 5 ? 2 : 1)->setChecked(true);
  yMinF_->setValue(setup_.yMinF);
  yMaxF_->setValue(setup_.yMaxF);
  forceThreshold_->setValue(setup_.forceThreshold);
  useAngle_->setChecked(setup_.useAngle1 != 0);
  jointName_->setText(setup_.angle1Descr);
  externalLoad_->setValue(setup_.externalLoad);
  displacementThreshold_->setValue(setup_.displacementThreshold);
  yMaxVel_->setValue(setup_.yMaxVel);
  yMinVel_->setValue(setup_.yMinVel);
  // The sensor lists block their own signals in fillSensorList; the angle and channel 1 lists
  // filter by type key, the encoder and channel 2 lists do not.
  fillSensorList(angleSensor_, kSensorAngle, true, setup_.angle1SensorDescr);
  fillChannel1Sensors();
  fillSensorList(encoder_, kSensorLinearEncoder, false, setup_.encoderDescr);
  // Channel 2 measures force only: an encoder or angle sensor there would give its calibration to a force.
  fillSensorList(force2Sensor_, kSensorForce, false, setup_.force2SensorDescr);
}

}  // namespace kinovar::multichannel_windows
