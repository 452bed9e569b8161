// The simulated unit of a test window's road, on one of the unit's two personalities, with the
// link opened on it as the window opens it: the serial unit (model 1) on COM1, a USB unit by its
// device path. Each test sends its own start commands.
#pragma once
#include <chrono>
#include <thread>
#include <gtest/gtest.h>

#include <QString>
#include <memory>
#include <string>

#include "link/link_clock.h"
#include "link/link_fixture.h"
#include "link/unit_link.h"
#include "platform/settings_store.h"
#include "simulated_unit.h"

namespace kinovar::testing {

inline QString scriptFile(const char* script) {
  return QStringLiteral(KINOVAR_UNITSIM_SCRIPTS "/") + QString::fromLatin1(script);
}

// The unit model comes from the test's parameter: 1 the serial unit, 4 a USB unit.
class UnitRoad : public ::testing::WithParamInterface<int> {
 protected:
  UnitRoad() { setLinkClock(&clock_); }
  ~UnitRoad() {
    CloseUnitLink();
    setLinkClock(nullptr);
  }

  bool serial() const { return GetParam() == 1; }

  // Polls `done` until it holds or `limit` has passed; true when it held.
  template <class Done>
  static bool waitUntil(Done done, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // Starts the unit on `script` (none: a silent unit) and opens the link on it.
  // `cuts`: the frames sent at these script times lose their second half on the line.
  void openUnit(const char* script, bool fast, std::initializer_list<double> cuts = {}) {
    std::vector<unitsim::ScriptFault> faults;
    for (double t : cuts) faults.push_back({t, unitsim::LineFault::Cut});
    openUnitWithFaults(script, fast, faults);
  }
  // `faults`: what the line does to the frames sent at their script times.
  void openUnitWithFaults(const char* script, bool fast, const std::vector<unitsim::ScriptFault>& faults) {
    unitsim::Options options;
    options.fast = fast;
    options.personality = serial() ? unitsim::Personality::Serial : unitsim::Personality::Usb;
    std::string error;
    if (script) {
      ASSERT_TRUE(options.script.load(scriptFile(script).toStdString(), &error)) << error;
    }
    for (const unitsim::ScriptFault& f : faults) options.script.addFault(f.time, f.kind, f.amount);
    unit_ = std::make_unique<unitsim::SimulatedUnit>(options);
    ASSERT_TRUE(unit_->start(&error)) << error;
    const QString device = QString::fromStdString(unit_->devicePath());
    unitLink().kvType = GetParam();
    if (serial()) {
      SettingsStore::writeText(QStringLiteral("Link"), QStringLiteral("ComPort1"), device);
      unitLink().comPort = 1;
      ASSERT_EQ(kinovar::testing::finish(OpenComUnit()), LinkOutcome::Done);
    } else {
      SettingsStore::writeText(QStringLiteral("Link"), QStringLiteral("UsbDevice"), device);
      ASSERT_EQ(kinovar::testing::finish(OpenUsbUnit()), LinkOutcome::Done);
    }
  }

  // What the unit received since it was last cleared, as text.
  std::string received() const {
    const std::vector<uint8_t> bytes = unit_->received();
    return std::string(bytes.begin(), bytes.end());
  }

  kinovar::testing::SteppingClock clock_;
  std::unique_ptr<unitsim::SimulatedUnit> unit_;
};

inline std::string modelName(const ::testing::TestParamInfo<int>& unit) {
  return unit.param == 1 ? std::string("Serial") : std::string("Usb");
}

}  // namespace kinovar::testing
