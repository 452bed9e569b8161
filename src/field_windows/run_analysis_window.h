// TestRunAnalysis, "Running analysis": the operator chooses a person (whose leg length, sex and
// body weight the model takes), the recording method, the distance between the photocells and the
// filters; the window starts the unit in its event mode, reads one event a tick into the run
// (field_test/run_analysis.h), lists the contact and flight times, and at the run's end shows the
// statistics and the running-economy figures. Rows can be marked and deleted; the run is saved as
// one test.
#pragma once
#include <memory>

#include "field_test/run_analysis.h"
#include "testkit/test_window.h"

class QComboBox;
class QLabel;
class QTableView;

namespace kinovar {
class NumberBox;
}

namespace kinovar {
class MarkedList;
}
namespace kinovar::testkit {
class PersonChoice;
}

namespace kinovar::field_windows {

class RunAnalysisWindow : public testkit::LiveTestWindow {
  Q_OBJECT
 public:
  explicit RunAnalysisWindow(QWidget* parent = nullptr);
  ~RunAnalysisWindow() override;

  field_test::RunAnalysis& run() { return run_; }
  // A run begun (on the mat or at the first cell) and not yet ended.
  bool underWay() const override { return run_.underWay(); }
  field_test::RunAnalysisSetup& setup() { return setup_; }
  testkit::PersonChoice& persons() { return *persons_; }
  uint64_t ignoredEvents() const { return ignored_; }

  // The handlers, as the controls call them (public for the tests that drive the window).
  void resetRun();       // "Reset"
  void chooseRecordingMethod(int method);  // 1 contact mat, 2 light mat
  void saveRun();        // "Save test"
  void deleteMarked();   // "Delete marked test"
  void refreshMarks();

 protected:
  void fillDropLists() override;
  void bindSettings(trials::WindowSettings& settings) override;
  ReadTick readFrames() override;
  bool hasUnsavedData() const override { return !run_.rows().empty(); }
  void endUnderWay(const char* why) override;
  void disarmedChanged() override;
  testkit::LineQuiet lineQuiet() const override;
  void arm() override;
  void hold() override;
  const char* familyDisarmedUntil() const override;

 private:
  // run_analysis_window_build.cpp
  void build();
  QWidget* buildChoices();
  QWidget* buildResults();
  QWidget* buildModel();

  // run_analysis_window.cpp
  bool mayDropRun();
  void onPersonChosen();
  void showReadiness();
  void showSettings();
  void showRows();
  void showFigures();
  void say(const QString& text);
  void unitWentAway() override;

  field_test::RunAnalysisSetup setup_;
  field_test::RunAnalysis run_{setup_};
  EventClock clock_ = EventClock::Usb;
  uint64_t ignored_ = 0;
  size_t shownRows_ = 0;
  bool shownEnd_ = false;
  bool shownDrop_ = false;  // the information line says the run was dropped
  bool armedForNext_ = false;  // a group change blanked the person of an armed run

  testkit::PersonChoice* persons_ = nullptr;
  QComboBox *groupList_ = nullptr, *personList_ = nullptr, *testType_ = nullptr;
  NumberBox *distance_ = nullptr, *intervalFilter_ = nullptr, *minTc_ = nullptr, *minTf_ = nullptr;
  QTableView* list_ = nullptr;
  std::unique_ptr<MarkedList> marks_;
  QLabel* info_ = nullptr;
  std::vector<std::pair<QLabel*, float RunEconomyResult::*>> modelFigures_;
  QLabel *atc_ = nullptr, *cvtc_ = nullptr, *atf_ = nullptr, *cvtf_ = nullptr;
};

}  // namespace kinovar::field_windows
