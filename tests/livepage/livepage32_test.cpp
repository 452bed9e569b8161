// liblivepage32.so as a host sees it: loaded with dlopen, driven through its exported functions.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QWidget>
#include <cstdio>
#include <set>

#include "livepage/livepage32.h"
#include "unit_end.h"

namespace kinovar::livepage {
namespace {

using testing::Bytes;
using testing::encoderPackets;
using testing::UnitEnd;

// The library's functions, looked up by name.
struct Api {
  // RTLD_NOW resolves every symbol at load, so a library with an unresolved reference fails here
  // rather than at its first call. On failure, handle and all pointers stay null, and SetUp
  // reports dlerror().
  Api() {
    handle = dlopen(LIVEPAGE32_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return;
    init = reinterpret_cast<decltype(init)>(dlsym(handle, "InitMuscle"));
    translate = reinterpret_cast<decltype(translate)>(dlsym(handle, "TranslateMuscle"));
    emg = reinterpret_cast<decltype(emg)>(dlsym(handle, "MuscleEMG"));
    sensors = reinterpret_cast<decltype(sensors)>(dlsym(handle, "MuscleSensors"));
    axis = reinterpret_cast<decltype(axis)>(dlsym(handle, "MuscleAxis"));
    general = reinterpret_cast<decltype(general)>(dlsym(handle, "MuscleGeneral"));
    go = reinterpret_cast<decltype(go)>(dlsym(handle, "GOMuscle"));
    status = reinterpret_cast<decltype(status)>(dlsym(handle, "MuscleStatus"));
    timer = reinterpret_cast<decltype(timer)>(dlsym(handle, "TimerRoutine"));
  }
  // dlsym returns null for a name the library lacks, so this is true only when all nine exports
  // were found.
  bool complete() const {
    return init && translate && emg && sensors && axis && general && go && status && timer;
  }

  void* handle = nullptr;
  decltype(&::InitMuscle) init = nullptr;
  decltype(&::TranslateMuscle) translate = nullptr;
  decltype(&::MuscleEMG) emg = nullptr;
  decltype(&::MuscleSensors) sensors = nullptr;
  decltype(&::MuscleAxis) axis = nullptr;
  decltype(&::MuscleGeneral) general = nullptr;
  decltype(&::GOMuscle) go = nullptr;
  decltype(&::MuscleStatus) status = nullptr;
  decltype(&::TimerRoutine) timer = nullptr;
};

Api& api() {
  static Api loaded;  // never unloaded: a host keeps the library for its lifetime
  return loaded;
}

class Livepage32Test : public ::testing::Test {
 protected:
  // The configuration calls come before any go call because the page takes its settings when it
  // opens. Slot 21 sets the text that the opening test checks as the window title, and slot 9 is
  // the encoder.
  void SetUp() override {
    ASSERT_NE(api().handle, nullptr) << dlerror();
    ASSERT_TRUE(api().complete());
    api().init();
    api().translate(21, "Live test");
    api().sensors(9, 100, 0, 0, "Encoder", "");
    api().axis(1, 1, 1, 0, 2, 0, 0);
    api().general(0, 0, 0, "", "", 80, 0, 1, 0);
    parent.show();
  }
  void TearDown() override {
    if (QWidget* page = this->page()) page->close();
    QCoreApplication::processEvents();
  }

  // Finds the page by its object name among the parent's children, so this is null whenever no
  // page is open.
  QWidget* page() const { return parent.findChild<QWidget*>(QStringLiteral("PAGEMuscle")); }

