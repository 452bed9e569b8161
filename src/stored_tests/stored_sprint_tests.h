// The stored sprint tests (table SprintTest1, with the photocell splits in SprintTest2 and the
// velocity-meter curve in SprintTest3): the list of every test, by number or of one person; the
// form of one test with its splits and velocity-meter rows; and the form of one velocity-meter
// row, which lists its curve. Splits are only shown: a split's interval velocity depends on the
// split before it, so they are not removed one by one.
#pragma once
#include <vector>

#include "browse_form/browse_layout.h"
#include "browse_form/form_layout.h"

class QWidget;

namespace kinovar::tables {
class Record;
}

namespace kinovar::stored_tests {

// One sample of a velocity-meter curve: sample i (from 1) is taken at i x 0.01 s.
struct VelocitySample {
  float time = 0;      // s
  float distance = 0;  // m
  float velocity = 0;  // m/s
};
inline constexpr int kVelocitySamples = 1500;

// Every sample of a SprintTest3 record, zeros included.
std::vector<VelocitySample> velocitySamples(const tables::Record& curve);

browse_form::BrowseLayout sprintBrowse();
browse_form::FormLayout sprintForm();
browse_form::FormLayout velocityCurveForm();

void BrowseSprintData(QWidget* parent = nullptr);
void UpdateSprintTest1(QWidget* parent = nullptr);
void UpdateSprintTest3(QWidget* parent = nullptr);

}  // namespace kinovar::stored_tests
