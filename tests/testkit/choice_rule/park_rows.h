// The rows of the parking table: one per live test family, saying what the family keeps of a
// person's measurements when another person is chosen in the middle of them, and for a family that
// keeps them a road through its window with a script of its own, played at the unit's own pace in
// simulated time (choice_play.h).
#pragma once
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "choice_rows.h"

namespace kinovar::choice_rule {

// What a family keeps of a person's set (the rows of a test under way) across a change of person.
enum class Keeps {
  Nothing,          // no set spans a change: `why` says what closes or asks instead
  GoesOn,           // parked with the person, brought back, and it takes measurements again
  EndsAtTheChange,  // the change ends it (`why`); parked with the person, it comes back ended, whole
};

struct ParkRow {
  std::string family;  // as familiesOf() names it
  Keeps keeps = Keeps::Nothing;
  const char* why = "";
  // The road, for a family that keeps a set: Ann chosen, the set begun by the script or by
  // `road.start`, its measurements counted by `road.listed` and stored by `road.save`.
  ChoiceRow road{};
  // The start of each row listed, in seconds of the set's own clock, for a set that keeps one.
  std::function<std::vector<double>(ChoicePlay&)> times{};
};

inline void PrintTo(const ParkRow& row, std::ostream* os) { *os << row.family; }

std::vector<ParkRow> everyParkRow();
// The load test's endurance set on encoder_endurance.txt: the exercise Squat, the test type given.
ChoiceRow enduranceRoad(int testType);
std::vector<double> enduranceTimes(ChoicePlay& p);

}  // namespace kinovar::choice_rule
