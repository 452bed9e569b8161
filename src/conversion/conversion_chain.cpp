#include "conversion/conversion_chain.h"

#include "conversion/earlier_figures.h"
#include "conversion/field_copy.h"
#include "tables/sqlite_database.h"
#include "tables/table_access.h"
#include "tables/table_messages.h"

#include <algorithm>
#include <unordered_set>

namespace kinovar::conversion {

using tables::Record;
using tables::TableAccess;
namespace error = tables::error;

namespace {

using Rule = void (*)(const Record& from, Record& to);

struct Step {
  const char* source;
  const char* target;
  const char* text;  // shown while the step converts
  bool copyMemos = false;
  Rule rule = nullptr;
  bool endsWithComplete = true;  // the sprint splits leave their own text standing
};

// Jumps of the older version were all measured on the light mat.
void jumpRule(const Record&, Record& to) { to.set(u"JUMP1:SENSORTYPE", 2); }
void rehabRule(const Record&, Record& to) { to.set(u"REH1:STDMACHINEID", 1); }
void exerciseRule(const Record&, Record& to) { to.set(u"MAC:ENCODERNO", 1); }
// The older force-platform test had one angle with one gain; it is the first of the two angles
// now, so its gain belongs there (its offsets keep their names and are copied anyway).
void forcePlatformRule(const Record& from, Record& to) {
  to.set(u"FPLT1:ANG1G", from.get<double>(u"FPLT1V1:ANGG"));
}

const Step kAthleteV1{"ATHLETEOLD", "ATHLETE2", "Converting Athlete file V1 to V2", true};
const Step kAthleteV2{"ATHLETE2", "ATHLETE", "Converting Athlete file V2 to V3", true};
const Step kJump{"JumpTest1V1", "JumpTest1", "Converting Jump file", false, jumpRule};
const Step kSprint{"SprintTest2V1", "SprintTest2", "Converting Sprint file", false, nullptr, false};
const Step kRehab{"Rehab1V1", "Rehab1", "Converting Rehab file", false, rehabRule};
const Step kSensor{"SensorV1", "Sensor", "Converting Sensor file"};
const Step kFlywheel1{"VuVeSpin1V1", "VuVeSpin1", "Converting VuVe file #1"};
const Step kFlywheel2{"VuVeSpin2V1", "VuVeSpin2", "Converting VuVe file #2"};
const Step kFlywheel3{"VuVeSpin3V1", "VuVeSpin3", "Converting VuVe file #3"};
const Step kAdvancedV2{"Advanced1V2", "Advanced1V3", "Converting Advanced file V2 to V3"};
const Step kAdvancedV3{"Advanced1V3", "Advanced1", "Converting Advanced file V3 to V4"};
const Step kForcePlatform{"ForcePlatformTest1V1", "ForcePlatformTest1", "Converting Forceplatform file",
                          false, forcePlatformRule};
const Step kExercises{"MACHINE_V1", "MACHINE", "Converting Exercises", true, exerciseRule};

// The test tables whose records name a group and a person, in the order they are read.
struct LinkPass {
  const char* table;
  const char* text;
  const char* group;
  const char* person;
};
constexpr LinkPass kLinkPasses[] = {
    {"JumpTest1", "Import from Jump test", "JUMP1:GROUPNO", "JUMP1:ATHID"},
    {"TESTDATA", "Import from max power test", "TES:GROUPNO", "TES:ATHLETEID"},
    {"AdvTest1", "Import from advanced test", "ADVT1:GROUPNO", "ADVT1:SUBJECTIDCODE"},
    {"VuVeTest1", "Import from vuve test", "YOTE1:GROUPNO", "YOTE1:SUBJECTIDCODE"},
    {"VuVeSpin1", "Import from vuve Spin test", "YOSP1:GROUPNO", "YOSP1:PERSONID"},
    {"IsoTest", "Import from iso test", "ISO1:GROUPNO", "ISO1:ATHLETEID"},
    {"SprintTest1", "Import from sprint test", "SPRT1:GROUPNO", "SPRT1:ATHLETEID"},
};

enum class TableState { Missing, Empty, HoldsRecords, Unreadable };

// Closes a table when the step leaves it, however it leaves.
class OpenTable {
 public:
  explicit OpenTable(TableAccess& table) : table_(table) {}
  ~OpenTable() {
    if (opened_) table_.close();
  }
  OpenTable(const OpenTable&) = delete;
  OpenTable& operator=(const OpenTable&) = delete;

