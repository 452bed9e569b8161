// The standard exercises and the sports the program ships, in the words of each language that
// has files of its own: one source for every lang\STD<code> and lang\SPO<code> file, so ids,
// kinds and settings agree in every language. The body-weight shares come from the segment
// table that docs/standard-exercises.md cites.
#pragma once
#include <QString>
#include <vector>

namespace kinovar::tables {

// The languages whose reference files carry their own words, by the code in the file name:
// English (ENU, and the blank code that French and Swedish read), German, Italian, Norwegian.
enum class ReferenceLanguage { English, German, Italian, Norwegian };
ReferenceLanguage referenceLanguageOf(const QString& code);

struct Words {
  const char* english;
  const char* german;
  const char* italian;
  const char* norwegian;
  QString in(ReferenceLanguage language) const;
};

struct StandardExerciseRow {
  int id;
  short kind;            // as MAC:MACHINETYPE: 1 load machine ... 7 ergometer; 0 for the own exercise
  short characteristic;  // flywheel: 1 angle increasing, 2 decreasing through concentric work
  float inertia;         // flywheel inertia, kg m^2
  int bodyWeightPercent;  // kinds 1 and 2: share of the body weight moved; kind 7: Wingate load, g/kg
  Words name;            // at most 30 characters
  Words details;
};

struct SportRow {
  int id;
  Words name;  // at most 40 characters
};

const std::vector<StandardExerciseRow>& standardExercises();
const std::vector<SportRow>& standardSports();

}  // namespace kinovar::tables
