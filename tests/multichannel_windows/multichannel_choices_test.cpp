// The advanced and force-platform windows' choices as their tests read them: a recording stores
// what the window shows when START is pressed, though no handler of the window heard the change
// (each control below is set with its signals quiet, as a road that forgets to tell the test
// would set it); from START until the save the choices are held and their controls closed, and a
// change that still gets through belongs to the next recording, never to the one under way.
#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <functional>
#include <vector>

#include "platform_window_fixture.h"
#include "support/screenshots.h"

namespace kinovar::multichannel_windows::testing {
namespace {

using namespace std::chrono_literals;

// Sets a control as a road that tells nobody would: the window's handlers never run.
template <class Control, class Change>
void quietly(Control* control, Change change) {
  ASSERT_NE(control, nullptr);
  const QSignalBlocker quiet(control);
  change(control);
}

// One of three check items (side, sway test type) ticked quietly, the others unticked.
void tickQuietly(const std::vector<QAction*>& items, QAction* chosen) {
  for (QAction* item : items) quietly(item, [chosen](QAction* a) { a->setChecked(a == chosen); });
}

// A header field and what the window showed for it at START.
struct Expected {
  const char* field;
  QVariant value;
};

void expectStored(const std::map<QString, QVariant>& row, const std::vector<Expected>& expected) {
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.field);
    const QVariant stored = row.at(QString::fromLatin1(e.field));
    if (e.value.typeId() == QMetaType::QString) {
      EXPECT_EQ(stored.toString().trimmed(), e.value.toString());
    } else {
      EXPECT_FLOAT_EQ(stored.toFloat(), e.value.toFloat());
    }
  }
}

TEST_F(AdvancedWindowTest, ARecordingStoresTheChoicesTheWindowShowedAtStart) {
  holdUnits = true;  // the unit sends once the choices are made
  setting("TerminateAfter", QStringLiteral("1"));
  setting("Force1SensorDescr", QStringLiteral("Force A"));
  startModel("advanced_lift.txt", 2);
  ScriptedPrompts prompts;
  open(QStringLiteral("TestAdvanced"));
  AdvancedTestWindow& w = advanced();
  ASSERT_TRUE(live().polling());
  choose(w);  // group, person and exercise, as the operator chooses them
  quietly(control<QLineEdit>(QStringLiteral("ADV1:TESTDESCR")), [](QLineEdit* e) { e->setText(QStringLiteral("Three reps")); });
  quietly(control<QDoubleSpinBox>(QStringLiteral("EXTERNALLOAD")), [](QDoubleSpinBox* e) { e->setValue(30); });
  quietly(control<QCheckBox>(QStringLiteral("USEAD1")), [](QCheckBox* c) { c->setChecked(true); });
  quietly(control<QLineEdit>(QStringLiteral("AD1DESCR")), [](QLineEdit* e) { e->setText(QStringLiteral("Left leg")); });
  quietly(control<QCheckBox>(QStringLiteral("USEEMG_2")), [](QCheckBox* c) { c->setChecked(true); });
  quietly(control<QLineEdit>(QStringLiteral("EMGDESCR_2")), [](QLineEdit* e) { e->setText(QStringLiteral("Vastus")); });
  tickQuietly({menuItem(QStringLiteral("Both")), menuItem(QStringLiteral("Left")), menuItem(QStringLiteral("Right"))},
              menuItem(QStringLiteral("Right")));

  prompts.then(ButtonYes);
  w.pressStartStop();
  ASSERT_TRUE(w.test().measuring());
  // What the recording took cannot be changed while it runs.
  auto* tabs = control<QTabWidget>(QStringLiteral("SHEET1"));
  for (AdvancedTab tab : {AdvancedTab::Force, AdvancedTab::Angle, AdvancedTab::Emg, AdvancedTab::Encoder})
    EXPECT_FALSE(tabs->widget(int(tab))->isEnabled()) << int(tab);
  EXPECT_FALSE(control<QLineEdit>(QStringLiteral("ADV1:TESTDESCR"))->isEnabled());
  EXPECT_FALSE(control<QDoubleSpinBox>(QStringLiteral("EXTERNALLOAD"))->isEnabled());
  EXPECT_FALSE(menuItem(QStringLiteral("Select side"))->isEnabled());
  // A change that gets through all the same is the next recording's.
  control<QLineEdit>(QStringLiteral("ADV1:TESTDESCR"))->setText(QStringLiteral("Typed meanwhile"));
  control<QDoubleSpinBox>(QStringLiteral("EXTERNALLOAD"))->setValue(99);
  ASSERT_TRUE(tickUntil([&] { return !w.test().measuring(); }));
  EXPECT_TRUE(control<QLineEdit>(QStringLiteral("ADV1:TESTDESCR"))->isEnabled());

  const auto rows = storedRows("Advanced1");
  ASSERT_EQ(rows.size(), 1u);
  expectStored(rows[0], {{"ADV1:GROUPNO", groupId},
                         {"ADV1:SUBJECTIDCODE", personId},
                         {"ADV1:EXERCISENO", exerciseId},
                         {"ADV1:TESTDESCR", QStringLiteral("Three reps")},
                         {"ADV1:EXTERNALLOAD", 30.0},
                         {"ADV1:TOTALLOAD", 70.0},  // with 50 % of 80 kg
                         {"ADV1:PERCENTBW", 50.0},
                         {"ADV1:ADCH1", 1},
                         {"ADV1:AD1TYPE", 2},
                         {"ADV1:AD1GAIN", 2.0},
                         {"ADV1:AD1DESCR", QStringLiteral("Left leg")},
                         {"ADV1:EMG2", 1},
                         {"ADV1:EMG2DESCR", QStringLiteral("Vastus")},
                         {"ADV1:EMG1", 0},
                         {"ADV1:SIDE", 3},
                         {"ADV1:SAMPLES", 100}});
  const tables::RawCurves curves = storedCurves(1);
  EXPECT_EQ(curves.count(multichannel_test::kChannelCodes[size_t(multichannel_test::Channel::Ad1)]), 1u);
  EXPECT_EQ(curves.count(multichannel_test::kChannelCodes[size_t(multichannel_test::Channel::Emg2)]), 1u);
}

