#include "link/unit_link.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QObject>
#include <atomic>
#include <cmath>
#include <optional>
#include <thread>

#include "link/frame_reader.h"
#include "link/frame_rules.h"
#include "link/link_outcome.h"
#include "link/link_plan.h"
#include "link/unit_commands.h"
#include "link_fixture.h"
#include "platform/prompt.h"

namespace kinovar::testing {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;

// Calls `done` until it holds, at most 30 s; true when it held.
template <class Done>
bool within30s(Done done) {
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// Reads the port until at least `atLeast` bytes came (a failure after 30 s without them).
Bytes drainAll(size_t atLeast) {
  Bytes all;
  const bool came = within30s([&] {
    if (const uint32_t waiting = ClearUnitError()) {
      const size_t at = all.size();
      all.resize(at + waiting);
      all.resize(at + ReadUnit(all.data() + at, waiting));
    }
    return all.size() >= atLeast;
  });
  EXPECT_TRUE(came) << "only " << all.size() << " of " << atLeast << " bytes came within 30 s";
  return all;
}

// A link clock that stands still until the test lets it run: a wait on it never ends by itself,
// so whatever a test asserts about a job that waits holds however slow the machine is. Running,
// every yield moves it on one hundredth, as the stepping clock does. Installed for its lifetime.
class HeldClock : public LinkClock {
 public:
  HeldClock() : previous_(&linkClock()) { setLinkClock(this); }
  ~HeldClock() override {
    run();
    setLinkClock(previous_);
  }

  std::atomic<int32_t> now{12 * 3600 * 100};
  std::atomic<int64_t> steps{0};   // hundredths it moved on
  std::atomic<int64_t> yields{0};  // every yield, also while it stood still

  int32_t hundredths() override { return now; }
  void yield() override {
    ++yields;
    if (!running_) return std::this_thread::sleep_for(1ms);
    ++steps;
    now = (now + 1) % 8640000;
  }
  void run() { running_ = true; }
  // Whether the worker has come to a wait on it.
  bool waitForAWait(std::chrono::milliseconds patience = 30s) const {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (yields == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    return yields > 0;
  }

 private:
  LinkClock* previous_;
  std::atomic<bool> running_{false};
};

// Nothing more reaches the unit: a marker sent after everything else arrives, and nothing before it.
void expectOnlyTheMarker(unitsim::SimulatedUnit& unit) {
  const auto marker = unitCommandBytes('J', 0);
  EXPECT_EQ(finish(SendUnitCommand('J', 0)), LinkOutcome::Done);
  ASSERT_TRUE(unit.waitForReceived(marker.size(), 30s));
  EXPECT_EQ(unit.received(), marker);
}

TEST_F(LinkTest, OpenUsbUnitFindsTheUnitAndStopsItsStream) {
  ScriptedPrompts prompts;
  auto unit = startUnit();
  SettingsStore::writeText(QStringLiteral("Link"), QStringLiteral("UsbDevice"), QString::fromStdString(unit->devicePath()));
  unitLink().kvType = 4;
  EXPECT_EQ(finish(OpenUsbUnit()), LinkOutcome::Done);
  EXPECT_GT(unitLink().unitHandle, 0);
  EXPECT_EQ(unitLink().unitLinkOpen, 1);
  ASSERT_TRUE(unit->waitForReceived(3, 30s));
  EXPECT_EQ(unit->received(), (Bytes{'A', 'B', 'I'}));

  // Opening again closes the first port (its exclusive hold is released) and ends the same way.
  const int32_t first = unitLink().unitHandle;
  EXPECT_EQ(finish(OpenUsbUnit()), LinkOutcome::Done);
  EXPECT_GT(unitLink().unitHandle, first);
  EXPECT_EQ(unitLink().unitLinkOpen, 1);
  EXPECT_TRUE(prompts.shown().empty());
}

// The link says what happened; the caller says it to the user.
TEST_F(LinkTest, WithoutAUnitTheOpenEndsNotConnectedAndCommandsAreNotSent) {
  ScriptedPrompts prompts;
  SettingsStore::writeText(QStringLiteral("Link"), QStringLiteral("UsbDevice"), home.path(QStringLiteral("nothing")));
  EXPECT_EQ(finish(OpenUsbUnit()), LinkOutcome::NotConnected);
  EXPECT_LT(unitLink().unitHandle, 0);
  EXPECT_EQ(unitLink().unitLinkOpen, 0);
  EXPECT_EQ(finish(SendUnitCommand('A', 'C')), LinkOutcome::NotOpen);
  EXPECT_TRUE(prompts.shown().empty());
  tellLinkOutcome(LinkOutcome::NotConnected);
  tellNotConnectedOnce();  // a reader noticing nothing afterwards says nothing more
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Kinovar is not connected")});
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
    EXPECT_EQ(finish(SendUnitCommand(c.code, c.argument)), LinkOutcome::Done);
    ASSERT_TRUE(unit->waitForReceived(expected.size(), 30s)) << "code " << int(c.code);
    EXPECT_EQ(unit->received(), expected) << "code " << int(c.code);
    size_t waits = 0;
    for (const CommandStep& s : encodeUnitCommand(c.code, c.argument)) waits += s.kind == CommandStep::Wait;
    EXPECT_EQ(clock.yields - yieldsBefore, int64_t(waits * 10)) << "code " << int(c.code);  // 0.1 s each
  }
}

TEST_F(LinkTest, TheSimulatedUnitFollowsTheSetUpSequence) {
  auto unit = openUsb();
  LinkPlan plan;
  plan.command('J', 0).command('m', 'G').command('H', 4).command('U', 2).command('W', 5).command('Q', 16)
      .command('A', 'D');
  EXPECT_EQ(finish(plan.run("set-up")), LinkOutcome::Done);
  // The unit takes each byte in before it counts as received.
  ASSERT_TRUE(unit->waitForReceived(20, 30s));
  const unitsim::UnitState s = unit->state();
  EXPECT_EQ(s.hellos, 1);
  EXPECT_EQ(s.format, 'G');
  EXPECT_EQ(s.rateDivisor, 4);
  EXPECT_EQ(s.analogue1, 2);
  EXPECT_EQ(s.analogue2, 5);
  EXPECT_EQ(s.encoderInput, 15);
  EXPECT_EQ(s.stream, 'D');
}

// A command waits twice 0.1 s on the link's clock; the caller goes on at once, and what two callers
// ask for reaches the unit one after the other, never mixed.
TEST_F(LinkTest, CommandWaitsRunOnTheWorkerAndNeverInterleave) {
  auto unit = openUsb();
  HeldClock held;
  const LinkTicket first = SendUnitCommand('A', 'C');
  const LinkTicket second = LinkPlan().command('H', 9).command('m', 'G').run("second caller");
  // Back from both calls while the first command still waits: the waits are the worker's.
  ASSERT_TRUE(held.waitForAWait());
  EXPECT_FALSE(first.done());
  EXPECT_FALSE(second.done());
  held.run();
  EXPECT_EQ(finish(first), LinkOutcome::Done);
  EXPECT_EQ(finish(second), LinkOutcome::Done);
  EXPECT_EQ(held.steps, 60);  // three commands of two 0.1 s waits each, one after the other
  ASSERT_TRUE(unit->waitForReceived(9, 30s));
  EXPECT_EQ(unit->received(), (Bytes{'A', 'B', 'C', 'H', 'I', 9, 'm', 'n', 'G'}));
}

TEST_F(LinkTest, ACancelledPlanStopsAtItsNextWaitAndAQueuedOneNeverRuns) {
  auto unit = openUsb();
  std::optional<HeldClock> held(std::in_place);
  const LinkTicket slow = LinkPlan().wait(60).command('A', 'C').run("slow");
  const LinkTicket queued = SendUnitCommand('H', 0);
  ASSERT_TRUE(held->waitForAWait());
  slow.cancel();
  queued.cancel();
  EXPECT_EQ(finish(slow), LinkOutcome::Cancelled);
  EXPECT_EQ(finish(queued), LinkOutcome::Cancelled);
  EXPECT_EQ(held->steps, 0);  // stopped within its wait, not after it
  held.reset();
  expectOnlyTheMarker(*unit);
}

TEST_F(LinkTest, APlanEndsAtItsFirstFailure) {
  ScriptedPrompts prompts;
  SettingsStore::writeText(QStringLiteral("Link"), QStringLiteral("UsbDevice"), home.path(QStringLiteral("nothing")));
  unitLink().kvType = 4;
  EXPECT_EQ(finish(LinkPlan().reset().openUsb().command('J', 0).run("start")), LinkOutcome::NotConnected);
  EXPECT_EQ(unitLink().lastWritten, 0u);
}

// The call back runs on the event loop, after the job, and not at all when its window is gone.
TEST_F(LinkTest, ACallBackComesFromTheEventLoopWhileItsWindowLives) {
  auto unit = openUsb();
  QObject window;
  auto gone = std::make_unique<QObject>();
  std::vector<LinkOutcome> seen;
  const LinkTicket ticket = SendUnitCommand('A', 'C');
  ticket.then(&window, [&](LinkOutcome o) { seen.push_back(o); });
  ticket.then(gone.get(), [&](LinkOutcome o) { seen.push_back(o); });
  finish(ticket);
  EXPECT_TRUE(seen.empty());  // not from the worker's thread
  gone.reset();
  QCoreApplication::processEvents();
  EXPECT_EQ(seen, std::vector<LinkOutcome>{LinkOutcome::Done});
  ticket.then(&window, [&](LinkOutcome o) { seen.push_back(o); });  // done already: still posted
  EXPECT_EQ(seen.size(), 1u);
  QCoreApplication::processEvents();
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(LinkTest, CloseUnitLinkStopsWhatWaitsAndEndsWithALineFeed) {
  auto unit = openUsb();
  HeldClock held;
  const LinkTicket slow = LinkPlan().wait(60).command('A', 'C').run("slow");
  ASSERT_TRUE(held.waitForAWait());
  CloseUnitLink();
  ASSERT_TRUE(waitForLinkIdle(30s));
  EXPECT_EQ(slow.outcome(), LinkOutcome::Cancelled);
  EXPECT_EQ(held.steps, 0);  // the close did not wait for the slow plan's time
  EXPECT_EQ(unitLink().unitHandle, 0);
  ASSERT_TRUE(unit->waitForReceived(1, 30s));
  EXPECT_EQ(unit->received(), Bytes{'\n'});
}

TEST_F(LinkTest, CommandsAreIgnoredWithoutAnOpenUsbLink) {
  auto unit = openSerial(2);
  ASSERT_GT(unitLink().unitHandle, 0);
  EXPECT_EQ(unitLink().unitLinkOpen, 0);
  ASSERT_TRUE(unit->waitForReceived(5, 30s));
  EXPECT_EQ(unit->received(), (Bytes{'5', '0', '0', '\r', '\n'}));  // the reset of the serial unit
  unit->clearReceived();
  EXPECT_EQ(finish(SendUnitCommand('A', 'C')), LinkOutcome::NotOpen);
  // A text after it reaches the unit, and nothing before it.
  EXPECT_EQ(finish(SendUnitText(comtext::Muscle)), LinkOutcome::Done);
  const std::string muscle = comTextBytes(comtext::Muscle);
  ASSERT_TRUE(unit->waitForReceived(muscle.size(), 30s));
  EXPECT_EQ(unit->received(), Bytes(muscle.begin(), muscle.end()));
}

TEST_F(LinkTest, SerialResetWithoutAPortDoesNotFail) {
  unitLink().kvType = 1;
  EXPECT_EQ(finish(ResetUnit()), LinkOutcome::Done);
  EXPECT_EQ(unitLink().lastWritten, 0u);
}

TEST_F(LinkTest, ReadComFrameGetsInStepWithTheSerialUnit) {
  unitsim::Options serial;
  serial.script.addPoint("encoder", 0, 1234).addPoint("ad2", 0, 777);
  auto unit = openSerial(1, serial);
  EXPECT_EQ(finish(SendUnitText(comtext::Muscle)), LinkOutcome::Done);
  // Two frames queued, so a unit that a loaded machine holds back is not taken for a silent one.
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (ClearUnitError() < 2 * (kPayloadCom + 1) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(1ms);
  unitLink().syncByte = kUnitSyncByte;  // left over from an earlier frame
  ASSERT_EQ(ReadComFrame(), 1);
  const ComFrame f = *decodeComFrame(unitLink().comPayload);
  EXPECT_EQ(f.encoder(), 1234);
  EXPECT_EQ(f.analogue2(), 777);
}

// A silent serial unit: each ReadComFrame gives up within its time-out, the unit is stopped once,
// and the readers say "Kinovar is not connected" once, however often they try.
TEST_F(LinkTest, ASilentSerialUnitNeverFreezesTheProgramAndIsToldOnce) {
  ScriptedPrompts prompts;
  auto unit = openSerial();  // never told to stream
  ASSERT_TRUE(unit->waitForReceived(5, 30s));
  unit->clearReceived();
  // Each read gives up on its own time-out (a read that froze would hold the test to its end).
  for (int tick = 0; tick < 5; ++tick) {
    EXPECT_EQ(ReadComFrame(), 0);
    EXPECT_TRUE(unitLink().lineStatus.errors & LineSilent);
    tellNotConnectedOnce();
  }
  ASSERT_TRUE(waitForLinkIdle(30s));
  EXPECT_EQ(unit->received(), (Bytes{'5', '0', '0', '\r', '\n'}));  // one reset, not five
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
  EXPECT_EQ(finish(OpenComUnit()), LinkOutcome::Done);
  EXPECT_EQ(ProbeComPorts(), 0x03FF);  // the link's own port is busy
}

// The unit goes away mid-stream: every frame it sent is read, then the readers are told once.
TEST_F(LinkTest, AUnitThatVanishesMidStreamIsReadToTheEndAndToldOnce) {
  ScriptedPrompts prompts;
  unitsim::Options options;
  options.fast = true;
  options.script.setDuration(0.5).addPoint("encoder", 0, 0).addPoint("encoder", 0.5, 500);
  auto unit = openUsb(options);
  finish(LinkPlan().command('H', 0).command('A', 'C').run("stream"));
  ASSERT_TRUE(unit->waitUntilFinished(30s));
  const uint64_t sent = unit->framesSent();
  // Every byte the unit wrote is in the link's receive buffer before the unit goes.
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (ClearUnitError() < sent * (kPayloadF + 1) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(1ms);
  unit->stop();
  FrameReader reader({FrameFormat::F});
  int lostTicks = 0;
  while (unitLink().unitHandle > 0 && std::chrono::steady_clock::now() < deadline) {
    if (reader.tick([](auto) {}).lost) {
      ++lostTicks;
      tellNotConnectedOnce();
    }
    std::this_thread::sleep_for(1ms);
  }
  for (int tick = 0; tick < 5; ++tick)
    if (reader.tick([](auto) {}).lost) tellNotConnectedOnce();
  EXPECT_EQ(reader.framesRead(), sent);
  EXPECT_EQ(lostTicks, 1);
  EXPECT_LT(unitLink().unitHandle, 0);
  EXPECT_EQ(unitLink().unitLinkOpen, 0);
  EXPECT_EQ(finish(SendUnitCommand('A', 'I')), LinkOutcome::NotOpen);
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Kinovar is not connected")});
}

// The serial unit unplugged mid-stream: the readers, and a frame search after it, say so once.
TEST_F(LinkTest, ASerialUnitKilledMidStreamIsToldOnce) {
  ScriptedPrompts prompts;
  unitsim::Options options;
  options.script.addPoint("encoder", 0, 0).addPoint("encoder", 10, 1000);
  auto unit = openSerial(1, options);
  finish(SendUnitText(comtext::Muscle));
  FrameReader reader({FrameFormat::Com, 38});
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (reader.framesRead() < 10 && std::chrono::steady_clock::now() < deadline) {
    reader.tick([](auto) {});
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_GE(reader.framesRead(), 10u);
  unit->stop();
  // The readers go on until the link has closed, and a few times after it.
  int afterClose = 0;
  for (int tick = 0; afterClose < 20 && std::chrono::steady_clock::now() < deadline; ++tick) {
    if (reader.tick([](auto) {}).lost) tellNotConnectedOnce();
    if (tick % 10 == 9 && ReadComFrame() == 0 && (unitLink().lineStatus.errors & (LineSilent | LineLost)))
      tellNotConnectedOnce();
    if (unitLink().unitHandle < 0) ++afterClose;
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_LT(unitLink().unitHandle, 0);
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Kinovar is not connected")});
}

// The unit streams 1 kHz in real time and drops frames when its own 64 KB buffer fills; the
// program's reader thread keeps draining the port while the window does not read (a modal box
// open). While nobody reads, the unit makes frames worth more than twice its buffer; every frame
// it sent is read afterwards, and it dropped none.
TEST_F(LinkTest, NoFrameIsLostWhileTheProgramDoesNotRead) {
  unitsim::Options options;
  options.script.addPoint("encoder", 0, 0).addPoint("encoder", 65.535, 65535);  // one count a frame
  auto unit = openUsb(options);
  finish(LinkPlan().command('H', 0).command('A', 'C').run("1 kHz"));
  FrameReader reader({FrameFormat::F});
  int gaps = 0;
  uint16_t previous = 0;
  const auto onFrame = [&](std::span<const uint8_t> p) {
    const uint16_t encoder = decodeFrameF(p)->encoder;
    if (reader.framesRead() > 1 && encoderStep(previous, encoder) != 1) ++gaps;
    previous = encoder;
  };
  const auto readUntil = [&](uint64_t frames) {
    return within30s([&] {
      reader.tick(onFrame);
      return reader.framesRead() >= frames;
    });
  };
  ASSERT_TRUE(readUntil(1000)) << "the stream did not start";
  // Nobody reads while the unit makes (sends or drops) 5,000 frames, 155 KB.
  constexpr uint64_t kUnread = 5000;
  const uint64_t made = unit->framesSent() + unit->framesDropped();
  ASSERT_TRUE(within30s([&] { return unit->framesSent() + unit->framesDropped() >= made + kUnread; }));
  ASSERT_TRUE(readUntil(made + kUnread)) << "the frames made while nobody read did not all come";
  // The stream stops; once the unit took a command after the stop in, it sends no more frames.
  finish(SendUnitCommand('A', 'I'));
  finish(SendUnitCommand('J', 0));
  size_t sentBytes = 0;
  for (const auto& [code, argument] : {std::pair{'H', 0}, {'A', 'C'}, {'A', 'I'}, {'J', 0}})
    sentBytes += unitCommandBytes(uint8_t(code), uint8_t(argument)).size();
  ASSERT_TRUE(unit->waitForReceived(sentBytes, 30s));
  EXPECT_TRUE(readUntil(unit->framesSent()));
  EXPECT_EQ(unit->framesDropped(), 0u);
  EXPECT_EQ(reader.framesRead(), unit->framesSent());
  EXPECT_EQ(gaps, 0);
  EXPECT_EQ(reader.droppedBytes(), 0u);
  EXPECT_EQ(reader.damagedFrames(), 0u);
}

// The control of the test above: with nobody draining the port, the unit's buffer fills and it
// drops frames, so a lost frame would show.
TEST_F(LinkTest, WithNobodyDrainingThePortTheUnitDropsFrames) {
  auto unit = startUnit();
  const int port = ::open(unit->devicePath().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(port, 0);
  Bytes start = unitCommandBytes('H', 0);
  const Bytes stream = unitCommandBytes('A', 'C');
  start.insert(start.end(), stream.begin(), stream.end());
  ASSERT_EQ(::write(port, start.data(), start.size()), ssize_t(start.size()));
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (unit->framesDropped() == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(50ms);
  EXPECT_GT(unit->framesDropped(), 0u);
  ::close(port);
}

// The script's line faults are what the unit sends: frames lost whole leave no trace, a chunk lost
// across a frame boundary and noise after a frame are read as the frames they cost.
TEST_F(LinkTest, TheScriptsLineFaultsAreWhatTheUnitSends) {
  unitsim::Options options;
  options.fast = true;
  options.script.setDuration(0.1)
      .addPoint("encoder", 0, 0)
      .addPoint("encoder", 0.1, 100)
      .addFault(0.02, unitsim::LineFault::Drop, 2)
      .addFault(0.05, unitsim::LineFault::Lose, 20)
      .addFault(0.07, unitsim::LineFault::Noise, 3);
  auto unit = openUsb(options);
  finish(LinkPlan().command('A', 'C').run("stream"));  // 100 frames F a second
  ASSERT_TRUE(unit->waitUntilFinished(30s));
  const Bytes all = drainAll(10 * 31 - 2 * 31 - 20 + 3);
  EXPECT_EQ(all.size(), 10u * 31 - 2 * 31 - 20 + 3);
  EXPECT_EQ(unit->framesSent(), 8u);
  QueuedBytes bytes;
  bytes.add(all);
  FrameReader reader(frameRuleOf(FrameFamily::Encoder, false), bytes);
  std::string items;
  reader.tick([&](auto) { items += 'F'; }, [&](const StreamGap& gap) { items += char('0' + gap.lostFrames); });
  // Frames 0, 1 and 4 (2 and 3 went without a trace), then 5 and 6 lost in the chunk, 7 before the
  // noise and a frame's worth for the noise (the bytes cannot tell it from a loss), frame 8; frame
  // 9 waits for the byte after it.
  EXPECT_EQ(items, "FFF4F");
}

// A held unit sends its person's rest and waits for release(): on a continuous line the rest and
// the script's first frame, without a rest nothing; an event line held is its own rest, however
// long its rest would be, and its script plays from the release.
TEST_F(LinkTest, AHeldUnitSendsItsRestAndTheScriptOnlyOnceReleased) {
  struct Case {
    const char* line;
    bool events;
    double rest;               // seconds
    uint64_t beforeRelease;    // frames sent once held
    uint64_t total;            // frames of the whole pass
  };
  for (const Case& c : {Case{"continuous, after a rest", false, 0.05, 5 + 1, 5 + 10},
                        Case{"continuous, without a rest", false, 0, 0, 10},
                        Case{"events, a rest of a minute", true, 60, 0, 2}}) {
    SCOPED_TRACE(c.line);
    unitsim::Options options;
    options.fast = true;
    options.held = true;
    options.restFirst = c.rest;
    if (c.events) options.script.addEvent(0.2, unitsim::EventKind::Release).addEvent(0.6, unitsim::EventKind::Contact);
    else options.script.setDuration(0.1).addPoint("encoder", 0, 0).addPoint("encoder", 0.1, 100);
    auto unit = openUsb(options);
    finish(LinkPlan().command('A', c.events ? 'D' : 'C').run("stream"));  // 100 frames F a second
    ASSERT_TRUE(within30s([&] { return unit->framesSent() >= c.beforeRelease && unit->state().stream != 'I'; }));
    EXPECT_EQ(unit->framesSent(), c.beforeRelease);
    EXPECT_FALSE(unit->waitUntilFinished(0ms));
    unit->release();
    // Well within the event line's rest: the hold was its rest.
    ASSERT_TRUE(unit->waitUntilFinished(20s));
    EXPECT_EQ(unit->framesSent(), c.total);
    EXPECT_EQ(unit->restFramesSent(), c.events ? 0u : uint64_t(std::llround(c.rest * 100)));
    CloseUnitLink();
  }
}

TEST_F(LinkTest, EventFramesCarryStampsFromTheStreamStart) {
  for (const char format : {'F', 'G'}) {
    unitsim::Options options;
    options.fast = true;
    options.script.addEvent(1.2, unitsim::EventKind::Release).addEvent(1.7, unitsim::EventKind::Contact)
        .addEvent(2.0, unitsim::EventKind::Photocell);
    auto unit = openUsb(options);
    finish(LinkPlan().command('m', uint8_t(format)).command('A', 'D').run("events"));
    ASSERT_TRUE(unit->waitUntilFinished(30s));
    const FrameFormat kind = format == 'F' ? FrameFormat::F : FrameFormat::G;
    const Bytes all = drainAll(3 * (payloadSize(kind) + 1));
    std::vector<UnitEventFrame> events;
    QueuedBytes bytes;
    bytes.add(all);
    FrameReader reader({kind, 0, 0, StreamKind::Events}, bytes);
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
  auto unit = openSerial();
  // The unit takes each byte in before it counts as received.
  finish(SendUnitText(comtext::Platform));
  ASSERT_TRUE(unit->waitForReceived(5 + 9, 30s));
  EXPECT_EQ(unit->state().serialMode, "PLATFORM");
  finish(SendUnitText(comtext::Idle));  // accepted without effect
  ASSERT_TRUE(unit->waitForReceived(5 + 9 + 4, 30s));
  EXPECT_EQ(unit->state().serialMode, "PLATFORM");
  finish(ResetUnit());
  ASSERT_TRUE(unit->waitForReceived(5 + 9 + 4 + 5, 30s));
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
