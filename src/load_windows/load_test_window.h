// TestLoadBasic, "Test with barbell or training machine using gravitational load": the operator
// chooses a group, a person and an exercise, sets the load, side and lower position and a test
// type; the window then reads the encoder every tick into the load test (load_test), lists
// the lifts or repetitions, draws the result chart and saves. Unsaved lists are parked per person
// and exercise when another is chosen or the window closes.
#pragma once
#include <QPointer>
#include <memory>
#include <vector>

#include "testkit/test_helpers.h"
#include "testkit/status_notes.h"
#include "testkit/test_window.h"
#include "load_test/load_choices.h"
#include "load_test/load_test.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QSpinBox;
class QVBoxLayout;

namespace kinovar {
class NumberBox;
}

namespace kinovar {
class MarkedList;
namespace charts {
class ResultChart;
struct ChartModel;
}
namespace testkit {
class PersonChoice;
class ExerciseChoice;
struct WindowFrame;
}  // namespace testkit
}  // namespace kinovar

namespace kinovar::load_windows {

// The MaxPowSetup settings.
struct MaxPowSetup {
  float loadStep = 0.5F;
  int32_t forceVelGraph = 0;
  int32_t barGraph1 = 1;
  int32_t lineGraph = 0;
  int32_t barGraph2 = 1;
  int32_t displFilter = 10;
};

class LoadTestWindow : public testkit::LiveTestWindow {
  Q_OBJECT
 public:
  explicit LoadTestWindow(QWidget* parent = nullptr);
  ~LoadTestWindow() override;

  load_test::LoadTest& test() { return test_; }
  const MaxPowSetup& setup() const { return setup_; }
  const load_test::LoadFigures& loads() const { return loads_; }
  double bodyWeight() const { return bodyWeight_; }
  bool acquiring() const { return acquiring_; }
  const charts::ChartModel& chart() const;
  testkit::PersonChoice& persons() { return *persons_; }
  testkit::ExerciseChoice& exercises() { return *exercises_; }
  // A repetition under way for the person, exercise and test type shown: a change of any of them
  // drops it, so it is never listed for the next choice.
  bool underWay() const override { return test_.liftUnderWay(); }

  // The handlers, as the controls call them (public for the tests that drive the window).
  void chooseTestType(int type);
  // The status line: what the window waits for before it measures, and what came back.
  QString status() const;
  void setExternalLoad(double load);
  void setLowerPosition(double centimetres);
  void saveList(load_test::LoadTestType type);
  // "Reset" of the endurance list.
  void resetSet();
  void drawChart();

 protected:
  void fillDropLists() override;
  void bindSettings(trials::WindowSettings& settings) override;
  bool readyToStart() override;
  void beforeTick() override;
  ReadTick readFrames() override;
  void afterTick() override;
  Unsaved parkUnsaved() override;
  void closing() override;
  void endUnderWay(const char* why) override;
  void disarmedChanged() override;
  // The encoder standing still for a second: the lifts before are over.
  testkit::LineQuiet lineQuiet() const override;
  void arm() override;
  void hold() override { held_ = true; }
  const char* familyDisarmedUntil() const override;
  // Without the unit nothing more is measured: the status line stops saying it is.
  void unitWentAway() override {
    notes_.unitWent();
    showReadiness();
  }

 private:
  // load_window_build.cpp
  void build();
  QWidget* buildSetup();
  QWidget* buildLists();
  QGroupBox* buildLiftGroup(load_test::LoadTestType type, const char* name, const char* title);
  QGroupBox* buildEnduranceGroup();
  void buildEnduranceInputs();
  QGridLayout* layOutEnduranceSettings();
  void addEnduranceList(QVBoxLayout* layout);
  void buildMenus(const testkit::WindowFrame& frame);

  // load_test_window.cpp: the tick, the status line, the saves
  void showReadiness();
  void showLine();
  size_t rowCount() const;
  void showGapDrop(trials::GapDrop what);
  void tellLiftDropped();

  // load_window_choices.cpp
  bool maySwap();
  bool mayChoose(int32_t person, int32_t exercise);
  QString exerciseToChoose(const QString& choose) const;
  void onPersonChosen(int32_t person);
  void onExerciseChosen(int32_t exercise);
  void onGroupChosen();

  // load_window_state.cpp
  void applyControls();
  void applyEnduranceControls();
  void takeFeedbackBase();
  void showFeedbackBase();
  void showEnduranceControls();
  void updateLoads();
  void showLoads();
  void showTypeGroups();
  void refreshLists();
  void chooseChart(bool forceVelocity, bool line, bool lifts);
  bool choicesShown() const { return personShown_ && test_.exerciseId != 0; }

  load_test::LoadTest test_{madeClock(), testkit::shellProgramSettings()};
  MaxPowSetup setup_;
  load_test::LoadFigures loads_;
  double bodyWeight_ = 0;  // current load unit
  float bwIncludePercent_ = 0;  // the exercise's share of body weight moved with the load
  uint32_t ticksPerMetre_ = 0;
  bool acquiring_ = false;
  bool held_ = false;  // the encoder is only followed until it has stood still (arm())
  bool personShown_ = false;  // a group change blanks the person; the lists stay with it
  testkit::StatusNotes notes_;  // after what the status line waits for: trials kept, came back, saved
  size_t rowsSeen_ = 0;         // the lists' rows at the last tick: a new one ends the notes' moment
  const char* dropped_ = nullptr;  // what a gap or the set's save or reset dropped, said until the next step
  const char* liftDropped_ = nullptr;
  bool stillRunningSaid_ = false;  // the line says a save was refused because the set runs  // what a save or reset of the set dropped, to be said after it
  QString listsPersonName_;   // whose lists the window holds
  int shownType_ = 0;

  QComboBox *groupList_ = nullptr, *personList_ = nullptr, *exerciseList_ = nullptr;
  testkit::PersonChoice* persons_ = nullptr;
  testkit::ExerciseChoice* exercises_ = nullptr;
  NumberBox *lowerPos_ = nullptr, *externalLoad_ = nullptr;
  QButtonGroup *testType_ = nullptr, *side_ = nullptr;
  QLabel *bwInclude_ = nullptr, *bwLoad_ = nullptr, *totalLoad_ = nullptr, *bwPercent_ = nullptr;
  QGroupBox *groupMpc_ = nullptr, *groupMpe_ = nullptr, *groupEndurance_ = nullptr;
  QCheckBox *durationOn_ = nullptr, *feedbackOn_ = nullptr, *terminateOn_ = nullptr;
  QSpinBox *duration_ = nullptr, *feedbackPercent_ = nullptr, *terminateReps_ = nullptr;
  NumberBox* feedbackBase_ = nullptr;
  QLabel *feedbackPower_ = nullptr, *trainStatus_ = nullptr, *status_ = nullptr;
  // The controls with their texts that the endurance group's check boxes show and hide.
  std::vector<QWidget*> durationControls_, feedbackControls_, terminateRepsControls_;
  std::unique_ptr<MarkedList> mpcList_, mpeList_, enduranceList_;
  QAction *barGraph1_ = nullptr, *barGraph2_ = nullptr, *forceVelGraph_ = nullptr, *lineGraph_ = nullptr;
  std::unique_ptr<charts::ResultChart> chart_;
};

// Hands TestLoadBasic to the menu.
void provideLoadWindows();

}  // namespace kinovar::load_windows
