/*
 * Checks how ProgramFolder turns names written with backslashes onto the chosen root, how that
 * root is chosen, when an earlier installation's data folder is reported, and what prepare()
 * installs and keeps. Each test makes a testing::TempHome, whose root() and path() give the folder
 * the program resolves against, and the tests that call select() or repoint HOME do so after it
 * exists. Installed help pages and sound cues are compared byte for byte with the
 * shippedHelpPages() and shippedSoundCues() tables.
 */
#include "platform/program_folder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/shipped_files.h"
#include "support/temp_home.h"

namespace kinovar {
namespace {

// Relative names get slashes and lower case under the root, and a leading ".\\" or "\\" both mean
// the root itself, so "data\\TESTRep.rep" and "DATA\\jump1.tps" land beside "data\\testrep.rep".
// Absolute slash paths keep their case, and "//" and "." are dropped while ".." stays, also inside
// a relative name.
TEST(ProgramFolder, DeclaredNamesMapToOneCanonicalPath) {
  testing::TempHome home;
  const QString root = home.root();
  struct Case {
    const char* declared;
    QString expected;
  } cases[] = {
      {"data\\testrep.rep", root + "/data/testrep.rep"},
      {"data\\TESTRep.rep", root + "/data/testrep.rep"},
      {"DATA\\jump1.tps", root + "/data/jump1.tps"},
      {".\\VAVOErr.LOG", root + "/vavoerr.log"},
      {"\\VAVO_.STR", root + "/vavo_.str"},
      {"lang\\STDPic.tps", root + "/lang/stdpic.tps"},
      {"snd/msg0.wav", root + "/snd/msg0.wav"},
      {"/tmp/Elsewhere/File.TXT", "/tmp/Elsewhere/File.TXT"},
      // After a linked folder ".." is where the system goes, not where the text would.
      {"/tmp/via//./../File.TXT", "/tmp/via/../File.TXT"},
      {"data\\..\\x.txt", root + "/data/../x.txt"},
  };
  // Streaming the declared name makes a failing row name itself.
  for (const Case& c : cases) EXPECT_EQ(ProgramFolder::resolve(c.declared), c.expected) << c.declared;
}

// The order is "--home value" or "--home=value", then KINOVAR_HOME, then "Kinovar" under the
// user's home.
TEST(ProgramFolder, RootComesFromArgumentThenEnvironmentThenHome) {
  qputenv("KINOVAR_HOME", "/tmp/kinovar-env-home");
  EXPECT_EQ(ProgramFolder::chooseRoot({"kinovar", "--home", "/tmp/arg-home"}), "/tmp/arg-home");
  EXPECT_EQ(ProgramFolder::chooseRoot({"kinovar", "--home=/tmp/eq-home"}), "/tmp/eq-home");
  EXPECT_EQ(ProgramFolder::chooseRoot({"kinovar"}), "/tmp/kinovar-env-home");
  // The variable must be gone before the last check, or it would still win over the home default;
  // the test also leaves it unset.
  qunsetenv("KINOVAR_HOME");
  EXPECT_EQ(ProgramFolder::chooseRoot({"kinovar"}), QDir::home().filePath("Kinovar"));
}

// A folder counts only when <HOME>/Kinovar/data holds a non-empty file that is a database or a
// table, and only when the program's own root is not that same default folder; otherwise an empty
// string comes back.
TEST(ProgramFolder, AnEarlierInstallationIsTheDefaultFolderWhenItHoldsData) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, QByteArray>> files;  // in <home>/Kinovar/data
    bool ownFolder;  // this program runs in the default folder itself
    bool found;
  };
  const Case cases[] = {
      {"no earlier installation", {}, false, false},
      {"a database", {{"kinovar.db", "data"}}, false, true},
      {"tables of an earlier version", {{"ATHV3.TPS", "data"}}, false, true},
      {"only empty files", {{"kinovar.db", ""}}, false, false},
      {"no data files", {{"notes.txt", "data"}}, false, false},
      {"this program's own folder", {{"kinovar.db", "data"}}, true, false},
  };
  // Each case points HOME at a fresh temporary folder, so the real value is kept here and put back
  // after the loop.
  const QByteArray previousHome = qgetenv("HOME");
  for (const Case& c : cases) {
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    const QString data = QDir(home.path()).filePath(QStringLiteral("Kinovar/data"));
    // With no files the folder is never made, so the first case sees no Kinovar folder at all.
    if (!c.files.empty()) QDir().mkpath(data);
    for (const auto& [name, bytes] : c.files) {
      QFile file(QDir(data).filePath(QString::fromLatin1(name)));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(bytes);
    }
    testing::TempHome own;
    // Selecting the default root makes the found data the program's own, which the last case
    // expects not to be reported.
    if (c.ownFolder) ProgramFolder::select(ProgramFolder::defaultRoot());
    EXPECT_EQ(ProgramFolder::earlierDataFolder(), c.found ? data : QString()) << c.name;
  }
  qputenv("HOME", previousHome);
}