  // Opens the table and tells what it holds. A missing table is created (empty) only with
  // `create`. A table that exists but cannot be opened, counted or read is Unreadable: it must
  // never be taken for an empty one, since filling or recreating it would mix or lose its data.
  TableState open(bool create, qint64* count) {
    *count = 0;
    const bool existed = table_.exists();
    if (!existed && !create) return TableState::Missing;
    if (!table_.open()) return TableState::Unreadable;
    opened_ = true;
    *count = table_.records();
    if (table_.errorCode() != error::None) return TableState::Unreadable;
    table_.setOrder(nullptr);
    if (!table_.next() && table_.errorCode() != error::NoMoreRecords) return TableState::Unreadable;
    table_.setOrder(nullptr);
    if (!existed) return TableState::Missing;
    return *count > 0 ? TableState::HoldsRecords : TableState::Empty;
  }

 private:
  TableAccess& table_;
  bool opened_ = false;
};

QString nameOf(const TableAccess& table) {
  return QStringLiteral("%1 (%2)").arg(table.table().label, table.table().fileName());
}

class Chain {
 public:
  explicit Chain(ConversionView& view) : view_(view) {}

  // One conversion step. Returns whether its source held records.
  bool convert(const Step& step);
  // Adds the person-group links the stored tests imply.
  void rebuildLinks();

  ConversionOutcome outcome;

 private:
  void counts(qint64 toConvert, qint64 converted) {
    const int percent = toConvert > 0 ? int(converted * 100 / toConvert) : 0;
    view_.showCounts(toConvert, converted, percent);
  }
  void unreadable(const TableAccess& table) {
    outcome.problems << QStringLiteral("%1 could not be opened or read and was left as it is. %2")
                            .arg(nameOf(table), table.errorText());
  }