  QWidget parent;
  // Stands in for the unit. send queues packets for the page to read, host is the descriptor
  // handed to go, and received returns the bytes the page wrote since the previous call.
  UnitEnd line;
};

// Lists the defined dynamic symbols and requires exactly the nine entry points, so any extra
// exported name fails the test.
TEST(Livepage32, ExportsExactlyItsFunctions) {
  FILE* nm = popen("nm -D --defined-only " LIVEPAGE32_PATH, "r");
  ASSERT_NE(nm, nullptr);
  std::set<std::string> names;
  char address[64], type[8], name[512];
  while (std::fscanf(nm, "%63s %7s %511s", address, type, name) == 3) names.insert(name);
  pclose(nm);
  const std::set<std::string> expected = {"InitMuscle", "TranslateMuscle", "MuscleEMG",  "MuscleSensors", "MuscleAxis",
                                          "MuscleGeneral", "GOMuscle",     "MuscleStatus", "TimerRoutine"};
  EXPECT_EQ(names, expected);
}

// Each of these calls is refused with 0: text slot 95, a null text, EMG channel 5, sensor 4 and a
// null string in the general settings. EMG channel 4 is accepted and returns 1.
TEST_F(Livepage32Test, ArgumentsOutOfRangeReturnZero) {
  EXPECT_EQ(api().translate(95, "x"), 0);
  EXPECT_EQ(api().translate(3, nullptr), 0);
  EXPECT_EQ(api().emg(5, 100, "x"), 0);
  EXPECT_EQ(api().sensors(4, 1, 1, 1, "x", "y"), 0);
  EXPECT_EQ(api().general(0, 0, 0, nullptr, "", 0, 0, 1, 0), 0);
  EXPECT_EQ(api().emg(4, 100, "x"), 1);
}

TEST_F(Livepage32Test, ThePageOpensReadsOnItsTimerAndClosesWithTheStopByte) {
  EXPECT_EQ(api().status(), 0);
  line.send(encoderPackets({0}));
  // go only succeeds when the unit has a packet waiting, which is why one is sent first. On
  // success it writes the start command and the status becomes 1.
  ASSERT_EQ(api().go(&parent, line.host), 1);
  EXPECT_EQ(api().status(), 1);
  EXPECT_EQ(line.received(), (Bytes{'M', 'U', 'S', 'C', 'L', 'E', '\r'}));
  ASSERT_NE(page(), nullptr);
  EXPECT_TRUE(page()->isVisible());
  EXPECT_EQ(page()->windowTitle(), QStringLiteral("Live test"));

  // A second page is refused and nothing is sent.
  UnitEnd other;
  // While a page is open, a second go returns 0, writes nothing to the other line and leaves the
  // status at 1.
  EXPECT_EQ(api().go(&parent, other.host), 0);
  EXPECT_TRUE(other.received().empty());
  EXPECT_EQ(api().status(), 1);

  // The page's own timer drains all but the newest packet.
  line.send(encoderPackets({1, 2, 3, 4}));
  // Waits in 20 ms steps, up to 5 s, so the event loop runs the page's timer. FIONREAD gives the
  // queued byte count: the four 19-byte packets (76 bytes) should drain to the newest one.
  QElapsedTimer waited;
  waited.start();
  int queued = 0;
  do {
    QTest::qWait(20);
    ioctl(line.host, FIONREAD, &queued);
  } while (queued > 19 && waited.elapsed() < 5000);
  EXPECT_EQ(queued, 19);

  // Closing writes only the stop byte 0x0A, sets the status back to 0 and leaves the host's
  // descriptor open.
  page()->close();
  EXPECT_EQ(api().status(), 0);
  EXPECT_EQ(line.received(), Bytes{0x0A});
  EXPECT_NE(::fcntl(line.host, F_GETFD), -1) << "the host's descriptor stays open";
  // Lets the closed page's deferred events finish before the next go.
  QCoreApplication::processEvents();

  // Closed, a new page may open.
  UnitEnd again;
  again.send(encoderPackets({0}));
  EXPECT_EQ(api().go(&parent, again.host), 1);
}

TEST_F(Livepage32Test, DeletingTheParentClosesThePage) {
  auto* host = new QWidget;
  line.send(encoderPackets({0}));
  ASSERT_EQ(api().go(host, line.host), 1);
  // Discards the start command, so the next read holds only what the parent's deletion sends.
  line.received();
  delete host;
  EXPECT_EQ(api().status(), 0);
  EXPECT_EQ(line.received(), Bytes{0x0A});
}

TEST_F(Livepage32Test, ASilentUnitOrNoDescriptorFailsWithinTheDeadline) {
  QElapsedTimer waited;
  waited.start();
  // Nothing is queued on the line, so go waits at least about a second and less than three before
  // refusing.
  EXPECT_EQ(api().go(&parent, line.host), 0);
  EXPECT_LT(waited.elapsed(), 3000);
  EXPECT_GE(waited.elapsed(), 900) << "the unit gets its second to answer";
  EXPECT_EQ(api().status(), 0);
  EXPECT_EQ(page(), nullptr);

  // A negative descriptor is refused in the same way, with the status left at 0.
  EXPECT_EQ(api().go(&parent, -1), 0);
  EXPECT_EQ(api().status(), 0);
  api().timer();  // no page: nothing to do
}

}  // namespace
}  // namespace kinovar::livepage
