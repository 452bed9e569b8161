// TestLoadBasic end to end against the simulated unit: opened from its entry point, a group, a
// person, an exercise and a load chosen, the scripted lifts read tick by tick, saved, and the
// stored rows compared with the numpy reference of the same script; the bytes on the wire at start
// and close; the opening without an encoder; closing parks instead of asking.
#include <QDir>
#include <gtest/gtest.h>

#include "charts/chart_model.h"
#include "core/last_test_numbers.h"
#include "core/thread_context.h"
#include "link/unit_commands.h"
#include "load_windows/load_test_window.h"
#include "platform/prompt.h"
#include "platform/settings_store.h"
#include "shell/fixed_texts.h"
#include "shell/global_data.h"
#include "support/test_window_harness.h"
#include "tables/name_variables.h"
#include "tables/sqlite_database.h"
#include "tables/table_access.h"
#include "testkit/person_choice.h"

namespace kinovar::load_windows {
namespace {

using tests_jump_load::LoadTestType;

struct LoadReferenceCase {
  const char* script;
  size_t frames;
  std::vector<std::array<double, 10>> rows;  // D, t, AV, AF, AP, pV, tpV, eccentric D and t, start
  double totalAveragePower;
  double totalTime;
  bool finished;
};
#include "reference/load_reference.inc"

class LoadWindowTest : public kinovar::testing::TestWindowHarness {
 protected:
  void SetUp() override {
    TestWindowHarness::SetUp();
    QDir(home.root()).mkpath(QStringLiteral("data"));
    QDir(home.root()).mkpath(QStringLiteral("lang"));
    tables::setLanguageCode(QStringLiteral("ENU"));
    fixedTexts().fill({});
    glo().loadUnit = 1;
    glo().loadUnitText = QStringLiteral("kg");
    provideLoadWindows();
    personId = store("ATHLETE", {{"ATH:ATHNAME", QStringLiteral("Lifter, Lee")}, {"ATH:BODYWEIGHT", 80.0}});
    exerciseId = store("MACHINE", {{"MAC:MACHINE", QStringLiteral("Squat")}, {"MAC:MACHINETYPE", 1}, {"MAC:ENCODERNO", 1}});
    groupId = store("Group", {{"GRO:GROUPDESCR", QStringLiteral("Squad")}});
    store("Group2", {{"GRO2:GROUPNO", groupId}, {"GRO2:ATHID", personId}});
  }
  void TearDown() override {
    TestWindowHarness::TearDown();
    glo().loadUnit = 0;
    ThreadContext::current().releaseSlots();
    tables::Databases::closeAll();
  }

  static int store(const char* label, std::initializer_list<std::pair<const char*, QVariant>> fields) {
    tables::TableAccess& access = tables::TableAccess::of(QString::fromLatin1(label));
    EXPECT_TRUE(access.open());
    EXPECT_TRUE(access.primeNewRecord(tables::Prompting::Silent));
    for (const auto& [field, value] : fields) access.record().setValue(access.field(QString::fromLatin1(field)), value);
    EXPECT_TRUE(access.update(tables::Prompting::Silent)) << label;
    const tables::KeyDef* primary = access.table().primaryKey();
    const int id = primary && primary->numberedField() ? access.record().get<int>(primary->numberedField()) : 0;
    access.close();
    return id;
  }
  static void defaultEncoder() {
    tables::TableAccess& sensors = tables::TableAccess::of(u"Sensor");
    ASSERT_TRUE(sensors.open());
    tables::Record& r = sensors.record();
    r.clear();
    r.set(u"SEN:SENSORTYPE", 4);
    r.setText(r.table().field(u"SEN:SENSORDESCR"), QStringLiteral("Encoder A"));
    r.set(u"SEN:DEFAULT", uint8_t(1));
    r.set(u"SEN:ENCODERTICKSMETER", uint32_t(5000));
    EXPECT_TRUE(sensors.add());
    sensors.close();
  }

  LoadTestWindow& loadWindow() { return static_cast<LoadTestWindow&>(*window); }

  // Opens the window and makes the choices before its first tick, so every frame is measured.
  LoadTestWindow& openChosen(LoadTestType type) {
    window.reset(testkit::makeTestWindow(QStringLiteral("TestLoadBasic"), nullptr));
    window->open();
    window->show();
    LoadTestWindow& w = loadWindow();
    EXPECT_TRUE(w.persons().chooseGroup(groupId));
    EXPECT_TRUE(w.persons().choosePerson(personId));
    EXPECT_TRUE(w.exercises().chooseExercise(exerciseId));
    w.setExternalLoad(40);
    w.chooseTestType(int(type));
    EXPECT_TRUE(waitFor([&] { return window->polling() || !window->isVisible(); }));
    return w;
  }

