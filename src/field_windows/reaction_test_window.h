// TestReaction, "Reaction test": after the calibration run at opening, the operator chooses a
// person, the sides and the number of trials and starts a test; the window gives the stimulus
// (the light ?ELLIPSE1, the sound or both) after a random wait, takes the answer (space bar or
// right mouse button anywhere in the window; a focused list or button does not take the space),
// lists the times, charts them as bars and saves the test (field_test/reaction_save.h). No
// measuring unit is used; the window ticks once a second.
#pragma once
#include <memory>

#include "charts/result_chart.h"
#include "field_test/reaction_test.h"
#include "testkit/test_window.h"
#include "trials/test_clock.h"

class QAction;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace kinovar::testkit {
class PersonChoice;
}

namespace kinovar::field_windows {

// The stimulus light ?ELLIPSE1: yellow while the visual stimulus shows, black otherwise.
class ReactionLight final : public QWidget {
 public:
  ReactionLight() {
    setObjectName(QStringLiteral("ELLIPSE1"));
    setMinimumSize(120, 120);
  }
  void setOn(bool on);
  bool on() const { return on_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool on_ = false;
};

// The bars of the trials' times (colour 1), titled `title` (translated); no rows, no bars.
charts::ResultData reactionChartData(const std::vector<field_test::ReactionRow>& rows, const QString& title);

class ReactionTestWindow : public testkit::LiveTestWindow {
  Q_OBJECT
 public:
  explicit ReactionTestWindow(QWidget* parent = nullptr);
  ~ReactionTestWindow() override;

  // The stopwatch, the random waits and the clock of a save, replaced by tests before openTest().
  void useTiming(std::unique_ptr<field_test::Stopwatch> stopwatch, field_test::WaitDraw wait, trials::TestClock saving);

  field_test::ReactionTest& test() { return *test_; }
  testkit::PersonChoice& persons() { return *persons_; }
  // A test runs for the person shown (its lists are closed meanwhile; the calibration run is no
  // one's).
  bool underWay() const override { return !test_->idle() && !test_->calibrating(); }
  // The lists are closed while the test runs; nothing waits to be armed.
  // Its line is always quiet, and it arms nothing.
  testkit::LineQuiet lineQuiet() const override { return {}; }
  void arm() override {}
  void hold() override {}
  const char* familyDisarmedUntil() const override { return nullptr; }
  const charts::ChartModel& chart() const;
  bool lightOn() const;

  // The handlers, as the controls call them (public for the tests that drive the window).
  void startTest();
  void saveTest();
  void resetTest();
  void answer();  // the alert key: space bar or right mouse button

 protected:
  void fillDropLists() override;
  bool readyToStart() override;
  void afterTick() override;
  bool hasUnsavedData() const override { return !test_->rows().empty(); }
  void endUnderWay(const char* why) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();
  QWidget* buildChoices();
  QWidget* buildResults();
  void makeTest();
  void showTest();
  void drawChart();

  std::unique_ptr<field_test::Stopwatch> stopwatch_ = field_test::steadyStopwatch();
  field_test::WaitDraw wait_ = field_test::randomWait();
  trials::TestClock savingClock_ = trials::TestClock::system();
  std::unique_ptr<field_test::ReactionTest> test_;
  size_t chartedRows_ = 0;

  testkit::PersonChoice* persons_ = nullptr;
  QComboBox *groupList_ = nullptr, *personList_ = nullptr;
  QGroupBox* groupControls_ = nullptr;
  QButtonGroup *side_ = nullptr, *dominantSide_ = nullptr;
  QSpinBox* trials_ = nullptr;
  QMenu* stimulusMenu_ = nullptr;
  QAction *audible_ = nullptr, *visual_ = nullptr;
  ReactionLight* light_ = nullptr;
  QLabel *info_ = nullptr, *failures_ = nullptr, *average_ = nullptr;
  QLabel* status_ = nullptr;  // STATUSLINE: what the window is doing
  QTableWidget* list_ = nullptr;
  QPushButton *save_ = nullptr, *reset_ = nullptr;
  std::unique_ptr<charts::ResultChart> chart_;
};

// Hands TestReaction to the menu.
void provideReactionWindow();

}  // namespace kinovar::field_windows
