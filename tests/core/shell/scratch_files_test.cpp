/*
 * Checks that report scratch-file deletion removes every report scratch file, whatever the letter
 * case it is stored under, and leaves the folder's other files alone. The test first prepares the
 * program folder inside a temporary home. It also checks that the deletion call returns how many
 * files it removed.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/shell/scratch_files.h"
#include "platform/program_folder.h"
#include "support/temp_home.h"

namespace kinovar {
namespace {

// Makes any missing parent folders, then writes one byte; true only if the open and the write both
// succeed.
bool touch(const QString& path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

TEST(ScratchFiles, EveryReportScratchFileGoesWhateverItsSpellingAndNothingElse) {
  testing::TempHome home;
  ASSERT_TRUE(ProgramFolder::prepare());
  // The list of report scratch files is fixed at 29 names.
  ASSERT_EQ(reportScratchFiles().size(), 29);
  // Declared with other letter cases by the tables that fill them.
  const QStringList scratch = {QStringLiteral("data\\TESTRep.rep"), QStringLiteral("data\\adv2D.TPS"),
                               QStringLiteral("data\\Plt2D.TPS"), QStringLiteral("data\\BioR1b.rep")};
  for (const QString& name : scratch) ASSERT_TRUE(touch(ProgramFolder::resolve(name)));
  // Same folder and extension as scratch files, but not in the list, so it must survive.
  const QString kept = ProgramFolder::resolve(QStringLiteral("data\\ATHV3.TPS"));
  ASSERT_TRUE(touch(kept));

  // The returned count is the number of files removed, four here.
  EXPECT_EQ(deleteReportScratchFiles(), scratch.size());
  for (const QString& name : scratch) EXPECT_FALSE(QFile::exists(ProgramFolder::resolve(name))) << name.toStdString();
  EXPECT_TRUE(QFile::exists(kept));
  // Nothing there: nothing to remove, and no complaint.
  EXPECT_EQ(deleteReportScratchFiles(), 0);
}

}  // namespace
}  // namespace kinovar
