/*
 * Rebuilds the three drop-list queues of dropLists() from the Group, Group2, ATHLETE and MACHINE
 * tables. Each filler clears its queue, reads through Reader objects that hold their own table
 * access on the current context, and pushes one row per matching record. It then sets the buffer,
 * sorts once, bumps changes and emits the queue's signal so the lists that show it redraw.
 * PersonFields and ExerciseRowBuilder look up their field definitions once, then turn each record
 * into a row.
 */
#include "lists/drop_list_fillers.h"

#include "lists/drop_lists.h"
#include "tables/dictionary.h"
#include "tables/table_access.h"
#include "core/thread_context.h"
#include "translation/tp_str.h"

#include <algorithm>

namespace kinovar {

using tables::Dictionary;
using tables::FieldDef;
using tables::KeyDef;
using tables::Record;
using tables::TableAccess;

namespace {

// A table read through an object of the filler's own on the current context, so the window's
// buffer and position of the same table are left alone. Closed again when the reader ends.
class Reader {
 public:
  // The label must name a table the dictionary knows, since the table it returns is used without a
  // check.
  explicit Reader(QStringView label)
      : access_(*Dictionary::instance().table(label), ThreadContext::current()) {}
  ~Reader() { access_.close(); }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  // Opens the table; `onlyIfPresent` leaves a missing table missing (a language's reference table)
  // instead of creating it.
  bool open(bool onlyIfPresent = false) {
    if (onlyIfPresent && !access_.exists()) return false;
    return access_.open();
  }
  TableAccess& operator*() { return access_; }
  TableAccess* operator->() { return &access_; }
  Record& record() { return access_.record(); }
  const FieldDef* field(QStringView label) const { return access_.field(label); }
  const KeyDef* key(QStringView label) const { return access_.key(label); }

 private:
  TableAccess access_;
};

// Ascending, without regard to letter case; rows of equal text keep their reading order.
template <class Row>
void sortOn(std::vector<Row>& rows, QString Row::*text) {
  // Equal texts keep their reading order: two rows with the same name, regardless of letter case,
  // stay as the register gave them.
  std::stable_sort(rows.begin(), rows.end(), [text](const Row& a, const Row& b) {
    return QString::compare(a.*text, b.*text, Qt::CaseInsensitive) < 0;
  });
}

struct PersonFields {
  // Field definitions are looked up once per fill, not for every record.
  explicit PersonFields(const Reader& persons)
      : name(persons.field(u"ATH:ATHNAME")),
        birth(persons.field(u"ATH:BIRTH")),
        id(persons.field(u"ATH:ATHID")) {}
  PersonRow row(const Record& r) const {
    return PersonRow{r.text(name), r.get<int32_t>(birth), r.get<int32_t>(id)};
  }
  const FieldDef* name;
  const FieldDef* birth;
  const FieldDef* id;
};

// Builds exercise rows from MACHINE records; a standard exercise takes its name from the current
// language's table of standard exercises, or its own name when that table lacks it.
class ExerciseRowBuilder {
 public:
  explicit ExerciseRowBuilder(const Reader& machines)
      : standard_(u"STDMachine"),
        id_(machines.field(u"MAC:MACHINEID")),
        standardId_(machines.field(u"MAC:STDMACHINEID")),
        name_(machines.field(u"MAC:MACHINE")),
        encoder_(machines.field(u"MAC:ENCODERNO")),
        sensor_(machines.field(u"MAC:SENSORDESCR")),
        yes_(translated("Yes")),
        no_(translated("No")) {}

  ExerciseRow operator()(const Record& machine) {
    ExerciseRow row;
    const int32_t standardId = machine.get<int32_t>(standardId_);
    // Ids 0 and 1 count as an exercise of its own: it keeps the machine's name and shows "No".
    if (standardId < 2) {
      row.EEQ = machine.text(name_);
      row.STDTXTEQ = no_;
      row.STDEQ = 0;
    } else {
      // If the language table is missing, or has no row for the id, the machine's own name is
      // used.
      row.EEQ = standardName(standardId).value_or(machine.text(name_));
      row.STDTXTEQ = yes_;
      row.STDEQ = 1;
    }
    row.IDEQ = machine.get<int32_t>(id_);
    row.ENCODERNOEQ = machine.get<uint8_t>(encoder_);
    row.SENSORDESCREQ = machine.text(sensor_);
    return row;
  }

 private:
  std::optional<QString> standardName(int32_t standardId) {
    // The table is opened only when the first standard exercise comes up, and a failed open is not
    // tried again by this builder.
    if (!opened_) {
      opened_ = true;
      available_ = standard_.open(/*onlyIfPresent=*/true);
    }
    if (!available_) return std::nullopt;
    // A keyed fetch: the id goes into the record buffer, then the record is fetched by
    // KeySTDMachineId.
    standard_.record().set(standard_.field(u"STDMAC1:STDMACHINEID"), standardId);
    if (!standard_->fetch(standard_.key(u"STDMAC1:KeySTDMachineId"))) return std::nullopt;
    return standard_.record().text(standard_.field(u"STDMAC1:MACHINE"));
  }

