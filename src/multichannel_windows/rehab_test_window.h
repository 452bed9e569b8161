// TestRehab, "Rehab test": the operator chooses a person, a test type (two dynamic variants or
// isometric), an exercise, a side and the sensors; the window reads the unit every 50 ms into the
// rehab test (multichannel_test/rehab_test.h), which stores each finished trial in Rehab1D and
// lists it here while the selection is ready (multichannel_test/rehab_selection.h). The list marks
// the best trial of each side and the result chart draws the listed trials. The trials wait in
// Rehab1D until "Save test(s)" or a delete, across windows and runs. Built in
// rehab_window_build.cpp (controls, menus, tabs), rehab_test_window.cpp (what they do),
// rehab_window_choices.cpp (the sensors and loads the selection works with) and
// rehab_window_graphs.cpp (the live graphs and the result chart).
#pragma once
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

#include "charts/chart_model.h"
#include "multichannel_test/rehab_selection.h"
#include "multichannel_test/rehab_test.h"
#include "multichannel_windows/rehab_chart.h"
#include "multichannel_windows/rehab_setup.h"
#include "multichannel_windows/rehab_trial_rows.h"
#include "testkit/test_window.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace kinovar {
class NumberBox;
}

namespace kinovar {
class MarkedList;
namespace charts {
class ResultChart;
}
namespace testkit {
class PersonChoice;
class ExerciseChoice;
}  // namespace testkit
}  // namespace kinovar

namespace kinovar::multichannel_windows {

class RehabTestWindow : public testkit::LiveTestWindow {
  Q_OBJECT
 public:
  explicit RehabTestWindow(QWidget* parent = nullptr);
  ~RehabTestWindow() override;

  multichannel_test::RehabTest& test() { return test_; }
  // A trial under way for the choices shown (an isometric START, a dynamic repetition begun once
  // they were ready): a change of person, group, exercise or test type ends it.
  bool underWay() const override { return test_.trialUnderWay(); }
  RehabTrialRows& trials() { return rows_; }
  const RehabSetup& setup() const { return setup_; }
  const charts::ChartModel& chart() const;
  charts::ResultChart& resultChart() { return *chart_; }
  testkit::PersonChoice& persons() { return *persons_; }
  testkit::ExerciseChoice& exercises() { return *exercises_; }
  QString info() const;
  RehabXAxis xAxis() const { return xAxis_; }

  // The handlers, as the controls call them (public for the tests that drive the window).
  // A row of the test-type list: 0 "Dynamic, Load, Concentric", 1 "... Eccentric-Concentric", 2 "Isometric".
  void chooseTestType(int row);
  void ChangeRehabTestType();
  void ShowRehabChannelControls();
  void StartStopRehabTest();
  void setXAxis(RehabXAxis axis);
  void RefreshRehabResults();
  void DrawRehabChart();

 protected:
  void fillDropLists() override;
  void bindSettings(trials::WindowSettings& settings) override;
  bool readyToStart() override;
  ReadTick readFrames() override;
  Unsaved parkUnsaved() override;
  void endUnderWay(const char* why) override;
  void disarmedChanged() override;
  // The dynamic test's encoder standing still for a second; an isometric trial waits on START.
  testkit::LineQuiet lineQuiet() const override;
  void arm() override { test_.hold(false); }
  void hold() override { test_.hold(true); }
  // An isometric trial waits on START: what a change dropped stays said until it.
  bool armedByStart() const override { return type_ != multichannel_test::RehabType::Dynamic; }
  const char* familyDisarmedUntil() const override;
  void closing() override;

 private:
  // rehab_window_build.cpp
  void build();
  void buildMenus(QMenuBar* menus, QMenu* options);
  QWidget* buildRunTab();
  QWidget* buildForceTab();
  QWidget* buildAngleTab();
  QWidget* buildEncoderTab();
  QWidget* buildListGroup();
  void showSetup();
  void fillChannel1Sensors();
  // The sensors of `type` (any type when none) from rehabSensorList, `chosen` current; empty, the
  // list names the type to register.
  void fillSensorList(QComboBox* list, std::optional<int32_t> type, bool byTypeKey, const QString& chosen);
  void showResultTitles(const std::array<QString, 3>& titles);

