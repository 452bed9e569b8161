// The settings of a test window: each bound value read once within its range, all written back.
#include "trials/window_settings.h"

#include <gtest/gtest.h>

#include "platform/settings_store.h"
#include "support/temp_home.h"

namespace kinovar::trials {
namespace {

// Settings are stored under a temporary home, so the values written and read here start from an
// empty store and touch nothing outside the test.
class WindowSettingsTest : public ::testing::Test {
 protected:
  kinovar::testing::TempHome home_;
};

TEST_F(WindowSettingsTest, SettingsOutOfRangeOrNotNumbersReadAsDefaultsAndAllAreWrittenBack) {
  SettingsStore::writeText(QStringLiteral("ProbeSetup"), QStringLiteral("Rate"), QStringLiteral("12"));
  SettingsStore::writeText(QStringLiteral("ProbeSetup"), QStringLiteral("Gain"), QStringLiteral("x1"));
  SettingsStore::writeText(QStringLiteral("ProbeSetup"), QStringLiteral("Span"), QStringLiteral("-3"));
  WindowSettings settings(QStringLiteral("ProbeSetup"));
  int32_t rate = 0;
  double gain = 0;
  float span = 0;
  QString note;
  // Each bind reads its key at once into the bound variable. Rate's 12 lies within 1 to 1000 and
  // is kept. Gain's "x1" is not a number and Span's -3 is below 0, so they take their defaults,
  // 1.5 and 20. The absent Note takes "none".
  settings.bind(QStringLiteral("Rate"), &rate, 100, 1, 1000);
  settings.bind(QStringLiteral("Gain"), &gain, 1.5, 0, 10);
  settings.bind(QStringLiteral("Span"), &span, 20.0f, 0.0f, 100.0f);
  settings.bind(QStringLiteral("Note"), &note, QStringLiteral("none"));
  EXPECT_EQ(rate, 12);
  EXPECT_EQ(gain, 1.5);
  EXPECT_EQ(span, 20.0f);
  EXPECT_EQ(note, QStringLiteral("none"));
  gain = 2.25;
  // writeBack reads the bound variables as they stand now, so gain's later 2.25 is stored.
  // Defaults that were never in the store, such as Span's 20 and Note's "none", are written too.
  settings.writeBack();
  EXPECT_EQ(SettingsStore::readText(QStringLiteral("ProbeSetup"), QStringLiteral("Gain")), QStringLiteral("2.25"));
  EXPECT_EQ(SettingsStore::readText(QStringLiteral("ProbeSetup"), QStringLiteral("Span")), QStringLiteral("20"));
  EXPECT_EQ(SettingsStore::readText(QStringLiteral("ProbeSetup"), QStringLiteral("Note")), QStringLiteral("none"));
}

}  // namespace
}  // namespace kinovar::trials
