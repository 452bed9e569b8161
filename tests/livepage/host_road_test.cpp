// The whole road as a person takes it with livehost and `unitsim --model 1`: the host loads
// liblivepage32.so with dlopen, opens the unit's pty raw, configures the page, opens it, the test
// is chosen by its menu action and started with its button, the page ticks through the script,
// and the page is closed. The record files are then read back by their layouts and checked
// against values worked out from the script.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <cmath>
#include <filesystem>

#include "live_host.h"
#include "record_reader.h"
#include "simulated_unit.h"

namespace kinovar::livepage {
namespace {

using namespace std::chrono_literals;
using livehost::HostSetup;
using livehost::LiveHost;
using testing::CurveRecord;

constexpr double kCountsPerMetre = 10000;

unitsim::UnitScript scriptFile(const char* name) {
  unitsim::UnitScript script;
  std::string error;
  const std::string path = std::string(UNITSIM_SCRIPTS).append("/").append(name);
  EXPECT_TRUE(script.load(path, &error)) << error;
  return script;
}

HostSetup baseSetup() {
  HostSetup s;
  s.texts = livehost::defaultTexts();
  s.sensors[9] = {float(kCountsPerMetre), 0, 0, "Encoder", ""};
  s.firstTest = 10;
  s.bodyWeight = 80;
  return s;
}

class HostRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    home = std::filesystem::temp_directory_path() / ("livehost_" + std::to_string(::getpid()));
    std::filesystem::create_directories(home / "data");
    previous = std::filesystem::current_path();
    std::filesystem::current_path(home);
    QString error;
    ASSERT_TRUE(host.loadLibrary(LIVEPAGE32_PATH, &error)) << error.toStdString();
    host.show();
  }
  void TearDown() override {
    if (QWidget* page = host.page()) page->close();
    QCoreApplication::processEvents();
    if (fd >= 0) ::close(fd);
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(home);
  }

  // speed 0: one pass as fast as the line takes it; else the script's time runs `speed` times
  // faster than the clock, so a tick finds a few packets as on a real line.
  void startUnit(unitsim::UnitScript script, unitsim::Fault fault = unitsim::Fault::None, double speed = 0) {
    unitsim::Options options;
    options.personality = unitsim::Personality::Serial;
    options.fast = speed == 0;
    options.speed = speed;
    options.fault = fault;
    options.script = std::move(script);
    unit = std::make_unique<unitsim::SimulatedUnit>(std::move(options));
    std::string error;
    ASSERT_TRUE(unit->start(&error)) << error;
    QString why;
    fd = livehost::openSerialRaw(QString::fromStdString(unit->devicePath()), &why);
    ASSERT_GE(fd, 0) << why.toStdString();
  }
  bool openPage(const HostSetup& setup) { return host.configure(setup) && host.open(fd); }
  void choose(int command) { host.page()->findChild<QAction*>(QStringLiteral("test%1").arg(command))->trigger(); }
  void press(const char* button) { host.page()->findChild<QAbstractButton*>(button)->click(); }
  size_t queued() const {
    int n = 0;
    ioctl(fd, FIONREAD, &n);
    return size_t(n);
  }
  // Ticks until the unit has sent its whole script and only the newest packet waits.
  void tickToTheEnd() {
    QElapsedTimer waited;
    waited.start();
    // A pty hands the bytes written to it on to its reader a little later: the end is when every
    // packet the unit sent has been taken (or is the sync packet) or waits in the queue.
    const auto allArrived = [this] { return (pageSamples() + 1) * 19 + queued() >= unit->framesSent() * 19; };
    while (waited.elapsed() < 30000 && !(unit->waitUntilFinished(0ms) && queued() <= 19 && allArrived())) {
      host.library().TimerRoutine();
      ::usleep(500);
    }
    host.library().TimerRoutine();
  }
  // Ticks until the page has taken `samples` samples.
  void tickUntilTaken(qulonglong samples) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 30000 && pageSamples() < samples) {
      host.library().TimerRoutine();
      ::usleep(500);
    }
  }
  void tickFor(int milliseconds) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < milliseconds) {
      host.library().TimerRoutine();
      ::usleep(500);
    }
  }
  // Chooses the kind, starts it, plays the whole script, presses stop (ending a set) and closes.
  void runKind(int command, const HostSetup& setup) {
    ASSERT_TRUE(openPage(setup));
    choose(command);
    press("startStop0");
    tickToTheEnd();
    press("startStop1");
    closePage();
    expectStartedAndStopped();
    ASSERT_EQ(tests().size(), 1u);
    EXPECT_EQ(tests()[0].kind, command - 699);
  }
  qulonglong pageSamples() const { return host.page()->property("samples").toULongLong(); }
  void closePage() {
    host.page()->close();
    QCoreApplication::processEvents();
  }
  std::vector<CurveRecord> curves() const { return testing::curveRecords(testing::fileBytes("data/advreps.dat")); }
  std::vector<testing::TestRecord> tests() const {
    return testing::testRecords(testing::fileBytes("data/advtest.dat"));
  }
  // What the unit got: the start command first, the stop byte last.
  void expectStartedAndStopped() {
    ASSERT_TRUE(unit->waitForReceived(8, 30s));
    const std::vector<uint8_t> got = unit->received();
    EXPECT_EQ(std::vector<uint8_t>(got.begin(), got.begin() + 7), (std::vector<uint8_t>{'M', 'U', 'S', 'C', 'L', 'E', '\r'}));
    EXPECT_EQ(got.back(), 0x0A);
    EXPECT_EQ(host.library().MuscleStatus(), 0);
    EXPECT_NE(::fcntl(fd, F_GETFD), -1) << "the host's descriptor stays open";
  }

  std::filesystem::path home, previous;
  LiveHost host;
  std::unique_ptr<unitsim::SimulatedUnit> unit;
  int fd = -1;
};

