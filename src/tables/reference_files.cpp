#include "tables/reference_files.h"

#include "tables/catalogue/catalogue.h"
#include "tables/dictionary.h"
#include "tables/shuttle_levels.h"
#include "tables/standard_exercises.h"
#include "tables/sqlite_database.h"
#include "tables/table_access.h"
#include "core/thread_context.h"
#include "platform/program_folder.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QtEndian>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <functional>
#include <optional>
#include <sqlite3.h>

namespace kinovar::tables {

namespace {

// A card for a standard exercise's kind: a pictogram without words, so one picture file serves
// every language.
QByteArray pictureOf(short kind) {
  QImage image(240, 160, QImage::Format_RGB32);
  image.fill(QColor(0xF4, 0xF4, 0xEE));
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x40, 0x60, 0x80), 4));
    painter.drawRoundedRect(image.rect().adjusted(4, 4, -4, -4), 12, 12);
    painter.setBrush(QColor(0x40, 0x60, 0x80));
    switch (kind) {
      case 1:  // a weight stack
        for (int i = 0; i < 5; ++i) painter.drawRect(90, 40 + i * 18, 60, 12);
        break;
      case 2:  // a barbell
        painter.drawRect(40, 76, 160, 8);
        painter.drawRect(56, 50, 14, 60);
        painter.drawRect(170, 50, 14, 60);
        break;
      case 3:  // a flywheel
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPoint(120, 80), 50, 50);
        painter.drawEllipse(QPoint(120, 80), 8, 8);
        break;
      case 4:  // a fan
        for (int angle = 0; angle < 360; angle += 90) painter.drawPie(70, 30, 100, 100, angle * 16, 40 * 16);
        break;
      case 5:  // a fixed bar
        painter.drawRect(40, 76, 160, 8);
        painter.drawRect(30, 40, 10, 80);
        painter.drawRect(200, 40, 10, 80);
        break;
      case 6:  // a platform
        painter.drawRect(50, 100, 140, 16);
        break;
      case 7:  // an ergometer wheel
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPoint(100, 90), 40, 40);
        painter.drawLine(100, 90, 170, 40);
        break;
      default: break;
    }
  }
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return png;
}

// Sets a field by label where the table declares it.
void put(Record& record, const char* label, const QVariant& value) {
  if (const FieldDef* field = record.table().field(QString::fromLatin1(label))) record.setValue(field, value);
}

using Filler = std::function<bool(TableAccess&)>;

// Numbers are given as well as taken from the numbered keys, so they agree either way.
bool fillExercises(TableAccess& table, ReferenceLanguage language) {
  for (const StandardExerciseRow& e : standardExercises()) {
    table.record().clear();
    put(table.record(), "STDMAC1:STDMACHINEID", qint64(e.id));
    put(table.record(), "STDMAC1:MACHINE", e.name.in(language));
    put(table.record(), "STDMAC1:MACHINETYPE", qint64(e.kind));
    put(table.record(), "STDMAC1:ANGLETYPE", qint64(e.characteristic));
    put(table.record(), "STDMAC1:INERTIAOFWHEEL", double(e.inertia));
    put(table.record(), "STDMAC1:BODYWEIGHTPERCENT", qint64(e.bodyWeightPercent));
    put(table.record(), "STDMAC1:EXERCISEDETAILS", e.details.in(language));
    if (!table.insert(Prompting::Silent)) return false;
  }
  return true;
}

bool fillSports(TableAccess& table, ReferenceLanguage language) {
  for (const SportRow& sport : standardSports()) {
    table.record().clear();
    put(table.record(), "SPO:SPORTID", qint64(sport.id));
    put(table.record(), "SPO:SPORT", sport.name.in(language));
    if (!table.insert(Prompting::Silent)) return false;
  }
  return true;
}

