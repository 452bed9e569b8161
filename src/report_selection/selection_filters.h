// The filters every report selection window puts above its list of stored tests: the group, the
// person and the period. A window reads its test table once and asks `passes()` of each record;
// the group's members and the persons' names are read once per refill, not per record.
#pragma once
#include <QHash>
#include <QSet>
#include <QString>
#include <cstdint>

namespace kinovar::report_selection {

inline constexpr int32_t kAllPersons = -599;  // the group choice "All persons": no group filter

struct SelectionFilters {
  int32_t groupId = kAllPersons;
  bool limitToPerson = false;
  int32_t personId = 0;  // 0 when no person is chosen: nothing passes while limited to a person
  bool limitToPeriod = false;
  int32_t dateFrom = 0;  // both ends inclusive; From 0 keeps everything up to To
  int32_t dateTo = 0;
};

// The filters made ready for one refill.
class FilterCheck {
 public:
  // Reads the members of the chosen group (Group2), unless every person is chosen.
  explicit FilterCheck(const SelectionFilters& filters);
  bool passes(int32_t personId, int32_t date) const;

 private:
  SelectionFilters filters_;
  QSet<int32_t> members_;
};

// What a list row shows of a test's person, read from ATHLETE once per refill.
struct PersonFacts {
  QString name;
  int16_t majorExercise = 0;  // ATH:MAJOREXERCISE, 2 = speed/strength training
};

class PersonDirectory {
 public:
  PersonDirectory();  // reads ATHLETE
  // A person missing from ATHLETE gives a blank name.
  const PersonFacts& of(int32_t personId) const;

 private:
  QHash<int32_t, PersonFacts> persons_;
  PersonFacts missing_;
};

}  // namespace kinovar::report_selection
