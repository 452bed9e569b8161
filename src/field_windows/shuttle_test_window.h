// TestShuttle, "Shuttle run test": the operator lists up to 15 runners by choosing persons, starts
// the paced test (field_test/shuttle_pacing.h), marks a late runner by clicking the runner's row
// (or Enter on it), and saves one ShuttleRun record per runner. No measuring unit is used; the
// window's 50 ms tick paces the test. A warning is only ever an explicit click or Enter: a row
// selected by the program or by the arrow keys warns nobody.
#pragma once
#include <functional>

#include "field_test/shuttle_pacing.h"
#include "testkit/test_window.h"
#include "trials/test_clock.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;

namespace kinovar::testkit {
class PersonChoice;
}

namespace kinovar::field_windows {

class ShuttleTestWindow : public testkit::LiveTestWindow {
  Q_OBJECT
 public:
  explicit ShuttleTestWindow(QWidget* parent = nullptr);
  ~ShuttleTestWindow() override;

  // The clocks the window reads, replaced by tests before openTest(): the pacing's monotonic clock
  // (hundredths of a second) and the day and time of a save.
  void useClocks(std::function<int64_t()> pacing, trials::TestClock saving);

  field_test::ShuttleTest& test() { return test_; }
  testkit::PersonChoice& persons() { return *persons_; }
  // The paced test runs for the group shown (its lists are closed meanwhile).
  bool underWay() const override { return test_.running(); }
  // The lists are closed while a run goes on; nothing waits to be armed.
  // Its line is always quiet, and it arms nothing.
  testkit::LineQuiet lineQuiet() const override { return {}; }
  void arm() override {}
  void hold() override {}
  const char* familyDisarmedUntil() const override { return nullptr; }

  // The handlers, as the controls call them (public for the tests that drive the window).
  void startTest();
  void saveTest();
  void resetTest();
  void deleteRunner();
  void moveRunner(int step);  // -1 up, +1 down
  void warnRow(int row);      // a click or Enter on a runner row
  void setWarningCue(bool on);

 protected:
  void fillDropLists() override;
  bool readyToStart() override;
  void afterTick() override;
  bool hasUnsavedData() const override { return !test_.runners().empty(); }
  void endUnderWay(const char* why) override;

 private:
  void build();
  QWidget* buildChoices();
  QWidget* buildRunners();
  void buildMenus(QMenu* options, QMenu* sounds);
  void showFigures();
  void showRunners();
  void showControls();
  void onEnded();
  int selectedRow() const;

  std::function<int64_t()> pacingClock_ = field_test::steadyHundredths;
  trials::TestClock savingClock_ = trials::TestClock::system();
  field_test::ShuttleTest test_{[this] { return pacingClock_(); }};

  testkit::PersonChoice* persons_ = nullptr;
  QComboBox *groupList_ = nullptr, *personList_ = nullptr;
  QGroupBox* groupControls_ = nullptr;
  QMenu *optionsMenu_ = nullptr, *soundsMenu_ = nullptr;
  QAction* warningCue_ = nullptr;
  QLabel *speed_ = nullptr, *level_ = nullptr, *shuttle_ = nullptr, *vo2_ = nullptr, *info_ = nullptr;
  QLineEdit* description_ = nullptr;
  QTableWidget* list_ = nullptr;
  QPushButton *moveUp_ = nullptr, *moveDown_ = nullptr, *delete_ = nullptr, *reset_ = nullptr, *start_ = nullptr,
              *save_ = nullptr;
};

// Hands TestShuttle to the menu.
void provideShuttleWindow();

}  // namespace kinovar::field_windows
