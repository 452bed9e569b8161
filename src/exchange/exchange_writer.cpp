#include "exchange/exchange_writer.h"

#include "core/work_progress.h"
#include "exchange/exchange_file.h"
#include "exchange/own_table.h"
#include "platform/file_replacement.h"
#include "platform/program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kinovar::exchange {

using tables::Record;

namespace {

// Writes one kind's tests into an open file; each step notes what it could not write.
class Writer {
 public:
  Writer(const ExchangeKind& kind, ExchangeFile& file) : kind_(kind), file_(file) {
    for (const ExchangeTable& t : kind.tables) tables_.emplace(t.table, std::make_unique<OwnTable>(t.table));
    for (auto& [label, table] : tables_) open_ = (*table)->open() && open_;
  }

  bool opened() const { return open_; }
  const QStringList& problems() const { return problems_; }

  void writeTest(int32_t testNumber) {
    OwnTable& header = table(kind_.header);
    if (!header.fetchBy(header.key(kind_.testKey), testNumber))
      return note(QStringLiteral("Test %1 not found").arg(testNumber));
    const Record test = header.record();
    write(kind_.header, test, false);
    for (const ChildTable& child : kind_.children) writeChildren(child, testNumber);
    const qint64 person = test.get<qint64>(test.table().field(kind_.personField));
    copyOne(u"ATHLETE", u"ATH:AthIdCodeKey", person);
    if (!kind_.exerciseField.isEmpty())
      copyOne(u"MACHINE", u"MAC:MachineIdKey", test.get<qint64>(test.table().field(kind_.exerciseField)));
    const qint64 group = test.get<qint64>(test.table().field(kind_.groupField));
    if (group != 0) copyOne(u"Group", u"GRO:KeyGroupNo", group);
    if (kind_.has(QStringLiteral("Group2"))) copyLinks(person);
    if (kind_.referenceLevels) copyLevel(person, test.get<qint64>(test.table().field(kind_.exerciseField)));
    if (!kind_.projectField.isEmpty()) copyProject(test.get<qint64>(test.table().field(kind_.projectField)));
  }

  void copyLevel(qint64 person, qint64 exercise) {
    OwnTable& levels = table(QStringLiteral("RefLevel"));
    levels.record().clear();
    levels.record().set(levels.field(u"REF:PERSONID"), person);
    levels.record().set(levels.field(u"REF:EXERCISEID"), exercise);
    // A person without a reference level for the exercise is nothing missing.
    if (levels->fetch(levels.key(u"REF:KeyPerExe"))) write(QStringLiteral("RefLevel"), levels.record(), true);
  }

 private:
  OwnTable& table(const QString& label) { return *tables_.at(label); }

  void note(const QString& problem) { problems_ << problem; }

  void write(const QString& label, const Record& record, bool unlessThere) {
    const QString twin = kind_.twinOf(label);
    const bool written = unlessThere ? file_.addUnlessThere(twin, record) != ExchangeFile::Added::Failed
                                     : file_.add(twin, record);
    if (!written) note(QStringLiteral("%1: %2").arg(twin, file_.errorText()));
  }

  // Every row of the test, whatever its further key values, read in one pass over the key's range.
  void writeChildren(const ChildTable& child, int32_t testNumber) {
    OwnTable& rows = table(child.table);
    const tables::KeyDef* key = rows.key(child.key);
    rows.record().clear();
    rows.record().set(key->components.front(), testNumber);
    rows->scanInOrder(key, 1, [&](const Record& row) {
      write(child.table, row, false);
      return true;
    });
  }

  void copyOne(QStringView label, QStringView key, qint64 value) {
    OwnTable& source = table(label.toString());
    if (!source.fetchBy(source.key(key), value))
      return note(QStringLiteral("%1 %2 not found").arg(label).arg(value));
    write(label.toString(), source.record(), true);
  }

  void copyLinks(qint64 person) {
    OwnTable& links = table(QStringLiteral("Group2"));
    const auto* groupNo = links.field(u"GRO2:GROUPNO");
    for (int64_t row : links.rowsWith(links.key(u"GRO2:KeyAthId"), person)) {
      if (!links->fetchRow(row)) continue;
      write(QStringLiteral("Group2"), links.record(), true);
      copyOne(u"Group", u"GRO:KeyGroupNo", links.record().get<qint64>(groupNo));
    }
  }

  // The test's EMG calibration project, with the person and exercise it names.
  void copyProject(qint64 project) {
    if (project == 0) return;
    OwnTable& projects = table(QStringLiteral("EMGCalibration"));
    if (!projects.fetchBy(projects.key(u"EMGCAL:ProjectNoKey"), project))
      return note(QStringLiteral("EMGCalibration %1 not found").arg(project));
    const Record record = projects.record();
    write(QStringLiteral("EMGCalibration"), record, true);
    if (const qint64 person = record.get<qint64>(u"EMGCAL:SUBJECTIDCODE"); person != 0)
      copyOne(u"ATHLETE", u"ATH:AthIdCodeKey", person);
    if (const qint64 exercise = record.get<qint64>(u"EMGCAL:MACHINEIDCODE"); exercise != 0)
      copyOne(u"MACHINE", u"MAC:MachineIdKey", exercise);
  }

