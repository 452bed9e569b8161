#include "link/tty_device.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "link/frames.h"
#include "link/unit_commands.h"
#include "link/unit_port.h"
#include "link_fixture.h"

namespace kinovar::testing {
namespace {

constexpr const char* kDrivers =
    "/dev/tty             /dev/tty        5       0 system:/dev/tty\n"
    "/dev/ptmx            /dev/ptmx       5       2 system\n"
    "usbserial            /dev/ttyUSB   188 0-511 serial\n"
    "serial               /dev/ttyS       4 64-111 serial\n"
    "pty_slave            /dev/pts      136 0-1048575 pty:slave\n"
    "pty_master           /dev/ptm      128 0-1048575 pty:master\n"
    "unknown              /dev/tty        4 1-63 console\n"
    "a line that is no driver\n";

TEST(TtyDevice, OnlySerialLinesAndPseudoTerminalSlavesAreSerialDevices) {
  const std::vector<TtyDriver> drivers = parseTtyDrivers(kDrivers);
  ASSERT_EQ(drivers.size(), 7u);
  struct Case { const char* name; unsigned major, minor; bool listed, known; };
  const Case cases[] = {
      {"COM1", 4, 64, true, true},        {"a console", 4, 1, false, false},
      {"the multiplexer", 5, 2, false, false}, {"the controlling tty", 5, 0, false, false},
      {"a pseudo-terminal", 136, 3, true, true}, {"a pty master", 128, 3, false, false},
      {"a USB converter", 188, 0, true, true},  {"/dev/null", 1, 3, false, false},
      {"a watchdog", 10, 130, false, false},     {"an ACM modem, not loaded", 166, 0, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isSerialDevice(makedev(c.major, c.minor), drivers), c.listed) << c.name;
    EXPECT_EQ(isSerialDevice(makedev(c.major, c.minor), {}), c.known) << c.name << " without the list";
  }
}

class DevicePath : public LinkTest {};

// A device path from the settings that names anything but a serial line is never opened.
TEST_F(DevicePath, AnythingButASerialLineIsRefusedAndLeftAlone) {
  const std::string file = home.path(QStringLiteral("notes.txt")).toStdString();
  {
    QFile f(QString::fromStdString(file));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep me");
  }
  const std::string fifo = home.path(QStringLiteral("fifo")).toStdString();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string toNull = home.path(QStringLiteral("to-null")).toStdString();
  ASSERT_EQ(symlink("/dev/null", toNull.c_str()), 0);
  for (const std::string& path : {file, fifo, std::string("/dev/null"), toNull, home.root().toStdString(),
                                  home.path(QStringLiteral("missing")).toStdString(), std::string("/dev/ptmx")}) {
    std::string why;
    EXPECT_EQ(openTtyPort(path, &why), nullptr) << path;
    EXPECT_FALSE(why.empty()) << path;
  }
  EXPECT_EQ(QFileInfo(QString::fromStdString(file)).size(), 7);

  SettingsStore::writeText(QStringLiteral("Link"), QStringLiteral("UsbDevice"), QString::fromStdString(file));
  unitLink().kvType = 4;
  EXPECT_EQ(finish(OpenUsbUnit()), LinkOutcome::NotConnected);
  SettingsStore::writeText(QStringLiteral("Link"), QStringLiteral("ComPort1"), QString::fromStdString(fifo));
  unitLink().kvType = 1;
  unitLink().comPort = 1;
  EXPECT_EQ(finish(OpenComUnit()), LinkOutcome::PortUnavailable);
  EXPECT_EQ(QFileInfo(QString::fromStdString(file)).size(), 7);
}

TEST_F(DevicePath, TheSimulatedUnitAndALinkToItOpen) {
  auto unit = startUnit();
  const std::string link = home.path(QStringLiteral("kinovar-unit")).toStdString();
  ASSERT_EQ(symlink(unit->devicePath().c_str(), link.c_str()), 0);
  for (const std::string& path : {unit->devicePath(), link}) {
    std::string why;
    EXPECT_NE(openTtyPort(path, &why), nullptr) << path << ": " << why;
  }
}

// Once the simulated unit says its script was read, every byte of it waits in the port: none is
// still inside the pseudo-terminal or between the port's reader thread and its ring, where a busy
// machine could hold it past the ticks of a test that then reads too little. Played again and
// again, as a byte on the way shows only now and then.
TEST_F(DevicePath, WhatTheUnitSaysWasReadWaitsInThePort) {
  const std::string start = comTextBytes("STAIR");
  for (int round = 0; round < 20; ++round) {
    unitsim::Options options;
    options.personality = unitsim::Personality::Serial;
    options.fast = true;
    std::string error;
    ASSERT_TRUE(options.script.load(KINOVAR_UNITSIM_SCRIPTS "/stair_normal.txt", &error)) << error;
    const size_t scriptBytes = size_t(options.script.duration() * 100 + 0.5) * (kPayloadCom + 1);
    auto unit = startUnit(std::move(options));
    std::unique_ptr<UnitPort> port = openTtyPort(unit->devicePath(), &error);
    ASSERT_NE(port, nullptr) << error;
    ASSERT_TRUE(port->configure(PortSettings{}));
    ASSERT_EQ(port->write(reinterpret_cast<const uint8_t*>(start.data()), start.size()), start.size());
    ASSERT_TRUE(unit->waitUntilRead(std::chrono::seconds(30)));
    EXPECT_EQ(port->bytesWaiting(), scriptBytes) << "round " << round;
  }
}

// A pseudo-terminal's two ends: what is written to the master arrives at the port on the slave.
struct RawPty {
  RawPty() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0) slave = ptsname(master);
  }
  ~RawPty() {
    if (master >= 0) ::close(master);
  }
  void write(size_t count) {
    std::vector<uint8_t> bytes(count);
    std::iota(bytes.begin(), bytes.end(), uint8_t(sent));
    sent += count;
    ASSERT_EQ(::write(master, bytes.data(), count), ssize_t(count));
  }
  int master = -1;
  std::string slave;
  size_t sent = 0;
};

