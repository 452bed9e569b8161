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
      // The time of day a test was made, not a duration ("Temps", "Tempo").
      {"lang\\fra.tps", "time of day|Time", "Heure"},
      {"lang\\ita.tps", "time of day|Time", "Ora"},
      {"lang\\fra.tps", "Time", "Temps"},
      // A window of records says which records ("Datei durchsuchen", "Modifica file").
      {"lang\\deu.tps", "persons|Browse file", "Personen durchsuchen"},
      {"lang\\ita.tps", "New exercise", "Inserimento di un esercizio"},
      {"lang\\fra.tps", "Export to &Kinovr format", "Exporter au format &Kinovar"},
      {"lang\\fra.tps", "BMI:", "IMC :"},
      // A body weight "weighed", not statistically "weighted".
      {"lang\\deu.tps", "Weighted", "Gewogen"},
      {"lang\\fra.tps", "Weighted", "Pesé"},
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
  // However it is shown: a window's title, a column of a layout table, a report's heading.
  EXPECT_EQ(TranslateString(QStringLiteral("time of day|Time")), QStringLiteral("Time"));
  TPStr tp;
  tp.InitQueues();
  EXPECT_EQ(tp.TranslateString(QStringLiteral("persons|Browse file")), QStringLiteral("Browse file"));
  // A message whose lines '|' parts is no sense.
  const QString message = QStringLiteral("This record could not be deleted.|File: %File");
  EXPECT_EQ(tp.TranslateString(message), message);
}

}  // namespace
}  // namespace kinovar