  Reader standard_;
  bool opened_ = false;
  bool available_ = false;
  const FieldDef* id_;
  const FieldDef* standardId_;
  const FieldDef* name_;
  const FieldDef* encoder_;
  const FieldDef* sensor_;
  QString yes_;
  QString no_;
};

}  // namespace

void FillGroupQueue() {
  DropLists& lists = dropLists();
  auto& queue = lists.groupQueue;
  queue.rows.clear();

  Reader groups(u"Group");
  Reader members(u"Group2");
  // If either table does not open, the queue ends up with only the "All persons" row.
  if (groups.open() && members.open()) {
    const FieldDef* number = groups.field(u"GRO:GROUPNO");
    const FieldDef* description = groups.field(u"GRO:GROUPDESCR");
    const FieldDef* memberGroup = members.field(u"GRO2:GROUPNO");
    const KeyDef* byGroup = members.key(u"GRO2:KeyGroupNo");
    groups->scan([&](const Record& g) {
      const int32_t groupNo = g.get<int32_t>(number);
      // The fetch only tests whether the group has any member; the member record it finds is not
      // used.
      members.record().set(memberGroup, groupNo);
      if (members->fetch(byGroup))  // only groups with a member
        queue.rows.push_back(GroupRow{g.text(description), groupNo});
      return true;
    });
  }

  const GroupRow all{translated("All persons"), kAllPersonsGroup};
  queue.rows.push_back(all);
  sortOn(queue.rows, &GroupRow::NGQ);
  // The buffer comes from the local row rather than the sorted vector, so it holds "All persons"
  // wherever the sort put it.
  queue.buffer = all;
  ++queue.changes;
  // The group choice now matches the buffer, and no person remains chosen.
  lists.group = all.NGQ;
  lists.person.clear();
  emit lists.groupQueueFilled();
}

void FillPersonQueue(int32_t group) {
  DropLists& lists = dropLists();
  auto& queue = lists.personQueue;
  queue.rows.clear();

  Reader persons(u"ATHLETE");
  if (persons.open()) {
    const PersonFields fields(persons);
    if (group == kAllPersonsGroup) {
      persons->scan([&](const Record& p) {
        queue.rows.push_back(fields.row(p));
        return true;
      });
    } else {
      Reader members(u"Group2");
      if (members.open()) {
        const FieldDef* memberGroup = members.field(u"GRO2:GROUPNO");
        const FieldDef* memberPerson = members.field(u"GRO2:ATHID");
        const FieldDef* personId = persons.field(u"ATH:ATHID");
        const KeyDef* byId = persons.key(u"ATH:AthIdCodeKey");
        members->scan([&](const Record& link) {
          // Every Group2 link is scanned and links to other groups are skipped: for group 7 with
          // links (7,12), (3,12) and (7,40), persons 12 and 40 are fetched.
          if (link.get<int32_t>(memberGroup) != group) return true;
          persons.record().set(personId, link.get<int32_t>(memberPerson));
          if (persons->fetch(byId)) queue.rows.push_back(fields.row(persons.record()));
          return true;  // a link whose person is gone is passed over
        });
      }
    }
  }

  // The buffer takes the last row in reading order, before the sort; an empty result keeps the
  // buffer from the previous fill.
  if (!queue.rows.empty()) queue.buffer = queue.rows.back();
  sortOn(queue.rows, &PersonRow::NPQ);
  ++queue.changes;
  emit lists.personQueueFilled();
}

void FillExerciseQueue(int kind, int mode) {
  DropLists& lists = dropLists();
  auto& queue = lists.exerciseQueue;
  queue.rows.clear();

  // Kind 1 or 2 lists machine types 1 and 2 together, kinds 3 to 6 list their own type, and kAll
  // lists every machine. Any other kind, or a mode other than 0, never opens the table and leaves
  // the queue empty.
  const bool encoderKinds = kind == 1 || kind == 2;
  const bool oneType = kind >= 3 && kind <= 6;
  const bool all = kind == exercise_kind::kAll;
  Reader machines(u"MACHINE");
  if (mode == 0 && (encoderKinds || oneType || all) && machines.open()) {
    ExerciseRowBuilder build(machines);
    const FieldDef* type = machines.field(u"MAC:MACHINETYPE");
    machines->scan([&](const Record& machine) {
      const int machineType = machine.get<int>(type);
      const bool listed = all || (encoderKinds ? machineType == 1 || machineType == 2 : machineType == kind);
      if (listed) queue.rows.push_back(build(machine));
      return true;
    });
  }

  // As for persons: last row in reading order, and an empty list keeps the old buffer.
  if (!queue.rows.empty()) queue.buffer = queue.rows.back();
  sortOn(queue.rows, &ExerciseRow::EEQ);
  ++queue.changes;
  lists.exercise.clear();
  emit lists.exerciseQueueFilled();
}

}  // namespace kinovar
