/*
 * Tests TPStr, the text translator, with a fresh TempHome (with a lang folder) and a fresh TPStr
 * in each fixture. Pairs added with AddTranslation set the lookup rules: exact case, trailing
 * blanks ignored, the first 255 characters as key, blank replacements dropped, and a later pair
 * replacing an earlier one. Loading a lang table runs under a progress window that ProgressWatch
 * captures and a fake clock the test drives. Each outcome is checked through the "File Open Error"
 * entry that lastLog reads from vavoerr.log. The later tests cover lookups from another thread,
 * the choice of language at start-up, collection of texts not found under ExportFlag, and
 * translation of list formats and pictures.
 */
#include "translation/tp_str.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <functional>
#include <thread>
#include <vector>

#include "language_file.h"
#include "translation/language_table.h"
#include "platform/program_folder.h"
#include "support/temp_home.h"

namespace kinovar {
namespace {

using testing::writeLanguageFile;

// Stands in for the program's progress window while it exists: counts the windows a load opens
// and the percents it tells them.
class ProgressWatch {
 public:
  ProgressWatch() {
    // setProgressWindow takes a factory: each call counts one window and returns the callback that
    // records the percents told to it.
    TPStr::setProgressWindow([this] {
      ++opened;
      return [this](int percent) { percents.push_back(percent); };
    });
  }
  // Clears the factory so a later load cannot call into a destroyed watch.
  ~ProgressWatch() { TPStr::setProgressWindow({}); }
  int opened = 0;
  std::vector<int> percents;
};

class TPStrTest : public ::testing::Test {
 protected:
  TPStrTest() { QDir(home.root()).mkpath("lang"); }

  QString lastLog() const {
    // The log is an INI file in the test home; the result of the last open sits under group "File
    // Error", key "File Open Error".
    QSettings log(home.path("vavoerr.log"), QSettings::IniFormat);
    return log.value("File Error/File Open Error").toString();
  }

