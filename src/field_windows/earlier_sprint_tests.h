// EarlierSprintTests, "Earlier sprint tests": the dates and distances of a person's stored sprint
// tests, in the order of the person key, on the kit's earlier-tests frame.
#pragma once
#include <QString>
#include <cstdint>

namespace kinovar::testkit {
class KitWindow;
}

namespace kinovar::field_windows {

// The window over the sprint test window, its ticks held while it is open.
void EarlierSprintTests(const QString& name, int32_t person, testkit::KitWindow& window);

}  // namespace kinovar::field_windows
