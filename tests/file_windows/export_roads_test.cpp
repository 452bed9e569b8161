// Every kind of exported file (text, workbook, picture, exchange file) written where the system
// puts it: through a linked folder, relative and dangling links, "..", a link loop, a colleague's
// file in a shared folder, a disk that fills up, and a folder made read-only or moved while the
// file is written. The file that comes out new is the one the system opens under the name; every
// other file of the program folder stays byte for byte with its mode, owner and names, and a
// failure is told with the system's reason.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <functional>
#include <optional>

#include "charts/chart_model.h"
#include "charts/chart_output.h"
#include "exchange/exchange_fixture.h"
#include "exchange/exchange_writer.h"
#include "file_windows/text_export.h"
#include "platform/file_replacement.h"
#include "platform/program_folder.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/xlsx_file.h"
#include "support/as_another_user.h"
#include "support/cancelling_progress.h"
#include "support/file_size_limit.h"
#include "support/folder_snapshot.h"
#include "support/small_disk.h"
#include "support/without_permission_override.h"
#include "tables/catalogue/catalogue.h"

namespace kinovar::file_windows::testing {
namespace {

using namespace Qt::StringLiterals;
using kinovar::testing::describe;
using kinovar::testing::FolderSnapshot;
using kinovar::testing::snapshotOfTree;

class ExportRoads;

// One kind of exported file: its name in the folder it is written to, and how the program writes
// it there (`folder` as the program names it, "export" or "export/.."). False with what the user
// was told when it was not written.
struct Kind {
  const char* name;
  const char* file;
  bool namesAnyFolder;  // the exchange file's name always stands in export/, and holds no ".."
  std::function<bool(ExportRoads&, const QString& folder, QString* told)> write;
};

class ExportRoads : public exchange::testing::ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    test_ = jumpTest(person(u"Anna"_s), 0, 1, 70000, 40);
    // The folder a file that cannot be written aside in its own folder goes to: this test's own.
    savedTemp_ = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp_.path().toLocal8Bit());
  }
  void TearDown() override {
    kinovar::watchAsideFiles({});
    qputenv("TMPDIR", savedTemp_);
    ExchangeTest::TearDown();
  }

 public:
  QString root() const { return home.root(); }
  QString at(const QString& relative) const { return root() + u'/' + relative; }

  // What an earlier file of the kind holds: an exchange file for the exchange kind (SQLite opens
  // nothing else), bytes of its own for the others.
  QByteArray earlierBytes(const Kind& kind) {
    if (QString::fromLatin1(kind.name) != u"exchange"_s) return "earlier " + QByteArray(kind.file);
    if (seed_.isEmpty()) {
      QDir(root()).mkpath(u"export"_s);
      EXPECT_TRUE(exchange::writeExchangeFile(jumps(), u"export\\seed"_s, {test_}).complete);
      QFile seed(exportPath(u"seed.JM5"_s));
      EXPECT_TRUE(seed.open(QIODevice::ReadOnly));
      seed_ = seed.readAll();
      seed.remove();
    }
    return seed_;
  }

  void writeFile(const QString& relative, const QByteArray& bytes) {
    QDir(root()).mkpath(QFileInfo(at(relative)).path());
    QFile file(at(relative));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << relative.toStdString();
    file.write(bytes);
  }
  void pointTo(const QString& relative, const QString& target) {
    ASSERT_TRUE(QFile::link(target, at(relative))) << relative.toStdString();
  }
  // The export folder, as a link to a folder elsewhere.
  void linkedExportFolder(const QString& target) {
    QDir(at(u"export"_s)).removeRecursively();
    QDir(root()).mkpath(target);
    pointTo(u"export"_s, target);
  }

  // The program folder less its databases, which the export reads (a read can touch their logs),
  // and less what fills a small disk.
  FolderSnapshot exportedTree() const {
    FolderSnapshot tree = snapshotOfTree(root());
    std::erase_if(tree, [](const auto& entry) {
      return entry.first == u"data"_s || entry.first.startsWith(u"data/"_s) || entry.first.endsWith(u"/.filler"_s);
    });
    return tree;
  }

  static const exchange::ExchangeKind& jumps() { return *exchange::kindOfExtension(u"JM5"_s); }
  int32_t test() const { return test_; }
  const std::vector<PromptRequest>& shown() const { return prompts.shown(); }

  QTemporaryDir temp_;
  std::optional<kinovar::testing::SmallDisk> disk_;

 private:
  int32_t test_ = 0;
  QByteArray seed_;
  QByteArray savedTemp_;
};

