// EarlierJumpTests, "Earlier Jump tests": the dates and jump types of a person's stored jump
// tests, in the order of the person key.
#pragma once
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace kinovar::testkit {
class KitWindow;
}

namespace kinovar::jump_windows {

struct EarlierJump {
  int32_t date = 0;   // day number
  QString jumpType;   // short name ("SJ", "CMJ" ...); blank for a series
};

// The person's stored jump tests; none for person 0; nothing when the table cannot be read.
std::optional<std::vector<EarlierJump>> collectEarlierJumpTests(int32_t person);

// The window: the name, the list (date, jump type) and OK; runs modally over the test window.
void EarlierJumpTests(const QString& name, int32_t person, testkit::KitWindow& window);

}  // namespace kinovar::jump_windows
