// TestForcePlatform, "Force platform test": a person standing on a platform of four load cells,
// with up to two joint angles and eight EMG channels, shown in six live graphs; the standing
// check, the sway path and the recording are multichannel_test::PlatformTest's. The window holds
// one PlatformTest and wires its controls, tick and menus to it; its files follow the window's
// parts: platform_window_build.cpp (tabs, menus, controls, what the unit model shows),
// platform_window_choices.cpp (sensor lists and look-ups, the checks, person and exercise, the
// tab colours, the EMG set-ups), platform_window_graphs.cpp (the six live graphs, their scales,
// the sway, side and EMG display items), platform_test_window.cpp (settings, link start, tick,
// START/STOP, closing).
#pragma once
#include <QPointer>
#include <array>

#include "multichannel_test/platform_test.h"
#include "multichannel_windows/multichannel_controls.h"
#include "multichannel_windows/platform_setup.h"
#include "registers/emg_setups.h"
#include "testkit/test_window.h"

class QAction;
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
enum class PlatformTab : int { Run, Platform, Angle, Emg, Video };

// The sway graph's zoom: powers of two from 1 to 128.
inline constexpr int32_t kLargestSwayZoom = 128;

class PlatformTestWindow : public testkit::LiveTestWindow {
  Q_OBJECT
 public:
  explicit PlatformTestWindow(QWidget* parent = nullptr);
  ~PlatformTestWindow() override;

  multichannel_test::PlatformTest& test() { return test_; }
  bool underWay() const override { return test_.underWay(); }
  // Every recording begins at a START of its own: nothing waits to be armed.
  // Its line is always quiet, and it arms nothing.
  testkit::LineQuiet lineQuiet() const override { return {}; }
  void arm() override {}
  void hold() override {}
  const char* familyDisarmedUntil() const override { return nullptr; }
  const PlatformSetup& setup() const { return setup_; }
  testkit::PersonChoice& persons() { return *persons_; }
  testkit::ExerciseChoice& exercises() { return *exercises_; }
  int32_t swayZoom() const { return swayZoom_; }
  int32_t emgMode() const;  // 1 millivolts, 2 per cent, as the menu shows it

  // The handlers, as the controls and menus call them (public for the tests that drive the window).
  void pressStartStop();
  void zeroPlatform();
  void openGraph(PlatformGraph graph);
  void zoomSwayIn();
  void zoomSwayOut();
  void centreSwayGraph();
  void resetSwayPath();
  void chooseSwayTestType(int type);  // 1 eyes open, 2 eyes closed, 3 bio feedback
  void chooseSide(int side);          // 1 both, 2 left, 3 right
  void chooseEmgMode(int mode);       // 1 millivolts, 2 per cent
  void saveEmgSetup();
  void recallEmgSetup();
  registers::EmgSetup emgSetup() const;

 protected:
  void fillDropLists() override;
  void bindSettings(trials::WindowSettings& settings) override;
  bool readyToStart() override;
  ReadTick readFrames() override;
  void afterTick() override;
  bool hasUnsavedData() const override { return test_.recording(); }
  void endUnderWay(const char* why) override { test_.endUnderWay(why); }
  void closing() override;

 private:

  // platform_window_build.cpp
  void build();
  void buildMenus(QMenuBar* menus, QMenu* options);
  QWidget* buildRunTab();
  QWidget* buildPlatformTab();
  QWidget* buildAngleTab();
  QWidget* buildEmgTab();
  void normalizeSelected();
  QWidget* buildVideoTab();
  NumberBox* scaleEntry(const char* name, float* value, void (PlatformTestWindow::*apply)());
  void showSetup();
  void applyModel();

  // platform_window_choices.cpp
  void connectChoices();
  bool checkPlatformSensor();
  bool lookupPlatformSensor();
  bool lookupAngleSensor(int n);
  bool checkAngleChannel(int n);
  void onPersonOrExercise();
  void colourTabs();
  void applyUse();
  void writeChoices(multichannel_test::PlatformSettings& s, multichannel_test::PlatformHeaderTexts& h) const;
  void reportTwins();

  // platform_window_graphs.cpp
  void connectGraphs();
  void applyForceScale();
  void applyEmgScale();

  void redisplay();
  void holdChoices(bool held);
  void setInfo(const QString& text);
  void say(const QString& text);
  void unitWentAway() override;

  multichannel_test::PlatformTest test_;
  PlatformSetup setup_;
  int32_t swayZoom_ = 1;
  QPointer<QWidget> video_;
  QString testInfoSeen_;  // the test's own status line, shown when it changes

  QMenu *emgMenu_ = nullptr, *swayMenu_ = nullptr;
  QAction *millivolts_ = nullptr, *percent_ = nullptr, *emgGraph_ = nullptr, *resetSway_ = nullptr;
  std::array<QAction*, 3> swayTypes_{};
  std::array<QAction*, 3> sides_{};
  QTabWidget* tabs_ = nullptr;
  QLabel *info_ = nullptr, *testTime_ = nullptr, *swayResult_ = nullptr;
  QComboBox *groupList_ = nullptr, *personList_ = nullptr, *exerciseList_ = nullptr, *platformList_ = nullptr;
  testkit::PersonChoice* persons_ = nullptr;
  testkit::ExerciseChoice* exercises_ = nullptr;
  QPushButton *startStop_ = nullptr, *newPerson_ = nullptr;
  QLineEdit* description_ = nullptr;
  QSpinBox* terminateAfter_ = nullptr;
  QCheckBox *skipCheck_ = nullptr, *activateVideo_ = nullptr;
  std::array<AngleControls, 2> angle_{};
  EmgTab emgTab_;
  NumberBox *yMinF_ = nullptr, *yMaxF_ = nullptr;
};

// Hands TestForcePlatform to the menu.
void providePlatformWindow();

}  // namespace kinovar::multichannel_windows
