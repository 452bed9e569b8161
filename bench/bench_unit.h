// The simulated USB unit as a benchmark's link: one frame of its own when a window starts it, then
// only the frames the benchmark gives it.
#pragma once
#include <QString>
#include <thread>
#include <vector>

#include "link/unit_link.h"
#include "platform/settings_store.h"
#include "simulated_unit.h"

namespace kinovar::bench {

struct BenchUnit {
  unitsim::SimulatedUnit unit{[] {
    unitsim::Options options;
    options.fast = true;
    options.script.setDuration(0.01);
    return options;
  }()};
  explicit BenchUnit(UnitModel model) {
    unit.start();
    SettingsStore::writeText(QStringLiteral("Link"), QStringLiteral("UsbDevice"), QString::fromStdString(unit.devicePath()));
    unitLink().kvType = int32_t(model);
  }
  // Sends the frames and waits until the link holds them all.
  void send(const std::vector<uint8_t>& frames) {
    const uint32_t before = ClearUnitError();
    unit.inject(frames);
    while (ClearUnitError() < before + frames.size()) std::this_thread::yield();
  }
};

}  // namespace kinovar::bench
