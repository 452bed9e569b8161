// The copy of a person's data that every stored test keeps: what the person register holds on
// the day the test is saved, and the age in whole years on that day.
#pragma once
#include <QByteArray>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace kinovar::tables {
class Record;
}

namespace kinovar::trials {

struct PersonCopy {
  int32_t age = 0;  // on the day it was read
  int32_t birth = 0;  // day number; 0 when not known
  int16_t sex = 0;
  float bodyWeight = 0;  // kg
  int16_t bwRecorded = 0;
  float height = 0;  // cm
  int16_t heightRecorded = 0;
  float legLength = 0;  // cm
  int16_t legLengthRecorded = 0;
  int16_t rank = 0;
  int16_t majorExercise = 0;
  int32_t sport = 0;
  int16_t profession = 0;
  QByteArray generalData;  // ATH:GENERALDATA as laid out in the record, for the tables that copy it whole

  // The copy with the age on `day`: a row stores the age on its own stamp's day, so that a trial made
  // before midnight and saved after it, or kept from an earlier day, never stores tomorrow's age.
  PersonCopy agedOn(int32_t day) const;
};

// The person `id` as the register holds it now; nothing when there is no such person.
std::optional<PersonCopy> readPerson(int32_t id, int32_t today);

// Writes the copy into a test record's person fields, which every test table names alike after
// its prefix ("JUMP1:", "TES:"): AGE, SEX, BODYWEIGHT, BWRECORDED, SUBJECTHEIGHT, HEIGHTRECORDED,
// RANK, MAJOREXERCISE, SPORT and PROFESSION.
void writePersonCopy(tables::Record& record, QStringView prefix, const PersonCopy& copy);
// The same for a test table that keeps the person's GENERALDATA group whole (the shuttle run and
// reaction tests): the group and AGE.
void writePersonGeneralData(tables::Record& record, QStringView prefix, const PersonCopy& copy);

}  // namespace kinovar::trials
