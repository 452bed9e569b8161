// The session against the simulated serial unit on a pseudo-terminal: the start command, the
// stream, a concentric lift found and written, and the stop byte.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <thread>

#include "livepage/session.h"
#include "simulated_unit.h"

namespace kinovar::livepage {
namespace {

using namespace std::chrono_literals;

struct Writes : SessionEvents {
  void recordDue(const RecordWrite& write, const History& history) override {
    writes.push_back(write);
    velocity = history.last(Channel::Velocity, size_t(write.samples), size_t(write.endOffset));
    displacement = history.last(Channel::Displacement, size_t(write.samples), size_t(write.endOffset));
  }
  std::vector<RecordWrite> writes;
  std::vector<float> velocity;
  std::vector<float> displacement;
};

int openRaw(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios tio{};
  tcgetattr(fd, &tio);
  cfmakeraw(&tio);
  tcsetattr(fd, TCSANOW, &tio);
  return fd;
}

TEST(UnitRoad, AConcentricLiftFromTheSerialUnitIsWritten) {
  // At rest for 0.5 s, 60 cm up in 0.8 s (6000 counts at 10000 counts per metre), down again.
  unitsim::UnitScript script;
  script.setDuration(3.0).addPoint("encoder", 0, 0).addPoint("encoder", 0.5, 0).addPoint("encoder", 1.3, 6000)
      .addPoint("encoder", 2.0, 0);
  unitsim::Options options;
  options.personality = unitsim::Personality::Serial;
  options.fast = true;
  options.script = script;
  unitsim::SimulatedUnit unit(std::move(options));
  std::string error;
  ASSERT_TRUE(unit.start(&error)) << error;
  const int fd = openRaw(unit.devicePath());
  ASSERT_GE(fd, 0);

  Config config;
  setSensor(config, kEncoder, 10000, 0, 0, "Encoder", "");
  setGeneral(config, 0, 0, 100, "", "", 75, 0, 1, 0);
  Writes events;
  Session session(config, fd, events);
  ASSERT_TRUE(session.start());
  session.kinds().choose(kConcentric);
  session.kinds().start();

  const auto deadline = Clock::now() + 20s;
  // A pty hands the bytes written to it on to its reader a little later: the end is when every
  // packet sent has been taken (or is the sync packet) or waits in the queue.
  const auto allArrived = [&] {
    return (session.history().appended() + 1) * kPacketSize + SerialLine(fd).queued() >= unit.framesSent() * kPacketSize;
  };
  while (Clock::now() < deadline &&
         !(unit.waitUntilFinished(0ms) && SerialLine(fd).queued() <= kPacketSize && allArrived())) {
    session.tick();
    std::this_thread::sleep_for(2ms);
  }
  session.tick();

  // 80 samples of 75 counts each: 0.75 m/s, from 0.75 cm to 60 cm.
  ASSERT_EQ(events.writes.size(), 1u);
  EXPECT_EQ(events.writes[0].testNumber, 101);
  EXPECT_EQ(events.writes[0].samples, 80);
  EXPECT_EQ(events.velocity, std::vector<float>(80, 0.75f));
  EXPECT_FLOAT_EQ(events.displacement.front(), 0.75f);
  EXPECT_FLOAT_EQ(events.displacement.back(), 60);
  EXPECT_EQ(session.kinds().running(), kNoKind);
  EXPECT_EQ(session.history().appended(), size_t(3.0 * 100) - 2) << "all but the sync packet and the newest";

  session.close();
  ASSERT_TRUE(unit.waitForReceived(8, 30s));
  EXPECT_EQ(unit.received(), (std::vector<uint8_t>{'M', 'U', 'S', 'C', 'L', 'E', '\r', '\n'}));
  EXPECT_NE(::fcntl(fd, F_GETFD), -1);
  ::close(fd);
}

}  // namespace
}  // namespace kinovar::livepage
