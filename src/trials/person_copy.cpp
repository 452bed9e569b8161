/*
 * Moves a person's data between the register and the test records. readPerson reads one ATHLETE
 * record by id through a table object of its own, and gives nothing for a missing table, id 0, a
 * failed open or no match. The age comes from completedYears on the birth day, and agedOn works it
 * out again for another day. Both writers name each field as the test table's prefix followed by
 * the field name.
 */
#include "trials/person_copy.h"

#include "core/day_time.h"
#include "core/thread_context.h"
#include "tables/dictionary.h"
#include "tables/record.h"
#include "tables/table_access.h"

namespace kinovar::trials {

// Only the age changes; every other field, generalData included, is kept from this copy.
PersonCopy PersonCopy::agedOn(int32_t day) const {
  PersonCopy copy = *this;
  copy.age = daytime::completedYears(birth, day);
  return copy;
}

std::optional<PersonCopy> readPerson(int32_t id, int32_t today) {
  const tables::TableDef* def = tables::Dictionary::instance().table(u"ATHLETE");
  // An id of 0 is answered with nothing before any table is opened.
  if (!def || id == 0) return std::nullopt;
  // A table object of its own: the window's person buffer and position stay as they are.
  tables::TableAccess persons(*def, ThreadContext::current());
  if (!persons.open()) return std::nullopt;
  tables::Record& r = persons.record();
  r.set(u"ATH:ATHID", id);
  std::optional<PersonCopy> copy;
  // The id set in the record just above is the key value this fetch looks up.
  if (persons.fetch(persons.key(u"ATH:AthIdCodeKey"))) {
    copy = PersonCopy{.age = daytime::completedYears(r.get<int32_t>(u"ATH:BIRTH"), today),
                      .birth = r.get<int32_t>(u"ATH:BIRTH"),
                      .sex = r.get<int16_t>(u"ATH:SEX"),
                      .bodyWeight = r.get<float>(u"ATH:BODYWEIGHT"),
                      .bwRecorded = r.get<int16_t>(u"ATH:BWRECORDED"),
                      .height = r.get<float>(u"ATH:SUBJECTHEIGHT"),
                      .heightRecorded = r.get<int16_t>(u"ATH:HEIGHTRECORDED"),
                      .legLength = r.get<float>(u"ATH:LEGLENGTH"),
                      .legLengthRecorded = r.get<int16_t>(u"ATH:LEGLENGHTRECORDED"),
                      .rank = r.get<int16_t>(u"ATH:RANK"),
                      .majorExercise = r.get<int16_t>(u"ATH:MAJOREXERCISE"),
                      .sport = r.get<int32_t>(u"ATH:SPORTIDCODE"),
                      .profession = r.get<int16_t>(u"ATH:PROFESSION"),
                      .generalData = r.bytes(persons.field(u"ATH:GENERALDATA"))};
  }
  // The table is closed after a found and a missing person alike, so neither outcome leaves it
  // open.
  persons.close();
  return copy;
}

void writePersonCopy(tables::Record& r, QStringView prefix, const PersonCopy& copy) {
  // With prefix "TES:", the name "AGE" becomes the field "TES:AGE".
  const auto field = [prefix](const char* name) { return prefix.toString() + QLatin1String(name); };
  r.set(field("AGE"), copy.age);
  r.set(field("SEX"), copy.sex);
  r.set(field("BODYWEIGHT"), copy.bodyWeight);
  r.set(field("BWRECORDED"), copy.bwRecorded);
  r.set(field("SUBJECTHEIGHT"), copy.height);
  r.set(field("HEIGHTRECORDED"), copy.heightRecorded);
  r.set(field("RANK"), copy.rank);
  r.set(field("MAJOREXERCISE"), copy.majorExercise);
  r.set(field("SPORT"), copy.sport);
  r.set(field("PROFESSION"), copy.profession);
}

void writePersonGeneralData(tables::Record& r, QStringView prefix, const PersonCopy& copy) {
  // GENERALDATA is written whole as raw bytes, and only the age is written beside it.
  r.setBytes(&r.table().requireField(prefix.toString() + QLatin1String("GENERALDATA")), copy.generalData);
  r.set(prefix.toString() + QLatin1String("AGE"), copy.age);
}

}  // namespace kinovar::trials
