// The power report window's EXPORT button: its three files (FV1.txt, TS1.txt and the graph
// GR1.png, named by the exercise's export file names) go into the export folder as one set. A
// cancel, a full disk, a folder that takes no new file, and earlier files that cannot be read,
// may not be written, are links or share a name each leave every earlier file as it was, and are
// told once with the reason.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>

#include "reports_strength_jump/power_report_exports.h"
#include "shell/global_data.h"
#include "support/as_another_user.h"
#include "support/cancelling_progress.h"
#include "support/file_size_limit.h"
#include "support/folder_snapshot.h"
#include "support/full_disk.h"
#include "support/small_disk.h"
#include "support/stored_power_tests.h"
#include "support/without_permission_override.h"
#include "export_expectations.h"
#include "power_report_fixture.h"

namespace kinovar::reports_strength_jump {
namespace {

using kinovar::testing::FolderSnapshot;
using kinovar::testing::FullDiskFor;
using kinovar::testing::snapshotOf;
using kinovar::testing::storeRecord;
using kinovar::testing::WithoutPermissionOverride;

constexpr auto kAll = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr auto kReadOnly = QFile::ReadOwner | QFile::ExeOwner;

class PowerExportButtonTest : public PowerReportWindowTest {
 protected:
  void SetUp() override {
    PowerReportWindowTest::SetUp();
    // Anna's three lifts make one force-velocity set; the exercise names the three files.
    const int anna = storeRecord("ATHLETE", {{"ATH:ATHNAME", t("Anna")}});
    for (const auto& [v, f, m] : std::vector<std::array<double, 3>>{{1.2, 512.4, 40}, {0.9, 708.6, 60}, {0.6, 864.8, 80}})
      kinovar::testing::storeLift({.person = anna, .exercise = exerciseId, .date = 90000, .load = float(m),
                                   .bodyWeight = 70, .velocity = float(v), .force = float(f)});
    folder_ = home.path(t("auto"));
    QDir().mkpath(folder_);
    glo().exportPath = folder_;
    // A folder that takes no new file writes aside in the temporary folder: this test's own.
    savedTemp_ = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp_.path().toLocal8Bit());
  }
  void TearDown() override {
    QFile::setPermissions(folder_, kAll);
    qputenv("TMPDIR", savedTemp_);
    PowerReportWindowTest::TearDown();
  }

 public:
  void nameFiles(const char* first, const char* second, const char* third) {
    storeRecord("ExcersiseExportFile", {{"EXPFILE:ID", exerciseId}, {"EXPFILE:FILENAME1", t(first)},
                                        {"EXPFILE:FILENAME2", t(second)}, {"EXPFILE:FILENAME3", t(third)}});
  }
  QString file(const char* name) const { return folder_ + u'/' + t(name); }
  void writeEarlier(const QStringList& names = {t("FV1.txt"), t("GR1.png"), t("TS1.txt")}) {
    for (const QString& name : names) {
      QFile earlier(folder_ + u'/' + name);
      ASSERT_TRUE(earlier.open(QIODevice::WriteOnly | QIODevice::Truncate));
      earlier.write(("earlier " + name).toLatin1());
    }
  }
  PowerReportWindow& openMarked() {
    PowerReportWindow& w = openReport();
    EXPECT_TRUE(w.exercises().chooseExercise(exerciseId));
    clickRow(0);
    clickRow(2, Qt::ShiftModifier);
    EXPECT_EQ(w.markedCount(), 3);
    return w;
  }
  void setMode(const char* name, QFile::Permissions mode) { ASSERT_TRUE(QFile::setPermissions(file(name), mode)); }
  void linkTo(const char* name, const char* target) {
    QFile::remove(file(name));
    ASSERT_TRUE(QFile::link(t(target), file(name)));
  }
  void readOnlyFolder() { ASSERT_TRUE(QFile::setPermissions(folder_, kReadOnly)); }
  void remove(const char* name) { ASSERT_TRUE(QFile::remove(file(name))); }
  QStringList leftAside() const { return QDir(temp_.path()).entryList({t("*.part")}, QDir::Files); }

