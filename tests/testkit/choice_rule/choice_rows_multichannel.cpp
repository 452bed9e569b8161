// The advanced, force-platform and rehab families of the choice-rule table.
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>

#include "choice_rows.h"
#include "multichannel_windows/advanced_test_window.h"
#include "multichannel_windows/platform_test_window.h"
#include "multichannel_windows/rehab_test_window.h"
#include "testkit/person_choice.h"

namespace kinovar::choice_rule {
namespace {

using multichannel_windows::AdvancedTestWindow;
using multichannel_windows::PlatformTestWindow;
using multichannel_windows::RehabTestWindow;

constexpr double kPlatformFrames = 100.0;  // a second of the force platform's frames
constexpr int kPlatformZeroAfter = 100;    // the empty plate is zeroed, then START pressed
constexpr int kPlatformStartAfter = 150;

void click(ChoicePlay& p, const char* button) { p.window->findChild<QPushButton*>(QString::fromLatin1(button))->click(); }

size_t rehabTrials(ChoicePlay& p) { return p.as<RehabTestWindow>().trials().rows.size(); }

// Whether the type list took the row (false while it is closed).
bool chooseRehabType(ChoicePlay& p, int row) {
  auto* list = p.window->findChild<QListWidget*>(QStringLiteral("LIST1"));
  if (!list->isEnabled()) return false;
  p.as<RehabTestWindow>().chooseTestType(row);
  return list->currentRow() == row;
}

// The type chosen again, with the exercise its list lost when another type refilled it.
void chooseRehabTypeWith(ChoicePlay& p, int row, const char* exercise) {
  chooseRehabType(p, row);
  EXPECT_TRUE(p.as<RehabTestWindow>().exercises().chooseExercise(p.exercises.at(exercise)));
}

}  // namespace

std::vector<ChoiceRow> multichannelRows() {
  std::vector<ChoiceRow> rows;
  // Three lifts; START waits for the video, or records until STOP, which asks to save.
  rows.push_back({.name = "AdvancedRecording",
                  .family = "TestAdvanced",
                  .procedure = "TestAdvanced",
                  .model = 2,
                  .script = "advanced_lift.txt",
                  .prepare = [](ChoicePlay& p) {
                    EXPECT_TRUE(p.as<AdvancedTestWindow>().exercises().chooseExercise(p.exercises.at("Squat")));
                    // A channel to record: the window refuses START without one.
                    p.window->findChild<QCheckBox*>(QStringLiteral("USEEMG_1"))->setChecked(true);
                  },
                  .startWaits = [](ChoicePlay& p) {
                    // "Activate Video" ticked, its capture window aside: START waits for the video.
                    auto* video = p.window->findChild<QCheckBox*>(QStringLiteral("ACTIVATEVIDEO"));
                    const QSignalBlocker quiet(video);
                    video->setChecked(true);
                    p.as<AdvancedTestWindow>().pressStartStop();
                  },
                  .start = [](ChoicePlay& p) { p.as<AdvancedTestWindow>().pressStartStop(); },
                  .save = [](ChoicePlay& p) {
                    if (p.as<AdvancedTestWindow>().test().measuring()) p.as<AdvancedTestWindow>().pressStartStop();
                  },
                  .table = "Advanced1",
                  .personField = "ADV1:SUBJECTIDCODE",
                  .statusLine = "INFOSTRING",
                  .otherExercise = "Bench",
                  .duration = 4.0,
                  .listsClosedWhileUnderWay = true});
  // The empty plate zeroed, START: the standing check waits for the person to stand still, then
  // the test records for its seconds and asks to save.
  rows.push_back({.name = "ForcePlatformRecording",
                  .family = "TestForcePlatform",
                  .procedure = "TestForcePlatform",
                  .model = 5,
                  .script = "platform_test.txt",
                  .prepare = [](ChoicePlay& p) {
                    EXPECT_TRUE(p.as<PlatformTestWindow>().exercises().chooseExercise(p.exercises.at("Balance")));
                  },
                  .startWaits = [](ChoicePlay& p) { p.as<PlatformTestWindow>().pressStartStop(); },
                  .start = [](ChoicePlay& p) {
                    p.playTo(kPlatformZeroAfter / kPlatformFrames);
                    click(p, "BUTTONZEROPLATFORM");
                    p.playTo(kPlatformStartAfter / kPlatformFrames);
                    p.as<PlatformTestWindow>().pressStartStop();
                  },
                  .save = [](ChoicePlay& p) {
                    if (p.as<PlatformTestWindow>().test().recording()) p.as<PlatformTestWindow>().pressStartStop();
                  },
                  .saveAsks = false,  // the recording asked as it ended by itself, before the save
                  .table = "ForcePlatformTest1",
                  .personField = "FPLT1:SUBJECTIDCODE",
                  .statusLine = "INFOSTRING",
                  .otherExercise = "Sway",
                  .duration = 10.0,
                  .listsClosedWhileUnderWay = true});
  // Isometric: START waits for the force to pass its threshold, then records until the trial
  // stops itself; each trial is stored as it ends.
  rows.push_back({.name = "RehabIsometric",
                  .family = "TestRehab/3",
                  .procedure = "TestRehab",
                  .model = 2,
                  .script = "rehab_isometric.txt",
                  .prepare = [](ChoicePlay& p) {
                    p.as<RehabTestWindow>().chooseTestType(2);
                    EXPECT_TRUE(p.as<RehabTestWindow>().exercises().chooseExercise(p.exercises.at("Knee hold")));
                  },
                  .startWaits = [](ChoicePlay& p) { click(p, "BUTTONSTARTSTOP"); },
                  .start = [](ChoicePlay& p) { click(p, "BUTTONSTARTSTOP"); },
                  .listed = rehabTrials,
                  // Each trial waits in the window's list as it ends; "Save test(s)" stores them.
                  .save = [](ChoicePlay& p) { click(p, "BUTTONSAVE"); },
                  .table = "Rehab1",
                  .personField = "REH1:SUBJECTIDCODE",
                  .madeTime = "REH1:TIME",
                  .statusLine = "INFOSTRING",
                  .otherType = [](ChoicePlay& p) { return chooseRehabType(p, 0); },
                  .ownType = [](ChoicePlay& p) { chooseRehabTypeWith(p, 2, "Knee hold"); },
                  .otherExercise = "Grip",
                  .exerciseField = "REH1:EXERCISENO",
                  .duration = 8.5});
  // Dynamic, concentric: one slow rise of 0.3 m from 0.5 to 2.5 s, stored as a trial at its end; on
  // a USB unit and on the serial unit.
  for (const auto& [name, model] : {std::pair{"RehabDynamic", 2}, {"RehabDynamicSerial", 1}}) {
    rows.push_back({.name = name,
                    .family = "TestRehab/1",
                    .procedure = "TestRehab",
                    .model = model,
                    .script = "choice_slow_rise.txt",
                    .prepare = [](ChoicePlay& p) {
                      p.as<RehabTestWindow>().chooseTestType(0);
                      EXPECT_TRUE(p.as<RehabTestWindow>().exercises().chooseExercise(p.exercises.at("Squat")));
                    },
                    .listed = rehabTrials,
                    .save = [](ChoicePlay& p) { click(p, "BUTTONSAVE"); },
                    .table = "Rehab1",
                    .personField = "REH1:SUBJECTIDCODE",
                    .madeTime = "REH1:TIME",
                    .statusLine = "INFOSTRING",
                    .otherType = [](ChoicePlay& p) { return chooseRehabType(p, 2); },
                    .ownType = [](ChoicePlay& p) { chooseRehabTypeWith(p, 0, "Squat"); },
                    .otherExercise = "Bench",
                    .exerciseField = "REH1:EXERCISENO",
                    .duration = 5.0});
  }
  return rows;
}

}  // namespace kinovar::choice_rule
