// The rows of the choice-rule table: one per live test family, each a road through its window
// with a script of its own, played at the unit's own pace in simulated time (choice_play.h).
#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "choice_play.h"

namespace kinovar::choice_rule {

struct ChoiceRow {
  std::string name;  // a test name: letters and digits
  std::string family;  // the live family it plays (familiesOf())
  const char* procedure = "";
  int model = 2;  // the unit model; 0 for a window without a unit, 1 the serial unit
  const char* script = nullptr;
  // What the window reads when it opens, written before it opens (a setting, a sensor).
  std::function<void()> settings{};
  // With Ann chosen, before the unit's line starts: what makes the window measure (an exercise,
  // a test type, a sensor, the cells of a course).
  std::function<void(ChoicePlay&)> prepare{};
  // A choice besides the person that the window needs before it measures, which the operator may
  // make while the unit already sends (the tapping pads' sensors): the settings the window opens
  // without it (written before it opens), and the choice made (null: the person is the only one).
  std::function<void()> withoutLateChoice{};
  std::function<void(ChoicePlay&)> makeLateChoice{};
  // The START that waits before its trial is stored (null: none).
  std::function<void(ChoicePlay&)> startWaits{};
  // The operator's START of the measurement (null: the unit's script begins it).
  std::function<void(ChoicePlay&)> start{};
  // What the person does that no unit sends (the reaction test's answers), every tick.
  std::function<void(ChoicePlay&)> everyTick{};
  // The measurements listed for the choices shown (a lift, a jump, a split, a step, a row).
  std::function<size_t(ChoicePlay&)> listed{};
  // Saves what is listed, as the window's save button does.
  std::function<void(ChoicePlay&)> save{};
  // How many trials must be listed before the save stores the test (the tapping test's two rows).
  size_t savesFrom = 1;
  // Whether the test listed has ended, for a family whose save takes a test only then (the rebound
  // test); none: the save takes what is listed.
  std::function<bool(ChoicePlay&)> ended{};
  // The row's save asks the operator a question before it stores (false: it stores at once, as
  // the stair, flywheel and tapping saves do).
  bool saveAsks = true;
  const char* table = "";        // where the save stores a test ...
  const char* personField = "";  // ... under this person
  // The field of that table that keeps the time of day a measurement was made, where the family
  // keeps it (null: the test stores the time of its save).
  const char* madeTime = nullptr;
  const char* statusLine = "STATUSLINE";  // where the window says what ended
  // The window's own test type control: another type than prepare chose (null: it has none);
  // whether the control took it (false while it is closed, or when a question kept the type).
  std::function<bool(ChoicePlay&)> otherType{};
  // The type prepare chose, chosen again.
  std::function<void(ChoicePlay&)> ownType{};
  // The test type only labels what is listed (the running analysis' recording method): rows listed
  // stay with the type the operator corrects.
  bool typeLabelsTheRows = false;
  const char* otherExercise = nullptr;  // another exercise of the list (null: no exercise list)
  const char* exerciseField = nullptr;  // where the save stores the exercise chosen
  // The figures, listed (by their column's header) or stored (by their field), that count from the
  // moment the family armed, so that only their differences are the person's (the discrete
  // tapping test's t runs from its reset).
  std::vector<const char*> fromArming{};
  // The operator's reset, after which the family measures again (null: none needed, it waits for
  // the line to be still).
  std::function<void(ChoicePlay&)> reset{};
  double duration = 0;  // the script seconds of the road
  // The family's lists are closed while a measurement is under way and until it is saved.
  bool listsClosedWhileUnderWay = false;
  // The unit's line is events (the mat and the photocells) rather than frames at a rate: for a
  // window whose set-up changes the unit's mode (the jump window's force platform).
  std::optional<bool> events{};
};

inline void PrintTo(const ChoiceRow& row, std::ostream* os) { *os << row.name; }

// The live families the program provides: every procedure whose window is a live test window,
// and within a window each way it measures (a sprint's start modes, a tapping test's contact
// rules, the jump types' rules and the force platform, the rehab test's types).
std::vector<std::string> familiesOf(const std::vector<std::pair<QString, const QMetaObject*>>& provided);

std::vector<ChoiceRow> jumpLoadRows();
std::vector<ChoiceRow> multichannelRows();
std::vector<ChoiceRow> fieldRows();
std::vector<ChoiceRow> everyRow();

}  // namespace kinovar::choice_rule
