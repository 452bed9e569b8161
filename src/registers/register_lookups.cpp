/*
 * Turns person, group and exercise ids into display text and tells whether such records exist.
 * Each RegisterLookup holds four Table readers, one per register. A reader opens its table on its
 * first find and closes it in its destructor only when that open succeeded. An exercise is named
 * either by its own name or by its standard machine's name, depending on the rule and on its
 * standard id.
 */
#include "registers/register_lookups.h"

#include "core/thread_context.h"
#include "lists/drop_lists.h"
#include "tables/dictionary.h"
#include "tables/record.h"
#include "tables/table_access.h"
#include "translation/tp_str.h"

namespace kinovar::registers {

// One register read by one key, opened on first use and closed with the lookup.
class RegisterLookup::Table {
 public:
  // The access is tied to the thread context that is current at construction.
  Table(QStringView label, QStringView key, QStringView idField, QStringView textField, bool onlyIfPresent = false)
      : access_(*tables::Dictionary::instance().table(label), ThreadContext::current()),
        onlyIfPresent_(onlyIfPresent),
        key_(access_.key(key)),
        id_(access_.field(idField)),
        text_(access_.field(textField)) {}
  // A reader that never ran find, or whose open failed, has nothing to close.
  ~Table() {
    if (opened_ && available_) access_.close();
  }

  // The record of `id` into the buffer; false when there is none (or the table cannot be read).
  bool find(double id) {
    if (!opened_) {
      opened_ = true;
      // Availability is decided once. With onlyIfPresent, a missing table is not opened at all,
      // and a failed open stays failed for the life of the lookup.
      available_ = (!onlyIfPresent_ || access_.exists()) && access_.open();
    }
    if (!available_) return false;
    access_.record().clear();
    access_.record().setNumber(id_, id);
    // The id is stored in the key field and then read back. A value the field cannot hold reads
    // back differently, so no fetch is attempted.
    if (access_.record().number(id_) != id) return false;  // an id the key cannot hold names no record
    return access_.fetch(key_);
  }
  // Returns an empty string when no record is found.
  QString text(double id) { return find(id) ? access_.record().text(text_) : QString(); }
  const tables::Record& record() { return access_.record(); }

 private:
  tables::TableAccess access_;
  bool onlyIfPresent_;
  const tables::KeyDef* key_;
  const tables::FieldDef* id_;
  const tables::FieldDef* text_;
  bool opened_ = false;
  bool available_ = false;
};

RegisterLookup::RegisterLookup()
    : persons_(std::make_unique<Table>(u"ATHLETE", u"ATH:AthIdCodeKey", u"ATH:ATHID", u"ATH:ATHNAME")),
      groups_(std::make_unique<Table>(u"Group", u"GRO:KeyGroupNo", u"GRO:GROUPNO", u"GRO:GROUPDESCR")),
      exercises_(std::make_unique<Table>(u"MACHINE", u"MAC:MachineIdKey", u"MAC:MACHINEID", u"MAC:MACHINE")),
      standards_(std::make_unique<Table>(u"STDMachine", u"STDMAC1:KeySTDMachineId", u"STDMAC1:STDMACHINEID",
                                         u"STDMAC1:MACHINE",
                                         /*onlyIfPresent=*/true)) {}  // a language's table is not created here

RegisterLookup::~RegisterLookup() = default;

QString RegisterLookup::person(int32_t id) { return persons_->text(id); }

QString RegisterLookup::group(int32_t number) {
  // The all-persons group is answered without reading Group.
  if (number == kAllPersonsGroup) return translated("All persons");
  return groups_->text(number);
}

QString RegisterLookup::exercise(int32_t id, ExerciseName rule) {
  if (!exercises_->find(id)) return {};
  const tables::Record& exercise = exercises_->record();
  const int32_t standardId = exercise.get<int32_t>(u"MAC:STDMACHINEID");
  // A standard id below 2 means the exercise has no standard. For example, with the Standard rule,
  // standardId 1 returns the exercise's own name, while 5 returns STDMachine record 5's name, or
  // an empty string when that table is absent or lacks the record.
  if (rule == ExerciseName::Own || standardId < 2) return exercise.text(exercise.table().field(u"MAC:MACHINE"));
  return standards_->text(standardId);
}

bool RegisterLookup::hasPerson(int32_t id) { return persons_->find(id); }

bool RegisterLookup::hasGroup(int32_t number) { return groups_->find(number); }

bool RegisterLookup::hasExercise(int32_t id) { return exercises_->find(id); }

}  // namespace kinovar::registers
