// A link test with its own settings, a clock that runs as fast as the code waits on it, and
// helpers to start the simulated unit.
#pragma once
#include <atomic>
#include <chrono>
#include <memory>

#include "link/link_clock.h"
#include "link/unit_link.h"
#include "platform/settings_store.h"
#include "simulated_unit.h"
#include "support/temp_home.h"

namespace kinovar::testing {

// Every yield moves the clock on by one hundredth, wrapping at midnight. The link worker yields,
// the test reads.
class SteppingClock : public LinkClock {
 public:
  std::atomic<int32_t> now{12 * 3600 * 100};
  std::atomic<int64_t> yields{0};

  int32_t hundredths() override { return now; }
  void yield() override {
    ++yields;
    now = (now + 1) % 8640000;
  }
};

// Waits for a link job and gives its outcome.
inline LinkOutcome finish(const LinkTicket& ticket) {
  EXPECT_TRUE(ticket.wait(std::chrono::seconds(30))) << "the link job did not end";
  return ticket.outcome();
}

class LinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetUnitLink();
    setLinkClock(&clock);
  }
  void TearDown() override {
    resetUnitLink();
    setLinkClock(nullptr);
  }

  std::unique_ptr<unitsim::SimulatedUnit> startUnit(unitsim::Options options = {}) {
    auto unit = std::make_unique<unitsim::SimulatedUnit>(std::move(options));
    std::string error;
    EXPECT_TRUE(unit->start(&error)) << error;
    return unit;
  }

  // Opens the USB link on a simulated unit and forgets the set-up bytes.
  std::unique_ptr<unitsim::SimulatedUnit> openUsb(unitsim::Options options = {}, int model = 4) {
    auto unit = startUnit(std::move(options));
    SettingsStore::writeText(QStringLiteral("Link"), QStringLiteral("UsbDevice"),
                             QString::fromStdString(unit->devicePath()));
    unitLink().kvType = model;
    EXPECT_EQ(finish(OpenUsbUnit()), LinkOutcome::Done);
    EXPECT_TRUE(unit->waitForReceived(3, std::chrono::seconds(30)));  // the stream-off of the reset
    unit->clearReceived();
    return unit;
  }

  // Opens COM port k on a simulated serial unit.
  std::unique_ptr<unitsim::SimulatedUnit> openSerial(int k = 1, unitsim::Options options = {}) {
    options.personality = unitsim::Personality::Serial;
    auto unit = startUnit(std::move(options));
    SettingsStore::writeText(QStringLiteral("Link"), QStringLiteral("ComPort%1").arg(k),
                             QString::fromStdString(unit->devicePath()));
    unitLink().kvType = 1;
    unitLink().comPort = int16_t(k);
    EXPECT_EQ(finish(OpenComUnit()), LinkOutcome::Done);
    return unit;
  }

  TempHome home;
  SteppingClock clock;
};

}  // namespace kinovar::testing