// The script's raw word of a channel in frame k (frame 0 is the sync packet).
double raw(const unitsim::UnitScript& script, const char* channel, int k) {
  return double(int16_t(script.value(channel, k / 100.0)));
}

TEST_F(HostRoad, AConcentricLiftWritesSixCurvesAndOneTest) {
  const unitsim::UnitScript script = scriptFile("muscle_concentric.txt");
  startUnit(script);
  HostSetup setup = baseSetup();
  setup.sensors[7] = {0.5f, 2000, 0, "Load cell", ""};
  setup.emg[1] = {1000, "Biceps"};
  setup.emg[3] = {2000, "Triceps"};
  setup.axis = {2, 1, 1, 1, 2, 0, 5};
  ASSERT_TRUE(openPage(setup));
  choose(700);
  press("startStop0");
  tickToTheEnd();
  EXPECT_EQ(unit->framesSent(), 300u);
  EXPECT_EQ(queued(), 19u) << "the newest packet waits for a later tick";
  EXPECT_EQ(pageSamples(), 298u) << "every packet but the sync packet and the newest";
  closePage();
  expectStartedAndStopped();

  const auto tests = this->tests();
  ASSERT_EQ(tests.size(), 1u);
  EXPECT_EQ(tests[0].test, 11);
  EXPECT_EQ(tests[0].kind, 1);
  EXPECT_FLOAT_EQ(tests[0].totalLoad, 10);
  const auto records = curves();
  ASSERT_EQ(records.size(), 6u);
  const std::vector<int16_t> channels{1, 4, 2, 3, 7, 9};
  // 150 rising samples (frames 51 to 200); the pause at frame 201 ends the lift, and the record
  // holds the 150 samples ending with it.
  const int last = 201, first = last - 149;
  for (size_t r = 0; r < records.size(); ++r) {
    const CurveRecord& c = records[r];
    EXPECT_EQ(c.test, 11);
    EXPECT_EQ(c.repetition, 1);
    EXPECT_EQ(c.channel, channels[r]);
    EXPECT_FLOAT_EQ(c.duration, 1.5f);
    for (int k = first; k <= last; ++k) {
      const double velocity = (raw(script, "encoder", k) - raw(script, "encoder", k - 1)) / (kCountsPerMetre * 0.01);
      const double force = (raw(script, "ad1", k) - 2000) * 0.5;
      const double expected[] = {velocity,
                                 (raw(script, "encoder", k) - raw(script, "encoder", 0)) / (kCountsPerMetre * 0.01),
                                 force, std::fabs(force * velocity), raw(script, "emg1", k) * 100 / 1000,
                                 raw(script, "emg3", k) * 100 / 2000};
      ASSERT_FLOAT_EQ(c.samples[size_t(k - first)], float(expected[r])) << "channel " << c.channel << " frame " << k;
    }
  }
  EXPECT_EQ(records[0].name, "Velocity");
  EXPECT_EQ(records[1].name, "Displacement");
  EXPECT_EQ(records[4].name, "Biceps");
}

