/*
 * Registers the stored-test windows with the window entry points under their procedure names. Each
 * browse goes through provideRespondingWindow. The current person's earlier tests go through a
 * plain provider, whose lambda opens them for the given parent.
 */
#include "stored_tests/stored_test_windows.h"

#include "shell/window_entry_points.h"
#include "stored_tests/advanced_tests.h"
#include "stored_tests/earlier_tests.h"
#include "stored_tests/endurance_sets.h"
#include "stored_tests/force_platform_tests.h"
#include "stored_tests/max_power_trials.h"
#include "stored_tests/stored_flywheel_tests.h"
#include "stored_tests/stored_jump_tests.h"
#include "stored_tests/stored_rehab_reaction.h"
#include "stored_tests/stored_shuttle_running.h"
#include "stored_tests/stored_sprint_tests.h"

namespace kinovar::stored_tests {

void provideStoredTestWindows() {
  using W = WindowEntryPoints;
  for (const auto& [name, browse] :
       {std::pair{"BrowseAdvanced", &BrowseAdvanced}, std::pair{"BrowseForcePlatform", &BrowseForcePlatform},
        std::pair{"BrowseMaxPowerTest", &BrowseMaxPowerTest}, std::pair{"BrowseRehab", &BrowseRehab},
        std::pair{"BrowseReaction", &BrowseReaction}, std::pair{"BrowseShuttle", &BrowseShuttle},
        std::pair{"BrowseRunAnalyse", &BrowseRunAnalyse}, std::pair{"BrowseJumpData", &BrowseJumpData},
        std::pair{"BrowseVuVeSpin1", &BrowseVuVeSpin1}, std::pair{"BrowseVuVeSpinLog", &BrowseVuVeSpinLog},
        std::pair{"BrowseSprintData", &BrowseSprintData}, std::pair{"BrowseTRAIN1", &BrowseTRAIN1}}) {
    // The names are ASCII literals, so fromLatin1 turns them into the registered QString keys
    // unchanged.
    W::provideRespondingWindow(QString::fromLatin1(name), browse);
  }
  W::provide(QStringLiteral("AllEarlierTests"), [](QWidget* parent) {
    // The provider reports true whatever this call does; no outcome of it is passed on.
    AllEarlierTestsOfCurrentPerson(parent);
    return true;
  });
}

}  // namespace kinovar::stored_tests
