// Drives a test window against the simulated unit, headless: the unit on a pseudo-terminal, the
// window opened offscreen by its procedure name and ticked by the test only (its timer is off), the
// link's waits on a stepping clock, prompts answered from a script. The frames a window read are
// compared with framesSent() of the unit and with an independent reading of the unit's script
// (tests/reference/unitsim_frames.py).
#pragma once
#include <QApplication>
#include <QDir>
#include <QStringList>
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

#include "charts/live_graph.h"
#include "link/link_fixture.h"
#include "platform/help_viewer.h"
#include "support/longest_quiet.h"
#include "support/reference_frames.h"
#include "testkit/test_window.h"
#include "testkit/test_window_services.h"

namespace kinovar::testing {

class TestWindowHarness : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    testkit::testWindowServices().timerTicks = false;  // the test ticks
  }
  void TearDown() override {
    window.reset();
    charts::LiveGraph::resetAll();
    testkit::testWindowServices() = testkit::defaultTestWindowServices();
    HelpViewer::setOpener({});  // a test's browser, also when an assertion ended it early
    LinkTest::TearDown();
  }

  // A simulated unit playing a script of tools/unitsim/scripts; the link settings point at it.
  // The person rests first (unitsim::Options::restFirst, `restFirst`), as a person does before a
  // test: no family arms on a line it has not seen quiet, and every family has seen it so before
  // the script's first movement once the test waited for it (tickUntilArmed()).
  // `cuts`: the frames sent at these script times lose their second half on the line.
  unitsim::SimulatedUnit& startScripted(const char* script, bool serial, bool fast = true,
                                        std::initializer_list<double> cuts = {}) {
    std::vector<unitsim::ScriptFault> faults;
    for (double t : cuts) faults.push_back({t, unitsim::LineFault::Cut});
    return startScriptedWithFaults(script, serial, fast, faults);
  }
  // The same with any of the line's faults (tools/unitsim/unit_script.h) added to the script;
  // `onePassAt`: not fast but at the script's own pace, that many script seconds a second, and one
  // pass of it (the stream then ends, as in fast mode).
  unitsim::SimulatedUnit& startScriptedWithFaults(const char* script, bool serial, bool fast,
                                                  const std::vector<unitsim::ScriptFault>& faults,
                                                  std::optional<double> onePassAt = std::nullopt) {
    unitsim::Options options;
    options.restFirst = restFirst;
    options.fast = fast && !onePassAt;
    options.onePass = onePassAt.has_value();
    options.speed = onePassAt.value_or(1.0);
    options.held = holdUnits && options.fast;
    options.restHeld = options.held && holdRest;
    options.personality = serial ? unitsim::Personality::Serial : unitsim::Personality::Usb;
    std::string error;
    EXPECT_TRUE(options.script.load(scriptPath(script), &error)) << error;
    for (const unitsim::ScriptFault& f : faults) options.script.addFault(f.time, f.kind, f.amount);
    unit = startUnit(std::move(options));
    const QString path = QString::fromStdString(unit->devicePath());
    SettingsStore::writeText(QStringLiteral("Link"), serial ? QStringLiteral("ComPort1") : QStringLiteral("UsbDevice"), path);
    return *unit;
  }

  static std::string scriptPath(const char* script) {
    return QDir(QStringLiteral(KINOVAR_UNITSIM_SCRIPTS)).filePath(QString::fromLatin1(script)).toStdString();
  }

  // Opens the window of `procedure` as the menu would, without its modal loop, and lets a live
  // test window's link start (on the link worker) go through: afterwards it polls, or has closed
  // itself.
  testkit::KitWindow& open(const QString& procedure) {
    window.reset(testkit::makeTestWindow(procedure, nullptr));
    EXPECT_TRUE(window) << procedure.toStdString();
    window->openTest();
    window->show();
    auto* test = qobject_cast<testkit::LiveTestWindow*>(window.get());
    EXPECT_TRUE(waitFor([&] { return !test || test->polling() || !window->isVisible(); }));
    return *window;
  }

  // The window under test as a live test window: its ticks, its reader and its link.
  testkit::LiveTestWindow& live() {
    auto* test = qobject_cast<testkit::LiveTestWindow*>(window.get());
    if (!test) throw std::logic_error("the window under test is no live test window");
    return *test;
  }

  // Runs the event loop until `done` holds or `limit` has passed; true when it held.
  template <class Done>
  bool waitFor(Done done, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      QApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // Ticks until the family has seen its line quiet for its time and is armed (nothing when no
  // arming waits): an event line is heard only as the window reads it, so a test whose script's
  // first movement must be measured reads the line through the unit's rest.
  bool tickUntilArmed() { return !live().armingAwaited() || tickUntil([&] { return !live().armingAwaited(); }); }
  // Once the family is armed and a unit held (holdUnits) let go (letGo()), waits until the unit has
  // sent its script's pass.
  bool scriptPlayed(unitsim::SimulatedUnit& sim) {
    if (!tickUntilArmed()) return false;
    if (holdUnits && !letGo(sim)) return false;
    return sim.waitUntilFinished(std::chrono::seconds(20));
  }

  // The one way a test lets a unit held (holdUnits) go, after its choices: where the test measures
  // the script's first movement, once the family is armed and every frame of the rest was read, so
  // that the script's times run from the arming (ticked until then; false when it did not come);
  // `FirstMovement::NotMeasured` for a test that measures from START or never arms. A second
  // release does nothing: the unit plays from the first.
  enum class FirstMovement { Measured, NotMeasured };
  bool letGo(unitsim::SimulatedUnit& sim, FirstMovement first = FirstMovement::Measured) {
    return first == FirstMovement::NotMeasured ? (sim.release(), true)
                                               : tickUntil([&] { return letGoOnceArmed(live(), sim); });
  }
  // The same for a window that ticks itself (opened from the menu): lets the unit go and returns
  // true once the window is ready for it, else false (asked again until it is).
  static bool letGoOnceArmed(testkit::LiveTestWindow& w, unitsim::SimulatedUnit& sim) {
    if (sim.released()) return true;
    if (w.armingAwaited() || w.reader().framesRead() < sim.restFramesSent()) return false;
    sim.release();
    return true;
  }

  // Ticks until `done` holds or `limit` has passed; true when it held. The window's own timer is
  // not waited on: the test ticks it.
  template <class Done>
  bool tickUntil(Done done, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    return waitFor(
        [&] {
          live().tick();
          return done();
        },
        limit);
  }

  // The words of frames 0 .. count - 1 as the reference reader works them out, one line each.
  static QStringList referenceFrames(const char* script, const char* format, double rate, uint64_t count) {
    return kinovar::testing::referenceFrames(QString::fromStdString(scriptPath(script)), format, rate, count);
  }

  // The next startScripted()'s rest: the longest quiet of a family, and a second for the window's
  // first reading, which comes a moment after the unit's stream started (0: the person moves as
  // the line starts).
  double restFirst = kLongestQuietSeconds + 1.0;
  std::unique_ptr<unitsim::SimulatedUnit> unit;
  std::unique_ptr<testkit::KitWindow> window;
  // A fast unit started while this holds sends its rest and then waits for release()
  // (unitsim::Options::held): the window read what the unit sent at every choice of the operator,
  // so a test whose trials belong to the choices it makes after the window opened makes them
  // first; letGo() lets it go, once the family is armed (scriptPlayed() does when the test has not).
  // On an event line the hold is the rest, as long as the family's own quiet and no longer.
  bool holdUnits = false;
  // With holdUnits, the rest too waits until the test lets it come (SimulatedUnit::releaseRest()).
  bool holdRest = false;
};

}  // namespace kinovar::testing
