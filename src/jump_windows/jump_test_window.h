// TestJump, "Jump test ": the operator chooses the sensor (light mat, contact mat or force
// platform), a group, a person and a jump type; the window then reads the mat's events or the
// platform's frames every tick into the jump test (jump_test), lists the jumps of the type,
// draws the result chart and saves. Unsaved lists are parked per person when another person is
// chosen or the window closes. No jump is taken while no person is chosen.
#pragma once
#include <QPointer>
#include <array>
#include <memory>

#include "testkit/test_helpers.h"
#include "testkit/status_notes.h"
#include "testkit/test_window.h"
#include "jump_test/force_platform.h"
#include "jump_test/jump_setup.h"
#include "jump_test/jump_test.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace kinovar {
class NumberBox;
}

namespace kinovar {
class MarkedList;
namespace charts {
class ResultChart;
struct ChartModel;
}  // namespace charts
namespace testkit {
class PersonChoice;
struct WindowFrame;
}  // namespace testkit
}  // namespace kinovar

namespace kinovar::jump_windows {

class JumpTestWindow : public testkit::LiveTestWindow {
  Q_OBJECT
 public:
  explicit JumpTestWindow(QWidget* parent = nullptr);
  ~JumpTestWindow() override;

  jump_test::JumpTest& test() { return test_; }
  jump_test::ForcePlatform& platform() { return platform_; }
  // A jump on the force platform, or a jump or test under way on the mat, for the person and jump
  // type shown.
  bool underWay() const override;
  const jump_test::JumpSetup& setup() const { return setup_; }
  jump_test::JumpSensor sensor() const { return sensor_; }
  testkit::PersonChoice& persons() { return *persons_; }
  const charts::ChartModel& chart() const;
  // The codes of the jump type list, in list order; the name of the picture shown.
  std::vector<jump_test::JumpType> typeList() const;
  const QString& pictureShown() const { return picture_; }
  // Whether the start command of the sensor has gone out and the ticks read it.
  bool reading() const { return sensorStarted_; }
  double bodyWeight() const { return bodyWeight_; }

  // The handlers, as the controls call them (public for the tests that drive the window).
  void ApplySensor(jump_test::JumpSensor sensor);
  void chooseJumpType(jump_test::JumpType type);
  // The status line: what the window waits for before it measures, and what came back.
  QString status() const;
  void chooseLoadKind(int kind);
  void save(jump_test::JumpType list);
  void DrawJumpChart(jump_test::JumpType list);

 protected:
  void fillDropLists() override;
  void bindSettings(trials::WindowSettings& settings) override;
  bool readyToStart() override;
  void linkReady() override;
  ReadTick readFrames() override;
  void afterTick() override;
  Unsaved parkUnsaved() override;
  void endUnderWay(const char* why) override;
  void disarmedChanged() override;
  // The mat still for 2 s; the force platform's jumps each wait on START.
  testkit::LineQuiet lineQuiet() const override;
  void arm() override { test_.holdMat(false); }
  void hold() override { test_.holdMat(true); }
  const char* familyDisarmedUntil() const override;
  // Without the unit nothing more is measured: the status line stops saying it is.
  void unitWentAway() override {
    notes_.unitWent();
    showReadiness();
    showPlatform();
  }
  void closing() override;

 private:
  struct ListGroup {
    QGroupBox* box = nullptr;
    std::unique_ptr<MarkedList> view;
    QPushButton* save = nullptr;
  };

  void build();
  void buildMenus(const testkit::WindowFrame& frame);
  QWidget* buildChoices();
  QWidget* buildPlatformGroup();
  QWidget* buildLists();
  QGroupBox* buildListGroup(jump_test::JumpType type);
  QWidget* buildListExtras(jump_test::JumpType type);
  QWidget* buildReboundFigures();
  QWidget* buildSeriesSettings();
  void connectHooks();
  void showSensor(jump_test::JumpSensor sensor);
  void fillTypeList();
  void fillDescriptions(const QString& chosen);
  void onDescriptionIndex(int index);
  bool maySwap();
  bool mayChoosePerson(int32_t person);
  void onPersonChosen(int32_t person);
  void showJumpType(jump_test::JumpType type);
  void showReadiness();
  void showLine();
  void showGapDrop(trials::GapDrop what);
  void TakeOverPerson(int32_t person);
  void showProposedJumpLoad();
  void applyFeedback();
  void applyControls();
  void showState();
  void showPlatform();
  void updateStartStop();
  void OpenPlatformGraph();
  void applyGraphRange();
  ListGroup& groupOf(jump_test::JumpType type);
  testkit::LinkStartPlan sensorStart(jump_test::JumpSensor sensor) const;

  jump_test::JumpTest test_{madeClock(), testkit::shellProgramSettings()};
  jump_test::ForcePlatform platform_{test_};
  jump_test::JumpSetup setup_;
  jump_test::JumpSensor sensor_ = jump_test::JumpSensor::ContactMat;
  jump_test::JumpSensor startSensor_ = jump_test::JumpSensor::ContactMat;  // whose command the start sends
  bool platformRegistered_ = false;
  bool sensorStarted_ = false;
  bool typeChosen_ = false;  // a list is shown
  testkit::StatusNotes notes_;  // after what the status line waits for: trials kept, came back, saved
  const char* disarmedShown_ = nullptr;  // what the status line says arms the mat again
  const char* gapDrop_ = nullptr;  // what a gap dropped (or why a change was refused), said until the operator's next step
  QString listsPersonName_;  // whose lists the window holds
  jump_test::JumpType charted_ = jump_test::JumpType::None;
  double bodyWeight_ = 0;  // current load unit
  QString picture_;

  QAction *lightMat_ = nullptr, *contactMat_ = nullptr, *forcePlatform_ = nullptr;
  QComboBox *groupList_ = nullptr, *personList_ = nullptr, *typeList_ = nullptr, *description_ = nullptr;
  testkit::PersonChoice* persons_ = nullptr;
  QLabel *ftMessage_ = nullptr, *image_ = nullptr, *bestFigures_ = nullptr, *status_ = nullptr;
  QGroupBox *sideBox_ = nullptr, *platformGroup_ = nullptr;
  QButtonGroup *side_ = nullptr, *loadKind_ = nullptr, *seriesStart_ = nullptr;
  NumberBox *dropHeight_ = nullptr, *ljLoad_ = nullptr, *reboundTime_ = nullptr, *feedbackBase_ = nullptr;
  NumberBox *yMax_ = nullptr, *yMin_ = nullptr;
  QSpinBox* feedbackPercent_ = nullptr;
  QCheckBox* useFeedback_ = nullptr;
  QList<QWidget*> feedbackControls_;
  QLabel *jumpTime_ = nullptr, *noOfJumps_ = nullptr, *avgPower_ = nullptr, *avgHcg_ = nullptr, *stiffness_ = nullptr;
  QLabel* reboundWait_ = nullptr;  // what the rebound test waits for before its figures and save
  QLabel *platformForce_ = nullptr, *platformInfo_ = nullptr;
  QPushButton *startStop_ = nullptr, *zeroPlate_ = nullptr;
  std::array<ListGroup, 8> groups_;  // by jump type code 1..7
  std::unique_ptr<charts::ResultChart> chart_;
};

// Hands TestJump to the menu.
void provideJumpWindows();

}  // namespace kinovar::jump_windows
