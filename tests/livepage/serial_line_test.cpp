/*
 * Checks SerialLine against a raw pseudo-terminal: bytes written on the other side are counted as
 * queued, read in part and purged, and a byte the line writes arrives there unchanged. A read with
 * nothing coming must return false well inside a second without marking the line broken.
 */
#include "livepage/serial_line.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <thread>

namespace kinovar::livepage {
namespace {

using namespace std::chrono_literals;

// A raw pseudo-terminal: the plug-in holds the terminal side as the host's serial line would be.
struct RawPty {
  RawPty() {
    ::openpty(&unit, &host, nullptr, nullptr, nullptr);
    termios tio{};
    tcgetattr(host, &tio);
    cfmakeraw(&tio);
    tcsetattr(host, TCSANOW, &tio);
  }
  ~RawPty() {
    ::close(unit);
    ::close(host);
  }
  int unit = -1;
  int host = -1;
};

// Polls for at most 200 x 5 ms, about a second, and is true only on exactly count bytes.
bool waitQueued(const SerialLine& line, size_t count) {
  for (int i = 0; i < 200 && line.queued() < count; ++i) std::this_thread::sleep_for(5ms);
  return line.queued() == count;
}

TEST(SerialLine, ReadsWritesAndPurgesARawPty) {
  RawPty pty;
  SerialLine line(pty.host);
  std::vector<uint8_t> sent(40);
  for (size_t i = 0; i < sent.size(); ++i) sent[i] = uint8_t(0xE0 + i);  // bytes a cooked tty would alter
  ASSERT_EQ(::write(pty.unit, sent.data(), sent.size()), 40);
  ASSERT_TRUE(waitQueued(line, 40));

  std::vector<uint8_t> got(19);
  ASSERT_TRUE(line.read(got, Clock::now() + 1s, 50ms));
  EXPECT_EQ(got, std::vector<uint8_t>(sent.begin(), sent.begin() + 19));
  // 19 of the 40 bytes were read; the other 21 stay queued until purge drops them.
  EXPECT_EQ(line.queued(), 21u);
  line.purge();
  EXPECT_EQ(line.queued(), 0u);

  const uint8_t stop = 0x0A;
  ASSERT_TRUE(line.write(std::span(&stop, 1), Clock::now() + 1s));
  uint8_t echoed = 0;
  EXPECT_EQ(::read(pty.unit, &echoed, 1), 1);
  EXPECT_EQ(echoed, 0x0A);

  const auto before = Clock::now();
  EXPECT_FALSE(line.read(got, Clock::now() + 100ms, 30ms)) << "nothing more comes";
  EXPECT_LT(Clock::now() - before, 1s);
  EXPECT_FALSE(line.broken());
}

}  // namespace
}  // namespace kinovar::livepage
