// TestVuVeSpin, "VuVe Multi Gym": the flywheel test. The operator chooses group, person, exercise,
// side and the wheel's encoder; once all three of sensor, person and exercise are chosen the window
// starts the unit's encoder stream (StartSpinUnit) and its 100 ms tick feeds every frame to the
// repetition detector (field_test/spin_detector.h), lists and charts the repetitions and saves each
// set by button or, with AutoSave, at its end (field_test/spin_save.h), keeping the training log.
// A set is stored under the person and exercise read when the unit was last started, whatever the
// lists or other windows changed since.
#pragma once
#include <QByteArray>
#include <memory>
#include <vector>

#include "field_test/spin_detector.h"
#include "field_test/spin_registers.h"
#include "field_test/spin_save.h"
#include "field_test/spin_setup.h"
#include "field_windows/spin_chart.h"
#include "link/link_worker.h"
#include "testkit/test_window.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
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
class ExerciseChoice;
class PersonChoice;
}  // namespace kinovar::testkit

namespace kinovar::field_windows {

class SpinTestWindow : public testkit::LiveTestWindow {
  Q_OBJECT
 public:
  explicit SpinTestWindow(QWidget* parent = nullptr);
  ~SpinTestWindow() override;

  field_test::SpinDetector& detector() { return detector_; }
  field_test::SpinSetup& setup() { return setup_; }
  testkit::PersonChoice& persons() { return *persons_; }
  testkit::ExerciseChoice& exercises() { return *exercises_; }
  const charts::ChartModel& chart() const;
  bool unitStarted() const { return started_; }
  bool streaming() const { return streaming_; }
  int32_t setNo() const { return setNo_; }
  float referenceLevel() const { return refLevel_; }
  const QString& status() const;

  // The handlers, as the controls call them (public for the tests that drive the window).
  void StartSpinUnit();
  // The Save button, and AutoSave at a change or close: stamped with the operator's moment.
  void SaveSpinSet();
  void ResetSpinSet();
  void RebuildSpinLog();
  void DeleteSpinLog();
  void DrawSpinChart();
  void chooseMeasure(field_test::SpinMeasure measure);
  field_test::SpinMeasure measure() const { return measure_; }
  void chooseGraph(SpinGraph graph);
  void chooseSide(int16_t side);
  void stepPerson();    // F11
  void stepExercise();  // F12
  void browseRefLevel();

 protected:
  void fillDropLists() override;
  void bindSettings(trials::WindowSettings& settings) override;
  void linkReady() override;
  ReadTick readFrames() override;
  void afterTick() override;
  void closing() override;
  bool hasUnsavedData() const override { return !detector_.rows().empty(); }
  // A pull under way for the person, exercise and measure shown (the lists close once a set has
  // its first repetition; the measure stays open).
  bool underWay() const override { return person_.id != 0 && detector_.pullUnderWay(); }
  void endUnderWay(const char* why) override;
  void disarmedChanged() override;
  // The wheel standing still for a second: the set before has ended.
  testkit::LineQuiet lineQuiet() const override;
  void arm() override { detector_.hold(false); }
  void hold() override { detector_.hold(true); }
  // Nothing else keeps the flywheel disarmed: it arms at every reversal or rest.
  const char* familyDisarmedUntil() const override { return nullptr; }
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void saveSet(const trials::TestClock& clock);
  void build();
  void buildMenus(QMenu* options);
  QWidget* buildChoices();
  QWidget* buildTabs();
  QWidget* buildSetupTab();
  QWidget* buildLogTab();
  QWidget* buildJointAngleTab();
  QWidget* buildResults();
  void connectChoices();
  void showSettings();
  void disarm();
  void onFrameEvents(const field_test::SpinFrameEvents& events);
  void addRow(const field_test::SpinRepetition& row);
  void lockChoices(bool locked);
  void setStatus(const char* text);
  // `text` (status()) said as `shown`: the same with where to go.
  void setStatus(const char* text, const QString& shown);
  void unitWentAway() override;
  void showReady();
  ReadTick readSpinStream();
  void LoadSpinRefLevel();
  void showPicture();
  void sendStreamCommands();
  void showCounters();
  field_test::SpinLogOf chosenLog() const;

  field_test::SpinSetup setup_;
  field_test::SpinDetector detector_;
  // AutoSave at the set's end stamps the set when the frame that ended it came off the line, so a
  // set read late (a question held the ticks) keeps the time it ended.
  const trials::TestClock setEndedClock_ = madeClock();
  field_test::SpinMeasure measure_ = field_test::SpinMeasure::Power;
  SpinGraph graph_ = SpinGraph::History;
  int16_t side_ = 1;
  int32_t setNo_ = 1;
  float refLevel_ = 0;
  bool started_ = false;       // StartSpinUnit got past its checks in this opening
  bool streaming_ = false;     // the stream commands went out
  LinkTicket stream_ = LinkTicket::finished(LinkOutcome::Done);
  bool tooManyTold_ = false;   // "To many records in log file" for the log last charted
  field_test::SpinLogOf toldLog_{};
  // The records StartSpinUnit read last: a set is stored under them.
  field_test::SpinPerson person_{};
  field_test::SpinExercise exercise_{};

  QComboBox *groupList_ = nullptr, *personList_ = nullptr, *exerciseList_ = nullptr, *sensorList_ = nullptr;
  QComboBox* angleSensorList_ = nullptr;
  testkit::PersonChoice* persons_ = nullptr;
  testkit::ExerciseChoice* exercises_ = nullptr;
  QLabel *personShown_ = nullptr, *exerciseShown_ = nullptr, *picture_ = nullptr;
  QLabel *setNoLabel_ = nullptr, *repNoLabel_ = nullptr, *clockLabel_ = nullptr;
  QGroupBox* sideBox_ = nullptr;
  QButtonGroup *sides_ = nullptr, *measures_ = nullptr, *graphs_ = nullptr;
  QSpinBox *setPause_ = nullptr, *barColour_ = nullptr, *background_ = nullptr;
  NumberBox* spinFilter_ = nullptr;
  QCheckBox *firstAsRef_ = nullptr, *autoSave_ = nullptr;
  QDateEdit* fromDate_ = nullptr;
  QTableWidget* list_ = nullptr;
  QPushButton *save_ = nullptr, *reset_ = nullptr;
  QLabel* statusLine_ = nullptr;
  QString statusText_;
  // The line says what showReady() says (what a change dropped, the person to choose, what arms the
  // set again, or "Ready"): it follows disarmedUntil() as that changes.
  bool readinessShown_ = false;
  std::unique_ptr<charts::ResultChart> chart_;
};

// Hands TestVuVeSpin to the menu.
void provideSpinWindows();

}  // namespace kinovar::field_windows