  const ExchangeKind& kind_;
  ExchangeFile& file_;
  std::map<QString, std::unique_ptr<OwnTable>> tables_;
  bool open_ = true;
  QStringList problems_;
};

QString createError(const QString& twin, int code, const QString& text) {
  return QStringLiteral("Error creating %1: %2, %3").arg(twin).arg(code).arg(text);
}

// The folder of the file written, held open from the start: where SQLite's journal is when the
// folder refused its removal at the end (made read-only, or moved away, meanwhile).
class JournalFolder {
 public:
  explicit JournalFolder(const QString& file)
      : folder_(::open(QFile::encodeName(QFileInfo(file).path()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC)),
        journal_(QFile::encodeName(QFileInfo(file).fileName() + QStringLiteral("-journal"))),
        file_(QFileInfo(file).fileName()) {}
  ~JournalFolder() {
    if (folder_ >= 0) ::close(folder_);
  }
  JournalFolder(const JournalFolder&) = delete;
  JournalFolder& operator=(const JournalFolder&) = delete;

  // Once the file is closed: a journal left beside it is SQLite's to play back, so the file is
  // opened once more where its folder is now, which puts the earlier file back whole and removes
  // the journal. One the folder keeps is named, for the user.
  QString left() const {
    if (folder_ < 0 || !journalThere()) return {};
    const QString now = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(folder_));
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(now + u'/' + file_).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
      sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
    if (!journalThere()) return {};
    return QStringLiteral("%1 could not be removed: the folder takes no change").arg(QDir::toNativeSeparators(now + u'/' + QFile::decodeName(journal_)));
  }

 private:
  bool journalThere() const {
    struct stat status {};
    return ::fstatat(folder_, journal_.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0;
  }

  int folder_;
  QByteArray journal_;
  QString file_;
};

}  // namespace

QString exchangeFilePath(const QString& exchangeName, const ExchangeKind& kind) {
  QString name = exchangeName;
  while (name.endsWith(QLatin1Char(' '))) name.chop(1);
  name.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const QString folder = QStringLiteral("export/");
  if (!name.startsWith(folder, Qt::CaseInsensitive)) return {};
  const QString base = name.mid(folder.size());
  if (base.trimmed().isEmpty() || base.contains(QLatin1Char('/')) || base.startsWith(QLatin1Char('.')))
    return {};
  return QDir(ProgramFolder::root()).filePath(folder + base + QLatin1Char('.') + kind.extension);
}

WriteOutcome writeExchangeFile(const ExchangeKind& kind, const QString& exchangeName,
                               const std::vector<int32_t>& testNumbers, const std::vector<LevelOf>& levels) {
  WriteOutcome outcome;
  outcome.path = exchangeFilePath(exchangeName, kind);
  if (outcome.path.isEmpty()) {
    outcome.problems << QStringLiteral("No file name given");
    return outcome;
  }
  // The file the system opens under the name is the one written: a link stays a link, and only a
  // file made here is ever removed again.
  QString reason;
  const QString target = makeFolderFor(outcome.path, &reason) ? fileOpenedAs(outcome.path, &reason) : QString();
  if (target.isEmpty()) {
    outcome.problems << createError(kind.tables.front().twin, SQLITE_CANTOPEN, reason);
    outcome.unchanged = true;
    return outcome;
  }
  const bool wasThere = QFileInfo::exists(target);
  const JournalFolder journal(target);
  ExchangeFile file;
  // Nothing written: the file as it was, and no new one left behind.
  const auto unchanged = [&] {
    file.close();
    if (!wasThere) QFile::remove(target);
    if (const QString left = journal.left(); !left.isEmpty()) outcome.problems << left;
    outcome.unchanged = true;
    return outcome;
  };
  if (!file.create(target)) {
    outcome.problems << createError(kind.tables.front().twin, file.errorCode(), file.errorText());
    return unchanged();
  }
  if (!file.begin()) {
    outcome.problems << file.errorText();
    return unchanged();
  }
  for (const ExchangeTable& t : kind.tables) {
    if (file.createTwin(*tables::Dictionary::instance().table(t.table), t.twin)) continue;
    // The table made anew replaces the earlier one: a file without it (a full disk) would have
    // lost the earlier export's table and not gained this one's.
    outcome.problems << createError(t.twin, file.errorCode(), file.errorText());
    file.rollback();
    return unchanged();
  }
  Writer writer(kind, file);
  if (!writer.opened()) outcome.problems << QStringLiteral("The database tables could not be opened");
  if (kind.referenceLevels)
    for (const LevelOf& level : levels) writer.copyLevel(level.person, level.exercise);
  const auto tests = int64_t(testNumbers.size());
  for (int64_t i = 0; i < tests && WorkProgress::step(i, tests); ++i) writer.writeTest(testNumbers[size_t(i)]);
  if (WorkProgress::cancelled()) {
    file.rollback();
    file.close();
    if (!wasThere) QFile::remove(target);
    if (const QString left = journal.left(); !left.isEmpty()) outcome.problems << left;
    outcome.cancelled = true;
    return outcome;
  }
  outcome.problems << writer.problems();
  if (!file.commit()) {
    outcome.problems << file.errorText();
    file.rollback();
    return unchanged();
  }
  outcome.complete = writer.opened() && outcome.problems.isEmpty();
  return outcome;
}

}  // namespace kinovar::exchange