  // Ticks until every frame but the last (the rule leaves it waiting) has been read.
  void readAll(unitsim::SimulatedUnit& sim, size_t frames) {
    ASSERT_TRUE(sim.waitUntilFinished(std::chrono::seconds(20)));
    ASSERT_EQ(sim.framesSent(), frames);
    ASSERT_TRUE(tickUntil([&] { return window->reader().framesRead() == frames - 1; }));
    EXPECT_EQ(window->reader().droppedBytes(), 0u);
  }

  static std::vector<std::map<QString, QVariant>> stored(const char* label) {
    std::vector<std::map<QString, QVariant>> rows;
    tables::TableAccess& access = tables::TableAccess::of(QString::fromLatin1(label));
    EXPECT_TRUE(access.open());
    access.setOrder(&access.table().keys.front());
    while (access.next()) {
      std::map<QString, QVariant> row;
      for (const tables::FieldDef* field : access.table().columns()) row[field->label] = access.record().value(field);
      rows.push_back(row);
    }
    access.close();
    return rows;
  }

  static std::vector<uint8_t> bytesOf(std::initializer_list<std::pair<uint8_t, uint8_t>> commands) {
    std::vector<uint8_t> wire;
    for (auto [code, argument] : commands)
      for (uint8_t b : unitCommandBytes(code, argument)) wire.push_back(b);
    return wire;
  }
  static bool endsWith(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& tail) {
    return bytes.size() >= tail.size() && std::equal(tail.rbegin(), tail.rend(), bytes.rbegin());
  }

