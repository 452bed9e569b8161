// TestAdvanced, "Advanced test": up to fifteen channels of the unit (encoder, four A/D channels,
// two joint angles, eight EMG channels) shown in eight live graphs and recorded into raw curve
// blocks. The window holds one multichannel_test::AdvancedTest and wires its controls, its tick
// and its menus to it; its files follow the window's parts: advanced_window_build.cpp (tabs,
// menus, controls), advanced_window_channels.cpp (sensor lists and look-ups, person and exercise,
// loads, EMG set-ups), advanced_window_graphs.cpp (the live graphs, their scales, the EMG mode and
// the side), advanced_test_window.cpp (settings, link start, tick, rate, START/STOP, closing).
#pragma once
#include <QPointer>
#include <array>

#include "multichannel_test/advanced_test.h"
#include "multichannel_windows/advanced_choices.h"
#include "multichannel_windows/advanced_setup.h"
#include "multichannel_windows/multichannel_controls.h"
#include "registers/emg_setups.h"
#include "testkit/test_window.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace kinovar {
class NumberBox;
}

namespace kinovar::testkit {
class PersonChoice;
class ExerciseChoice;
}  // namespace kinovar::testkit

namespace kinovar::multichannel_windows {

// The tabs, by index.
enum class AdvancedTab : int { Run, Force, Angle, Emg, Encoder, Video };

class AdvancedTestWindow : public testkit::LiveTestWindow {
  Q_OBJECT
 public:
  explicit AdvancedTestWindow(QWidget* parent = nullptr);
  ~AdvancedTestWindow() override;

  multichannel_test::AdvancedTest& test() { return test_; }
  bool underWay() const override { return test_.underWay(); }
  // Every recording begins at a START of its own: nothing waits to be armed.
  // Its line is always quiet, and it arms nothing.
  testkit::LineQuiet lineQuiet() const override { return {}; }
  void arm() override {}
  void hold() override {}
  const char* familyDisarmedUntil() const override { return nullptr; }
  const AdvancedSetup& setup() const { return setup_; }
  testkit::PersonChoice& persons() { return *persons_; }
  testkit::ExerciseChoice& exercises() { return *exercises_; }
  // The loads of the person and exercise chosen with the load entries as they show now.
  AdvancedLoads loads() const;
  float frictionLoad() const;
  int32_t emgMode() const;  // 1 millivolts, 2 per cent, as the menu shows it

  // The handlers, as the controls and menus call them (public for the tests that drive the window).
  void pressStartStop();
  void chooseRate(int framesPerSecond);  // "1 kHz", "100 Hz"
  void openGraph(AdvancedGraph graph);
  // Checks the items of "&Display graph" whose graph window is open.
  void markOpenGraphs(QMenu* display);
  void chooseEmgMode(int mode);  // 1 millivolts, 2 per cent
  void chooseSide(int side);     // 1 both, 2 left, 3 right
  int shownSide() const;
  void saveEmgSetup();
  void recallEmgSetup();
  registers::EmgSetup emgSetup() const;

 protected:
  void fillDropLists() override;
  void bindSettings(trials::WindowSettings& settings) override;
  bool readyToStart() override;
  ReadTick readFrames() override;
  void afterTick() override;
  bool hasUnsavedData() const override { return test_.measuring(); }
  void endUnderWay(const char* why) override { test_.endUnderWay(why); }
  void closing() override;
  bool event(QEvent* event) override;

 private:
  struct AdControls {
    QCheckBox* use = nullptr;
    QGroupBox* group = nullptr;
    QComboBox* sensor = nullptr;
    QLineEdit* description = nullptr;
    QButtonGroup* type = nullptr;  // channels 1 and 2
  };

  // advanced_window_build.cpp
  void build();
  void buildMenus(QMenuBar* menus, QMenu* options);
  QWidget* buildRunTab();
  QWidget* buildForceTab();
  QWidget* buildAngleTab();
  QWidget* buildEmgTab();
  void normalizeSelected();
  QWidget* buildEncoderTab();
  QWidget* buildVideoTab();
  NumberBox* scaleEntry(const char* name, float* value, void (AdvancedTestWindow::*apply)());
  void showSetup();
  void applyModel();

