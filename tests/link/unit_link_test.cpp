#include "link/unit_link.h"

#include <thread>

#include "link/frame_reader.h"
#include "link/unit_commands.h"
#include "link_fixture.h"
#include "platform/prompt.h"

namespace kinovar::testing {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;

Bytes drainAll(size_t atLeast, std::chrono::milliseconds patience = 5s) {
  Bytes all;
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (all.size() < atLeast && std::chrono::steady_clock::now() < deadline) {
    const uint32_t waiting = ClearUnitError();
    if (waiting == 0) {
      std::this_thread::sleep_for(5ms);
      continue;
    }
    const size_t at = all.size();
    all.resize(at + waiting);
    all.resize(at + ReadUnit(all.data() + at, waiting));
  }
  return all;
}

TEST_F(LinkTest, OpenUsbUnitFindsTheUnitAndStopsItsStream) {
  ScriptedPrompts prompts;
  auto unit = startUnit();
  SettingsStore::writeText(QStringLiteral("Link"), QStringLiteral("UsbDevice"), QString::fromStdString(unit->devicePath()));
  unitLink().kvType = 4;
  OpenUsbUnit();
  EXPECT_GT(unitLink().unitHandle, 0);
  EXPECT_EQ(unitLink().unitLinkOpen, 1);
  ASSERT_TRUE(unit->waitForReceived(3, 2s));
  EXPECT_EQ(unit->received(), (Bytes{'A', 'B', 'I'}));
  EXPECT_TRUE(prompts.shown().empty());

  // Opening again closes the first port (its exclusive hold is released) and ends the same way.
  const int32_t first = unitLink().unitHandle;
  OpenUsbUnit();
  EXPECT_GT(unitLink().unitHandle, first);
  EXPECT_EQ(unitLink().unitLinkOpen, 1);
  EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(LinkTest, OpenUsbUnitWithoutUnitSaysNotConnected) {
  ScriptedPrompts prompts;
  SettingsStore::writeText(QStringLiteral("Link"), QStringLiteral("UsbDevice"), home.path(QStringLiteral("nothing")));
  OpenUsbUnit();
  EXPECT_LT(unitLink().unitHandle, 0);
  EXPECT_EQ(unitLink().unitLinkOpen, 0);
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Kinovar is not connected")});
  EXPECT_EQ(SendUnitCommand('A', 'C'), 0);  // ignored, no crash
}

TEST_F(LinkTest, EveryCommandReachesTheUnitAsItsBytes) {
  auto unit = openUsb();
  struct Case { uint8_t code, argument; };
  const std::vector<Case> cases = {{'A', 'C'}, {'A', 'D'}, {'A', 'I'}, {'H', 0},   {'H', 9},  {'J', 0},
                                   {'m', 'F'}, {'m', 'G'}, {'N', 'P'}, {'Q', 3},   {'Q', 17}, {'S', 0},
                                   {'U', 2},   {'W', 5},   {0x70, 0},  {0x71, 0xE9}, {0x72, 7}, {0x73, 0},
                                   {0x79, 0},  {0x81, 0}};
  for (const Case& c : cases) {
    unit->clearReceived();
    const int64_t yieldsBefore = clock.yields;
    const auto expected = unitCommandBytes(c.code, c.argument);
    EXPECT_EQ(SendUnitCommand(c.code, c.argument), 0);
    ASSERT_TRUE(unit->waitForReceived(expected.size(), 2s)) << "code " << int(c.code);
    EXPECT_EQ(unit->received(), expected) << "code " << int(c.code);
    size_t waits = 0;
    for (const CommandStep& s : encodeUnitCommand(c.code, c.argument)) waits += s.kind == CommandStep::Wait;
    EXPECT_EQ(clock.yields - yieldsBefore, int64_t(waits * 10)) << "code " << int(c.code);  // 0.1 s each
  }
}

TEST_F(LinkTest, TheSimulatedUnitFollowsTheSetUpSequence) {
  auto unit = openUsb();
  SendUnitCommand('J', 0);
  SendUnitCommand('m', 'G');
  SendUnitCommand('H', 4);
  SendUnitCommand('U', 2);
  SendUnitCommand('W', 5);
  SendUnitCommand('Q', 16);
  SendUnitCommand('A', 'D');
  ASSERT_TRUE(unit->waitForReceived(20, 2s));
  std::this_thread::sleep_for(20ms);
  const unitsim::UnitState s = unit->state();
  EXPECT_EQ(s.hellos, 1);
  EXPECT_EQ(s.format, 'G');
  EXPECT_EQ(s.rateDivisor, 4);
  EXPECT_EQ(s.analogue1, 2);
  EXPECT_EQ(s.analogue2, 5);
  EXPECT_EQ(s.encoderInput, 15);
  EXPECT_EQ(s.stream, 'D');
}

TEST_F(LinkTest, CommandsAreIgnoredWithoutAnOpenUsbLink) {
  unitsim::Options serial;
  serial.personality = unitsim::Personality::Serial;
  auto unit = startUnit(serial);
  SettingsStore::writeText(QStringLiteral("Link"), QStringLiteral("ComPort2"), QString::fromStdString(unit->devicePath()));
  unitLink().kvType = 1;
  unitLink().comPort = 2;
  OpenComUnit();
  ASSERT_GT(unitLink().unitHandle, 0);
  EXPECT_EQ(unitLink().unitLinkOpen, 0);
  ASSERT_TRUE(unit->waitForReceived(5, 2s));
  EXPECT_EQ(unit->received(), (Bytes{'5', '0', '0', '\r', '\n'}));  // the reset of the serial unit
  unit->clearReceived();
  SendUnitCommand('A', 'C');
  std::this_thread::sleep_for(50ms);
  EXPECT_TRUE(unit->received().empty());
}

TEST_F(LinkTest, SerialResetWithoutAPortDoesNotFail) {
  unitLink().kvType = 1;
  ResetUnit();
  EXPECT_EQ(unitLink().lastWritten, 0u);
}

TEST_F(LinkTest, ReadComFrameGetsInStepWithTheSerialUnit) {
  unitsim::Options serial;
  serial.personality = unitsim::Personality::Serial;
  serial.script.addPoint("encoder", 0, 1234).addPoint("ad2", 0, 777);
  auto unit = startUnit(serial);
  SettingsStore::writeText(QStringLiteral("Link"), QStringLiteral("ComPort1"), QString::fromStdString(unit->devicePath()));
  unitLink().kvType = 1;
  unitLink().comPort = 1;
  OpenComUnit();
  SendUnitText(comtext::Muscle);
  unitLink().syncByte = kUnitSyncByte;  // left over from an earlier frame
  ASSERT_EQ(ReadComFrame(), 1);
  const ComFrame f = *decodeComFrame(unitLink().comPayload);
  EXPECT_EQ(f.encoder(), 1234);
  EXPECT_EQ(f.analogue2(), 777);
}

TEST_F(LinkTest, ASilentSerialUnitNeverFreezesTheProgram) {
  ScriptedPrompts prompts;
  unitsim::Options serial;
  serial.personality = unitsim::Personality::Serial;
  auto unit = startUnit(serial);  // never told to stream
  SettingsStore::writeText(QStringLiteral("Link"), QStringLiteral("ComPort1"), QString::fromStdString(unit->devicePath()));
  unitLink().kvType = 1;
  unitLink().comPort = 1;
  OpenComUnit();
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(ReadComFrame(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Kinovar is not connected")});
}

TEST_F(LinkTest, ProbeComPortsMarksPortsThatCannotBeOpened) {
  for (int k = 1; k <= 10; ++k)
    SettingsStore::writeText(QStringLiteral("Link"), QStringLiteral("ComPort%1").arg(k), home.path(QStringLiteral("none%1").arg(k)));
  EXPECT_EQ(ProbeComPorts(), 0x03FF);

  unitsim::Options serial;
  serial.personality = unitsim::Personality::Serial;
  auto unit = startUnit(serial);
  SettingsStore::writeText(QStringLiteral("Link"), QStringLiteral("ComPort3"), QString::fromStdString(unit->devicePath()));
  EXPECT_EQ(ProbeComPorts(), 0x03FF & ~0x0004);

  unitLink().kvType = 1;
  unitLink().comPort = 3;
  OpenComUnit();
  ASSERT_GT(unitLink().unitHandle, 0);
  EXPECT_EQ(ProbeComPorts(), 0x03FF);  // the link's own port is busy
}

TEST_F(LinkTest, AUnitThatVanishesMidStreamIsReportedOnce) {
  ScriptedPrompts prompts;
  unitsim::Options options;
  options.script.addPoint("encoder", 0, 0).addPoint("encoder", 100, 10000);
  auto unit = openUsb(options);
  SendUnitCommand('A', 'C');
  const Bytes before = drainAll(31 * 3);
  EXPECT_GE(before.size(), 31u * 3);
  unit->stop();
  for (int i = 0; i < 200 && unitLink().unitHandle > 0; ++i) {
    Bytes rest(4096);
    ReadUnit(rest.data(), ClearUnitError());
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_LT(unitLink().unitHandle, 0);
  EXPECT_EQ(unitLink().unitLinkOpen, 0);
  EXPECT_TRUE(unitLink().lineStatus.errors & LineLost);
  ClearUnitError();
  EXPECT_EQ(SendUnitCommand('A', 'I'), 0);
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Kinovar is not connected")});
}

// 60 s of frames at 1 kHz, sent while the program does not read: the receive buffer keeps all.
TEST_F(LinkTest, NoFrameIsLostWhileTheProgramDoesNotRead) {
  unitsim::Options options;
  options.fast = true;
  options.script.setDuration(60.0).addPoint("encoder", 0, 0).addPoint("encoder", 60, 60000);
  auto unit = openUsb(options);
  SendUnitCommand('H', 0);
  SendUnitCommand('A', 'C');
  ASSERT_TRUE(unit->waitUntilFinished(20s));
  EXPECT_EQ(unit->framesSent(), 60000u);

  const Bytes all = drainAll(60000 * 31, 10s);
  QueuedBytes bytes;
  bytes.add(all);
  FrameReader reader({FrameFormat::F}, bytes);
  int frames = 0;
  int gaps = 0;
  uint16_t previous = 0;
  const auto onFrame = [&](std::span<const uint8_t> p) {
    const uint16_t encoder = decodeFrameF(p)->encoder;
    if (frames > 0 && encoderStep(previous, encoder) != 1) ++gaps;
    previous = encoder;
    ++frames;
  };
  while (reader.tick(onFrame).frames > 0) {
  }
  EXPECT_EQ(frames, 60000);
  EXPECT_EQ(gaps, 0);
  EXPECT_EQ(reader.droppedBytes(), 0u);
  EXPECT_FALSE(unitLink().lineStatus.errors & LineOverrun);
}

TEST_F(LinkTest, EventFramesCarryStampsFromTheStreamStart) {
  for (const char format : {'F', 'G'}) {
    unitsim::Options options;
    options.fast = true;
    options.script.addEvent(1.2, unitsim::EventKind::Release).addEvent(1.7, unitsim::EventKind::Contact)
        .addEvent(2.0, unitsim::EventKind::Photocell);
    auto unit = openUsb(options);
    SendUnitCommand('m', uint8_t(format));
    SendUnitCommand('A', 'D');
    ASSERT_TRUE(unit->waitUntilFinished(5s));
    const FrameFormat kind = format == 'F' ? FrameFormat::F : FrameFormat::G;
    const Bytes all = drainAll(3 * (payloadSize(kind) + 1));
    std::vector<UnitEventFrame> events;
    QueuedBytes bytes;
    bytes.add(all);
    FrameReader reader({kind}, bytes);
    reader.tick([&](std::span<const uint8_t> p) {
      events.push_back(format == 'F' ? *decodeEventF(p) : *decodeEventG(p));
    });
    ASSERT_EQ(events.size(), 3u) << format;
    EXPECT_EQ(events[0].channel, 0);
    EXPECT_EQ(events[0].event, 1);
    EXPECT_EQ(events[0].stamp, 17280u);
    EXPECT_NEAR(eventInterval(events[0].stamp, events[1].stamp, kUsbTickSeconds), 0.5, 1e-9);
    EXPECT_EQ(events[2].channel, 1);
    EXPECT_EQ(events[2].event, 0);
    CloseUnitLink();
  }
}

TEST_F(LinkTest, SerialUnitModesEndWithALineFeed) {
  unitsim::Options serial;
  serial.personality = unitsim::Personality::Serial;
  auto unit = startUnit(serial);
  SettingsStore::writeText(QStringLiteral("Link"), QStringLiteral("ComPort1"), QString::fromStdString(unit->devicePath()));
  unitLink().kvType = 1;
  unitLink().comPort = 1;
  OpenComUnit();
  SendUnitText(comtext::Platform);
  ASSERT_TRUE(unit->waitForReceived(5 + 9, 2s));
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(unit->state().serialMode, "PLATFORM");
  SendUnitText(comtext::Idle);  // accepted without effect
  ASSERT_TRUE(unit->waitForReceived(5 + 9 + 4, 2s));
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(unit->state().serialMode, "PLATFORM");
  ResetUnit();
  ASSERT_TRUE(unit->waitForReceived(5 + 9 + 4 + 5, 2s));
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(unit->state().serialMode, "");
}

TEST_F(LinkTest, WaitSecondsOnTheHundredthsClock) {
  struct Case { const char* name; int32_t start; double seconds; int64_t yields; };
  for (const Case& c : {Case{"zero", 1000, 0.0, 0}, Case{"a tenth", 1000, 0.1, 10}, Case{"half", 1000, 0.5, 50},
                        Case{"across midnight", 8639995, 0.1, 10}, Case{"negative", 1000, -3.0, 0}}) {
    clock.now = c.start;
    clock.yields = 0;
    WaitSeconds(c.seconds);
    EXPECT_EQ(clock.yields, c.yields) << c.name;
  }
}

}  // namespace
}  // namespace kinovar::testing