QString declared(const QString& folder, const char* file) { return folder + u'/' + QString::fromLatin1(file); }

const Kind kKinds[] = {
    {"text", "squad.txt", true,
     [](ExportRoads& f, const QString& folder, QString* told) {
       const size_t before = f.shown().size();
       tables::catalogue::asciiFileName() = declared(folder, "squad.txt");
       TextExport out;
       for (int i = 0; i < 300; ++i) out.add(u"Anna;%1;12,5;31,25;0,2875;a line long enough to fill a small disk"_s.arg(i));
       const bool written = out.finish();
       for (size_t i = before; i < f.shown().size(); ++i) *told += f.shown()[i].text;
       return written;
     }},
    {"workbook", "squad.xlsx", true,
     [](ExportRoads&, const QString& folder, QString* told) {
       spreadsheet::Workbook book;
       for (int row = 1; row <= 400; ++row)
         for (int column = 1; column <= 6; ++column) book.active().setValue(row, column, row * 7.31 + column / 3.0);
       return spreadsheet::writeXlsx(book, ProgramFolder::resolve(declared(folder, "squad.xlsx")), told);
     }},
    {"picture", "squad.png", true,
     [](ExportRoads&, const QString& folder, QString* told) {
       charts::ChartModel model;
       model.title = u"Squad"_s;
       charts::ChartCurve curve;
       for (int i = 0; i < 400; ++i) curve.y.push_back(std::sin(i * 0.37) * 100 + (i * 7919 % 13));
       model.curves.push_back(curve);
       return charts::writePicture(model, QSize(640, 480), declared(folder, "squad.png"), told);
     }},
    {"exchange", "squad.JM5", false,
     [](ExportRoads& f, const QString&, QString* told) {
       const exchange::WriteOutcome outcome = exchange::writeExchangeFile(ExportRoads::jumps(), u"export\\squad"_s, {f.test()});
       *told = outcome.problems.join(u'\n');
       return outcome.complete;
     }},
};

// What stands where before the export, and what must come of it.
struct Road {
  const char* name;
  // Lays out the program folder for the kind's file `file`, with the earlier bytes.
  std::function<void(ExportRoads&, const QString& file, const QByteArray& earlier)> make;
  const char* folder = "export";  // as the export names it
  const char* renewed = nullptr;   // the file that comes out new ("%1": the kind's file); null: refused
  const char* reason = nullptr;    // what the message says when refused
  bool inPlace = false;            // the earlier file written over: inode, owner and mode kept
  // Armed around the writing: a colleague's identity, a small disk, a change midway. Returns the
  // reason a failure must give when that is the system's (empty: the road's own).
  std::function<QString(ExportRoads&, std::optional<kinovar::testing::AsAnotherUser>&,
                        std::optional<kinovar::testing::FileSizeLimit>&)>
      arm = {};
  const char* movedTo = nullptr;  // where the export folder is after the writing
  bool namesWhatItLeaves = false;  // a file of the export its folder kept is named in the message
};

void PrintTo(const Road& road, std::ostream* out) { *out << road.name; }

// The export folder made read-only, or moved away, once the file is being written: when its aside
// file is made, or for the exchange file (written in place) before its first test.
class ChangeMidway final : public WorkProgress {
 public:
  explicit ChangeMidway(std::function<void()> change) : change_(std::move(change)) {
    kinovar::watchAsideFiles([this](const QString&, const QString&) { once(); });
  }
  ~ChangeMidway() override { kinovar::watchAsideFiles({}); }

 private:
  bool onStep(int64_t, int64_t) override {
    once();
    return true;
  }
  void once() {
    if (change_) std::exchange(change_, {})();
  }
  std::function<void()> change_;
};

std::optional<ChangeMidway> midway;

