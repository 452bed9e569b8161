// The rehab test window's harness: a person in a group, a load-machine and an isometric exercise,
// an encoder and a force sensor in the register, settings that choose them, the window opened
// from its entry point against the simulated unit, and trials put straight into Rehab1D.
#pragma once
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <gtest/gtest.h>

#include "charts/chart_output.h"
#include "link/unit_commands.h"
#include "link/unit_link.h"
#include "multichannel_windows/rehab_test_window.h"
#include "platform/prompt.h"
#include "platform/settings_store.h"
#include "support/program_window_harness.h"
#include "support/registered_sensors.h"
#include "support/stored_rows.h"
#include "tables/record.h"
#include "tables/table_access.h"
#include "testkit/person_choice.h"
#include "support/screenshots.h"

namespace kinovar::multichannel_windows::testing {

using kinovar::testing::commandBytes;
using kinovar::testing::endsWith;
using kinovar::testing::storedRows;
using kinovar::testing::storeRecord;
using multichannel_test::RehabType;

// A control of the window by its name; a missing one fails the test.
template <class Widget>
Widget* control(QWidget* window, const char* name) {
  auto* found = window->findChild<Widget*>(QString::fromLatin1(name));
  EXPECT_TRUE(found) << name;
  return found;
}

// A Rehab1D record as a test wants it.
struct WaitingTrial {
  int32_t type = 1;
  int32_t variant = 12;
  int16_t side = 1;
  float load = 20;  // kg
  float result = 100;  // AVGCON (dynamic) or MAXCON (isometric)
  int32_t shiftPoint = 0;
  std::vector<float> values{};
  std::vector<float> positions{};
};

class RehabWindowTest : public kinovar::testing::ProgramWindowHarness {
 protected:
  void SetUp() override {
    ProgramWindowHarness::SetUp();
    provideRehabWindow();
    personId = storeRecord("ATHLETE", {{"ATH:ATHNAME", QStringLiteral("Patient, Pat")}, {"ATH:BODYWEIGHT", 80.0}});
    exerciseId = storeRecord("MACHINE", {{"MAC:MACHINE", QStringLiteral("Knee extension")},
                                         {"MAC:MACHINETYPE", 1},
                                         {"MAC:ENCODERNO", 3},
                                         {"MAC:BODYWEIGHTPERCENT", 10}});
    isometricId = storeRecord("MACHINE", {{"MAC:MACHINE", QStringLiteral("Knee hold")}, {"MAC:MACHINETYPE", 5}, {"MAC:ENCODERNO", 1}});
    groupId = storeRecord("Group", {{"GRO:GROUPDESCR", QStringLiteral("Ward")}});
    storeRecord("Group2", {{"GRO2:GROUPNO", groupId}, {"GRO2:ATHID", personId}});
    sensor(4, "Encoder A", 0, 0, 1000);
    sensor(2, "Force A", 1, 2000, 0);
  }

  // The sensors of the scripts: the encoder at 1000 counts a metre, the force on channel 1.
  static void chooseSensors() {
    setting("EncoderDescr", "Encoder A");
    setting("USEAD", "1");
    setting("ADCH", "1");
    setting("Force1SensorDescr", "Force A");
    setting("ForceThreshold", "50");
  }

  static void setting(const char* name, const char* value) {
    SettingsStore::writeText(QStringLiteral("RehabSetup"), QString::fromLatin1(name), QString::fromLatin1(value));
  }
  static QString setting(const char* name) {
    return SettingsStore::readText(QStringLiteral("RehabSetup"), QString::fromLatin1(name));
  }
  static void sensor(int32_t type, const char* description, float gain, float offset, uint32_t ticksPerMetre) {
    kinovar::testing::registerSensor(type, QString::fromLatin1(description), gain, offset, ticksPerMetre);
  }

  // Puts a trial of the person on `exercise` into Rehab1D; gives its number.
  int32_t waiting(const WaitingTrial& t, int32_t exercise = 0) {
    tables::TableAccess& table = tables::TableAccess::of(u"Rehab1D");
    EXPECT_TRUE(table.open());
    tables::Record& r = table.record();
    r.clear();
    r.set(u"REH1D:TESTTYPE", t.type);
    r.set(u"REH1D:SUBTYPE", t.variant);
    r.set(u"REH1D:SUBJECTIDCODE", personId);
    r.set(u"REH1D:EXERCISENO", exercise ? exercise : exerciseId);
    r.set(u"REH1D:SIDE", t.side);
    r.set(u"REH1D:EXTERNALLOAD", t.load);
    r.set(t.type == 3 ? u"REH1D:MAXCON" : u"REH1D:AVGCON", t.result);
    r.set(u"REH1D:SHIFTPOINT", t.shiftPoint);
    r.set(u"REH1D:SAMPLES", int32_t(t.values.size()));
    const tables::FieldDef* data = table.field(u"REH1D:DATA");
    for (size_t i = 0; i < t.values.size(); ++i) {
      r.set(data, t.values[i], int(2 * i));
      r.set(data, i < t.positions.size() ? t.positions[i] : 0.0f, int(2 * i + 1));
    }
    EXPECT_TRUE(table.insert(tables::Prompting::Silent, tables::TableAccess::Numbering::Next));
    const int32_t number = r.get<int32_t>(u"REH1D:TESTNO");
    table.close();
    return number;
  }

  RehabTestWindow& rehab() { return static_cast<RehabTestWindow&>(*window); }

  // Opens the window as the menu does, without its modal loop, on the unit already started.
  RehabTestWindow& openWindow() {
    open(QStringLiteral("TestRehab"));
    return rehab();
  }
  // The window with person, exercise and test type `row` chosen (before its first tick).
  // A unit held (holdUnits) sends nothing until the test lets it go (letGo(), scriptPlayed()).
  RehabTestWindow& openChosen(int row) {
    RehabTestWindow& w = openWindow();
    EXPECT_TRUE(w.persons().chooseGroup(groupId));
    EXPECT_TRUE(w.persons().choosePerson(personId));
    w.chooseTestType(row);
    EXPECT_TRUE(w.exercises().chooseExercise(row == 2 ? isometricId : exerciseId));
    return w;
  }

  // Picks `text` in the sensor list `name` as the user does.
  void chooseFromList(const char* name, const char* text) {
    auto* list = window->findChild<QComboBox*>(QString::fromLatin1(name));
    ASSERT_TRUE(list) << name;
    const int row = list->findText(QString::fromLatin1(text));
    ASSERT_GE(row, 0) << text;
    list->setCurrentIndex(row);
    emit list->textActivated(list->itemText(row));
  }

  void saveChart(const char* name) {
    EXPECT_TRUE(charts::writePicture(rehab().chart(), QSize(640, 400), kinovar::testing::screenshotPath(name)));
  }

  int personId = 0, exerciseId = 0, isometricId = 0, groupId = 0;
};

}  // namespace kinovar::multichannel_windows::testing
