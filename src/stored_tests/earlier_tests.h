// "All earlier tests": one row per stored test of a person, gathered from every kind of test
// header, so the operator sees what a person has done before testing again.
#pragma once
#include <QString>
#include <cstdint>
#include <vector>

class QWidget;

namespace kinovar::stored_tests {

struct EarlierTest {
  QString testType;
  QString exercise;
  int32_t date = 0;  // day number
  int32_t time = 0;  // hundredths since midnight
  QString condition;
  double externalLoad = 0;  // in the display unit
  QString comments;
};

// The person's tests, sorted by test type, exercise, date, time and load. A table that cannot be
// read adds no rows.
std::vector<EarlierTest> collectEarlierTests(int32_t personId);

// Shows the list of one person; it only shows and closes.
void AllEarlierTests(const QString& name, int32_t personId, QWidget* parent = nullptr);
// The same for the current ATHLETE record (the person register's "Earlier tests made").
void AllEarlierTestsOfCurrentPerson(QWidget* parent = nullptr);

}  // namespace kinovar::stored_tests
