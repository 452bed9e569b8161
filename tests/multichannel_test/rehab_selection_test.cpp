// The rehab selection without its window: what a missing choice and each failed sensor check say
// (in a box and in the information line, in the checks' order), the selection that becomes ready
// (its loads, the trials listed), a sensor choice that completes or breaks it without a box, the
// dropped trial's word, the isometric START's checks, and an encoder the register does not hold.
#include <gtest/gtest.h>

#include <optional>

#include "multichannel_test/rehab_selection.h"
#include "multichannel_test/rehab_test.h"
#include "core/decimal_rounding.h"
#include "numeric/person_maths.h"
#include "support/load_share_rows.h"
#include "support/register_fixture.h"
#include "support/registered_sensors.h"

namespace kinovar::multichannel_test::testing {
namespace {

using kinovar::testing::registerSensor;

constexpr int32_t kPatient = 7;      // 80 kg in the load unit
constexpr int32_t kWeightless = 8;   // no body weight registered
constexpr int32_t kKneeExtension = 3;  // 10 % of body weight moved with the load

class RehabSelectionTest : public kinovar::testing::RegisterFixture {
 protected:
  RehabSelectionTest() {
    test.hooks.info = [this](const QString& text) { info = text; };
    selection.hooks = {
        .bodyWeight = [this](int32_t person, int16_t unit) {
          weighedIn = unit;
          return person == kPatient ? 80.0 : 0.0;
        },
        .bodyWeightPercent = [](int32_t exercise) -> std::optional<float> {
          if (exercise == kKneeExtension) return 10.0F;
          return std::nullopt;
        },
        .sensors = [this] {
          return RehabSensorState{
              .names = names, .choices = &test.choices, .calibration = &test.calibration, .encoderRequired = encoderRequired};
        },
        .externalLoad = [this] { return externalLoad; },
        .loadsChanged = [this] { ++loadsShown; },
        .listWaiting = [this] { ++listed; },
        .noExercises = [this] { return noExercises; },
    };
    registerSensor(kSensorLinearEncoder, QStringLiteral("Encoder A"), 0, 0, 1000);
    registerSensor(kSensorForce, QStringLiteral("Force A"), 1.5F, 2000);
    registerSensor(kSensorAngle, QStringLiteral("Goniometer"), 0.1F, 1800);
    names.encoder = QStringLiteral("Encoder A");
    names.useAd = true;
    names.channel1 = QStringLiteral("Force A");
  }

  // The choices the window hands over before it applies them.
  void choose(int32_t person, int32_t exercise, RehabType type) {
    test.header.person = person;
    test.header.exercise = exercise;
    test.choices.type = type;
    encoderRequired = type != RehabType::Isometric;
  }

