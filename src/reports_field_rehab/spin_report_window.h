// VuVeSpinGraph, "VuVe Multi Gym": the stored flywheel training of one person, exercise and side
// as a bar chart, either the repetitions of one loaded set ("Normal", stepped through with
// Next/Previous or PgUp/PgDn) or the history log, a bar per training day ("History"). It builds
// the log on command from the sets (spin_report_log.h) and deletes it after a question, and takes
// its data out as a text file, an exchange file and a printed graph (spin_report_output.h).
//
// A kit window (testkit/kit_window.h: no unit, no ticks), run modally on the frame's logical
// thread. Its settings are the flywheel test window's subkey VuVeSpinSetup: all eight values are
// read with their substitutes and written back at close.
#pragma once
#include <memory>
#include <vector>

#include "field_test/spin_save.h"
#include "field_test/spin_setup.h"
#include "field_windows/spin_chart.h"
#include "reports_field_rehab/spin_report_log.h"
#include "reports_field_rehab/spin_report_sets.h"
#include "testkit/kit_window.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;

namespace kinovar::charts {
class ResultChart;
struct ChartModel;
}  // namespace kinovar::charts
namespace kinovar::testkit {
class ExerciseChoice;
class PersonChoice;
}  // namespace kinovar::testkit

namespace kinovar::reports_field_rehab {

class SpinReportWindow : public testkit::KitWindow {
  Q_OBJECT
 public:
  explicit SpinReportWindow(QWidget* parent = nullptr);
  ~SpinReportWindow() override;

  field_test::SpinSetup& setup() { return setup_; }
  testkit::PersonChoice& persons() { return *persons_; }
  testkit::ExerciseChoice& exercises() { return *exercises_; }
  const SpinSets& loaded() const { return loaded_; }
  // The set pointer (1-based) and the set the Normal graph shows; none while nothing is loaded.
  int setPointer() const { return setPointer_; }
  const SpinSetRow* shownSet() const;
  const charts::ChartModel& chart() const;
  const QString& info() const { return infoText_; }

  // The handlers, as the controls call them (public for the tests that drive the window).
  void LoadSpinSets();
  void DrawSpinGraph();
  void CreateSpinLog();
  void DeleteSpinLog();
  void nextSet();       // PgUp
  void previousSet();   // PgDn
  void stepPerson();    // F11
  void stepExercise();  // F12
  void chooseSide(int16_t side);
  void chooseGraph(field_windows::SpinGraph graph);
  void chooseMeasure(field_test::SpinMeasure measure);
  void setReportFromDate(int32_t date);
  void copyGraph();
  void printGraph();
  void exportText();
  void exportExchange();
  void viewTextFile();

 protected:
  void fillDropLists() override;
  void bindSettings(trials::WindowSettings& settings) override;
  void closing() override;

 private:
  void build();
  void buildMenus(QMenu* options);
  void buildKeys();
  QWidget* buildChoices();
  QWidget* buildTabs();
  QWidget* buildSetupTab();
  QWidget* buildLogTab();
  QWidget* buildGraphControls();
  void connectChoices();
  void showSettings();
  void chooseGroupAtOpening();
  void showPicture();
  void enableSteps();
  void setInfo(const QString& text);
  void readHistory();
  field_test::SpinLogOf chosenLog() const;
  SpinLogRule logRule() const;
  bool bothChosen() const;

  field_test::SpinSetup setup_;
  field_test::SpinMeasure measure_ = field_test::SpinMeasure::Power;
  field_windows::SpinGraph graph_ = field_windows::SpinGraph::History;
  int16_t side_ = 1;
  int32_t reportFromDate_ = 0;  // REPORTFROMDATE: the first test date loaded
  SpinSets loaded_;
  int setPointer_ = 1;
  int shownSetRow_ = -1;        // the SpinSetQueue row the Normal graph shows (0-based)
  std::vector<field_test::SpinLogDay> history_;  // the days of the history last drawn
  field_test::SpinMeasure historyMeasure_ = field_test::SpinMeasure::Power;
  bool tooManyTold_ = false;    // "To many records in log file" for toldLog_
  field_test::SpinLogOf toldLog_{};
  QString infoText_;

  QComboBox *groupList_ = nullptr, *personList_ = nullptr, *exerciseList_ = nullptr;
  testkit::PersonChoice* persons_ = nullptr;
  testkit::ExerciseChoice* exercises_ = nullptr;
  QButtonGroup *sides_ = nullptr, *graphs_ = nullptr, *measures_ = nullptr;
  QLabel *picture_ = nullptr, *info_ = nullptr;
  QDateEdit *reportFrom_ = nullptr, *logFrom_ = nullptr;
  QPushButton *next_ = nullptr, *previous_ = nullptr;
  QSpinBox *barColour_ = nullptr, *background_ = nullptr, *percentArtifact_ = nullptr, *avgNoSet_ = nullptr;
  QCheckBox* firstAsRef_ = nullptr;
  std::unique_ptr<charts::ResultChart> chart_;
};

}  // namespace kinovar::reports_field_rehab