const Road kRoads[] = {
    {"ARelativeLinkInALinkedFolder",
     [](ExportRoads& f, const QString& file, const QByteArray& earlier) {
       f.linkedExportFolder(u"deep/auto"_s);
       f.pointTo(u"deep/auto/"_s + file, u"../"_s + file);
       f.writeFile(u"deep/"_s + file, earlier);
       f.writeFile(file, earlier);  // where the text of the path would lead
     },
     "export", "deep/%1"},
    {"ADotDotAfterALinkedFolder",
     [](ExportRoads& f, const QString& file, const QByteArray& earlier) {
       f.linkedExportFolder(u"deep/auto"_s);
       f.writeFile(u"deep/"_s + file, earlier);
       f.writeFile(file, earlier);
     },
     "export/..", "deep/%1"},
    {"ALinkToAFolderThatExists",
     [](ExportRoads& f, const QString& file, const QByteArray&) {
       QDir(f.root()).mkpath(u"stick"_s);
       f.pointTo(u"export/"_s + file, u"../stick/"_s + file);
     },
     "export", "stick/%1"},
    {"ALinkToAStickThatIsNotPluggedIn",
     [](ExportRoads& f, const QString& file, const QByteArray&) { f.pointTo(u"export/"_s + file, u"../stick/"_s + file); },
     "export", nullptr, "whose folder does not exist"},
    {"ALinkLoop",
     [](ExportRoads& f, const QString& file, const QByteArray&) {
       f.pointTo(u"export/"_s + file, file + u".2"_s);
       f.pointTo(u"export/"_s + file + u".2"_s, file);
     },
     "export", nullptr, "Too many levels of symbolic links"},
    {"AColleaguesFileInASharedFolder",
     [](ExportRoads& f, const QString& file, const QByteArray& earlier) {
       using namespace kinovar::testing;
       f.writeFile(u"export/"_s + file, earlier);
       ASSERT_EQ(::chmod(QFile::encodeName(f.root()).constData(), 0755), 0);
       ASSERT_EQ(::chown(QFile::encodeName(f.at(u"export"_s)).constData(), kFolderOwner, kTeam), 0);
       ASSERT_EQ(::chmod(QFile::encodeName(f.at(u"export"_s)).constData(), 01777), 0);
       ASSERT_EQ(::chown(QFile::encodeName(f.at(u"export/"_s + file)).constData(), kColleague, kTeam), 0);
       ASSERT_EQ(::chmod(QFile::encodeName(f.at(u"export/"_s + file)).constData(), 0666), 0);
       ASSERT_EQ(::chmod(QFile::encodeName(f.temp_.path()).constData(), 01777), 0);
     },
     "export", "export/%1", nullptr, true,
     [](ExportRoads&, auto& user, auto&) {
       user.emplace(kinovar::testing::kExporter, kinovar::testing::kTeam);
       return QString();
     }},
    {"AFullDisk",
     [](ExportRoads& f, const QString& file, const QByteArray& earlier) {
       f.disk_.emplace(1024 * 1024, f.at(u"export"_s));
       f.writeFile(u"export/"_s + file, earlier);
     },
     "export", nullptr, nullptr, false,
     [](ExportRoads& f, auto&, auto& limit) {
       if (f.disk_->mounted()) {
         f.disk_->leave(2048);
         return QString::fromLocal8Bit(std::strerror(ENOSPC));
       }
       // No tmpfs can be mounted here: a file-size limit fills the disk instead.
       limit.emplace(2048);
       return QString::fromLocal8Bit(std::strerror(EFBIG));
     }},
    {"AFolderMadeReadOnlyMidway",
     [](ExportRoads& f, const QString& file, const QByteArray& earlier) { f.writeFile(u"export/"_s + file, earlier); },
     "export", nullptr, "Permission denied", false,
     [](ExportRoads& f, auto&, auto&) {
       midway.emplace([folder = f.at(u"export"_s)] { QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner); });
       return QString();
     },
     "export", true},
    {"AFolderMovedMidway",
     [](ExportRoads& f, const QString& file, const QByteArray& earlier) { f.writeFile(u"export/"_s + file, earlier); },
     "export", nullptr, "No such file or directory", false,
     [](ExportRoads& f, auto&, auto&) {
       midway.emplace([folder = f.at(u"export"_s)] { QDir().rename(folder, folder + u"-moved"_s); });
       return QString();
     },
     "export-moved"},
};

class ExportRoadsOf : public ExportRoads, public ::testing::WithParamInterface<std::tuple<Kind, Road>> {};