  // advanced_window_channels.cpp
  void connectChannels();
  bool lookupAdSensor(int n);
  bool lookupAngleSensor(int n);
  bool lookupEncoderSensor();
  void chooseAdSensor(int n);
  void chooseAdType(int n, int type);
  void chooseEncoderType(int type);
  void onPersonChosen();
  void onExerciseChosen();
  void applyPersonExercise();
  void showLoads();
  void showReadiness();
  void markUsedTabs();
  void applyUse();
  void writeChoices(multichannel_test::AdvancedSettings& s, multichannel_test::AdvancedHeaderTexts& h) const;

  // advanced_window_graphs.cpp
  void connectGraphs();
  void handOverTexts(AdvancedGraph graph);
  void showEmgCurves();
  void applyForceScale();
  void applyAccelerationScale();
  void applyVelocityScale();
  void applyEmgScale();
  void takeYMaxVel();
  void encoderTextsChanged();
  void setGraphRate(int framesPerSecond);

  void redisplay();
  void holdChoices(bool held);
  void setInfo(const QString& text);
  void say(const QString& text);
  void unitWentAway() override;

  multichannel_test::AdvancedTest test_;
  AdvancedSetup setup_;
  std::array<float, 4> sensorOffset_{};
  std::array<float, 4> zeroCorrection_{};
  float bodyWeightKg_ = 0;
  int32_t exerciseType_ = 0;
  int32_t exercisePercent_ = 0;
  int rate_ = 100;
  bool fastRateSent_ = false;
  QPointer<QWidget> video_;
  QString testInfoSeen_;  // the test's own status line, shown when it changes

  QMenu *emgMenu_ = nullptr, *sideMenu_ = nullptr;
  QAction *millivolts_ = nullptr, *percent_ = nullptr;
  QAction* emgGraph_ = nullptr;  // &EMG of &Display graph
  std::array<QAction*, 3> sides_{};
  QTabWidget* tabs_ = nullptr;
  QLabel *info_ = nullptr, *testTime_ = nullptr, *percentBw_ = nullptr, *bwPercentLoad_ = nullptr,
         *totalLoad_ = nullptr;
  QComboBox *groupList_ = nullptr, *personList_ = nullptr, *exerciseList_ = nullptr;
  testkit::PersonChoice* persons_ = nullptr;
  testkit::ExerciseChoice* exercises_ = nullptr;
  QPushButton *startStop_ = nullptr, *fastRate_ = nullptr, *slowRate_ = nullptr, *newPerson_ = nullptr;
  QLineEdit* description_ = nullptr;
  NumberBox *externalLoad_ = nullptr, *wheelInertia_ = nullptr, *friction_ = nullptr;
  QSpinBox* terminateAfter_ = nullptr;
  QGroupBox *loadGroup_ = nullptr, *inertiaGroup_ = nullptr, *resistanceGroup_ = nullptr;
  std::array<AdControls, 4> ad_{};
  QGroupBox* adGroupV4_ = nullptr;
  std::array<AngleControls, 2> angle_{};
  EmgTab emgTab_;
  QCheckBox *useEncoder_ = nullptr, *showWork_ = nullptr, *activateVideo_ = nullptr;
  QButtonGroup* encoderType_ = nullptr;
  QComboBox *linearEncoder_ = nullptr, *rotaryEncoder_ = nullptr;
  QGroupBox* encoderGroup_ = nullptr;
  NumberBox *yMinF_ = nullptr, *yMaxF_ = nullptr, *yMinAcc_ = nullptr, *yMaxAcc_ = nullptr, *yMinVel_ = nullptr,
            *yMaxVel_ = nullptr;
};

// Hands TestAdvanced to the menu.
void provideAdvancedWindows();

}  // namespace kinovar::multichannel_windows