  RehabTest test;
  RehabSelection selection{test, trials::ProgramSettings{.loadUnit = [this] { return loadUnit; }}};
  RehabSensorNames names;
  bool encoderRequired = true;
  float externalLoad = 5;
  int16_t loadUnit = 1;
  int16_t weighedIn = -1;
  QString info;
  int loadsShown = 0;
  int listed = 0;
  QString noExercises;  // where to register an exercise, while the list holds none
};

// The line asks for all three; a trial dropped meanwhile names the first that is missing, and with
// no exercise of the type registered both say where to register one.
TEST_F(RehabSelectionTest, AMissingChoiceSaysWhatToSelectWithoutABox) {
  const QString registerOne = QStringLiteral("Close this test, then register an exercise of the type Isometric: File > Exercises");
  struct Missing {
    const char* what;
    int32_t person, exercise;
    RehabType type;
    QString noExercises;
    QString line;
    QString dropped;
  };
  const QString all = QStringLiteral("Select person, test type and exercise");
  for (const Missing& m : {Missing{"no person", 0, kKneeExtension, RehabType::Dynamic, {}, all, QStringLiteral("Trial not stored: Select person")},
                           Missing{"no exercise", kPatient, 0, RehabType::Dynamic, {}, all, QStringLiteral("Trial not stored: Select exercise")},
                           Missing{"no test type", kPatient, kKneeExtension, RehabType::None, {}, all, QStringLiteral("Trial not stored: Select test type")},
                           Missing{"none registered", kPatient, 0, RehabType::Isometric, registerOne, registerOne,
                                   QStringLiteral("Trial not stored: ") + registerOne},
                           Missing{"none registered, no person yet", 0, 0, RehabType::Isometric, registerOne, all,
                                   QStringLiteral("Trial not stored: Select person")}}) {
    SCOPED_TRACE(m.what);
    noExercises = m.noExercises;
    choose(m.person, m.exercise, m.type);
    selection.ApplyRehabSelection();
    EXPECT_FALSE(test.choices.ready);
    EXPECT_EQ(info, m.line);
    EXPECT_EQ(selection.status(), m.line);
    selection.trialNotStored();
    EXPECT_EQ(info, m.dropped);
    EXPECT_EQ(listed, 0);
  }
  EXPECT_TRUE(prompts.texts().isEmpty());
}

TEST_F(RehabSelectionTest, EachFailedCheckIsToldInItsBoxAndNamedInTheLineInTheChecksOrder) {
  struct Failing {
    const char* what;
    RehabType type;
    std::function<void(RehabSensorNames&)> change;
    const char* box;   // none: the check has no box of its own
    const char* line;
  };
  const Failing cases[] = {
      {"no encoder", RehabType::Dynamic, [](RehabSensorNames& n) { n.encoder.clear(); }, "Select encoder to use",
       "Select encoder to use"},
      {"an encoder gone from the register", RehabType::Dynamic, [](RehabSensorNames& n) { n.encoder = QStringLiteral("Encoder Z"); },
       "Select encoder to use", "Select encoder to use"},
      {"the encoder before channel 1", RehabType::Dynamic,
       [](RehabSensorNames& n) {
         n.encoder.clear();
         n.channel1.clear();
       },
       "Select encoder to use", "Select encoder to use"},
      {"channel 1 without a sensor", RehabType::Isometric, [](RehabSensorNames& n) { n.channel1.clear(); },
       "Select A/D CH1 sensor to use", "Select A/D CH1 sensor to use"},
      {"a channel-1 sensor gone", RehabType::Isometric, [](RehabSensorNames& n) { n.channel1 = QStringLiteral("Force Z"); },
       "Select A/D CH1 sensor to use", "Select A/D CH1 sensor to use"},
      {"channel 2 without a sensor", RehabType::Isometric, [](RehabSensorNames& n) { n.adChannel = 2; },
       "Select Force sensor on CH2", "Select Force sensor on CH2"},
      {"a blank angle sensor before the joint", RehabType::Dynamic, [](RehabSensorNames& n) { n.useAngle = true; },
       "Select Angle sensor to use", "Select Angle sensor to use"},
      {"a blank joint", RehabType::Dynamic,
       [](RehabSensorNames& n) {
         n.useAngle = true;
         n.angle = QStringLiteral("Goniometer");
       },
       "Name joint to measure", "Name joint to measure"},
      {"the isometric test without a force sensor switched on", RehabType::Isometric,
       [](RehabSensorNames& n) { n.useAd = false; }, nullptr, "Switch on a force sensor: Force sensors, Use A/D"},
      {"an angle sensor gone from the register", RehabType::Dynamic,
       [](RehabSensorNames& n) {
         n.useAngle = true;
         n.angle = QStringLiteral("Goniometer Z");
         n.joint = QStringLiteral("Knee");
       },
       nullptr, "Select Angle sensor to use"},
  };
  const RehabSensorNames complete = names;
  for (const Failing& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedPrompts boxes;
    names = complete;
    c.change(names);
    choose(kPatient, kKneeExtension, c.type);
    selection.ApplyRehabSelection();
    EXPECT_FALSE(test.choices.ready);
    EXPECT_EQ(boxes.texts(), c.box ? QStringList{QString::fromLatin1(c.box)} : QStringList{});
    EXPECT_EQ(info, QString::fromLatin1(c.line));
    EXPECT_EQ(listed, 0);
  }
}

TEST_F(RehabSelectionTest, AReadySelectionSaysReadyTakesTheSensorsWorksOutTheLoadsAndListsTheWaitingTrials) {
  choose(kPatient, kKneeExtension, RehabType::Dynamic);
  selection.ApplyRehabSelection();
  EXPECT_TRUE(prompts.texts().isEmpty());
  EXPECT_TRUE(test.choices.ready);
  EXPECT_EQ(info, QStringLiteral("Ready"));
  EXPECT_EQ(selection.status(), QStringLiteral("Ready"));
  EXPECT_EQ(listed, 1);
  EXPECT_EQ(test.choices.ticksPerMetre, 1000u);
  EXPECT_FLOAT_EQ(test.calibration.channel1.gain, 1.5F);
  EXPECT_EQ(test.calibration.channel1.sensorOffset, 2000);
  // 10 % of 80 kg with the external load of 5 kg.
  EXPECT_EQ(loadsShown, 1);
  EXPECT_FLOAT_EQ(selection.loads().percentBw, 10);
  EXPECT_DOUBLE_EQ(selection.loads().bodyWeightShare, 8);
  EXPECT_FLOAT_EQ(selection.loads().total, 13);
  EXPECT_FLOAT_EQ(test.choices.totalLoad, 13);
  EXPECT_FLOAT_EQ(test.header.percentBw, 10);
  EXPECT_EQ(weighedIn, 1);
}

TEST_F(RehabSelectionTest, TheLoadsOfAPersonWithoutABodyWeightAndInPounds) {
  struct LoadCase {
    const char* what;
    int32_t person;
    int16_t unit;
    double share;
    float total;  // load unit
    float totalKg;  // 13 lb are 5.897 kg
  };
  for (const LoadCase& c : {LoadCase{"no body weight", kWeightless, 1, 0, 5, 5},
                            LoadCase{"pounds", kPatient, 2, 8, 13, 13 * 0.45359237F}}) {
    SCOPED_TRACE(c.what);
    loadUnit = c.unit;
    choose(c.person, kKneeExtension, RehabType::Dynamic);
    selection.ApplyRehabSelection();
    EXPECT_EQ(weighedIn, c.unit);
    EXPECT_DOUBLE_EQ(selection.loads().bodyWeightShare, c.share);
    EXPECT_FLOAT_EQ(selection.loads().total, c.total);
    EXPECT_NEAR(test.choices.totalLoad, c.totalKg, 1e-3);
  }
  // A new external load is taken at once.
  externalLoad = 7.5F;
  selection.ComputeRehabLoads();
  EXPECT_FLOAT_EQ(selection.loads().total, 15.5F);
}

// In pounds the share and the total the window shows read as their decimals, and the total kept
// in kg for the trials reads back as the figure shown: 5 lb with 114.2 kg x 65 % is 168.6499923
// lb, shown 168.6, never the 168.65 of its nearest real.
TEST(RehabLoads, InPoundsTheWindowShowsWhatTheKeptTotalReads) {
  for (const kinovar::testing::PoundShareRow& row : kinovar::testing::kPoundShareRows) {
    SCOPED_TRACE(row.bodyWeight);
    const RehabLoads loads = rehabLoads(ConvertLoad(kLoadFromKilograms, row.bodyWeight, kLoadUnitPounds), row.percent,
                                        row.externalPounds);
    EXPECT_EQ(roundedToPlaces(loads.bodyWeightShare, 1), row.shareShown);
    EXPECT_EQ(roundedToPlaces(storedDecimal(loads.total), 1), row.totalShown);
    const float kept = keptKilograms(storedDecimal(loads.total), kLoadUnitPounds);
    EXPECT_NEAR(storedDecimal(kept), row.totalKilograms, 1e-5);
    EXPECT_EQ(roundedToPlaces(ConvertLoad(kLoadFromKilograms, kept, kLoadUnitPounds), 1), row.totalShown);
  }
  // The probe's rehab case: 5 lb on 163.6499923 lb.
  const RehabLoads loads = rehabLoads(ConvertLoad(kLoadFromKilograms, 114.2F, kLoadUnitPounds), 65, 5);
  EXPECT_EQ(roundedToPlaces(storedDecimal(loads.total), 1), 168.6);
}

// The road of the new-user run without the window: refused for want of the channel-1 sensor, the
// sensor picked makes the selection ready; picked away again, "Ready" goes; no further box.
TEST_F(RehabSelectionTest, ASensorChoiceCompletesOrBreaksTheSelectionWithoutABox) {
  names.channel1.clear();
  choose(kPatient, 0, RehabType::Dynamic);
  selection.recheckSelection();  // no exercise yet: nothing to check
  EXPECT_TRUE(info.isEmpty());

  choose(kPatient, kKneeExtension, RehabType::Dynamic);
  selection.ApplyRehabSelection();
  ASSERT_EQ(prompts.texts(), QStringList{QStringLiteral("Select A/D CH1 sensor to use")});
  EXPECT_EQ(info, QStringLiteral("Select A/D CH1 sensor to use"));
  selection.trialNotStored();
  EXPECT_EQ(info, QStringLiteral("Trial not stored: Select A/D CH1 sensor to use"));
  EXPECT_EQ(selection.status(), QStringLiteral("Select A/D CH1 sensor to use"));

  names.channel1 = QStringLiteral("Force A");
  selection.recheckSelection();
  EXPECT_TRUE(test.choices.ready);
  EXPECT_EQ(info, QStringLiteral("Ready"));
  EXPECT_EQ(listed, 1);
  selection.recheckSelection();  // still ready: the list is not read again
  EXPECT_EQ(listed, 1);

  names.useAngle = true;
  selection.recheckSelection();
  EXPECT_FALSE(test.choices.ready);
  EXPECT_EQ(info, QStringLiteral("Select Angle sensor to use"));
  EXPECT_EQ(prompts.texts().size(), 1);
}

TEST_F(RehabSelectionTest, TheIsometricStartChecksItsChannelsAndMakesTheSelectionReady) {
  struct StartCase {
    const char* what;
    bool personShown, exerciseShown;
    const char* channel1;
    RehabStartCheck found;
    const char* box;
    const char* line;
  };
  const StartCase cases[] = {
      {"no person shown", false, true, "Force A", RehabStartCheck::Refused, nullptr, "Select person"},
      {"no exercise shown", true, false, "Force A", RehabStartCheck::Refused, nullptr, "Select exercise"},
      {"channel 1 without a sensor", true, true, "", RehabStartCheck::SensorRefused, "Select A/D CH1 sensor to use", ""},
      {"no force sensor switched on", true, true, nullptr, RehabStartCheck::Refused, nullptr,
       "Switch on a force sensor: Force sensors, Use A/D"},
      {"every channel ready", true, true, "Force A", RehabStartCheck::Go, nullptr, "Ready"},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedPrompts boxes;
    info.clear();
    listed = 0;
    test.choices.ready = false;
    names.useAd = c.channel1 != nullptr;
    names.channel1 = QString::fromLatin1(c.channel1);
    choose(kPatient, kKneeExtension, RehabType::Isometric);
    names.encoder.clear();  // the isometric test needs none
    EXPECT_EQ(selection.checkStart(c.personShown, c.exerciseShown), c.found);
    EXPECT_EQ(boxes.texts(), c.box ? QStringList{QString::fromLatin1(c.box)} : QStringList{});
    EXPECT_EQ(info, QString::fromLatin1(c.line));
    EXPECT_EQ(test.choices.ready, c.found == RehabStartCheck::Go);
    EXPECT_EQ(listed, c.found == RehabStartCheck::Go ? 1 : 0);
  }
}

TEST_F(RehabSelectionTest, AnEncoderTheRegisterDoesNotHoldCountsTenThousandMillionCutTo32Bits) {
  names.encoder = QStringLiteral("Encoder Z");
  RehabSensorState state = selection.hooks.sensors();
  EXPECT_FALSE(LookupRehabSensor(state, RehabSensor::Encoder));
  EXPECT_EQ(test.choices.ticksPerMetre, kUnknownEncoderTicks);
  EXPECT_EQ(kUnknownEncoderTicks, uint32_t(10000000000ULL));
}

}  // namespace
}  // namespace kinovar::multichannel_test::testing