TEST_P(ExportRoadsOf, TheFileTheSystemOpensOrNoneAndTheReason) {
  const auto& [kind, road] = GetParam();
  if (road.arm && ::geteuid() != 0) GTEST_SKIP() << "only root can act as another user, mount a small disk or limit what root may write";
  const QString file = QString::fromLatin1(kind.file);
  const QByteArray earlier = earlierBytes(kind);
  QDir(root()).mkpath(u"export"_s);
  road.make(*this, file, earlier);
  // The disk or folder the test armed (or left) is part of the program folder's tree.
  const FolderSnapshot before = exportedTree();
  QString told;
  bool written = false;
  QString systemReason;
  {
    kinovar::testing::WithoutPermissionOverride asAnyUser;
    std::optional<kinovar::testing::AsAnotherUser> user;
    std::optional<kinovar::testing::FileSizeLimit> limit;
    if (road.arm) systemReason = road.arm(*this, user, limit);
    if (user && !user->acting()) GTEST_SKIP() << "cannot act as another user here";
    written = kind.write(*this, QString::fromLatin1(road.folder), &told);
  }
  midway.reset();
  if (road.movedTo) ::chmod(QFile::encodeName(at(QString::fromLatin1(road.movedTo))).constData(), 0755);

  FolderSnapshot after = exportedTree();
  FolderSnapshot expected = before;
  if (road.renewed) {
    EXPECT_TRUE(written) << told.toStdString();
    const QString renewed = QString::fromLatin1(road.renewed).arg(file);
    ASSERT_TRUE(after.contains(renewed)) << describe(after);
    if (!expected.contains(renewed)) {
      expected[renewed] = after.at(renewed);
    } else {
      EXPECT_NE(after.at(renewed).bytes, earlier);
      expected[renewed].bytes = after.at(renewed).bytes;
      if (!road.inPlace) expected[renewed].inode = after.at(renewed).inode;
    }
    for (auto& [entry, shown] : expected)  // a link shows the file it leads to
      if (!shown.linkTarget.isEmpty() && after.contains(entry)) {
        shown.bytes = after.at(entry).bytes;
        shown.mode = after.at(entry).mode;
      }
  } else {
    EXPECT_FALSE(written);
    const QString reason = systemReason.isEmpty() ? QString::fromLatin1(road.reason) : systemReason;
    EXPECT_TRUE(told.contains(reason)) << "told: " << told.toStdString() << "\nexpected: " << reason.toStdString();
    EXPECT_FALSE(told.contains(u"Unknown error"_s)) << told.toStdString();
  }
  if (road.movedTo && QString::fromLatin1(road.movedTo) != u"export"_s) {
    // The folder as it was, under its new name.
    FolderSnapshot moved;
    for (auto& [entry, shown] : expected)
      moved[entry.startsWith(u"export/"_s) ? QString::fromLatin1(road.movedTo) + entry.mid(6) : entry == u"export"_s ? QString::fromLatin1(road.movedTo) : entry] = shown;
    expected = moved;
  }
  if (road.namesWhatItLeaves) {
    // Kept by a folder that takes no change: named in the message, for the user to remove.
    for (auto entry = after.begin(); entry != after.end();)
      if (!expected.contains(entry->first) && told.contains(QDir::toNativeSeparators(at(entry->first))))
        entry = after.erase(entry);
      else
        ++entry;
  }
  EXPECT_EQ(after, expected) << "before:\n" << describe(before) << "after:\n" << describe(after) << "told: " << told.toStdString();
  EXPECT_TRUE(QDir(temp_.path()).isEmpty()) << QDir(temp_.path()).entryList().join(u' ').toStdString();
}

// Every kind on every road its names can take: an exchange file is named in export/ alone.
std::vector<std::tuple<Kind, Road>> roadsOfEveryKind() {
  std::vector<std::tuple<Kind, Road>> pairs;
  for (const Kind& kind : kKinds)
    for (const Road& road : kRoads)
      if (kind.namesAnyFolder || QString::fromLatin1(road.folder) == u"export"_s) pairs.emplace_back(kind, road);
  return pairs;
}

INSTANTIATE_TEST_SUITE_P(Kinds, ExportRoadsOf, ::testing::ValuesIn(roadsOfEveryKind()),
                         [](const auto& param) {
                           return std::string(std::get<0>(param.param).name) + "_" + std::get<1>(param.param).name;
                         });

}  // namespace
}  // namespace kinovar::file_windows::testing