bool fillPictures(TableAccess& table) {
  for (const StandardExerciseRow& e : standardExercises()) {
    table.record().clear();
    put(table.record(), "STDMAC2:STDMACHINEID", qint64(e.id));
    put(table.record(), "STDMAC2:BLOB1", pictureOf(e.kind));
    if (!table.insert(Prompting::Silent)) return false;
  }
  return true;
}

// The stamp of what a file of exercises, sports or pictures holds, kept in SQLite's user_version: a
// file of an earlier build carries another stamp (or none) and is written again.
int stampOf(const QString& file) {
  QCryptographicHash hash(QCryptographicHash::Sha1);
  hash.addData(file.toLower().toUtf8());
  const ReferenceLanguage language = referenceLanguageOf(file.mid(8));
  for (const StandardExerciseRow& e : standardExercises()) {
    hash.addData(QStringLiteral("%1|%2|%3|%4|%5|").arg(e.id).arg(e.kind).arg(e.characteristic).arg(e.inertia)
                     .arg(e.bodyWeightPercent).toUtf8());
    hash.addData(e.name.in(language).toUtf8());
    hash.addData(e.details.in(language).toUtf8());
  }
  for (const SportRow& sport : standardSports()) hash.addData(sport.name.in(language).toUtf8());
  const QByteArray digest = hash.result();
  return int(qFromBigEndian<quint32>(digest.constData()) & 0x7FFFFFFF) | 1;
}

bool fillShuttleLevels(TableAccess& table) {
  for (const ShuttleLevelRow& row : shuttleLevelRows()) {
    table.record().clear();
    put(table.record(), "SHUD:LEVEL", row.level);
    put(table.record(), "SHUD:SHUTTLE", row.shuttle);
    put(table.record(), "SHUD:TOTSHUTTLES", row.totalShuttles);
    put(table.record(), "SHUD:TIMEINTERVAL", row.interval);
    put(table.record(), "SHUD:TOTALTIME", row.totalTime);
    put(table.record(), "SHUD:VO2", row.vo2);
    if (!table.insert(Prompting::Silent)) return false;
  }
  return true;
}

enum class Stored { Records, Empty, Unreadable, OtherStamp };

// What a file that exists holds of `table`. Opening a lang table that is missing creates it empty
// (a window that ran before the install, or an install that was cut short), and such a file must
// not stand in for the shipped one for good.
Stored storedIn(const QString& path, const TableDef& table, int stamp) {
  SqliteDatabase database;
  if (!database.open(path, SqliteDatabase::Mode::ReadOnly)) return Stored::Unreadable;
  // A file that is no database at all (or cannot be read) is someone's own: it stays.
  Statement* schema = database.prepare("SELECT 1 FROM sqlite_schema LIMIT 1");
  const int read = schema ? schema->step() : SQLITE_ERROR;
  if (schema) schema->reset();
  if (read != SQLITE_ROW && read != SQLITE_DONE) return Stored::Unreadable;
  if (!database.tableExists(table.storedName())) return Stored::Empty;
  if (stamp != 0) {
    Statement* version = database.prepare("PRAGMA user_version");
    const bool current = version && version->step() == SQLITE_ROW && sqlite3_column_int64(version->get(), 0) == stamp;
    if (version) version->reset();
    if (!current) return Stored::OtherStamp;
  }
  Statement* any = database.prepare("SELECT 1 FROM \"" + table.storedName().toStdString() + "\" LIMIT 1");
  if (!any) return Stored::Unreadable;
  const int step = any->step();
  any->reset();
  return step == SQLITE_ROW ? Stored::Records : step == SQLITE_DONE ? Stored::Empty : Stored::Unreadable;
}

void removeDatabaseFile(const QString& path) {
  for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) QFile::remove(path + suffix);
}

