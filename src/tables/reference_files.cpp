#include "tables/reference_files.h"

#include "tables/catalogue/catalogue.h"
#include "tables/dictionary.h"
#include "tables/sqlite_database.h"
#include "tables/table_access.h"
#include "core/thread_context.h"
#include "platform/program_folder.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <optional>

namespace kinovar::tables {

namespace {

// Exercise kinds as the exercise register stores them.
enum Kind : short { OwnKind = 0, LoadMachine = 1, Barbell = 2, Flywheel = 3, Isometric = 5, ForcePlatform = 6 };

struct StandardExercise {
  const char* name;
  short kind;
  const char* details;
};

// Number 1 is the one every own exercise names; the others are common tests of strength.
// Numbers follow this order, in every language file alike.
const StandardExercise kExercises[] = {
    {"Own exercise", OwnKind, ""},
    {"Leg press", LoadMachine, "Seated leg press on a weight-stack machine, both legs."},
    {"Bench press", Barbell, "Barbell bench press, lying on a flat bench."},
    {"Back squat", Barbell, "Barbell squat with the bar on the upper back."},
    {"Knee extension", LoadMachine, "Seated knee extension on a weight-stack machine."},
    {"Isometric leg press", Isometric, "Leg press against a fixed load cell, knee angle set by the operator."},
    {"Flywheel squat", Flywheel, "Squat on a flywheel machine; set the inertia of the wheel used."},
    {"Standing on force platform", ForcePlatform, "Quiet standing on the force platform."},
};

const char* const kSports[] = {"Athletics", "Basketball", "Cycling",  "Football",   "Handball",      "Ice hockey",
                               "Skiing",    "Swimming",   "Tennis",   "Volleyball", "Weightlifting", "Other"};

// A plain card with the exercise's name: the picture the exercise windows show beside it.
QByteArray pictureOf(const QString& name) {
  QImage image(240, 160, QImage::Format_RGB32);
  image.fill(QColor(0xF4, 0xF4, 0xEE));
  {
    QPainter painter(&image);
    painter.setPen(QPen(QColor(0x40, 0x60, 0x80), 4));
    painter.drawRoundedRect(image.rect().adjusted(4, 4, -4, -4), 12, 12);
    QFont font = painter.font();
    font.setPixelSize(20);
    painter.setFont(font);
    painter.drawText(image.rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap, name);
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

using Filler = bool (*)(TableAccess&);

// Numbers are given as well as taken from the numbered keys, so they agree either way.
bool fillExercises(TableAccess& table) {
  qint64 number = 0;
  for (const StandardExercise& e : kExercises) {
    table.record().clear();
    put(table.record(), "STDMAC1:STDMACHINEID", ++number);
    put(table.record(), "STDMAC1:MACHINE", QString::fromLatin1(e.name));
    put(table.record(), "STDMAC1:MACHINETYPE", qint64(e.kind));
    put(table.record(), "STDMAC1:EXERCISEDETAILS", QString::fromLatin1(e.details));
    if (!table.insert(Prompting::Silent)) return false;
  }
  return true;
}

bool fillSports(TableAccess& table) {
  qint64 number = 0;
  for (const char* sport : kSports) {
    table.record().clear();
    put(table.record(), "SPO:SPORTID", ++number);
    put(table.record(), "SPO:SPORT", QString::fromLatin1(sport));
    if (!table.insert(Prompting::Silent)) return false;
  }
  return true;
}

bool fillPictures(TableAccess& table) {
  qint64 number = 0;
  for (const StandardExercise& e : kExercises) {
    table.record().clear();
    put(table.record(), "STDMAC2:STDMACHINEID", ++number);
    put(table.record(), "STDMAC2:BLOB1", pictureOf(QString::fromLatin1(e.name)));
    if (!table.insert(Prompting::Silent)) return false;
  }
  return true;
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

bool install(const TableDecl& decl, Filler fill, QString* error) {
  const QString file = decl.fileNameVariable();
  const QString path = ProgramFolder::resolve(file);
  if (QFileInfo::exists(path)) return true;
  Dictionary dictionary({decl});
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
  if (!written)
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) QFile::remove(path + suffix);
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
  };
  std::vector<Target> targets;
  for (const QString& code : referenceLanguageCodes()) {
    targets.push_back({"STDMachine", QStringLiteral("lang\\STD") + code, fillExercises});
    targets.push_back({"Sport", QStringLiteral("lang\\SPO") + code, fillSports});
  }
  targets.push_back({"STDMacPic", QStringLiteral("lang\\STDPic.tps"), fillPictures});
  for (const Target& target : targets) {
    const std::optional<TableDecl> decl = boundTo(declarations, target.label, target.file);
    if (!decl) continue;  // not declared in this dictionary
    if (!install(*decl, target.fill, error)) return false;
  }
  return true;
}

}  // namespace kinovar::tables
