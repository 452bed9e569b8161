// The shipped language tables as the program loads them: texts whose English reads two ways get
// the translation of the sense the window means.
#include <gtest/gtest.h>

#include <QDir>

#include "platform/program_folder.h"
#include "support/temp_home.h"
#include "translation/language_install.h"
#include "translation/tp_str.h"

namespace kinovar {
namespace {

TEST(ShippedTranslations, SayWhatTheWindowsMean) {
  testing::TempHome home;
  QDir(home.root()).mkpath("lang");
  ASSERT_TRUE(installLanguageTables());
  struct Case {
    const char* table;
    const char* source;
    const char* shown;
  };
  const Case cases[] = {
      // The shuttle run's first column numbers the runners; the answer keeps its own word.
      {"lang\\deu.tps", "running number|No", "Nr."},
      {"lang\\deu.tps", "No", "Nein"},
      {"lang\\fra.tps", "running number|No", "N°"},
      {"lang\\fra.tps", "No", "Non"},
      // The endurance set ended with "Test completed" was ended, not aborted.
      {"lang\\deu.tps", "Terminated!", "Beendet!"},
      // Buttons and titles that were shown in English.
      {"lang\\deu.tps", "EXPORT", "EXPORTIEREN"},
      {"lang\\deu.tps", "NewTest", "Neuer Test"},
      {"lang\\deu.tps", "EMG scale [mV]", "EMG-Skala [mV]"},
  };
  for (const Case& c : cases) {
    TPStr tp;
    tp.InitQueues();
    tp.SetLanguageFile(QString::fromLatin1(c.table));
    tp.LoadTranslations();
    EXPECT_EQ(tp.TranslateString(QString::fromLatin1(c.source)), QString::fromUtf8(c.shown)) << c.table << " " << c.source;
  }
}

TEST(ShippedTranslations, ATextOfTwoSensesShowsItsEnglishWithoutATranslation) {
  EXPECT_EQ(translatedSense("running number|No"), QStringLiteral("No"));
  EXPECT_EQ(translatedSense("No sense named"), QStringLiteral("No sense named"));
}

}  // namespace
}  // namespace kinovar
