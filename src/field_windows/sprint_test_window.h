// TestSprint, "Sprint test": the operator chooses a group, a person and the start mode, sets the
// photocells and their distances (laps on a closed course, the interval filter); the window starts
// the unit in its event mode, feeds every tick's events to the run (field_test/sprint_run.h), lists
// the splits, charts them, sends them to the external display and saves the run. The run keeps the
// person who ran it: another person is taken only once the run's rows may go.
#pragma once
#include <array>
#include <memory>

#include "field_test/sprint_run.h"
#include "field_test/sprint_setup.h"
#include "field_windows/sprint_chart.h"
#include "testkit/test_window.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace kinovar {
class NumberBox;
}

namespace kinovar::charts {
class ResultChart;
struct ChartModel;
}  // namespace kinovar::charts
namespace kinovar::testkit {
class PersonChoice;
}

namespace kinovar::field_windows {

class SprintTestWindow : public testkit::LiveTestWindow {
  Q_OBJECT
 public:
  explicit SprintTestWindow(QWidget* parent = nullptr);
  ~SprintTestWindow() override;

  field_test::SprintRun& run() { return run_; }
  // A run under way (started, not ended), or in start mode 2 a runner on the mat.
  bool underWay() const override { return run_.underWay(); }
  field_test::SprintSetup& setup() { return setup_; }
  testkit::PersonChoice& persons() { return *persons_; }
  const charts::ChartModel& chart() const;
  SprintGraph graph() const { return graph_; }
  int32_t runPerson() const { return runPerson_; }

  // The handlers, as the controls call them (public for the tests that drive the window).
  void chooseStartMode(int row);  // 1 to 3, the row of ?TESTTYPESTRING; none while a run is timed or kept
  void saveTest();                // "Save Test"
  void resetTest();               // "Reset"
  void showGraph(SprintGraph graph);
  void RedrawSprintChart();

 protected:
  void fillDropLists() override;
  void bindSettings(trials::WindowSettings& settings) override;
  // Start mode 3 uses no distance for the first cell: the one kept for the other modes is stored.
  void closing() override;
  bool readyToStart() override;
  ReadTick readFrames() override;
  void afterTick() override;
  bool hasUnsavedData() const override { return !run_.rows().empty(); }
  void endUnderWay(const char* why) override;
  void disarmedChanged() override;
  testkit::LineQuiet lineQuiet() const override;
  void arm() override;
  void hold() override;
  const char* familyDisarmedUntil() const override;

 private:
  void build();
  void buildMenus(QMenu* options);
  QWidget* buildChoices();
  QWidget* buildCells();
  QWidget* buildResults();
  void connectRun();
  void showInfo(field_test::RunInfo info);
  void sayInfo();
  void showReadiness();
  void say(const QString& text);
  void unitWentAway() override;
  bool startModeLocked() const;
  void showStartModeLock();
  void showPlan();
  void showRows();
  void onSettingChanged();
  void onDistanceChanged(int k, int value);
  bool mayDropRun(int32_t next);
  void personCheck();
  void restartRun();
  void showSettings();

  field_test::SprintSetup setup_;
  field_test::SprintRun run_{setup_};
  int32_t rememberedFirstDistance_ = 0;  // PHOTOCELLS[1] while start mode 3 holds it at 0
  int32_t runPerson_ = 0;                // whose run the rows are
  field_test::RunInfo infoShown_ = field_test::RunInfo::SelectPerson;  // what the line says last
  SprintGraph graph_ = SprintGraph::Time;

  QAction *timeGraph_ = nullptr, *velocityGraph_ = nullptr;
  QComboBox *groupList_ = nullptr, *personList_ = nullptr, *testType_ = nullptr;
  testkit::PersonChoice* persons_ = nullptr;
  NumberBox* intervalFilter_ = nullptr;
  QSpinBox *cells_ = nullptr, *cycles_ = nullptr;
  QLabel *cyclesPrompt_ = nullptr, *totalDistance_ = nullptr, *info_ = nullptr;
  QCheckBox* lastEqualFirst_ = nullptr;
  std::array<QLabel*, field_test::kMaxPhotocells + 1> cellLabels_{};
  std::array<QSpinBox*, field_test::kMaxPhotocells + 1> distances_{};
  QTableWidget* list_ = nullptr;
  QPushButton *save_ = nullptr, *reset_ = nullptr;
  std::unique_ptr<charts::ResultChart> chart_;
};

// The unit's event mode for the sprint test and the running analysis, per model: "SPRINT" on the
// serial unit, the USB units' commands after OpenUsbUnit.
testkit::LinkStartPlan sprintLinkStart();

// The quiet the sprint test and the running analysis arm on: five seconds in which the mat and
// the photocells sent nothing. A runner gives no event between two cells, seconds apart on a lap,
// nor between the end cell and the walk back through one: a shorter quiet took those for the next
// runner's start.
inline constexpr double kEventsQuietSeconds = 5.0;
testkit::LineQuiet eventsQuiet(const trials::QuietTime& quiet);

// Hands TestSprint and SelectCom2 to the menu, and the display port's close to the end of the
// program. (EarlierSprintTests needs the person the sprint window has chosen; that window calls it.)
void provideFieldWindows();

}  // namespace kinovar::field_windows