// The declaration of `label` bound to one fixed file name, without relations to tables that
// the installer does not hold.
std::optional<TableDecl> boundTo(const std::vector<TableDecl>& declarations, const char* label, const QString& file) {
  for (const TableDecl& decl : declarations) {
    if (QString::fromLatin1(decl.label).compare(QString::fromLatin1(label), Qt::CaseInsensitive) != 0) continue;
    TableDecl bound = decl;
    bound.fileNameVariable = [file] { return file; };
    bound.children.clear();
    bound.checks.clear();
    bound.processWideBuffer = false;
    return bound;
  }
  return std::nullopt;
}

// Writes the stamp into a file just installed.
bool setStamp(const QString& path, int stamp) {
  sqlite3* db = nullptr;
  const QByteArray sql = "PRAGMA user_version = " + QByteArray::number(stamp);
  const bool set = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
                       SQLITE_OK &&
                   sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return set;
}

// `stamp` 0: a file with records is kept whatever wrote it (the shuttle levels).
bool install(const TableDecl& decl, const Filler& fill, int stamp, QString* error) {
  const QString file = decl.fileNameVariable();
  const QString path = ProgramFolder::resolve(file);
  Dictionary dictionary({decl});
  if (QFileInfo::exists(path)) {
    const Stored stored = storedIn(path, *dictionary.tables().front(), stamp);
    if (stored == Stored::Records || stored == Stored::Unreadable) return true;
    // Written again from scratch: the empty file may be open (read-only) on any context.
    Databases::closeAll();
    removeDatabaseFile(path);
  }
  ThreadContext context(QStringLiteral("install"));
  bool written = false;
  {
    TableAccess& table = TableAccess::of(*dictionary.tables().front(), context);
    written = table.open() && table.beginTransaction(Prompting::Silent) && fill(table) && table.commit();
    if (!written) {
      if (error) *error = QStringLiteral("Cannot write %1: %2").arg(path, table.errorText());
      table.rollback();
    }
  }
  context.releaseSlots();
  // Closed now, the file is opened read-only from here on, as every shipped file is.
  Databases::closeAll();
  if (written && stamp != 0 && !setStamp(path, stamp)) {
    if (error) *error = QStringLiteral("Cannot write %1").arg(path);
    written = false;
  }
  if (!written) removeDatabaseFile(path);
  return written;
}

}  // namespace

const QStringList& referenceLanguageCodes() {
  static const QStringList codes = {QStringLiteral("ENU"), QStringLiteral("DEU"), QStringLiteral("ITA"),
                                    QStringLiteral("NOR"), QString()};
  return codes;
}

bool installReferenceTables(QString* error) { return installReferenceTables(catalogue::all(), error); }

bool installReferenceTables(const std::vector<TableDecl>& declarations, QString* error) {
  struct Target {
    const char* label;
    QString file;
    Filler fill;
    int stamp;
  };
  std::vector<Target> targets;
  for (const QString& code : referenceLanguageCodes()) {
    const ReferenceLanguage language = referenceLanguageOf(code);
    const QString exercises = QStringLiteral("lang\\STD") + code;
    const QString sports = QStringLiteral("lang\\SPO") + code;
    targets.push_back({"STDMachine", exercises, [language](TableAccess& t) { return fillExercises(t, language); },
                       stampOf(exercises)});
    targets.push_back({"Sport", sports, [language](TableAccess& t) { return fillSports(t, language); },
                       stampOf(sports)});
  }
  const QString pictures = QStringLiteral("lang\\STDPic.tps");
  targets.push_back({"STDMacPic", pictures, fillPictures, stampOf(pictures)});
  targets.push_back({"ShuttleData", QStringLiteral("lang\\shutdat.dat"), fillShuttleLevels, 0});
  for (const Target& target : targets) {
    const std::optional<TableDecl> decl = boundTo(declarations, target.label, target.file);
    if (!decl) continue;  // not declared in this dictionary
    if (!install(*decl, target.fill, target.stamp, error)) return false;
  }
  return true;
}

}  // namespace kinovar::tables
