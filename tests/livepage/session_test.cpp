/*
 * Drives a Session over a socket pair standing in for the unit, with a Recorder catching its
 * events. start writes a command and syncs on a first packet, and must do so within its deadline
 * and read count; each tick then turns queued packets into samples, leaving the newest one queued
 * for the next tick, and passes them to the test kinds that raise record writes and lamp changes.
 * The tests cover packet decoding, counter wrap, a bad start byte and resync, close, and a tick
 * nested in an event callback.
 */
#include "livepage/session.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <functional>

#include "unit_end.h"

namespace kinovar::livepage {
namespace {

using namespace std::chrono_literals;
using testing::Bytes;
using testing::encoderPackets;
using testing::packet;
using testing::RawWords;
using testing::UnitEnd;

struct Recorder : SessionEvents {
  void recordDue(const RecordWrite& write, const History& history) override {
    writes.push_back(write);
    // The velocities the write points at are copied now, while the history still holds them.
    velocities.push_back(history.last(Channel::Velocity, size_t(write.samples), size_t(write.endOffset)));
  }
  void testStopped() override { ++stops; }
  void lampChanged(Lamp lamp) override {
    lamps.push_back(lamp);
    if (onLamp) onLamp();
  }
  void badPacket() override { ++beeps; }
  void samplesAdded(size_t count) override { added += count; }

  std::vector<RecordWrite> writes;
  std::vector<std::vector<float>> velocities;
  std::vector<Lamp> lamps;
  std::function<void()> onLamp;
  int stops = 0;
  int beeps = 0;
  size_t added = 0;
};

class SessionTest : public ::testing::Test {
 protected:
  SessionTest() {
    setSensor(config, kEncoder, 100, 0, 0, "Encoder", "");  // one count is one centimetre
  }

  // A session synchronised on `first`, with what it sent on the line read away.
  std::unique_ptr<Session> open(const Bytes& first = encoderPackets({0})) {
    // Queued before the session exists, so start finds its sync packet already waiting.
    line.send(first);
    auto session = std::make_unique<Session>(config, line.host, events, limits);
    EXPECT_TRUE(session->start());
    EXPECT_EQ(line.received(), (Bytes{'M', 'U', 'S', 'C', 'L', 'E', '\r'}));
    return session;
  }