// Without a channel switched on, "Ready" is not said and START is refused with a line that says
// what to switch on: nothing runs, nothing is asked, nothing is stored.
TEST_F(AdvancedWindowTest, WithoutAChannelTheLineSaysWhatToSwitchOnAndStartIsRefused) {
  setting("TerminateAfter", QStringLiteral("1"));
  startModel("advanced_lift.txt", 2);
  ScriptedPrompts prompts;
  open(QStringLiteral("TestAdvanced"));
  AdvancedTestWindow& w = advanced();
  const auto info = [&] { return control<QLabel>(QStringLiteral("INFOSTRING"))->text(); };
  const QString selectChannel = QString::fromLatin1(multichannel_test::kSelectChannel);
  choose(w);
  EXPECT_EQ(info(), selectChannel);
  control<QPushButton>(QStringLiteral("BUTTONSTARTSTOP"))->click();
  EXPECT_FALSE(w.test().measuring());
  EXPECT_EQ(info(), selectChannel);
  EXPECT_EQ(control<QPushButton>(QStringLiteral("BUTTONSTARTSTOP"))->text(), QStringLiteral("START"));
  for (int tick = 0; tick < 40; ++tick) live().tick();  // longer than the recording would run
  EXPECT_FALSE(w.test().measuring());
  EXPECT_TRUE(prompts.texts().isEmpty());
  EXPECT_TRUE(storedRows("Advanced1").empty());
  // A channel switched on makes the window ready; switched off again, it is not.
  useEmgOne();
  EXPECT_EQ(info(), QStringLiteral("Ready"));
  control<QCheckBox>(QStringLiteral("USEEMG_1"))->setChecked(false);
  EXPECT_EQ(info(), selectChannel);
  EXPECT_TRUE(window->grab().save(kinovar::testing::screenshotPath("advanced_window_no_channel.png")));
}

// A START that waits for the video holds the choices and closes the channel tabs; unticking
// "Activate Video" ends the wait (no video will start it now) and opens them again.
TEST_F(AdvancedWindowTest, UntickingTheVideoEndsTheWaitForIt) {
  startModel("advanced_lift.txt", 2);
  ScriptedPrompts prompts;
  open(QStringLiteral("TestAdvanced"));
  AdvancedTestWindow& w = advanced();
  choose(w);
  useEmgOne();
  auto* video = control<QCheckBox>(QStringLiteral("ACTIVATEVIDEO"));
  quietly(video, [](QCheckBox* c) { c->setChecked(true); });  // the capture window aside
  w.pressStartStop();
  ASSERT_TRUE(w.test().waitingForVideo());
  auto* tabs = control<QTabWidget>(QStringLiteral("SHEET1"));
  EXPECT_FALSE(tabs->widget(int(AdvancedTab::Emg))->isEnabled());
  video->setChecked(false);
  EXPECT_FALSE(w.test().waitingForVideo());
  EXPECT_EQ(control<QLabel>(QStringLiteral("INFOSTRING"))->text(), QStringLiteral("Ready"));
  EXPECT_TRUE(tabs->widget(int(AdvancedTab::Emg))->isEnabled());
  EXPECT_TRUE(prompts.texts().isEmpty());
}

