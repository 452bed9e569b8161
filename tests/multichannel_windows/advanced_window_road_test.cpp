// TestAdvanced end to end against the simulated unit: opened by its procedure name as the menu
// opens it, on every unit model; the sensors of every channel registered and chosen in the
// settings, a person and an exercise chosen, START, the recording stopped by its set length and
// saved on Yes; every stored sample compared with the word tests/reference/unitsim_frames.py works
// out from the script. The bytes on the wire at the start and the close, the settings written back,
// and a recording at 1000 frames a second whose save question stays open for five seconds.
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <chrono>
#include <thread>

#include "advanced_window_fixture.h"
#include "multichannel_test/advanced_channels.h"

namespace kinovar::multichannel_windows::testing {
namespace {

using namespace std::chrono_literals;
using multichannel_test::Channel;
using multichannel_test::kChannelCodes;

std::vector<uint8_t> textOf(const char* text) { return std::vector<uint8_t>(text, text + std::strlen(text)); }

struct ModelCase {
  int model;
  std::vector<uint8_t> start;  // ends with the plan's last command
  std::vector<uint8_t> reset;
  bool emg;        // the EMG tab and menus shown
  int emgInUse;    // EMG channels the operator can tick
  bool adThreeFour;  // A/D 3 and 4 offered
};

ModelCase modelCase(int model) {
  const std::vector<uint8_t> reset = commandBytes({{'A', 'I'}});
  switch (model) {
    case 1: return {1, textOf("MUSCLE\r"), textOf("500\r\n"), true, 4, false};
    case 2: return {2, commandBytes({{'J', 0}, {'m', 'F'}, {'A', 'C'}, {'U', 2}, {'W', 5}}), reset, true, 8, true};
    case 4:
      return {4, commandBytes({{'J', 0}, {'m', 'F'}, {'H', 9}, {'A', 'C'}, {'U', 2}, {'W', 5}}), reset, false, 0, true};
    case 6: return {6, commandBytes({{'J', 0}, {'m', 'F'}, {'A', 'C'}}), reset, false, 0, true};
    default:
      return {model, commandBytes({{'J', 0}, {'m', 'F'}, {'H', 9}, {'A', 'C'}, {'U', 2}, {'W', 5}}), reset, true, 8, true};
  }
}

// The words of a frame in the order the reference prints them, as channels.
const std::vector<Channel> kUsbWords{Channel::Encoder, Channel::Emg1, Channel::Emg2, Channel::Emg3, Channel::Emg4,
                                     Channel::Emg5,    Channel::Emg6, Channel::Emg7, Channel::Emg8, Channel::Ad1,
                                     Channel::Ad2,     Channel::Ad3,  Channel::Ad4,  Channel::Angle1, Channel::Angle2};
const std::vector<Channel> kSerialWords{Channel::Encoder, Channel::Emg1,   Channel::Emg2,   Channel::Emg3, Channel::Emg4,
                                        Channel::Angle1,  Channel::Angle2, Channel::Ad1,    Channel::Ad2};

class AdvancedWindowRoad : public AdvancedWindowTest, public ::testing::WithParamInterface<int> {
 protected:
  // Every channel in use with a registered sensor; channel 2 an accelerometer.
  static void everyChannel() {
    setting("TerminateAfter", QStringLiteral("10"));
    setting("UseEncoder", QStringLiteral("1"));
    setting("EncoderType", QStringLiteral("1"));
    setting("EncoderDescr", QStringLiteral("Encoder L"));
    for (const char* n : {"1", "2", "3", "4"}) {
      setting(QStringLiteral("UseAD%1").arg(n).toLatin1().constData(), QStringLiteral("1"));
      setting(QStringLiteral("Force%1SensorDescr").arg(n).toLatin1().constData(), QStringLiteral("Force A"));
      setting(QStringLiteral("AD%1Descr").arg(n).toLatin1().constData(), QStringLiteral("Plate %1").arg(n));
    }
    setting("AD2Type", QStringLiteral("5"));
    setting("Force2SensorDescr", QStringLiteral("Accel A"));
    for (const char* n : {"1", "2"}) {
      setting(QStringLiteral("UseAngle%1").arg(n).toLatin1().constData(), QStringLiteral("1"));
      setting(QStringLiteral("Angle%1SensorDescr").arg(n).toLatin1().constData(), QStringLiteral("Goniometer"));
    }
    setting("Angle1Descr", QStringLiteral("Knee"));
    setting("Angle2Descr", QStringLiteral("Hip"));
  }
};

TEST_P(AdvancedWindowRoad, ARecordingIsStoppedSavedAndStoredAsTheScriptSays) {
  holdUnits = true;  // the unit sends once the choices are made
  const ModelCase model = modelCase(GetParam());
  everyChannel();
  unitsim::SimulatedUnit& sim = startModel("advanced_lift.txt", model.model);
  ScriptedPrompts prompts;
  open(QStringLiteral("TestAdvanced"));
  ASSERT_TRUE(live().polling());
  AdvancedTestWindow& w = advanced();
  EXPECT_TRUE(waitFor([&] { return endsWith(sim.received(), model.start); }, 30s));

  auto* tabs = control<QTabWidget>(QStringLiteral("SHEET1"));
  EXPECT_EQ(tabs->isTabVisible(int(AdvancedTab::Emg)), model.emg);
  EXPECT_EQ(control<QMenu>(QStringLiteral("EMGOPTIONS"))->menuAction()->isVisible(), model.emg);
  EXPECT_EQ(menuItem(QStringLiteral("EMG"))->isVisible(), model.emg);
  for (int n = 3; n <= 4; ++n) {
    auto* use = control<QCheckBox>(QStringLiteral("USEAD%1").arg(n));
    EXPECT_EQ(use->isChecked(), model.adThreeFour) << n;
    EXPECT_EQ(use->isEnabled(), model.adThreeFour) << n;
  }
  for (int n = 1; n <= 8; ++n) {
    auto* use = control<QCheckBox>(QStringLiteral("USEEMG_%1").arg(n));
    if (n <= model.emgInUse) {
      EXPECT_TRUE(use->isEnabled()) << n;
      use->setChecked(true);
    } else if (model.emgInUse > 0) {
      EXPECT_FALSE(use->isEnabled()) << n;
    }
  }
  makeChoices(w);
  control<QDoubleSpinBox>(QStringLiteral("EXTERNALLOAD"))->setValue(20);
  control<QPushButton>(QStringLiteral("BUTTONSTARTSTOP"))->click();
  ASSERT_TRUE(w.test().measuring());
  letGo(sim, FirstMovement::NotMeasured);  // the recording is the script from its first frame
  EXPECT_FALSE(control<QComboBox>(QStringLiteral("GLO:PERSON"))->isEnabled());
  EXPECT_FALSE(control<QPushButton>(QStringLiteral("BUTTONNEWPERSON"))->isEnabled());
  EXPECT_FALSE(control<QPushButton>(QStringLiteral("BUTTON1KHZ"))->isEnabled());

  prompts.then(ButtonYes);
  ASSERT_TRUE(sim.waitUntilFinished(60s));
  const uint64_t sent = sim.framesSent();
  // The rule leaves what cannot be two frames waiting (the serial unit: up to 38 bytes).
  const uint64_t frameSize = model.model == 1 ? 19 : 31;
  ASSERT_TRUE(tickUntil([&] { return live().reader().framesRead() * frameSize + live().reader().pendingBytes() == sent * frameSize; }));
  EXPECT_LE(live().reader().pendingBytes(), model.model == 1 ? 38u : 61u);
  EXPECT_EQ(live().reader().droppedBytes(), 0u);
  EXPECT_FALSE(w.test().measuring());
  // (The serial unit's start offers the COM port choice first, which the tests do not provide.)
  EXPECT_EQ(prompts.texts().count(QStringLiteral("Do you want to save the test?")), 1);

  const auto headers = storedRows("Advanced1");
  ASSERT_EQ(headers.size(), 1u);
  auto h = headers[0];
  EXPECT_EQ(h["ADV1:TESTNO"].toInt(), 1);
  EXPECT_EQ(h["ADV1:SUBJECTIDCODE"].toInt(), personId);
  EXPECT_EQ(h["ADV1:EXERCISENO"].toInt(), exerciseId);
  EXPECT_EQ(h["ADV1:GROUPNO"].toInt(), groupId);
  EXPECT_EQ(h["ADV1:SAMPLES"].toInt(), 1000);
  EXPECT_EQ(h["ADV1:SAMPLERATE"].toInt(), 100);
  EXPECT_EQ(h["ADV1:FIRSTENCPOS"].toInt(), 0);
  EXPECT_EQ(h["ADV1:ENCODERTICKSMETER"].toInt(), 10000);
  EXPECT_FLOAT_EQ(h["ADV1:EXTERNALLOAD"].toFloat(), 20.0F);
  EXPECT_FLOAT_EQ(h["ADV1:TOTALLOAD"].toFloat(), 60.0F);  // 50 % of 80 kg with it
  EXPECT_FLOAT_EQ(h["ADV1:AD1GAIN"].toFloat(), 2.0F);
  EXPECT_FLOAT_EQ(h["ADV1:AD1OFFSET"].toFloat(), 1000.0F);
  EXPECT_EQ(h["ADV1:AD2TYPE"].toInt(), 5);
  EXPECT_FLOAT_EQ(h["ADV1:AD2GAIN"].toFloat(), 0.1F);
  EXPECT_EQ(h["ADV1:ADCH3"].toInt(), model.adThreeFour ? 1 : 0);
  EXPECT_EQ(h["ADV1:ANGLE1DESCR"].toString().trimmed(), QStringLiteral("Knee"));
  EXPECT_EQ(h["ADV1:EMG1"].toInt(), model.emgInUse > 0 ? 1 : 0);

  const std::vector<Channel>& words = model.model == 1 ? kSerialWords : kUsbWords;
  const QStringList reference = referenceFrames("advanced_lift.txt", model.model == 1 ? "MUSCLE" : "F", 100, 1000);
  ASSERT_EQ(reference.size(), 1000);
  const tables::RawCurves curves = storedCurves(1);
  for (size_t k = 0; k < words.size(); ++k) {
    const Channel c = words[k];
    const int code = kChannelCodes[size_t(c)];
    const int emg = int(c) - int(Channel::Emg1) + 1;
    const bool used = (c >= Channel::Emg1) ? emg <= model.emgInUse
                      : (c == Channel::Ad3 || c == Channel::Ad4) ? model.adThreeFour
                                                                 : true;
    ASSERT_EQ(curves.count(int16_t(code)), used ? 1u : 0u) << code;
    if (!used) continue;
    const std::vector<uint16_t>& curve = curves.at(int16_t(code));
    ASSERT_EQ(curve.size(), 2u * 640u) << code;
    int wrong = 0;
    for (int i = 0; i < 1000; ++i) wrong += curve[size_t(i)] != reference[i].split(QLatin1Char(' ')).at(qsizetype(k)).toUInt();
    EXPECT_EQ(wrong, 0) << "channel code " << code;
  }

  sim.clearReceived();
  window->close();
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(waitFor([&] { return endsWith(sim.received(), model.reset); }));
  EXPECT_EQ(stored("TerminateAfter"), QStringLiteral("10"));
  EXPECT_EQ(stored("UseAD3"), model.adThreeFour ? QStringLiteral("1") : QStringLiteral("0"));
  EXPECT_EQ(stored("AD2Type"), QStringLiteral("5"));
  EXPECT_EQ(stored("ExternalLoad"), QStringLiteral("20"));
}

INSTANTIATE_TEST_SUITE_P(Models, AdvancedWindowRoad, ::testing::Values(1, 2, 3, 4, 5, 6));

// At 1000 frames a second the test, the stored rate and the graphs count at the rate told; the
// save question of the automatic stop stays open for five seconds while the unit streams on, and
// not a frame is lost. Closing sets the unit back to 100 frames a second before stopping it.
TEST_F(AdvancedWindowTest, AThousandFramesASecondAreRecordedWithoutALostFrame) {
  setting("TerminateAfter", QStringLiteral("2"));
  setting("UseAD1", QStringLiteral("1"));
  setting("Force1SensorDescr", QStringLiteral("Force A"));
  unitsim::SimulatedUnit& sim = startModel("multichannel.txt", 2, false);
  open(QStringLiteral("TestAdvanced"));
  AdvancedTestWindow& w = advanced();
  ASSERT_TRUE(live().polling());
  control<QPushButton>(QStringLiteral("BUTTON1KHZ"))->click();
  ASSERT_TRUE(tickUntil([&] { return w.test().settings.rate == 1000; }, 30s));
  EXPECT_EQ(charts::LiveGraph::of(charts::LiveFamily::Loadtrace).sampleRate(), 1000.0);
  choose(w);

  QStringList asked;
  PromptService::setAnswerer([&asked](const PromptRequest& request) {
    asked << request.text;
    std::this_thread::sleep_for(5s);  // the operator takes their time
    return ButtonYes;
  });
  w.pressStartStop();
  ASSERT_TRUE(w.test().measuring());
  ASSERT_TRUE(tickUntil([&] { return !w.test().measuring(); }, 30s));
  PromptService::setAnswerer({});
  EXPECT_EQ(asked, QStringList{QStringLiteral("Do you want to save the test?")});
  // What streamed meanwhile waits in the receive buffer and is read whole.
  ASSERT_TRUE(tickUntil([&] { return live().reader().pendingBytes() < 62; }, 30s));
  EXPECT_EQ(live().streamGaps().overruns, 0u);
  EXPECT_EQ(live().streamGaps().damagedFrames, 0u);
  EXPECT_EQ(live().streamGaps().droppedBytes, 0u);
  EXPECT_GT(live().reader().framesRead(), 7000u);

  const auto headers = storedRows("Advanced1");
  ASSERT_EQ(headers.size(), 1u);
  auto h = headers[0];
  EXPECT_EQ(h["ADV1:SAMPLERATE"].toInt(), 1000);
  EXPECT_EQ(h["ADV1:SAMPLES"].toInt(), 2000);
  EXPECT_EQ(storedCurves(1).at(kChannelCodes[size_t(Channel::Ad1)]).size(), 4u * 640u);

  sim.clearReceived();
  window->close();
  EXPECT_TRUE(waitFor([&] { return endsWith(sim.received(), commandBytes({{'H', 9}, {'A', 'I'}})); }));
}

// Without a unit the window closes itself and writes its settings back as it read them.
TEST_F(AdvancedWindowTest, WithoutAUnitTheWindowClosesAndKeepsItsSettings) {
  setting("TerminateAfter", QStringLiteral("7"));
  setting("YMaxF", QStringLiteral("2500"));
  unitLink().kvType = 2;
  SettingsStore::writeText(QStringLiteral("Link"), QStringLiteral("UsbDevice"), QStringLiteral("/nonexistent/unit"));
  ScriptedPrompts prompts;
  window.reset(testkit::makeTestWindow(QStringLiteral("TestAdvanced"), nullptr));
  window->openTest();
  window->show();
  ASSERT_TRUE(waitFor([&] { return !window->isVisible(); }, 20s));
  EXPECT_FALSE(live().polling());
  EXPECT_EQ(stored("TerminateAfter"), QStringLiteral("7"));
  EXPECT_EQ(stored("YMaxF"), QStringLiteral("2500"));
  EXPECT_EQ(stored("F1PosX2"), QStringLiteral("160"));
}

}  // namespace
}  // namespace kinovar::multichannel_windows::testing