// Waits (at most 30 s, a failure after that) until the port's reader thread has told `dropped`
// bytes dropped, and returns what it told: the drops summed, where the first break stands.
UnitPort::Overrun waitForOverrun(UnitPort& port, uint64_t dropped) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  UnitPort::Overrun told;
  while (told.droppedBytes < dropped && std::chrono::steady_clock::now() < deadline) {
    port.waitForBytes(size_t(-1), std::chrono::milliseconds(5));
    const UnitPort::Overrun overrun = port.takeOverrun();
    if (told.droppedBytes == 0) told.waitingBefore = overrun.waitingBefore;
    told.droppedBytes += overrun.droppedBytes;
  }
  EXPECT_GE(told.droppedBytes, dropped) << "the drops were not told within 30 s";
  return told;
}

// A full receive buffer drops the newest bytes, so the break comes after every byte it held when
// the first one was dropped; the port says how many of the bytes waiting came before it.
TEST(TtyPort, AnOverrunIsPlacedAfterEveryByteTheBufferHeld) {
  RawPty pty;
  ASSERT_FALSE(pty.slave.empty());
  std::string why;
  std::unique_ptr<UnitPort> port = openTtyPort(pty.slave, &why, 100);
  ASSERT_NE(port, nullptr) << why;
  ASSERT_TRUE(port->configure(PortSettings{}));
  pty.write(100);
  ASSERT_TRUE(port->waitForBytes(100, std::chrono::seconds(30)));
  pty.write(50);
  UnitPort::Overrun overrun = waitForOverrun(*port, 50);
  EXPECT_EQ(overrun.droppedBytes, 50u);
  EXPECT_EQ(overrun.waitingBefore, 100u);

  uint8_t taken[30];
  ASSERT_EQ(port->readAvailable(taken, sizeof taken), sizeof taken);
  pty.write(10);  // room for these
  ASSERT_TRUE(port->waitForBytes(80, std::chrono::seconds(30)));
  pty.write(40);  // 20 fit, 20 are dropped
  overrun = waitForOverrun(*port, 20);
  EXPECT_EQ(overrun.droppedBytes, 20u);
  EXPECT_EQ(overrun.waitingBefore, 100u);  // every byte waiting came before the break
  EXPECT_EQ(port->bytesWaiting(), 100u);
}

// The port stamps the bytes when its reader takes them off the line: read late, bytes sent apart
// tell when each came, and a read of part of them tells of that part only.
TEST(TtyPort, EachRunOfBytesTellsWhenItCame) {
  RawPty pty;
  ASSERT_FALSE(pty.slave.empty());
  std::string why;
  std::unique_ptr<UnitPort> port = openTtyPort(pty.slave, &why);
  ASSERT_NE(port, nullptr) << why;
  ASSERT_TRUE(port->configure(PortSettings{}));
  const ArrivalClock::time_point before = ArrivalClock::now();
  pty.write(20);
  ASSERT_TRUE(port->waitForBytes(20, std::chrono::seconds(30)));
  const ArrivalClock::time_point between = ArrivalClock::now();
  pty.write(30);
  ASSERT_TRUE(port->waitForBytes(50, std::chrono::seconds(30)));
  const ArrivalClock::time_point after = ArrivalClock::now();

  uint8_t taken[50];
  std::vector<ByteArrival> arrivals;
  ASSERT_EQ(port->readAvailable(taken, 10, &arrivals), 10u);
  ASSERT_FALSE(arrivals.empty());
  EXPECT_EQ(arrivals.back().upTo, 10u);
  for (const ByteArrival& a : arrivals) EXPECT_TRUE(a.at >= before && a.at <= between);
  // The rest of the first write, then the second (each may have come in more than one run).
  ASSERT_EQ(port->readAvailable(taken, 40, &arrivals), 40u);
  ASSERT_GE(arrivals.size(), 2u);
  EXPECT_EQ(arrivals.back().upTo, 40u);
  for (const ByteArrival& a : arrivals) {
    if (a.upTo <= 10) EXPECT_TRUE(a.at >= before && a.at <= between) << a.upTo;
    else EXPECT_TRUE(a.at >= between && a.at <= after) << a.upTo;
  }
}

}  // namespace
}  // namespace kinovar::testing