  ConversionView& view_;
};

bool Chain::convert(const Step& step) {
  counts(0, 0);
  TableAccess& source = TableAccess::of(QString::fromLatin1(step.source));
  TableAccess& target = TableAccess::of(QString::fromLatin1(step.target));
  OpenTable sourceGuard(source);
  qint64 toConvert = 0;
  const TableState sourceState = sourceGuard.open(false, &toConvert);
  if (sourceState == TableState::Unreadable) unreadable(source);
  if (sourceState != TableState::HoldsRecords) {
    view_.showInfo(QStringLiteral("Nothing to convert"));
    return false;
  }
  counts(toConvert, 0);

  OpenTable targetGuard(target);
  qint64 held = 0;
  const TableState targetState = targetGuard.open(true, &held);
  if (targetState == TableState::Unreadable) {
    unreadable(target);
    return true;
  }
  if (targetState == TableState::HoldsRecords) return true;

  view_.showInfo(QString::fromLatin1(step.text));
  // One transaction per step: a step that fails half-way leaves its target empty, so the next
  // start converts it again.
  if (!target.beginTransaction(tables::Prompting::Silent)) {
    unreadable(target);
    return true;
  }
  const FieldCopy copy(source.table(), target.table(), step.copyMemos);
  qint64 converted = 0;
  qint64 leftOut = 0;
  QString failure;
  while (source.next()) {
    copy.apply(source.record(), target.record());
    if (step.rule) step.rule(source.record(), target.record());
    if (!target.add()) {
      if (target.errorCode() != error::DuplicateKey) {
        failure = target.errorText();
        break;
      }
      ++leftOut;
    }
    counts(toConvert, ++converted);
  }
  if (failure.isEmpty() && source.errorCode() != error::NoMoreRecords) failure = source.errorText();
  if (failure.isEmpty() && !target.commit()) failure = target.errorText();
  if (!failure.isEmpty()) {
    target.rollback();
    outcome.problems << QStringLiteral("Converting %1 into %2 failed and was undone. %3")
                            .arg(nameOf(source), nameOf(target), failure);
    return true;
  }
  if (leftOut > 0)
    outcome.problems << QStringLiteral("%1 of %2 records of %3 were not added to %4: their keys are taken.")
                            .arg(leftOut)
                            .arg(toConvert)
                            .arg(nameOf(source), nameOf(target));
  if (step.endsWithComplete) view_.showInfo(QStringLiteral("Complete"));
  return true;
}

void Chain::rebuildLinks() {
  TableAccess& links = TableAccess::of(u"Group2");
  OpenTable linksGuard(links);
  qint64 held = 0;
  const TableState state = linksGuard.open(true, &held);
  if (state == TableState::Unreadable) {
    unreadable(links);
    return;
  }
  const tables::FieldDef* linkGroup = links.field(u"GRO2:GROUPNO");
  const tables::FieldDef* linkPerson = links.field(u"GRO2:ATHID");
  const tables::FieldDef* linkNumber = links.field(u"GRO2:IDNO");
  auto pairOf = [](double group, double person) {
    return (quint64(quint32(qint64(group))) << 32) | quint32(qint64(person));
  };
  // The links already there, and the highest link number in use: new links are numbered after
  // it, so none of them collides with a link of an earlier run.
  std::unordered_set<quint64> known;
  qint64 highest = 0;
  while (links.next()) {
    known.insert(pairOf(links.record().number(linkGroup), links.record().number(linkPerson)));
    highest = std::max(highest, qint64(links.record().number(linkNumber)));
  }
  if (links.errorCode() != error::NoMoreRecords) {
    unreadable(links);
    return;
  }

  for (const LinkPass& pass : kLinkPasses) {
    TableAccess& tests = TableAccess::of(QString::fromLatin1(pass.table));
    OpenTable testsGuard(tests);
    qint64 toRead = 0;
    const TableState testsState = testsGuard.open(false, &toRead);
    if (testsState == TableState::Missing) continue;
    if (testsState == TableState::Unreadable) {
      unreadable(tests);
      continue;
    }
    counts(toRead, 0);
    view_.showInfo(QString::fromLatin1(pass.text));
    const tables::FieldDef* group = tests.field(QString::fromLatin1(pass.group));
    const tables::FieldDef* person = tests.field(QString::fromLatin1(pass.person));
    if (!links.beginTransaction(tables::Prompting::Silent)) {
      unreadable(links);
      return;
    }
    qint64 read = 0;
    QString failure;
    while (tests.next()) {
      const double groupNo = tests.record().number(group);
      const double personId = tests.record().number(person);
      if (known.insert(pairOf(groupNo, personId)).second) {
        Record& link = links.record();
        link.clear();
        link.set(linkGroup, groupNo);
        link.set(linkPerson, personId);
        link.set(linkNumber, ++highest);
        if (!links.add()) {
          failure = links.errorText();
          break;
        }
      }
      counts(toRead, ++read);
    }
    if (failure.isEmpty() && tests.errorCode() != error::NoMoreRecords) failure = tests.errorText();
    if (failure.isEmpty() && !links.commit()) failure = links.errorText();
    if (!failure.isEmpty()) {
      links.rollback();
      outcome.problems << QStringLiteral("The group links of %1 could not be added to %2. %3")
                              .arg(nameOf(tests), nameOf(links), failure);
      return;
    }
  }
}

}  // namespace

ConversionOutcome runConversionChain(ConversionView& view) {
  Chain chain(view);
  // A data file that cannot be read at all would look like one without any older table; say so
  // instead of reporting a conversion that found nothing.
  QString why;
  tables::SqliteDatabase* db = tables::Databases::forKind(tables::Database::Main, {}, &why);
  if (db && !db->prepare("SELECT count(*) FROM sqlite_schema")) why = db->errorText();
  if (!db || !why.isEmpty()) {
    chain.outcome.problems << QStringLiteral("The data file %1 could not be read. %2")
                                  .arg(tables::Databases::mainFile(), why);
    return chain.outcome;
  }

  chain.convert(kAthleteV1);
  chain.convert(kAthleteV2);
  chain.convert(kJump);
  chain.convert(kSprint);
  chain.convert(kRehab);
  chain.convert(kSensor);
  // The repetitions belong to the flywheel tests and follow them; the training log stands on
  // its own and is converted whether or not there were tests.
  if (chain.convert(kFlywheel1)) chain.convert(kFlywheel2);
  chain.convert(kFlywheel3);
  chain.convert(kAdvancedV2);
  chain.convert(kAdvancedV3);
  chain.convert(kForcePlatform);
  chain.convert(kExercises);
  chain.rebuildLinks();
  mendEarlierFigures(view, chain.outcome.problems);
  return chain.outcome;
}

}  // namespace kinovar::conversion