TEST_F(HostRoad, AnEccentricConcentricRepetition) {
  startUnit(scriptFile("muscle_eccentric_concentric.txt"));
  runKind(701, baseSetup());
  const auto records = curves();
  ASSERT_EQ(records.size(), 2u) << "velocity and displacement";
  // 100 samples down, 100 up: the pause after the rise ends it.
  EXPECT_FLOAT_EQ(records[0].duration, 2.0f);
  // 30 counts (0.3 cm) per sample; the 200 samples end with the pause after the rise.
  EXPECT_FLOAT_EQ(records[1].samples[0], -0.6f);
  EXPECT_FLOAT_EQ(records[1].samples[98], -30);
  EXPECT_NEAR(records[1].samples[199], 0, 1e-5);
}

TEST_F(HostRoad, AnEnduranceSetOfFourIsOneTestWithFourRepetitions) {
  startUnit(scriptFile("muscle_endurance.txt"));
  HostSetup setup = baseSetup();
  setup.emg[1] = {100, "Biceps"};
  setup.axis = {1, 1, 1, 1, 2, 0, 0};
  runKind(702, setup);
  const auto tests = this->tests();
  const auto records = curves();
  ASSERT_EQ(records.size(), 12u) << "velocity, displacement and EMG 1 per repetition";
  for (size_t r = 0; r < records.size(); ++r) {
    EXPECT_EQ(records[r].test, tests[0].test);
    EXPECT_EQ(records[r].repetition, int32_t(r / 3 + 1));
    if (records[r].channel == 7) {
      EXPECT_FLOAT_EQ(records[r].samples[0], 200);
    }
  }
  EXPECT_GT(records[11].setCount, records[0].setCount) << "samples since the set began";
}

TEST_F(HostRoad, AnIsoMaxHoldStopsByItselfAfterSixSeconds) {
  const unitsim::UnitScript script = scriptFile("muscle_isomax.txt");
  startUnit(script);
  HostSetup setup = baseSetup();
  setup.sensors[7] = {0.5f, 2000, 0, "Load cell", ""};
  setup.sensors[5] = {0.1f, -10, 0, "Knee", "deg"};
  setup.emg[1] = {100, "Biceps"};
  setup.axis = {2, 1, 1, 1, 2, 0, 0};
  runKind(704, setup);
  const auto records = curves();
  ASSERT_EQ(records.size(), 3u) << "force, angle 1 and EMG 1: no velocity, displacement or power";
  EXPECT_EQ(records[0].channel, 2);
  EXPECT_EQ(records[1].channel, 5);
  EXPECT_EQ(records[2].channel, 7);
  // Started at frame 1: counted from frame 2, the 600th count at frame 601.
  for (const CurveRecord& c : records) {
    EXPECT_FLOAT_EQ(c.setCount, 0);
    EXPECT_FLOAT_EQ(c.duration, 6.0f);
  }
  for (int k = 2; k <= 601; ++k)
    ASSERT_FLOAT_EQ(records[0].samples[size_t(k - 2)], float((raw(script, "ad1", k) - 2000) * 0.5)) << k;
  EXPECT_FLOAT_EQ(records[1].samples[0], float(900 * 0.1f - 10));
}

