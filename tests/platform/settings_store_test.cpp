/*
 * Tests SettingsStore, which keeps section and key values as text in settings.ini under the
 * TempHome root and parses them on typed reads.
 */
#include "platform/settings_store.h"

#include <gtest/gtest.h>

#include <QFile>

#include "support/temp_home.h"

namespace kinovar {
namespace {

// A read with a default must not create the key, so contains() stays false.
TEST(SettingsStore, MissingValuesReadAsDefaultAndAreNotStored) {
  testing::TempHome home;
  EXPECT_EQ(SettingsStore::readInt("Globals", "KVType", 4), 4);
  EXPECT_EQ(SettingsStore::readText("Globals", "ExportPath", "x"), "x");
  EXPECT_DOUBLE_EQ(SettingsStore::readReal("JumpSetup", "Scale", 2.5), 2.5);
  EXPECT_FALSE(SettingsStore::contains("Globals", "KVType"));
}

TEST(SettingsStore, ValuesAreTextUnderTheRegistryPath) {
  testing::TempHome home;
  SettingsStore::writeInt("Globals", "KVType", 5);
  SettingsStore::writeReal("JumpSetup", "Scale", 1.25);
  SettingsStore::writeText("Globals", "ExportPath", "C:\\Export");
  // sync() writes the values out before the file is read.
  SettingsStore::sync();

  EXPECT_EQ(SettingsStore::readInt("Globals", "KVType"), 5);
  EXPECT_DOUBLE_EQ(SettingsStore::readReal("JumpSetup", "Scale"), 1.25);
  EXPECT_EQ(SettingsStore::readText("Globals", "ExportPath"), "C:\\Export");

  QFile ini(home.path("settings.ini"));
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  const QByteArray text = ini.readAll();
  EXPECT_TRUE(text.contains("[SOFTWARE]")) << text.toStdString();
  EXPECT_TRUE(text.contains("Tavrix\\Kinovar\\Globals\\KVType=5")) << text.toStdString();
}

// Spaces around a number are trimmed, "2.75" reads as 2 for an integer but 2.75 as a real, and
// non-numeric or empty text gives the default -1.
TEST(SettingsStore, TypedReadsOfOddText) {
  testing::TempHome home;
  struct Case {
    const char* stored;
    int64_t asInt;
    double asReal;
  } cases[] = {
      {"12", 12, 12.0}, {" 7 ", 7, 7.0}, {"2.75", 2, 2.75}, {"abc", -1, -1.0}, {"", -1, -1.0},
  };
  for (const Case& c : cases) {
    SettingsStore::writeText("Test", "Value", c.stored);
    EXPECT_EQ(SettingsStore::readInt("Test", "Value", -1), c.asInt) << c.stored;
    EXPECT_DOUBLE_EQ(SettingsStore::readReal("Test", "Value", -1.0), c.asReal) << c.stored;
  }
}

// Each TempHome redirects the store: the inner one starts empty, and once it ends the outer value
// 3 reads again.
TEST(SettingsStore, RedirectSeparatesStores) {
  testing::TempHome first;
  SettingsStore::writeInt("Globals", "LanguageId", 3);
  {
    testing::TempHome second;
    EXPECT_EQ(SettingsStore::readInt("Globals", "LanguageId", 0), 0);
  }
  EXPECT_EQ(SettingsStore::readInt("Globals", "LanguageId", 0), 3);
}

}  // namespace
}  // namespace kinovar
