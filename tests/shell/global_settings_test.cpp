/*
 * Tests how the Globals settings, set through ShellFixture, are read at start. The language id
 * chooses a code, a table file and the reference file names. applyGlobalSettings reads the model,
 * load unit, language and export path, and bringUnitLinkUp then opens the unit link by model and
 * port. The calls the fixture records show what each step started and in what order.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include "shell/fixed_texts.h"
#include "shell/global_settings.h"
#include "tables/name_variables.h"
#include "platform/program_folder.h"
#include "platform/prompt.h"
#include "shell_fixture.h"

namespace kinovar {
namespace {

using testing::ShellFixture;

TEST(GlobalSettings, LanguageChoosesCodeTableAndReferenceTables) {
  struct Case {
    int id;
    const char* code;
    const char* table;
    const char* sport;
    const char* std;
  };
  // Ids 0, 1, 2 and 4 have a three-letter code. Ids 3 and 5 and any out-of-range id get three
  // spaces, which leaves the reference names without a suffix. Id 0 and the out-of-range ids have
  // no table file.
  const Case cases[] = {
      {0, "ENU", "", "lang\\SPOENU", "lang\\STDENU"},
      {1, "DEU", "lang\\deu.tps", "lang\\SPODEU", "lang\\STDDEU"},
      {2, "ITA", "lang\\ita.tps", "lang\\SPOITA", "lang\\STDITA"},
      {3, "   ", "lang\\fra.tps", "lang\\SPO", "lang\\STD"},
      {4, "NOR", "lang\\nor.tps", "lang\\SPONOR", "lang\\STDNOR"},
      {5, "   ", "lang\\swe.tps", "lang\\SPO", "lang\\STD"},
      {9, "   ", "", "lang\\SPO", "lang\\STD"},
      {-1, "   ", "", "lang\\SPO", "lang\\STD"},
  };
  for (const Case& c : cases) {
    const QString code = languageCodeFor(c.id);
    EXPECT_EQ(code, QString::fromLatin1(c.code)) << c.id;
    EXPECT_EQ(languageTableFor(c.id), QString::fromLatin1(c.table)) << c.id;
    // The reference file names follow the code set here, so it is set before they are read.
    tables::setLanguageCode(code);
    EXPECT_EQ(tables::SportFileName(), QString::fromLatin1(c.sport)) << c.id;
    EXPECT_EQ(tables::StdFileName(), QString::fromLatin1(c.std)) << c.id;
  }
}

TEST(GlobalSettings, EmptySettingsAskForTheModelThenTryTheUsbUnitInKilogramsAndEnglish) {
  ShellFixture f;
  f.provideRecorder(QStringLiteral("SelectKVType"));
  QWidget frame;
  // On its own, applyGlobalSettings only asks for the model; the link is opened by the separate
  // bringUnitLinkUp call.
  applyGlobalSettings(&frame);
  EXPECT_EQ(f.calls, QStringList({"SelectKVType"}));  // the link comes up apart
  bringUnitLinkUp(&frame);
  EXPECT_EQ(f.calls, QStringList({"SelectKVType", "openUsbUnit"}));
  EXPECT_EQ(glo().loadUnit, 1);
  EXPECT_EQ(glo().loadUnitText, QStringLiteral("kg"));
  EXPECT_EQ(glo().languageId, 0);
  EXPECT_EQ(glo().exportPath, QString());
  EXPECT_EQ(tables::SportFileName(), QStringLiteral("lang\\SPOENU"));
  EXPECT_EQ(SideNames(3), QStringLiteral("Right"));
  // Nothing is written by reading.
  EXPECT_FALSE(SettingsStore::contains(QStringLiteral("Globals"), QStringLiteral("LoadUnit")));
}

TEST(GlobalSettings, TheModelDecidesHowTheLinkComesUp) {
  struct Case {
    const char* kvType;
    const char* comPort;
    QStringList calls;
  };
  // Model 1 resets the unit, then opens the COM port if one above 0 is stored and otherwise asks
  // with SelectComPort, so an empty port and "0" behave alike. The other models open the USB unit
  // whatever port is stored.
  const Case cases[] = {
      {"1", "", {"resetUnit", "SelectComPort"}},
      {"1", "0", {"resetUnit", "SelectComPort"}},
      {"1", "3", {"resetUnit", "openComUnit"}},
      {"2", "3", {"openUsbUnit"}},
      {"6", "", {"openUsbUnit"}},
  };
  for (const Case& c : cases) {
    ShellFixture f;
    f.provideRecorder(QStringLiteral("SelectKVType"));
    f.provideRecorder(QStringLiteral("SelectComPort"));
    f.setGlobal("KVType", QString::fromLatin1(c.kvType));
    f.setGlobal("ComPort", QString::fromLatin1(c.comPort));
    QWidget frame;
    applyGlobalSettings(&frame);
    bringUnitLinkUp(&frame);
    EXPECT_EQ(f.calls, c.calls) << c.kvType << " " << c.comPort;
    EXPECT_EQ(unitLink().kvType, QString::fromLatin1(c.kvType).toInt());
    // The port is only checked for model 1, the one that uses it.
    if (QString::fromLatin1(c.kvType) == QLatin1String("1")) {
      EXPECT_EQ(unitLink().comPort, QString::fromLatin1(c.comPort).toInt());
    }
  }
}

TEST(GlobalSettings, LoadUnitTwoIsPoundsAndAnyOtherValueKilograms) {
  // Only "2" gives pounds; any other value, including "0" and the non-numeric "x", gives
  // kilograms.
  const std::pair<const char*, const char*> cases[] = {{"2", "lb"}, {"5", "kg"}, {"1", "kg"}, {"0", "kg"}, {"x", "kg"}};
  for (const auto& [stored, text] : cases) {
    ShellFixture f;
    f.setGlobal("KVType", QStringLiteral("2"));
    f.setGlobal("LoadUnit", QString::fromLatin1(stored));
    applyGlobalSettings(nullptr);
    EXPECT_EQ(glo().loadUnitText, QString::fromLatin1(text)) << stored;
  }
}

TEST(GlobalSettings, AnotherLanguageIsLoadedAndTranslatesFrameFixedTextsAndMessageBoxes) {
  ShellFixture f;
  f.setGlobal("KVType", QStringLiteral("2"));
  f.setGlobal("LanguageId", QStringLiteral("1"));
  f.setGlobal("ExportPath", QStringLiteral("/srv/exports"));
  shellServices().translate = [](const QString& text) {
    if (text == QLatin1String("Both")) return QStringLiteral("Beide");
    return text;
  };
  QWidget frame;
  shellServices().translateWindow = [&](QWidget* window) {
    f.calls.append(window == &frame ? QStringLiteral("translateFrame") : QStringLiteral("translateOther"));
  };
  shellServices().installPromptTranslation = [&] { f.calls.append(QStringLiteral("translatePrompts")); };
  // With language 1 the table is loaded first, then the frame and the prompts are translated, in
  // that order. Side 1 then shows the translated "Beide" from the replaced translate function.
  applyGlobalSettings(&frame);
  EXPECT_EQ(f.calls, QStringList({"loadLanguage 1", "translateFrame", "translatePrompts"}));
  EXPECT_EQ(glo().languageFile, ProgramFolder::resolve(QStringLiteral("lang\\deu.tps")));
  EXPECT_EQ(glo().exportPath, QStringLiteral("/srv/exports"));
  EXPECT_EQ(tables::StdFileName(), QStringLiteral("lang\\STDDEU"));
  EXPECT_EQ(SideNames(1), QStringLiteral("Beide"));
}

}  // namespace
}  // namespace kinovar
