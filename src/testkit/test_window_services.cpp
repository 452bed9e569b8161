/*
 * Supplies the test-window services: by default the unit link's bytes and model, plans run
 * directly, and windows ticked by their own timers.
 */
#include "testkit/test_window_services.h"

#include "link/unit_link.h"

namespace kinovar::testkit {

TestWindowServices defaultTestWindowServices() {
  return {.bytes = []() -> ByteSource& { return unitLinkSource(); },
          .unitModel = [] { return unitLink().kvType; },
          .runPlan = [](const LinkPlan& plan, std::string name) { return plan.run(std::move(name)); },
          .timerTicks = true};
}

TestWindowServices& testWindowServices() {
  // Built once, on the first call; a test's replacements stay in force for the process until it
  // assigns the defaults back.
  static TestWindowServices services = defaultTestWindowServices();
  return services;
}

}  // namespace kinovar::testkit
