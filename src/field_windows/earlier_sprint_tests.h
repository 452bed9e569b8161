// EarlierSprintTests, "Earlier sprint tests": the dates and distances of a person's stored sprint
// tests, in the order of the person key.
#pragma once
#include <QString>
#include <cstdint>

class QWidget;

namespace kinovar::testkit {
class TestWindow;
}

namespace kinovar::field_windows {

// The window over the sprint test window, its ticks held while it is open.
void EarlierSprintTests(const QString& name, int32_t person, testkit::TestWindow& window);
// The window by itself: the name, the list (date, distance) and OK; runs modally.
void EarlierSprintTests(const QString& name, int32_t person, QWidget* parent);

}  // namespace kinovar::field_windows