TEST_F(HostRoad, AnIso60RecordingKeepsEveryTenthSample) {
  startUnit(scriptFile("muscle_iso60.txt"), unitsim::Fault::None, 10);
  HostSetup setup = baseSetup();
  setup.sensors[7] = {1, 0, 0, "Load cell", ""};
  setup.sensors[5] = {0.1f, 0, 0, "Knee", "deg"};
  setup.sensors[6] = {0.1f, 0, 0, "Hip", "deg"};
  for (int channel = 1; channel <= 4; ++channel) setup.emg[channel] = {100, "EMG"};
  setup.axis = {2, 1, 1, 1, 2, 0, 0};
  ASSERT_TRUE(openPage(setup));
  choose(703);
  press("startStop0");
  tickUntilTaken(2000);
  press("startStop1");  // written with the next packet
  tickFor(50);
  closePage();
  expectStartedAndStopped();
  ASSERT_EQ(tests().size(), 1u);
  EXPECT_EQ(tests()[0].kind, 4);
  const auto records = curves();
  ASSERT_EQ(records.size(), 10u) << "velocity, displacement, force, power, two angles, four EMG";
  const CurveRecord& emg4 = records.back();  // its raw word is the frame number: EMG 4 = raw x 100 / 100
  const int n = int(std::lround(emg4.duration * 100));
  EXPECT_GT(n, 1500);
  const int firstFrame = int(emg4.samples[0]);
  for (size_t j = 0; j < size_t((n + 9) / 10); ++j)
    ASSERT_FLOAT_EQ(emg4.samples[j], float(firstFrame + 10 * int(j))) << j;
  EXPECT_GE(n, 2000);
  EXPECT_LT(n, 2100) << "the recording ends with the packet after the stop";
  EXPECT_EQ(firstFrame, 2) << "started at the first packet, counted from the second";
}

TEST_F(HostRoad, ABadStartByteBeepsOnceAndLaterRepetitionsAreWritten) {
  // An endurance set whose words never hold the start byte, so the resynchronisation lands on a
  // packet boundary: 1 cm per sample, four times 30 cm down and up.
  unitsim::UnitScript script;
  script.setDuration(9.0).addPoint("encoder", 0, 0).addPoint("encoder", 0.5, 0);
  for (int rep = 0; rep < 4; ++rep) {
    const double t = 0.5 + rep * 2.0;
    script.addPoint("encoder", t + 0.3, -3000).addPoint("encoder", t + 0.6, 0).addPoint("encoder", t + 2.0, 0);
  }
  script.addBadStart(1.0);
  // Played at three times real speed: the purge drops whatever is queued when the bad packet is
  // read, and at higher speeds one late tick on a busy machine queues a whole repetition.
  startUnit(script, unitsim::Fault::None, 3);
  ASSERT_TRUE(openPage(baseSetup()));
  choose(702);
  press("startStop0");
  tickFor(3300);
  EXPECT_EQ(host.page()->property("badPackets").toInt(), 1);
  press("startStop1");
  closePage();
  expectStartedAndStopped();
  ASSERT_EQ(tests().size(), 1u);
  const auto records = curves();
  ASSERT_GE(records.size(), 4u) << "at least two repetitions after the purge";
  EXPECT_EQ(records.back().test, tests()[0].test);
  EXPECT_EQ(records.back().repetition, int32_t(records.size() / 2));
}

TEST_F(HostRoad, ASilentOrGarbageUnitIsRefusedWithinTheDeadline) {
  for (unitsim::Fault fault : {unitsim::Fault::Silent, unitsim::Fault::Garbage}) {
    startUnit(scriptFile("muscle_concentric.txt"), fault);
    QElapsedTimer waited;
    waited.start();
    EXPECT_FALSE(openPage(baseSetup()));
    EXPECT_LT(waited.elapsed(), 3000);
    EXPECT_EQ(host.library().MuscleStatus(), 0);
    EXPECT_EQ(host.page(), nullptr);
    ::close(fd);
    fd = -1;
    unit.reset();
  }
}

}  // namespace
}  // namespace kinovar::livepage
