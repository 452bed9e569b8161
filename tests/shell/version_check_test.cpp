/*
 * Tests the version check in two layers. decideVersionAction is a pure choice from the stored
 * version, the running version, which kinds of person tables exist and whether earlier data is
 * present. runVersionCheck acts on that choice through window entry points and settings, and its
 * cases record which procedures ran and when the Version and LastPath globals were written.
 */
#include <gtest/gtest.h>

#include "shell/version_check.h"
#include "platform/program_folder.h"
#include "shell_fixture.h"

namespace kinovar {
namespace {

using testing::ShellFixture;

TEST(VersionCheck, DecidesByStoredVersionAndPersonTables) {
  struct Case {
    const char* stored;
    bool current, older, earlierData;
    VersionAction expected;
  };
  // When the versions differ, current or older person tables lead to conversion. With no tables,
  // earlier data leads to the copy offer, and without it the new version is simply stored. A
  // stored "8.31 " with a trailing space does not count as the running version.
  const Case cases[] = {
      {"8.31", true, true, true, VersionAction::None},
      {"", false, false, true, VersionAction::CopyDataFolder},
      {"8.20", false, false, true, VersionAction::CopyDataFolder},
      // A first installation: no earlier data to offer.
      {"", false, false, false, VersionAction::NewVersionOnly},
      {"8.20", true, false, false, VersionAction::ConvertTables},
      // Only tables of an earlier version in the folder: they are converted in place.
      {"8.20", false, true, true, VersionAction::ConvertTables},
      {"8.31 ", true, false, true, VersionAction::ConvertTables},
  };
  for (const Case& c : cases)
    EXPECT_EQ(decideVersionAction(QString::fromLatin1(c.stored), QStringLiteral("8.31"), {c.current, c.older},
                                  c.earlierData),
              c.expected)
        << c.stored << c.current << c.older << c.earlierData;
}

// calls lists the recorder procedures expected to run, and versionAfter and lastPathWritten give
// the Version and LastPath globals expected afterwards.
struct RunCase {
  const char* name;
  const char* stored;
  PersonTables persons;
  const char* earlierData;
  bool conversionSucceeds;
  QStringList calls;
  const char* versionAfter;
  bool lastPathWritten;
};

TEST(VersionCheck, StoresTheNewVersionOnlyWhenTheDataIsReady) {
  const RunCase cases[] = {
      {"same version", "8.31", {true, false}, "", true, {}, "8.31", false},
      {"earlier installation", "", {false, false}, "/home/x/Kinovar/data", true, {"AskCopyDataFolder"}, "8.31",
       true},
      {"first installation", "", {false, false}, "", true, {}, "8.31", true},
      {"converted", "8.20", {true, false}, "", true, {"CheckFilesConsistency"}, "8.31", true},
      // An interrupted or failed conversion runs again at the next start.
      {"conversion failed", "8.20", {true, false}, "", false, {"CheckFilesConsistency"}, "8.20", false},
      {"older tables only", "8.20", {false, true}, "", true, {"CheckFilesConsistency"}, "8.31", true},
  };
  for (const RunCase& c : cases) {
    ShellFixture f;
    f.provideRecorder(QStringLiteral("AskCopyDataFolder"));
    // The conversion procedure answers conversionSucceeds, so a failing run can be checked to
    // leave the stored version unchanged.
    f.provideRecorder(QStringLiteral("CheckFilesConsistency"), c.conversionSucceeds);
    f.persons = c.persons;
    f.earlierData = QString::fromLatin1(c.earlierData);
    // An empty stored version leaves the Version global unwritten.
    if (*c.stored) f.setGlobal("Version", QString::fromLatin1(c.stored));
    // The running version that the stored one is compared against.
    glo().programVersion = QStringLiteral("8.31");
    runVersionCheck(nullptr);
    EXPECT_EQ(f.calls, c.calls) << c.name;
    EXPECT_EQ(f.global("Version"), QString::fromLatin1(c.versionAfter)) << c.name;
    // When written, LastPath holds the program folder; otherwise it reads as empty.
    EXPECT_EQ(f.global("LastPath"), c.lastPathWritten ? ProgramFolder::root() : QString()) << c.name;
  }
}

}  // namespace
}  // namespace kinovar