// Every subfolder is checked, and each of the nine cues only by its "RIFF" start, the WAV
// container header.
TEST(ProgramFolder, PrepareCreatesSubfoldersAndInstallsCues) {
  testing::TempHome home;
  QString error;
  ASSERT_TRUE(ProgramFolder::prepare(&error)) << error.toStdString();
  for (const QString& sub : ProgramFolder::subfolders()) EXPECT_TRUE(QFileInfo(home.path(sub)).isDir()) << sub.toStdString();
  for (const char* cue : {"msg0", "msg1", "msg2", "msg3", "msg4", "nlv1", "nlv2", "warn", "stag"}) {
    QFile file(home.path(QStringLiteral("snd/%1.wav").arg(cue)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << cue;
    EXPECT_TRUE(file.read(4) == "RIFF") << cue;
  }
}

// A cue file already in place must keep its bytes after prepare().
TEST(ProgramFolder, PrepareKeepsFilesTheUserAlreadyHas) {
  testing::TempHome home;
  QDir(home.root()).mkpath("snd");
  QFile own(home.path("snd/warn.wav"));
  ASSERT_TRUE(own.open(QIODevice::WriteOnly));
  own.write("mine");
  own.close();
  ASSERT_TRUE(ProgramFolder::prepare());
  ASSERT_TRUE(own.open(QIODevice::ReadOnly));
  EXPECT_EQ(own.readAll(), "mine");
}

// Each shipped page must be found at its resolved name with identical bytes, and the named pages
// must be among them.
TEST(ProgramFolder, AFreshFolderGetsEveryHelpPage) {
  testing::TempHome home;
  ASSERT_TRUE(ProgramFolder::prepare());
  const auto& pages = shippedHelpPages();
  ASSERT_FALSE(pages.empty());
  for (const ShippedFile& page : pages) {
    QFile file(ProgramFolder::resolve(QString::fromLatin1(page.declaredName)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page.declaredName;
    EXPECT_EQ(file.readAll(), QByteArray(reinterpret_cast<const char*>(page.data), qsizetype(page.size)))
        << page.declaredName;
  }
  for (const char* needed : {"help/toc.htm", "help/index.htm", "help/1070.htm", "help/1071.htm", "help/help.css"})
    EXPECT_TRUE(QFileInfo::exists(home.path(needed))) << needed;
}

// The help folder is the program's: a page an earlier build installed, or one changed by hand,
// gives way to this build's page at the next start; the same page is left untouched.
TEST(ProgramFolder, AChangedHelpPageIsReplacedAtTheNextStart) {
  testing::TempHome home;
  ASSERT_TRUE(ProgramFolder::prepare());
  QFile changed(home.path("help/1070.htm"));
  ASSERT_TRUE(changed.open(QIODevice::WriteOnly));
  changed.write("<html><title>old</title></html>");
  changed.close();
  // A page left as it is keeps its time stamp, set far back here so any rewrite would show.
  const QDateTime untouched(QDate(2001, 2, 3), QTime(4, 5, 6));
  {
    QFile same(home.path("help/1071.htm"));
    ASSERT_TRUE(same.open(QIODevice::ReadWrite));
    // The inner scope closes the file before prepare() runs, so the old time stamp is what
    // prepare() sees.
    ASSERT_TRUE(same.setFileTime(untouched, QFileDevice::FileModificationTime));
  }
  // The second prepare() must rewrite 1070.htm, whose bytes now differ, and leave 1071.htm, whose
  // bytes match.
  ASSERT_TRUE(ProgramFolder::prepare());
  const auto& pages = shippedHelpPages();
  // The shipped entry is looked up by its declared name, which keeps the backslash.
  const auto shipped = std::find_if(pages.begin(), pages.end(),
                                    [](const ShippedFile& f) { return QByteArray(f.declaredName) == "help\\1070.htm"; });
  ASSERT_NE(shipped, pages.end());
  ASSERT_TRUE(changed.open(QIODevice::ReadOnly));
  EXPECT_EQ(changed.readAll(), QByteArray(reinterpret_cast<const char*>(shipped->data), qsizetype(shipped->size)));
  EXPECT_EQ(QFileInfo(home.path("help/1071.htm")).lastModified(), untouched);
}

// Nine cues, compared pairwise by size and then bytes, so no two names carry the same sound.
TEST(ProgramFolder, CuesAreDistinct) {
  const auto& cues = shippedSoundCues();
  ASSERT_EQ(cues.size(), 9u);
  for (std::size_t i = 0; i < cues.size(); ++i)
    for (std::size_t j = i + 1; j < cues.size(); ++j)
      EXPECT_FALSE(cues[i].size == cues[j].size &&
                   std::equal(cues[i].data, cues[i].data + cues[i].size, cues[j].data))
          << cues[i].declaredName << " = " << cues[j].declaredName;
}

TEST(ProgramFolder, UnwritableRootIsReported) {
  testing::TempHome home;
  // A plain file named "file" makes any folder below it impossible to create.
  QFile blocker(home.path("file"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  ProgramFolder::select(home.path("file/below"));
  QString error;
  EXPECT_FALSE(ProgramFolder::prepare(&error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
}  // namespace kinovar
