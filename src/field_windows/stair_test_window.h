// TestStair, "Stair test": the operator chooses a person and sets up the test (type, number of
// steps, step height and depth, the shortest step, a comment); the window starts the serial unit
// in stair mode, feeds every frame of a tick to the step detection (field_test/stair_steps.h),
// shows the two contacts, lists the Start and Stop events and the steps with their power, and
// saves a finished test without a question.
#pragma once
#include <chrono>
#include <optional>
#include <vector>

#include "field_test/stair_save.h"
#include "testkit/test_window.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace kinovar::testkit {
class PersonChoice;
}

namespace kinovar::field_windows {

class StairTestWindow : public testkit::LiveTestWindow {
  Q_OBJECT
 public:
  explicit StairTestWindow(QWidget* parent = nullptr);
  ~StairTestWindow() override;

  field_test::StairDetector& detector() { return detector_; }
  field_test::StairSetupValues& setup() { return setup_; }
  testkit::PersonChoice& persons() { return *persons_; }
  int32_t testPerson() const { return testPerson_; }
  bool synchronised() const { return synchronised_; }

  // A climb begun and not finished.
  bool underWay() const override { return detector_.climbUnderWay(); }

  void resetTest();  // "Reset"
  void saveTest();   // "Save test"
  void chooseTestType(int type);  // 1 Normal, 2 Half, 3 Crutches
  // The lists follow the detector's rows; the tick calls it after reading the frames.
  void showLists();

 protected:
  void fillDropLists() override;
  void bindSettings(trials::WindowSettings& settings) override;
  ReadTick readFrames() override;
  bool hasUnsavedData() const override { return !detector_.events().empty(); }
  void endUnderWay(const char* why) override;
  void disarmedChanged() override;
  // A second of clear stairs: a person still on them starts no test of the next.
  testkit::LineQuiet lineQuiet() const override;
  void arm() override;
  void hold() override;
  const char* familyDisarmedUntil() const override;

 private:
  // stair_window_build.cpp
  void build();
  QWidget* buildChoices();
  QWidget* buildLists();

  // stair_test_window.cpp
  bool mayChoosePerson(int32_t next);
  void onPersonChosen();
  void resetForTest();
  void showReadiness();
  void followSetup();
  void showSettings();
  void showIndicators();
  void lostSync();
  bool silentForASecond(const ReadTick& read);
  void say(const QString& text);
  void unitWentAway() override;

  field_test::StairSetupValues setup_;
  field_test::StairDetector detector_;
  int32_t testPerson_ = 0;
  int32_t finishedDate_ = 0, finishedTime_ = 0;
  bool synchronised_ = true;
  bool startDoubted_ = false;     // frames lost before the first start: the arming waits on clear stairs
  bool climbUnmeasured_ = false;  // a climb began while it waited: said until the next start or Reset
  bool dropSaid_ = false;  // a gap or a change of choice dropped the climb: nothing is armed until the reset
  field_test::StairSilence silence_;  // the last frame's arrival, or where silence began
  std::vector<field_test::StairEventRow> shownEvents_;  // the rows the lists show
  std::vector<field_test::StairStepRow> shownSteps_;

  testkit::PersonChoice* persons_ = nullptr;
  QComboBox *groupList_ = nullptr, *personList_ = nullptr, *testType_ = nullptr;
  QLineEdit* comments_ = nullptr;
  QCheckBox* support_ = nullptr;
  QSpinBox *stepHeight_ = nullptr, *stepDepth_ = nullptr, *minTime_ = nullptr, *steps_ = nullptr;
  QLabel *status_ = nullptr, *left_ = nullptr, *right_ = nullptr;
  QTableWidget *events_ = nullptr, *stepList_ = nullptr;
  QPushButton *save_ = nullptr, *reset_ = nullptr;
};

}  // namespace kinovar::field_windows