  int personId = 0, exerciseId = 0, groupId = 0;
};

TEST_F(LoadWindowTest, ConcentricLiftsAreMeasuredSavedAndStoredAsTheReferenceHasThem) {
  defaultEncoder();
  unitsim::SimulatedUnit& sim = startScripted("encoder_concentric.txt", false);
  unitLink().kvType = int32_t(UnitModel::Q73);
  ScriptedPrompts prompts;
  LoadTestWindow& w = openChosen(LoadTestType::Concentric);
  ASSERT_TRUE(w.polling());
  const std::vector<uint8_t> start = bytesOf({{'J', 0}, {'m', 'F'}, {'H', 9}, {'A', 'C'}});
  ASSERT_TRUE(sim.waitForReceived(start.size(), std::chrono::seconds(5)));
  EXPECT_TRUE(endsWith(sim.received(), start));
  readAll(sim, kConcentric.frames);
  EXPECT_FLOAT_EQ(w.loads().totalLoad, 40);

  ASSERT_EQ(w.test().concentric.size(), kConcentric.rows.size());
  EXPECT_EQ(w.chart().bars.count(), int(kConcentric.rows.size()));
  prompts.then(ButtonYes);
  w.saveList(LoadTestType::Concentric);
  EXPECT_TRUE(w.test().concentric.empty());
  const auto rows = stored("TESTDATA");
  ASSERT_EQ(rows.size(), kConcentric.rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    auto r = rows[i];
    const auto& ref = kConcentric.rows[i];
    EXPECT_EQ(r["TES:TESTNO"].toInt(), int(i) + 1);
    EXPECT_EQ(r["TES:ATHLETEID"].toInt(), personId);
    EXPECT_EQ(r["TES:MACHINEID"].toInt(), exerciseId);
    EXPECT_EQ(r["TES:GROUPNO"].toInt(), groupId);
    EXPECT_EQ(r["TES:TESTTYPE"].toInt(), 1);
    EXPECT_FLOAT_EQ(r["TES:LOAD"].toFloat(), 40);
    EXPECT_NEAR(r["TES:DISPLACEMENT"].toDouble(), ref[0], 1e-4);
    EXPECT_NEAR(r["TES:TIMECON"].toDouble(), ref[1], 1e-5);
    EXPECT_NEAR(r["TES:AVGV"].toDouble(), ref[2], 1e-5);
    EXPECT_NEAR(r["TES:AVGF"].toDouble(), ref[3], 1e-3);
    EXPECT_NEAR(r["TES:AVGP"].toDouble(), ref[4], 1e-3);
    EXPECT_NEAR(r["TES:PEAKVEL"].toDouble(), std::fabs(ref[5]), 1e-5);
    EXPECT_NEAR(r["TES:TIMETOPEAKVEL"].toDouble(), ref[6], 1e-5);
    EXPECT_GT(r["TES:DATE"].toInt(), 0);
  }

  sim.clearReceived();
  window->close();
  EXPECT_FALSE(window->isVisible());
  ASSERT_TRUE(sim.waitForReceived(3, std::chrono::seconds(5)));
  EXPECT_TRUE(endsWith(sim.received(), {'A', 'B', 'I'}));  // the stream stopped
  EXPECT_EQ(SettingsStore::readText(QStringLiteral("MaxPowSetup"), QStringLiteral("DisplFilter")), QStringLiteral("10"));
}

TEST_F(LoadWindowTest, ClosingParksUnsavedLiftsAndTheyComeBackWithThePerson) {
  defaultEncoder();
  unitsim::SimulatedUnit& sim = startScripted("encoder_ecc_con.txt", false);
  unitLink().kvType = int32_t(UnitModel::Q73);
  ScriptedPrompts prompts;
  openChosen(LoadTestType::EccentricConcentric);
  readAll(sim, kEccentricConcentric.frames);
  ASSERT_EQ(loadWindow().test().eccCon.size(), kEccentricConcentric.rows.size());
  window->close();
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(prompts.texts().isEmpty());  // parked, not asked

  startScripted("encoder_ecc_con.txt", false);
  LoadTestWindow& again = openChosen(LoadTestType::EccentricConcentric);
  EXPECT_EQ(again.test().eccCon.size(), kEccentricConcentric.rows.size());
  prompts.then(ButtonYes);
  again.saveList(LoadTestType::EccentricConcentric);
  const auto rows = stored("TESTDATA");
  ASSERT_EQ(rows.size(), kEccentricConcentric.rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    auto r = rows[i];
    const auto& ref = kEccentricConcentric.rows[i];
    EXPECT_NEAR(r["TES:AVGP"].toDouble(), ref[4], 1e-3);
    const double te = ref[8], de = std::fabs(ref[7]), ve = de / 100 / te;
    EXPECT_NEAR(r["TES:AVGVECC"].toDouble(), ve, 1e-4);
    EXPECT_NEAR(r["TES:AVGFECC"].toDouble(), (ve / te + 9.81) * 40, 1e-2);
  }
}

TEST_F(LoadWindowTest, WithoutADefaultEncoderTheWindowSaysSoAndClosesBeforeAnyStart) {
  unitsim::SimulatedUnit& sim = startScripted("encoder_concentric.txt", false);
  unitLink().kvType = int32_t(UnitModel::Q73);
  ScriptedPrompts prompts;
  prompts.then(ButtonOk);
  open(QStringLiteral("TestLoadBasic"));
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(window->linkStarted());
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Register linear encoder and set to default")});
  EXPECT_TRUE(sim.received().empty());
}

TEST_F(LoadWindowTest, ATestTypeNeedsAPersonAndAGroupChangeBlanksThePerson) {
  defaultEncoder();
  startScripted("encoder_concentric.txt", false);
  unitLink().kvType = int32_t(UnitModel::Q73);
  ScriptedPrompts prompts;
  open(QStringLiteral("TestLoadBasic"));
  LoadTestWindow& w = loadWindow();
  w.chooseTestType(1);
  EXPECT_EQ(prompts.texts().last(), QStringLiteral("Select person"));
  EXPECT_FALSE(w.acquiring());
  EXPECT_TRUE(w.persons().choosePerson(personId));
  w.chooseTestType(1);
  EXPECT_EQ(prompts.texts().last(), QStringLiteral("Select exercise"));
  EXPECT_TRUE(w.exercises().chooseExercise(exerciseId));
  EXPECT_TRUE(w.persons().chooseGroup(groupId));
  w.chooseTestType(1);
  EXPECT_EQ(prompts.texts().last(), QStringLiteral("Select person"));
}

TEST_F(LoadWindowTest, SettingsOutOfRangeReadAsTheirDefaults) {
  defaultEncoder();
  startScripted("encoder_concentric.txt", false);
  unitLink().kvType = int32_t(UnitModel::Q73);
  SettingsStore::writeText(QStringLiteral("MaxPowSetup"), QStringLiteral("DisplFilter"), QStringLiteral("0"));
  SettingsStore::writeText(QStringLiteral("MaxPowSetup"), QStringLiteral("LoadStep"), QStringLiteral("0"));
  open(QStringLiteral("TestLoadBasic"));
  EXPECT_EQ(loadWindow().setup().displFilter, 10);
  EXPECT_FLOAT_EQ(loadWindow().setup().loadStep, 0.5F);
  EXPECT_EQ(loadWindow().setup().barGraph1, 1);
  EXPECT_EQ(loadWindow().setup().barGraph2, 1);
  EXPECT_EQ(loadWindow().test().controls().displFilter, 10);
}

}  // namespace
}  // namespace kinovar::load_windows