  QString folder_;
  QTemporaryDir temp_;
  QByteArray savedTemp_;
};

// A cancel at any step, a full disk at any file, leaves all three as they were and nothing else
// in the folder, told at most once; a folder that takes no new file still has its files
// replaced; a whole set is told once.
TEST_F(PowerExportButtonTest, TheFilesAreReplacedAsOneSet) {
  nameFiles("FV1", "TS1", "GR1");
  writeEarlier();
  PowerReportWindow& w = openMarked();
  ScriptedPrompts prompts;
  const FolderSnapshot earlier = snapshotOf(folder_);

  int64_t steps = 0;
  for (int64_t at = 0;; ++at) {
    kinovar::testing::CancellingProgress cancel(at);
    PowerAutomaticExports(w);
    if (cancel.steps() <= at) break;  // not cancelled: written
    EXPECT_EQ(snapshotOf(folder_), earlier) << "cancelled at step " << at;
    steps = at + 1;
  }
  EXPECT_GE(steps, 3) << "a cancel is heard before each file";
  EXPECT_EQ(fileLines(file("FV1.txt")).size(), 2);
  EXPECT_EQ(fileLines(file("TS1.txt")).size(), 4);
  EXPECT_FALSE(QImage(file("GR1.png")).isNull());
  EXPECT_EQ(prompts.texts(), QStringList{t("The file %1 was written.\nThe file %2 was written.\nThe file %3 was written.")
                                             .arg(file("FV1.txt"), file("TS1.txt"), file("GR1.png"))});

  // A folder that takes no new file, its files writable: replaced, through the button.
  writeEarlier();
  ASSERT_TRUE(QFile::setPermissions(folder_, kReadOnly));
  const size_t before = prompts.shown().size();
  {
    WithoutPermissionOverride asAnyUser;
    w.findChild<QPushButton*>(t("BUTTONEXPORT"))->click();
  }
  ASSERT_TRUE(QFile::setPermissions(folder_, kAll));
  EXPECT_EQ(QDir(folder_).entryList(QDir::Files), (QStringList{t("FV1.txt"), t("GR1.png"), t("TS1.txt")}));
  EXPECT_EQ(fileLines(file("FV1.txt")).size(), 2);
  EXPECT_EQ(fileLines(file("TS1.txt")).size(), 4);
  EXPECT_FALSE(QImage(file("GR1.png")).isNull());
  ASSERT_EQ(prompts.shown().size(), before + 1) << prompts.texts().join(u'|').toStdString();
  EXPECT_TRUE(prompts.shown().back().text.startsWith(t("The file "))) << prompts.shown().back().text.toStdString();
  EXPECT_TRUE(leftAside().isEmpty()) << leftAside().join(u' ').toStdString();
}

// A replaced file keeps its mode (a private file stays private), and a file that is a link has
// the file it points at replaced, the link kept.
TEST_F(PowerExportButtonTest, AReplacedFileKeepsItsModeAndALinkIsFollowed) {
  nameFiles("FV1", "TS1", "GR1");
  writeEarlier({t("FV1.txt"), t("GR1.png"), t("real.txt")});
  ASSERT_TRUE(QFile::setPermissions(file("FV1.txt"), QFile::ReadOwner | QFile::WriteOwner));
  ASSERT_TRUE(QFile::setPermissions(file("GR1.png"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
  ASSERT_TRUE(QFile::link(t("real.txt"), file("TS1.txt")));
  PowerReportWindow& w = openMarked();
  ScriptedPrompts prompts;
  PowerAutomaticExports(w);
  EXPECT_EQ(fileLines(file("FV1.txt")).size(), 2);
  EXPECT_EQ(QFileInfo(file("FV1.txt")).permissions() & QFile::Permissions(0x7077), QFile::ReadOwner | QFile::WriteOwner);
  EXPECT_EQ(QFileInfo(file("GR1.png")).permissions() & QFile::Permissions(0x7077),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
  EXPECT_FALSE(QImage(file("GR1.png")).isNull());
  EXPECT_TRUE(QFileInfo(file("TS1.txt")).isSymLink());
  EXPECT_EQ(fileLines(file("real.txt")).size(), 4);
  EXPECT_EQ(QDir(folder_).entryList(QDir::Files), (QStringList{t("FV1.txt"), t("GR1.png"), t("real.txt"), t("TS1.txt")}));
  ASSERT_EQ(prompts.shown().size(), 1u);
}

// What stands in the export folder before the EXPORT, and the reason the one message gives.
struct BadFolder {
  const char* name;
  std::function<void(PowerExportButtonTest&)> before;
  QStringList fullDiskFor;
  const char* reason;
};

void PrintTo(const BadFolder& bad, std::ostream* out) { *out << bad.name; }

class PowerExportBadInput : public PowerExportButtonTest, public ::testing::WithParamInterface<BadFolder> {};

const char* const kNoSpace = "No space left on device";
const char* const kDenied = "Permission denied";

const BadFolder kBadFolders[] = {
    {"AFullDiskAtTheFirstFile", [](auto&) {}, {t("FV1.txt")}, kNoSpace},
    {"AFullDiskAtTheSecondFile", [](auto&) {}, {t("TS1.txt")}, kNoSpace},
    {"AFullDiskAtThePicture", [](auto&) {}, {t("GR1.png")}, kNoSpace},
    {"AnUnreadableFileBeforeAFullDisk", [](auto& f) { f.setMode("FV1.txt", QFile::WriteOwner); }, {t("GR1.png")}, kNoSpace},
    {"AWriteProtectedFile", [](auto& f) { f.setMode("TS1.txt", QFile::ReadOwner | QFile::ReadGroup); }, {}, kDenied},
    {"ALinkedFileBeforeAFullDisk",
     [](auto& f) {
       f.writeEarlier({t("real.txt")});
       f.linkTo("FV1.txt", "real.txt");
     },
     {t("TS1.txt")}, kNoSpace},
    {"TheUsersOwnPartFileBeforeAFullDisk", [](auto& f) { f.writeEarlier({t("FV1.txt.part")}); }, {t("GR1.png")}, kNoSpace},
    {"AReadOnlyFolderWithoutThePicture",
     [](auto& f) {
       f.remove("GR1.png");
       f.readOnlyFolder();
     },
     {}, kDenied},
    {"AReadOnlyFolderWithAWriteProtectedFile",
     [](auto& f) {
       f.setMode("TS1.txt", QFile::ReadOwner);
       f.readOnlyFolder();
     },
     {}, kDenied},
    {"AReadOnlyFolderWithAnUnreadableFile",
     [](auto& f) {
       f.setMode("FV1.txt", QFile::WriteOwner);
       f.readOnlyFolder();
     },
     {}, kDenied},
    {"AReadOnlyFolderOnAFullDisk", [](auto& f) { f.readOnlyFolder(); }, {t("TS1.txt")}, kNoSpace},
    // A file on a stick that is not plugged in: the link stays, and the message names the place.
    {"ALinkToAStickThatIsNotPluggedIn", [](auto& f) { f.linkTo("FV1.txt", "../stick/FV1.txt"); }, {},
     "stick/FV1.txt, whose folder does not exist"},
    {"ALinkLoop",
     [](auto& f) {
       f.linkTo("TS1.txt", "TS1.loop");
       f.linkTo("TS1.loop", "TS1.txt");
     },
     {}, "Too many levels of symbolic links"},
    {"OneFileUnderTwoOfTheNames",
     [](auto& f) {
       f.remove("TS1.txt");
       ASSERT_EQ(::link(QFile::encodeName(f.file("FV1.txt")).constData(), QFile::encodeName(f.file("TS1.txt")).constData()), 0);
     },
     {}, "another file of this export has the same name"},
};

TEST_P(PowerExportBadInput, LeavesEveryEarlierFileAsItWasAndSaysWhy) {
  const BadFolder& bad = GetParam();
  nameFiles("FV1", "TS1", "GR1");
  writeEarlier();
  PowerReportWindow& w = openMarked();
  ScriptedPrompts prompts;
  bad.before(*this);
  const FolderSnapshot before = snapshotOf(folder_);
  {
    WithoutPermissionOverride asAnyUser;
    FullDiskFor fullDisk(bad.fullDiskFor);
    PowerAutomaticExports(w);
  }
  QFile::setPermissions(folder_, kAll);
  const FolderSnapshot after = snapshotOf(folder_);
  EXPECT_EQ(after, before) << "before:\n" << describe(before) << "after:\n" << describe(after);
  EXPECT_TRUE(leftAside().isEmpty()) << leftAside().join(u' ').toStdString();
  ASSERT_EQ(prompts.shown().size(), 1u) << prompts.texts().join(u'|').toStdString();
  const QString told = prompts.shown()[0].text;
  EXPECT_TRUE(told.contains(t(bad.reason))) << told.toStdString();
  EXPECT_TRUE(told.contains(folder_)) << told.toStdString();
  EXPECT_FALSE(told.contains(t(".part"))) << told.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Export, PowerExportBadInput, ::testing::ValuesIn(kBadFolders),
                         [](const auto& param) { return std::string(param.param.name); });

// Two files of the set under one name would make one file of two: refused before anything is
// written, with the reason.
TEST_F(PowerExportButtonTest, TwoFilesOfOneNameAreRefusedBeforeAnythingIsWritten) {
  nameFiles("SAME", "SAME", "GR1");
  writeEarlier({t("SAME.txt")});
  PowerReportWindow& w = openMarked();
  ScriptedPrompts prompts;
  const FolderSnapshot before = snapshotOf(folder_);
  PowerAutomaticExports(w);
  EXPECT_EQ(snapshotOf(folder_), before);
  ASSERT_EQ(prompts.shown().size(), 1u) << prompts.texts().join(u'|').toStdString();
  EXPECT_TRUE(prompts.shown()[0].text.contains(t("another file of this export has the same name")))
      << prompts.shown()[0].text.toStdString();
  EXPECT_TRUE(prompts.shown()[0].text.contains(file("SAME.txt"))) << prompts.shown()[0].text.toStdString();
}

// The files the system opens under the names are replaced, and no other: through a linked export
// folder holding a relative link, and through a ".." after the linked folder, with a file by each
// name where the text of the path would lead.
TEST_F(PowerExportButtonTest, TheFilesTheSystemOpensAreReplacedThroughALinkedFolder) {
  nameFiles("FV1", "TS1", "GR1");
  PowerReportWindow& w = openMarked();
  ScriptedPrompts prompts;
  const QString deep = home.path(t("deep/auto"));
  ASSERT_TRUE(QDir().mkpath(deep));
  ASSERT_TRUE(QFile::link(t("deep/auto"), home.path(t("via"))));
  const auto earlier = [](const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write("earlier");
  };
  for (const QString& exportFolder : {home.path(t("via")), home.path(t("via/../auto"))}) {
    for (const char* name : {"FV1.txt", "GR1.png"}) QFile::remove(deep + u'/' + t(name));
    QFile::remove(deep + t("/TS1.txt"));
    earlier(home.path(t("deep/real.txt")));
    ASSERT_TRUE(QFile::link(t("../real.txt"), deep + t("/TS1.txt")));
    // Where the text of the paths would lead: never touched.
    QDir().mkpath(home.path(t("auto")));
    for (const char* name : {"real.txt", "auto/FV1.txt", "auto/TS1.txt", "auto/GR1.png"}) earlier(home.path(t(name)));
    glo().exportPath = exportFolder;
    const size_t told = prompts.shown().size();
    PowerAutomaticExports(w);
    ASSERT_EQ(prompts.shown().size(), told + 1) << exportFolder.toStdString();
    EXPECT_TRUE(prompts.shown().back().text.startsWith(t("The file "))) << prompts.shown().back().text.toStdString();
    EXPECT_EQ(fileLines(deep + t("/FV1.txt")).size(), 2) << exportFolder.toStdString();
    EXPECT_EQ(fileLines(home.path(t("deep/real.txt"))).size(), 4) << exportFolder.toStdString();
    EXPECT_EQ(QFile::symLinkTarget(deep + t("/TS1.txt")), home.path(t("deep/real.txt")));
    EXPECT_FALSE(QImage(deep + t("/GR1.png")).isNull());
    for (const char* name : {"real.txt", "auto/FV1.txt", "auto/TS1.txt", "auto/GR1.png"})
      EXPECT_EQ(fileLines(home.path(t(name))), QStringList{t("earlier")}) << name << " by " << exportFolder.toStdString();
    EXPECT_EQ(QDir(deep).entryList(QDir::Files | QDir::System), (QStringList{t("FV1.txt"), t("GR1.png"), t("TS1.txt")}));
  }
}

// A disk that fills up while the picture is written: every earlier file kept, and the one message
// gives the system's reason, not "Unknown error". A small tmpfs where the test may mount one, else
// a file-size limit from the picture on (its reason is "File too large").
TEST_F(PowerExportButtonTest, ADiskThatFillsUpAtThePictureGivesTheSystemsReason) {
  nameFiles("FV1", "TS1", "GR1");
  PowerReportWindow& w = openMarked();
  ScriptedPrompts prompts;
  kinovar::testing::SmallDisk disk(512 * 1024, folder_);
  writeEarlier();
  std::optional<kinovar::testing::FileSizeLimit> limit;
  QString reason = t(kNoSpace);
  if (disk.mounted()) {
    disk.leave(3 * 4096);  // a page for each text file and one for the picture, which needs more
  } else {
    reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    watchAsideFiles([&limit](const QString&, const QString& path) {
      if (path.endsWith(t("GR1.png"))) limit.emplace(4096);
    });
  }
  const FolderSnapshot before = snapshotOf(folder_);
  PowerAutomaticExports(w);
  limit.reset();
  watchAsideFiles({});
  EXPECT_EQ(snapshotOf(folder_), before) << "before:\n" << describe(before) << "after:\n" << describe(snapshotOf(folder_));
  ASSERT_EQ(prompts.shown().size(), 1u) << prompts.texts().join(u'|').toStdString();
  EXPECT_TRUE(prompts.shown()[0].text.contains(reason)) << prompts.shown()[0].text.toStdString();
  EXPECT_TRUE(prompts.shown()[0].text.contains(file("GR1.png"))) << prompts.shown()[0].text.toStdString();
  EXPECT_TRUE(leftAside().isEmpty()) << leftAside().join(u' ').toStdString();
}

// The export folder made read-only, or moved away, at each step of the EXPORT: the set is put in
// place whole (where the folder still takes it) or not at all, every earlier file stays byte for
// byte wherever the folder is, one message says which, with the reason, and names every file of
// the export the folder kept; nothing else is left.
TEST_F(PowerExportButtonTest, AFolderMadeReadOnlyOrMovedMidway) {
  nameFiles("FV1", "TS1", "GR1");
  PowerReportWindow& w = openMarked();
  ScriptedPrompts prompts;
  const QString moved = folder_ + t("-moved");
  struct Change {
    const char* name;
    std::function<void()> apply;
    QString folderAfter;
  } changes[] = {{"read-only", [this] { QFile::setPermissions(folder_, kReadOnly); }, folder_},
                 {"moved", [this, moved] { QDir().rename(folder_, moved); }, moved}};
  class AtStep final : public WorkProgress {
   public:
    AtStep(int64_t at, std::function<void()> change) : at_(at), change_(std::move(change)) {}
    bool reached() const { return steps_ > at_; }

   private:
    bool onStep(int64_t, int64_t) override {
      if (steps_++ == at_) change_();
      return true;
    }
    int64_t at_;
    int64_t steps_ = 0;
    std::function<void()> change_;
  };
  for (const Change& change : changes) {
    for (int64_t at = 0;; ++at) {
      // GR1.png new each other time: a file that cannot be written aside then gives the set up.
      writeEarlier(at % 2 ? QStringList{t("FV1.txt"), t("TS1.txt")} : QStringList{t("FV1.txt"), t("GR1.png"), t("TS1.txt")});
      if (at % 2) QFile::remove(file("GR1.png"));
      const FolderSnapshot before = snapshotOf(folder_);
      const size_t told = prompts.shown().size();
      bool reached = false;
      {
        WithoutPermissionOverride asAnyUser;
        AtStep step(at, change.apply);
        PowerAutomaticExports(w);
        reached = step.reached();
      }
      if (!reached) break;  // every step heard: the set was written as it stood
      ::chmod(QFile::encodeName(change.folderAfter).constData(), 0755);
      const std::string where = std::string(change.name) + " at step " + std::to_string(at);
      ASSERT_EQ(prompts.shown().size(), told + 1) << where << ": " << prompts.texts().join(u'|').toStdString();
      const QString message = prompts.shown().back().text;
      FolderSnapshot after = snapshotOf(change.folderAfter);
      if (message.startsWith(t("The file "))) {
        // Put in place whole, where the folder still took it.
        for (const char* name : {"FV1.txt", "TS1.txt", "GR1.png"})
          EXPECT_NE(fileLines(file(name)), QStringList{t("earlier ") + t(name)}) << where << " " << name;
        if (change.folderAfter != folder_) {
          EXPECT_EQ(after, before) << where;
        }
      } else {
        EXPECT_TRUE(message.contains(t(kDenied)) || message.contains(t("No such file or directory"))) << where << ": " << message.toStdString();
        // What the folder kept of the export is named, for the user to remove.
        for (auto entry = after.begin(); entry != after.end();)
          if (!before.contains(entry->first) && message.contains(change.folderAfter + u'/' + entry->first))
            entry = after.erase(entry);
          else
            ++entry;
        EXPECT_EQ(after, before) << where << "\nbefore:\n" << describe(before) << "after:\n" << describe(after) << message.toStdString();
      }
      EXPECT_TRUE(leftAside().isEmpty()) << where << ": " << leftAside().join(u' ').toStdString();
      // As it was for the next step.
      if (change.folderAfter != folder_) {
        QDir(folder_).removeRecursively();
        ASSERT_TRUE(QDir().rename(moved, folder_));
      }
      for (const QString& stray : QDir(folder_).entryList({t("*.part")}, QDir::Files)) QFile::remove(folder_ + u'/' + stray);
    }
  }
}

// A team's shared folder (sticky: only an owner may rename or remove a file there) holding a
// colleague's files that anyone may write: another user's EXPORT writes them in place, so they
// stay the colleague's with their mode, and leaves nothing of its own.
TEST_F(PowerExportButtonTest, AColleaguesFilesInASharedFolderAreWrittenInPlace) {
  using namespace kinovar::testing;
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give files to other users and act as another user";
  nameFiles("FV1", "TS1", "GR1");
  PowerReportWindow& w = openMarked();
  ScriptedPrompts prompts;
  writeEarlier();
  // The program folder is the exporting user's own; the export folder is the team's.
  QDirIterator own(home.root(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (own.hasNext()) ASSERT_EQ(::lchown(QFile::encodeName(own.next()).constData(), kExporter, kTeam), 0);
  for (const QString& path : {home.root(), temp_.path()}) ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), path == home.root() ? 0755 : 01777), 0);
  ASSERT_EQ(::chown(QFile::encodeName(folder_).constData(), kFolderOwner, kTeam), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(folder_).constData(), 01777), 0);
  for (const char* name : {"FV1.txt", "TS1.txt", "GR1.png"}) {
    ASSERT_EQ(::chown(QFile::encodeName(file(name)).constData(), kColleague, kTeam), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(file(name)).constData(), 0666), 0);
  }
  const FolderSnapshot before = snapshotOf(folder_);
  {
    AsAnotherUser exporter(kExporter, kTeam);
    ASSERT_TRUE(exporter.acting());
    PowerAutomaticExports(w);
  }
  ASSERT_EQ(prompts.shown().size(), 1u) << prompts.texts().join(u'|').toStdString();
  EXPECT_TRUE(prompts.shown()[0].text.startsWith(t("The file "))) << prompts.shown()[0].text.toStdString();
  FolderSnapshot expected = before;
  const FolderSnapshot after = snapshotOf(folder_);
  for (auto& [name, entry] : expected) entry.bytes = after.contains(name) ? after.at(name).bytes : QByteArray();
  EXPECT_EQ(after, expected) << "before:\n" << describe(before) << "after:\n" << describe(after);
  EXPECT_EQ(fileLines(file("TS1.txt")).size(), 4);
  EXPECT_FALSE(QImage(file("GR1.png")).isNull());
  EXPECT_TRUE(leftAside().isEmpty()) << leftAside().join(u' ').toStdString();
}

}  // namespace
}  // namespace kinovar::reports_strength_jump
