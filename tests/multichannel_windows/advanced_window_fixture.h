// The advanced test window's harness: a person of 80 kg in a group, an exercise, the sensors of
// every channel registered, the window opened from its entry point against the simulated unit.
#pragma once
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <gtest/gtest.h>

#include "charts/live_graph.h"
#include "link/unit_link.h"
#include "multichannel_windows/advanced_test_window.h"
#include "platform/prompt.h"
#include "platform/settings_store.h"
#include "support/program_window_harness.h"
#include "support/registered_sensors.h"
#include "support/stored_rows.h"
#include "tables/raw_curve_blocks.h"
#include "tables/table_access.h"
#include "testkit/person_choice.h"

namespace kinovar::multichannel_windows::testing {

using kinovar::testing::commandBytes;
using kinovar::testing::endsWith;
using kinovar::testing::storedRows;
using kinovar::testing::storeRecord;

class AdvancedWindowTest : public kinovar::testing::ProgramWindowHarness {
 protected:
  void SetUp() override {
    ProgramWindowHarness::SetUp();
    // Every recording waits on its START, on a line always quiet: the unit plays its script from
    // the stream's start, so a recording's samples are the script's frames.
    restFirst = 0;
    provideAdvancedWindows();
    personId = storeRecord("ATHLETE", {{"ATH:ATHNAME", QStringLiteral("Lifter, Lee")}, {"ATH:BODYWEIGHT", 80.0}});
    groupId = storeRecord("Group", {{"GRO:GROUPDESCR", QStringLiteral("Squad")}});
    storeRecord("Group2", {{"GRO2:GROUPNO", groupId}, {"GRO2:ATHID", personId}});
    exerciseId = exercise(QStringLiteral("Squat"), 1, 50);
    sensor(kSensorForce, QStringLiteral("Force A"), 2.0F, 1000);
    sensor(kSensorForce, QStringLiteral("Force B"), 3.0F, 500);
    sensor(kSensorAccelerometer, QStringLiteral("Accel A"), 0.1F, 2000);
    sensor(kSensorAngle, QStringLiteral("Goniometer"), 0.1F, 1800);
    sensor(kSensorLinearEncoder, QStringLiteral("Encoder L"), 0, 0, 10000);
  }

  int32_t exercise(const QString& name, int32_t machineType, int32_t bodyWeightPercent, const QString& sensorName = {}) {
    return storeRecord("MACHINE", {{"MAC:MACHINE", name},
                                   {"MAC:MACHINETYPE", machineType},
                                   {"MAC:BODYWEIGHTPERCENT", bodyWeightPercent},
                                   {"MAC:SENSORDESCR", sensorName},
                                   {"MAC:ENCODERNO", 2}});
  }
  static void sensor(int32_t type, const QString& name, float gain, float offset, uint32_t ticksPerMetre = 0) {
    kinovar::testing::registerSensor(type, name, gain, offset, ticksPerMetre);
  }
  static void setting(const char* name, const QString& value) {
    SettingsStore::writeText(QStringLiteral("AdvancedSetup"), QString::fromLatin1(name), value);
  }
  static QString stored(const char* name) {
    return SettingsStore::readText(QStringLiteral("AdvancedSetup"), QString::fromLatin1(name));
  }

  unitsim::SimulatedUnit& startModel(const char* script, int model, bool fast = true) {
    unitsim::SimulatedUnit& sim = startScripted(script, model == 1, fast);
    unitLink().kvType = model;
    if (model == 1) unitLink().comPort = 1;
    return sim;
  }

  AdvancedTestWindow& advanced() { return static_cast<AdvancedTestWindow&>(*window); }

  // The group, person and exercise chosen as the operator does; a unit held (holdUnits) sends from
  // then on: what it sent before would be read at those choices, and a recording takes only what
  // follows START.
  void choose(AdvancedTestWindow& w) {
    makeChoices(w);
    if (unit) letGo(*unit, FirstMovement::NotMeasured);
  }
  // The same choices with the unit still held: a test that compares a recording with the script
  // from its first frame lets the unit go once START was clicked, else what it sent before START
  // (read as START acts) is not in the recording, however long the machine took to click it.
  void makeChoices(AdvancedTestWindow& w) {
    EXPECT_TRUE(w.persons().chooseGroup(groupId));
    EXPECT_TRUE(w.persons().choosePerson(personId));
    EXPECT_TRUE(w.exercises().chooseExercise(exerciseId));
  }
  // A channel that needs no sensor switched on, so that START records something.
  void useEmgOne() { control<QCheckBox>(QStringLiteral("USEEMG_1"))->setChecked(true); }

  template <class Widget>
  Widget* control(const QString& name) {
    Widget* found = window->findChild<Widget*>(name);
    EXPECT_TRUE(found) << name.toStdString();
    return found;
  }

  // The menu action by its text without the '&'.
  QAction* menuItem(const QString& text) {
    for (QAction* a : window->findChildren<QAction*>())
      if (QString(a->text()).remove(QLatin1Char('&')) == text) return a;
    ADD_FAILURE() << "no menu item " << text.toStdString();
    return nullptr;
  }

  static tables::RawCurves storedCurves(int32_t testNo) {
    return tables::RawCurveBlocks(tables::TableAccess::of(u"Advanced2")).read(testNo);
  }

  int32_t personId = 0;
  int32_t groupId = 0;
  int32_t exerciseId = 0;
};

}  // namespace kinovar::multichannel_windows::testing