  UnitEnd line;
  Config config;
  Recorder events;
  SessionLimits limits{.startDeadline = 2000ms, .resyncDeadline = 100ms, .readTimeout = 20ms};
};

// Sync at 1000. With 1010 alone queued nothing is added; with 1010, 1020 and 1030 queued, 1010 and
// 1020 become samples, displacement is 20 cm from 1000, and 1030 waits until 1040 arrives to make
// 30.
TEST_F(SessionTest, MovementCountsFromTheSyncPacketAndTheNewestPacketWaits) {
  auto session = open(encoderPackets({1000}));
  line.send(encoderPackets({1010}));
  session->tick();
  EXPECT_EQ(events.added, 0u) << "exactly one queued packet waits for the next tick";

  line.send(encoderPackets({1020, 1030}));
  session->tick();
  EXPECT_EQ(events.added, 2u);
  EXPECT_DOUBLE_EQ(session->displacement(), 20);
  EXPECT_FLOAT_EQ(session->history().fromNewest(0).velocity, 10);  // 10 cm in 0.01 s

  line.send(encoderPackets({1040}));
  session->tick();
  EXPECT_EQ(events.added, 3u);
  EXPECT_DOUBLE_EQ(session->displacement(), 30);
}

TEST_F(SessionTest, CounterStepFrom32767ToMinus32768IsOneForward) {
  auto session = open(encoderPackets({32767}));
  // Two packets, so the first is processed: the 16-bit counter going from 32767 to -32768 is one
  // count forward, not 65535 back.
  line.send(encoderPackets({-32768, -32768}));
  session->tick();
  EXPECT_DOUBLE_EQ(session->displacement(), 1);
}

TEST_F(SessionTest, PacketWordsReachTheirChannels) {
  setSensor(config, kEncoder, 10000, 0, 0, "Encoder", "");
  setEmgChannel(config, 1, 1000, "A");
  setEmgChannel(config, 3, 500, "C");
  setSensor(config, kAngle1, 0.5f, 10, -2, "Knee", "deg");
  setSensor(config, kAngle2, 2, 0, 0, "Hip", "deg");
  setSensor(config, kForce, 2, 200, 0, "Cell", "");
  setSensor(config, kAccelerometer, 0.1f, 100, 0, "Acc", "");
  setGeneral(config, 0, 0, 0, "", "", 80, 50, 1, 0);  // 40 kg of body weight move with the load
  const RawWords words{.encoder = 50, .emg = {500, 700, 300, 900}, .angle1 = 100, .angle2 = -7,
                       .force = 1200, .accelerometer = 110};

  struct Case {
    int32_t source;
    int32_t mode;
    float force;
    float x;
  };
  // Force sensor: (1200 - 200) x 2. Accelerometer: ((110 - 100) x 0.1 + 9.81) x (10 kg + 40 kg).
  for (const Case& c : {Case{kForceFromSensor, kModeVelocityDisplacement, 2000, 0.5f},
                        Case{kForceFromAccelerometer, kModeVelocityAngle, 540.5f, 58}}) {
    // Each case gets its own line and session, so each starts from its own sync packet.
    UnitEnd ownLine;
    setAxis(config, kForceGraphForcePower, c.mode, c.source, 1, 2, 0, 0);
    ownLine.send(encoderPackets({0}));
    Session session(config, ownLine.host, events, limits);
    ASSERT_TRUE(session.start());
    ownLine.send(packet(words));
    // Sent twice because the newest packet waits; the sample read back comes from the first.
    ownLine.send(packet(words));
    session.tick();
    const Sample s = session.history().fromNewest(0);
    EXPECT_FLOAT_EQ(s.velocity, 0.5f);  // 50 counts at 10000 counts per metre
    EXPECT_FLOAT_EQ(s.displacement, 0.5f);
    EXPECT_FLOAT_EQ(s.force, c.force);
    EXPECT_FLOAT_EQ(s.power, c.force * 0.5f);
    EXPECT_FLOAT_EQ(s.emg[0], 50);
    EXPECT_FLOAT_EQ(s.emg[1], 0);  // channel 2 is off
    EXPECT_FLOAT_EQ(s.emg[2], 60);
    EXPECT_FLOAT_EQ(s.emg[3], 0);
    EXPECT_FLOAT_EQ(s.angle[0], 58);
    EXPECT_FLOAT_EQ(s.angle[1], -14);
    // x follows the mode: displacement (0.5) with velocity-displacement, angle 1 (58) with
    // velocity-angle.
    EXPECT_FLOAT_EQ(s.x, c.x);
    EXPECT_EQ(session.history().capacity(), kXYHistory);
  }
}

// After resetConfig only the force sensor is set; though the encoder moves and the force word is
// 1200, velocity, displacement and force stay 0 and the history takes the time-based capacity.
TEST_F(SessionTest, WithoutForceGraphOrEncoderTheValuesStayZero) {
  resetConfig(config);
  setSensor(config, kForce, 2, 200, 0, "Cell", "");
  auto session = open();
  line.send(packet(RawWords{.encoder = 400, .force = 1200}));
  line.send(packet(RawWords{.encoder = 800, .force = 1200}));
  session->tick();
  const Sample s = session->history().fromNewest(0);
  EXPECT_EQ(s.velocity, 0);
  EXPECT_EQ(s.displacement, 0);
  EXPECT_EQ(s.force, 0);
  EXPECT_EQ(session->history().capacity(), kTimeHistory);
}

TEST_F(SessionTest, BadStartByteBeepsPurgesAndResyncsOnALaterTick) {
  auto session = open();
  // Queued: packet 1, a packet 2 with start byte 0x55, then 3 and 4. The tick adds 1, beeps on the
  // bad one, purges 3 and 4, and its resync finds nothing within resyncDeadline (100 ms).
  Bytes queued = encoderPackets({1});
  const Bytes bad = packet(RawWords{.encoder = 2}, 0x55);
  queued.insert(queued.end(), bad.begin(), bad.end());
  const Bytes rest = encoderPackets({3, 4});
  queued.insert(queued.end(), rest.begin(), rest.end());
  line.send(queued);

  const auto before = Clock::now();
  session->tick();
  EXPECT_LT(Clock::now() - before, 1s) << "a failed resync blocks the tick only briefly";
  EXPECT_EQ(events.beeps, 1);
  EXPECT_EQ(events.added, 1u) << "nothing after the bad packet is processed in that tick";
  EXPECT_TRUE(session->resyncPending()) << "the unit sent nothing after the purge";

  line.send(encoderPackets({10, 11, 12}));
  session->tick();  // finds the start byte again and takes packet 10 as its sync packet
  EXPECT_FALSE(session->resyncPending());
  // The resync tick adds nothing; the next one adds 11 while 12 waits.
  EXPECT_EQ(events.added, 1u);
  session->tick();
  EXPECT_EQ(events.added, 2u);
  EXPECT_EQ(events.beeps, 1);
  EXPECT_DOUBLE_EQ(session->displacement(), 1 + 1);  // 0 -> 1, then 10 -> 11
}

TEST_F(SessionTest, AUnitThatDoesNotAnswerFailsTheStartWithinItsDeadline) {
  struct Case {
    const char* what;
    Bytes sent;
    bool hangUp;
  };
  const std::vector<Case> cases = {
      {"silent", {}, false},
      {"never a start byte", Bytes(2000, 0x42), false},
      {"a start byte without its packet", Bytes{0xE9, 1, 2, 3}, false},
      {"hung up", {}, true},
  };
  // Short deadline so each failing case ends fast; in the hung-up case the host's reads meet end
  // of file.
  limits.startDeadline = 300ms;
  for (const Case& c : cases) {
    UnitEnd ownLine;
    ownLine.send(c.sent);
    if (c.hangUp) {
      ::close(ownLine.unit);
      ownLine.unit = -1;
    }
    Session session(config, ownLine.host, events, limits);
    const auto before = Clock::now();
    EXPECT_FALSE(session.start()) << c.what;
    EXPECT_LT(Clock::now() - before, 2s) << c.what;
    session.tick();  // a session that never started reads nothing
  }
}

TEST_F(SessionTest, TheStartByteMustComeWithinTheAcceptedReads) {
  struct Case {
    size_t before;  // bytes before the start byte
    bool found;
  };
  limits.startDeadline = 20s;  // the read count decides, not the clock
  // With 99799 leading zero bytes the start byte is still reached; with one more it is not.
  for (const Case& c : {Case{99799, true}, Case{99800, false}}) {
    UnitEnd ownLine;
    Bytes sent(c.before, 0x00);
    const Bytes first = encoderPackets({0});
    sent.insert(sent.end(), first.begin(), first.end());
    ownLine.send(sent);
    Session session(config, ownLine.host, events, limits);
    EXPECT_EQ(session.start(), c.found) << c.before;
  }

  UnitEnd ownLine;
  ownLine.send(Bytes(150000, 0x00));
  Session session(config, ownLine.host, events, limits);
  EXPECT_FALSE(session.start());
  // Of 150000 zeros 50000 remain, so start stopped after 100000 bytes, one per read.
  EXPECT_EQ(SerialLine(ownLine.host).queued(), 50000u) << "at most 100000 single-byte reads";
}

TEST_F(SessionTest, CloseSendsTheStopByteAndLeavesTheDescriptorOpen) {
  auto session = open();
  session->close();
  EXPECT_EQ(line.received(), Bytes{0x0A});
  // fcntl succeeds only on an open descriptor, so close leaves the host end to its owner.
  EXPECT_NE(::fcntl(line.host, F_GETFD), -1);

  line.send(encoderPackets({5, 6, 7}));
  session->tick();
  EXPECT_EQ(events.added, 0u);
  // After close a tick reads nothing: all three packets stay queued.
  EXPECT_EQ(SerialLine(line.host).queued(), 3 * kPacketSize);
}

TEST_F(SessionTest, ATickCalledFromInsideATickDoesNothing) {
  auto session = open();
  session->kinds().choose(kFreeSixSeconds);
  session->kinds().start();
  size_t queuedBefore = 0, queuedAfter = 0;
  // The lamp callback ticks again; the queue size before and after it shows whether the inner tick
  // read anything.
  events.onLamp = [&] {
    queuedBefore = SerialLine(line.host).queued();
    session->tick();  // as from a dialog's event loop
    queuedAfter = SerialLine(line.host).queued();
  };
  line.send(encoderPackets({0, 0, 0, 0}));
  session->tick();
  ASSERT_FALSE(events.lamps.empty());
  EXPECT_EQ(queuedAfter, queuedBefore);
  // Four queued packets: the outer tick adds three and the newest waits.
  EXPECT_EQ(events.added, 3u);
}

TEST_F(SessionTest, AWrittenRepetitionPointsAtItsSamples) {
  auto session = open();
  session->kinds().choose(kConcentric);
  session->kinds().start();
  // At rest, five rises of 3 cm, then the bar comes down.
  line.send(encoderPackets({0, 3, 6, 9, 12, 15, 14, 14}));
  session->tick();
  ASSERT_EQ(events.writes.size(), 1u);
  EXPECT_EQ(events.writes[0].testNumber, 1);
  // The five 3 cm rises, without the sync packet or the falling 14.
  EXPECT_EQ(events.velocities[0], (std::vector<float>{3, 3, 3, 3, 3}));
  EXPECT_EQ(events.stops, 1);
  EXPECT_EQ(session->kinds().running(), kNoKind);
}

}  // namespace
}  // namespace kinovar::livepage