class PlatformChoicesTest : public PlatformWindowTest {};

TEST_F(PlatformChoicesTest, ARecordingStoresTheChoicesTheWindowShowedAtStart) {
  holdUnits = true;  // the unit sends once the choices are made
  setting("PLTSensorDescr", QStringLiteral("Plate"));
  setting("TerminateAfter", QStringLiteral("1"));
  setting("Angle1SensorDescr", QStringLiteral("Goniometer"));
  setting("Angle1Descr", QStringLiteral("Knee"));
  ScriptedPrompts prompts;
  PlatformTestWindow& w = openPlatform(5);
  control<QCheckBox>(QStringLiteral("SKIPBWCALIBRATION"))->setChecked(true);
  choosePlate(w);
  quietly(control<QLineEdit>(QStringLiteral("FPLT1:TESTDESCR")), [](QLineEdit* e) { e->setText(QStringLiteral("Eyes shut")); });
  quietly(control<QCheckBox>(QStringLiteral("USEANGLE1")), [](QCheckBox* c) { c->setChecked(true); });
  quietly(control<QCheckBox>(QStringLiteral("USEEMG_3")), [](QCheckBox* c) { c->setChecked(true); });
  quietly(control<QLineEdit>(QStringLiteral("EMGDESCR_3")), [](QLineEdit* e) { e->setText(QStringLiteral("Soleus")); });
  tickQuietly({menuItem(QStringLiteral("Both")), menuItem(QStringLiteral("Left")), menuItem(QStringLiteral("Right"))},
              menuItem(QStringLiteral("Left")));
  tickQuietly({menuItem(QStringLiteral("Eyes open")), menuItem(QStringLiteral("Eyes closed")),
               menuItem(QStringLiteral("Bio feedback"))},
              menuItem(QStringLiteral("Eyes closed")));
  tickQuietly({menuItem(QStringLiteral("Display as Arbitrary[mV]")), menuItem(QStringLiteral("Display as Normalized[%]"))},
              menuItem(QStringLiteral("Display as Normalized[%]")));

  prompts.then(ButtonYes);
  w.pressStartStop();
  ASSERT_TRUE(w.test().recording());
  auto* tabs = control<QTabWidget>(QStringLiteral("SHEET1"));
  for (PlatformTab tab : {PlatformTab::Platform, PlatformTab::Angle, PlatformTab::Emg})
    EXPECT_FALSE(tabs->widget(int(tab))->isEnabled()) << int(tab);
  EXPECT_FALSE(control<QLineEdit>(QStringLiteral("FPLT1:TESTDESCR"))->isEnabled());
  EXPECT_FALSE(menuItem(QStringLiteral("Right"))->isEnabled());
  control<QLineEdit>(QStringLiteral("FPLT1:TESTDESCR"))->setText(QStringLiteral("Typed meanwhile"));
  ASSERT_TRUE(tickUntil([&] { return !w.test().recording(); }));

  const auto rows = storedRows("ForcePlatformTest1");
  ASSERT_EQ(rows.size(), 1u);
  expectStored(rows[0], {{"FPLT1:GROUPNO", groupId},
                         {"FPLT1:SUBJECTIDCODE", personId},
                         {"FPLT1:EXERCISENO", plateExerciseId},
                         {"FPLT1:TESTDESCR", QStringLiteral("Eyes shut")},
                         {"FPLT1:ANGLE1", 1},
                         {"FPLT1:ANGLE1DESCR", QStringLiteral("Knee")},
                         {"FPLT1:EMG3", 1},
                         {"FPLT1:EMG3DESCR", QStringLiteral("Soleus")},
                         {"FPLT1:SIDE", 2},
                         {"FPLT1:SWAYTESTTYPE", 2},
                         {"FPLT1:EMGMODE", 2}});
}

}  // namespace
}  // namespace kinovar::multichannel_windows::testing