  // rehab_window_choices.cpp
  multichannel_test::RehabSensorState sensorState();
  void chooseSensor(multichannel_test::RehabSensor sensor, const QString& description);
  void applySelection();
  void showLoads();

  // rehab_test_window.cpp
  void onPersonChosen(int32_t person);
  // The selection after a change of person or group: the list of the person before stays in
  // Rehab1D, which the info line says as the list empties for the next person.
  void applyPersonChange();
  void onExerciseChosen(int32_t exercise);
  void onAd1Type(int type);
  void showSide();
  void setInfo(const QString& text);
  void showInfo();
  void unitWentAway() override { showInfo(); }
  void showStartStop(int32_t state);
  void listButton(const std::function<bool()>& action);
  void writeChoices(multichannel_test::RehabChoices& c, multichannel_test::RehabHeader& h) const;
  bool isometric() const { return type_ == multichannel_test::RehabType::Isometric; }

  // rehab_window_graphs.cpp
  void applyForceScale();
  void applyVelocityScale();
  void openVelocityGraph();
  void openLoadtraceGraph();
  void openForceGraph();
  void openAngleGraph();

  multichannel_test::RehabTest test_{madeClock()};
  multichannel_test::RehabSelection selection_;
  RehabTrialRows rows_;
  RehabSetup setup_;
  multichannel_test::RehabType type_ = multichannel_test::RehabType::None;
  multichannel_test::RehabVariant variant_ = multichannel_test::RehabVariant::None;
  int32_t lastType_ = 100000;  // so that the first choice always counts as a change
  bool encoderRequired_ = true;
  RehabXAxis xAxis_ = RehabXAxis::Position;
  RehabChartData chartData_;

  QMenu* graphControl_ = nullptr;
  QAction *xAxisTime_ = nullptr, *xAxisPosition_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QLabel* infoLine_ = nullptr;
  QLabel* calibrationLine_ = nullptr;  // beside Calibrate: what it did
  QString told_;  // what the test or the selection said last on the info line
  bool dropTold_ = false;  // told_ is what a change of choice dropped, said until the family is armed again
  // The trials a change of person kept for the person before and those of the person now shown that
  // came back, said after told_ until the operator's next step.
  QString personNote_;
  // The person whose trials the list holds (read from Rehab1D when the selection was last ready).
  int32_t listPerson_ = 0;
  QString listPersonName_;
  QComboBox *groupList_ = nullptr, *personList_ = nullptr, *exerciseList_ = nullptr;
  testkit::PersonChoice* persons_ = nullptr;
  testkit::ExerciseChoice* exercises_ = nullptr;
  QListWidget* typeList_ = nullptr;
  QLineEdit* description_ = nullptr;
  QGroupBox* loadGroup_ = nullptr;
  NumberBox* externalLoad_ = nullptr;
  QLabel *percentBwLabel_ = nullptr, *bwLoad_ = nullptr, *totalLoadLabel_ = nullptr;
  QButtonGroup* side_ = nullptr;
  QPushButton* startStop_ = nullptr;
  QLabel *sideLine_ = nullptr, *loadLine_ = nullptr;
  std::unique_ptr<MarkedList> list_;
  std::unique_ptr<charts::ResultChart> chart_;
  // Force sensors
  QCheckBox* useAd_ = nullptr;
  QGroupBox* adGroup_ = nullptr;
  QButtonGroup *adChannel_ = nullptr, *ad1Type_ = nullptr;
  QComboBox *force1Sensor_ = nullptr, *force2Sensor_ = nullptr;
  NumberBox *yMinF_ = nullptr, *yMaxF_ = nullptr, *forceThreshold_ = nullptr;
  // Joint angle sensor
  QCheckBox* useAngle_ = nullptr;
  NumberBox *startAngle_ = nullptr, *angleActual_ = nullptr;
  std::vector<QWidget*> startAngleControls_;
  QGroupBox* angleGroup_ = nullptr;
  QComboBox* angleSensor_ = nullptr;
  QLineEdit* jointName_ = nullptr;
  QLabel* angleNote_ = nullptr;
  // Velocity/Encoder
  QComboBox* encoder_ = nullptr;
  QSpinBox* displacementThreshold_ = nullptr;
  NumberBox *yMaxVel_ = nullptr, *yMinVel_ = nullptr;
};

// Hands TestRehab to the menu.
void provideRehabWindow();

}  // namespace kinovar::multichannel_windows
