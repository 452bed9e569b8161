// FittsTest, "Fitts test": the operator chooses a group, a person, the test type, the sensor of
// each pad, the side, the target size and distance with their index of difficulty, the duration or
// the cycles and a comment; the window starts the unit (model Q75x only) streaming the pads at 100
// frames a second, feeds every tick's frames to the test (field_test/tapping_test.h), lists the
// contacts with their results and saves the test. The unit is left streaming when it closes.
// Contacts are taken only with a person chosen, and the person who tapped is the one saved.
#pragma once
#include <array>

#include "field_test/tapping_setup.h"
#include "field_test/tapping_test.h"
#include "testkit/test_window.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableWidget;

namespace kinovar {
class NumberBox;
}

namespace kinovar::testkit {
class PersonChoice;
}

namespace kinovar::field_windows {

// How long no pad of the test type may be touched before a test is armed (lineQuiet()).
inline constexpr double kPadsFreeSeconds = 1.0;


class TappingTestWindow : public testkit::LiveTestWindow {
  Q_OBJECT
 public:
  explicit TappingTestWindow(QWidget* parent = nullptr);
  ~TappingTestWindow() override;

  field_test::TappingTest& test() { return test_; }
  // A test under way (recording, or a discrete test's start on its home pad): a change of person,
  // group or test type ends it, so no time is measured from the contact or lift-off of the person
  // before.
  bool underWay() const override { return test_.underWay(); }
  field_test::TappingSetup& setup() { return setup_; }
  testkit::PersonChoice& persons() { return *persons_; }
  // Every pad the type uses has its sensor's levels: touches can be told.
  bool padsKnown() const { return test_.padsKnown(); }

  // The handlers, as the controls call them (public for the tests that drive the window).
  void chooseType(int32_t id);  // a row of ?LIST4
  void choosePadSensor(int pad, const QString& description);  // 1..4
  void newTest();               // "NewTest"
  void saveTest();              // "SAVE"
  void ConfigureFittsType();
  void ApplyFixLD();

 protected:
  void fillDropLists() override;
  void bindSettings(trials::WindowSettings& settings) override;
  bool readyToStart() override;
  ReadTick readFrames() override;
  void afterTick() override;
  bool hasUnsavedData() const override { return test_.rows().size() >= 2; }
  void endUnderWay(const char* why) override;
  void disarmedChanged() override { showStatus(); }
  // A second in which no pad was touched or left: the tapping before has stopped.
  testkit::LineQuiet lineQuiet() const override;
  void arm() override { test_.hold(false); }
  void hold() override { test_.hold(true); }
  const char* familyDisarmedUntil() const override;

 private:
  void build();
  QWidget* buildChoices();
  QWidget* buildDifficulty();
  QWidget* buildResults();
  void takePadSensor(size_t k, const QString& description, const char* refused);
  void LoadFittsPad(int pad);
  int padUncalibrated() const;
  QString padsMissing() const;
  QString padUncalibratedText(int pad) const;
  // What the line and NewTest say while a pad the type uses cannot be read.
  QString padsNotReady() const;
  void showSettings();
  void showStatus();
  void unitWentAway() override { showStatus(); }
  void showRows();
  void showFigures();
  void showLocks();
  bool mayDropRows();
  bool mayDropTest(int32_t next);
  void personCheck();
  void onDifficultyChanged(void (*rule)(field_test::TappingSetup&));

  field_test::TappingSetup setup_;
  field_test::TappingTest test_;
  std::array<bool, 4> uncalibrated_{};
  std::array<const char*, 4> padSensorRefused_{};  // per pad: why the sensor named for it was not taken
  int32_t testPerson_ = 0;    // whose contacts the rows are
  const char* droppedWhy_ = testkit::kPersonChangedDrop;  // what the line says of a test a change ended
  bool rowsDirty_ = false;
  QString comment_;

  QComboBox *groupList_ = nullptr, *personList_ = nullptr, *types_ = nullptr;
  testkit::PersonChoice* persons_ = nullptr;
  std::array<QComboBox*, 4> padSensors_{};
  QButtonGroup *side_ = nullptr, *fixLD_ = nullptr;
  QGroupBox* difficulty_ = nullptr;
  QSpinBox *targetSize_ = nullptr, *targetDistance_ = nullptr, *cycles_ = nullptr, *duration_ = nullptr;
  NumberBox* ld_ = nullptr;
  QLabel *mm1_ = nullptr, *mm2_ = nullptr, *cyclesPrompt_ = nullptr, *durationPrompt_ = nullptr;
  QCheckBox* beep_ = nullptr;
  QLineEdit* description_ = nullptr;
  QLabel* status_ = nullptr;
  std::array<QLabel*, 4> indicators_{};  // ELLIPSE1..4: green while free, red while touched
  QTableWidget* list_ = nullptr;
  QLabel *noOfCycles_ = nullptr, *noOfHits_ = nullptr, *noOfFail_ = nullptr, *percentOk_ = nullptr, *meanTime_ = nullptr;
};

// Hands FittsTest and SetupFittsReport to the menu.
void provideTappingWindows();

}  // namespace kinovar::field_windows