  testing::TempHome home;
  TPStr tp;
};

TEST_F(TPStrTest, LooksTextsUpExactlyByTheirFirst255CharactersWithoutTrailingBlanks) {
  // Exactly 255 characters, the length of the lookup key.
  const QString longSource = QString(255, 'a');
  tp.InitQueues();
  tp.AddTranslation("Cancel", "Abbrechen");
  // The trailing blanks of the replacement are dropped, as the expected "ABBRECHEN" shows.
  tp.AddTranslation("CANCEL", "ABBRECHEN  ");
  // A source with trailing blanks is stored trimmed, so "Both" finds it.
  tp.AddTranslation("Both  ", "Beide");
  tp.AddTranslation(longSource, "Lang");
  tp.AddTranslation("Left", "   ");  // a blank replacement is no translation
  tp.AddTranslation("Right", "Rechts");
  tp.AddTranslation("Right", "Recht");  // a later pair replaces an earlier one
  struct Case {
    QString text, expected;
  };
  // The cases show a lowercase "cancel" and a leading blank miss, while 254 characters do not
  // match the 255-character key. An unknown text still comes back with its trailing blanks
  // trimmed.
  const Case cases[] = {
      {"", ""},
      {"    ", ""},
      {"Cancel", "Abbrechen"},
      {"CANCEL", "ABBRECHEN"},
      {"cancel", "cancel"},
      {"Cancel   ", "Abbrechen"},
      {" Cancel", " Cancel"},
      {"Both", "Beide"},
      {"Unknown text   ", "Unknown text"},
      {longSource + "bcd", "Lang"},
      {longSource + "   ", "Lang"},
      {longSource.left(254), longSource.left(254)},
      {"Left", "Left"},
      {"Right", "Recht"},
  };
  for (const Case& c : cases) EXPECT_EQ(tp.TranslateString(c.text), c.expected) << c.text.toStdString();
  // Five entries: Cancel, CANCEL, Both, the long source and Right. Left is not stored, and the
  // second Right replaces the first.
  EXPECT_EQ(tp.size(), 5);
}

TEST_F(TPStrTest, PassesTextsUnchangedWhenNotReady) {
  const std::pair<const char*, std::function<void(TPStr&)>> states[] = {
      {"never initialised", [](TPStr&) {}},
      {"released", [](TPStr& t) { t.TPStrKill(); }},
      {"switched off", [](TPStr& t) { t.SetFlags(TPStr::OffFlag); }},
  };
  for (const auto& [name, enter] : states) {
    SCOPED_TRACE(name);
    TPStr t;
    // The never-initialised state skips InitQueues and AddTranslation entirely.
    if (std::string_view(name) != "never initialised") {
      t.InitQueues();
      t.AddTranslation("Cancel", "Abbrechen");
    }
    enter(t);
    // Even when not ready, trailing blanks are trimmed and the text is otherwise unchanged.
    EXPECT_EQ(t.TranslateString("Cancel  "), "Cancel");
    EXPECT_EQ(t.TranslateListFormat("80L~Cancel~  "), "80L~Cancel~");
    EXPECT_EQ(t.TranslatePicture("@s20"), "@s20");
  }
}

TEST_F(TPStrTest, LoadsALanguageTableUnderItsProgressWindow) {
  const QString path = ProgramFolder::resolve("lang\\deu.tps");
  std::vector<testing::LanguageRow> rows;
  // 40 numbered rows plus Left, Right and Right make 43 rows. Only 41 stay: the 40, plus one
  // Right, while the blank Left is dropped.
  for (int i = 0; i < 40; ++i) rows.push_back({QString("Text %1").arg(i), QString("Text %1 de").arg(i)});
  rows.push_back({"Left", ""});
  rows.push_back({"Right", "Rechts"});
  rows.push_back({"Right", "Recht"});
  // Without the unique key, both Right rows can exist, and the later one wins on load.
  writeLanguageFile(path, rows, /*uniqueKey=*/false);

  // A slow clock: every timer event of the load reads one record.
  int64_t now = 0;
  int clockReads = 0;
  // Each clock read advances 1500 ms, so every timer event of the load takes long enough that the
  // batch stays at one record.
  tp.setClock([&] {
    ++clockReads;
    return now += 1500;
  });
  ProgressWatch watch;
  tp.InitQueues();
  tp.SetLanguageFile("lang\\deu.tps");
  tp.LoadTranslations();

  EXPECT_EQ(watch.opened, 1);
  ASSERT_FALSE(watch.percents.empty());
  EXPECT_EQ(watch.percents.back(), 100);
  // With 43 rows this means at least 86 clock reads, two or more for each record read.
  EXPECT_GE(clockReads, 2 * int(rows.size()));
  EXPECT_EQ(tp.size(), 41);
  EXPECT_EQ(tp.TranslateString("Text 39"), "Text 39 de");
  EXPECT_EQ(tp.TranslateString("Left"), "Left");
  EXPECT_EQ(tp.TranslateString("Right"), "Recht");
  // A successful open logs "None: " followed by the resolved path.
  EXPECT_EQ(lastLog(), "None: " + path);
}

TEST_F(TPStrTest, AMissingLanguageTableIsCreatedEmptyInTheLangFolder) {
  const QString path = ProgramFolder::resolve("lang\\swe.tps");
  ProgressWatch watch;
  tp.InitQueues();
  tp.SetLanguageFile("lang\\swe.tps");
  tp.LoadTranslations();
  // A missing table logs "Error 3: " followed by the path and an empty message. The file is then
  // created, no progress window is opened, and texts pass through unchanged.
  EXPECT_EQ(lastLog(), "Error 3: " + path + ": ");
  EXPECT_TRUE(QFile::exists(home.path("lang/swe.tps")));
  EXPECT_EQ(watch.opened, 0);
  EXPECT_EQ(tp.TranslateString("Cancel"), "Cancel");

  // The next start finds the empty table.
  tp.LoadTranslations();
  // The second load opens the empty table it left and logs success.
  EXPECT_EQ(lastLog(), "None: " + path);
}

TEST_F(TPStrTest, AFileThatIsNoLanguageTableLoadsNothingAndIsKept) {
  const QString path = ProgramFolder::resolve("lang\\nor.tps");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a table");
  file.close();
  tp.InitQueues();
  tp.SetLanguageFile("lang\\nor.tps");
  tp.LoadTranslations();
  // A file that is no table logs "Error 4", loads nothing and keeps its bytes.
  EXPECT_TRUE(lastLog().startsWith("Error 4: ")) << lastLog().toStdString();
  EXPECT_EQ(tp.size(), 0);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "not a table");
}

TEST_F(TPStrTest, ALookupFromAnotherThreadWaitsForTheLoadToEnd) {
  writeLanguageFile(ProgramFolder::resolve("lang\\ita.tps"),
                    {{"First", "Primo"}, {"Second", "Secondo"}, {"Last", "Ultimo"}});
  std::thread reader;
  QString seen;
  int64_t now = 0;
  tp.setClock([&] {
    // The first clock read during the load starts a reader thread. Its lookup of "Last", the final
    // record, can only give "Ultimo" if it waits for the load to finish.
    if (!reader.joinable()) reader = std::thread([&] { seen = tp.TranslateString("Last"); });
    return now += 600;
  });
  tp.InitQueues();
  tp.SetLanguageFile("lang\\ita.tps");
  tp.LoadTranslations();
  reader.join();
  EXPECT_EQ(seen, "Ultimo");
}

TEST_F(TPStrTest, StartUpLoadsTheConfiguredLanguageOnly) {
  // Ids 1 to 5 name the five tables; 0, 6 and -1 name none.
  const std::pair<int, const char*> names[] = {{0, ""},
                                               {1, "lang\\deu.tps"},
                                               {2, "lang\\ita.tps"},
                                               {3, "lang\\fra.tps"},
                                               {4, "lang\\nor.tps"},
                                               {5, "lang\\swe.tps"},
                                               {6, ""},
                                               {-1, ""}};
  for (const auto& [id, name] : names) EXPECT_EQ(LanguageFileName(id), QString(name)) << id;

  TPStr& global = TPStr::instance();
  global.TPStrInit(0);
  LoadLanguage(0);
  // Language 0 loads nothing: no log entry and no vavo_.str are written.
  EXPECT_FALSE(QFile::exists(home.path("vavoerr.log")));
  EXPECT_FALSE(QFile::exists(home.path("vavo_.str")));

  writeLanguageFile(ProgramFolder::resolve("lang\\fra.tps"), {{"&Yes", "&Oui"}});
  LoadLanguage(3);
  EXPECT_EQ(TranslateString("&Yes"), "&Oui");
  EXPECT_EQ(lastLog(), "None: " + ProgramFolder::resolve("lang\\fra.tps"));
  // Setting up the load leaves the empty default table, inside the program folder.
  EXPECT_TRUE(QFile::exists(home.path("vavo_.str")));

  // After the main frame has closed, texts come back unchanged.
  global.TPStrKill();
  EXPECT_EQ(TranslateString("&Yes"), "&Yes");
  global.TPStrInit(0);
}

// Source texts of a language table, in key order.
QStringList sourcesIn(const QString& path) {
  LanguageTable table;
  QStringList sources;
  // A table that does not open gives an empty list.
  if (table.open(path) != LanguageTable::OpenStatus::Opened) return sources;
  QString source, replacement;
  while (table.next(&source, &replacement)) sources << source;
  // Sorted, so the comparison does not depend on the table's read order.
  sources.sort();
  return sources;
}

TEST_F(TPStrTest, WithTheExportFlagKeepsTheTextsNotFoundAndWritesThemOutAtRelease) {
  const QString exportFile = home.path("harvest.tps");
  // Seeded with "Kept", which is still there after release, so the export adds to the existing
  // file.
  writeLanguageFile(exportFile, {{"Kept", ""}});
  const QString longText = QString(300, 'x');
  tp.TPStrInit(TPStr::ExportFlag);
  tp.SetExportFile(exportFile);
  tp.AddTranslation("Both", "Beide");
  for (const QString& text : {QString("Both"), QString("Left  "), QString("Left"), QString("   "), longText})
    tp.TranslateString(text);
  // Found texts and blank ones are not kept; a long one by its first 255 characters.
  EXPECT_EQ(tp.notFound(), QStringList({"Left", QString(255, 'x')}));
  tp.TPStrKill();
  EXPECT_EQ(sourcesIn(exportFile), QStringList({"Kept", "Left", QString(255, 'x')}));
  // Release writes out the collected texts and clears the list.
  EXPECT_TRUE(tp.notFound().isEmpty());

  // Without the flag nothing is kept.
  tp.TPStrInit(0);
  tp.TranslateString("Right");
  EXPECT_TRUE(tp.notFound().isEmpty());
}

TEST_F(TPStrTest, TranslatesTitlesAndTextPicturesOfListFormats) {
  tp.InitQueues();
  tp.AddTranslation("Type of exercise", "Art der Übung");
  tp.AddTranslation("@s40", "@s50");
  tp.AddTranslation("Name", "Nom");
  struct Case {
    QString format, expected;
  };
  // Titles between ~ and text pictures between @ are translated, and an unknown title is trimmed.
  // Repeated fields are translated each time, and a title with no closing ~ stays as it is.
  const Case cases[] = {
      {"160L(2)|M~Type of exercise~@s40@", "160L(2)|M~Art der Übung~@s50@"},
      {"40R(2)|M~Load~@n6.1@", "40R(2)|M~Load~@n6.1@"},
      {"80L~Unknown title   ~@s20@", "80L~Unknown title~@s20@"},
      {"80L~Name~@s40@80L~Name~@s40@", "80L~Nom~@s50@80L~Nom~@s50@"},
      {"80L~Name", "80L~Name"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(tp.TranslateListFormat(c.format), c.expected) << c.format.toStdString();

  // A format longer than 2000 characters is cut before it is translated.
  const QString longFormat = QString(1990, 'x') + "~Name~" + QString(100, 'y');
  // 1990 + 6 + 100 = 2096 characters are cut to 2000, keeping 1990 x's, "~Name~" and four y's.
  // Name then becomes Nom, which gives 1999 characters.
  EXPECT_EQ(tp.TranslateListFormat(longFormat), QString(1990, 'x') + "~Nom~" + "yyyy");
}

TEST_F(TPStrTest, LooksTextPicturesUpInUpperCase) {
  tp.InitQueues();
  // The key is stored in upper case: "@s20" and "s20" both find it, the latter gaining its @.
  // "@s5" finds nothing and comes back upper-cased, while "@n6" and "@D6" stay as given.
  tp.AddTranslation("@S20", "@S30");
  const std::pair<QString, QString> cases[] = {
      {"@n6", "@n6"}, {"@D6", "@D6"}, {"@s20", "@S30"}, {"s20", "@S30"}, {"@s5", "@S5"}, {"", ""},
  };
  for (const auto& [picture, expected] : cases)
    EXPECT_EQ(tp.TranslatePicture(picture), expected) << picture.toStdString();
}

}  // namespace
}  // namespace kinovar
