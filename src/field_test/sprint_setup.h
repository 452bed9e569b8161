// What the sprint test is set to: the start mode, the photocells and their distances, the laps,
// the interval filter and the velocity meter; the window keeps them under "SprintSetup".
// PlanCells works out from them how many cell positions one lap has and the total distance.
#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <span>

namespace kinovar::trials {
class WindowSettings;
}

namespace kinovar::field_test {

inline constexpr int kMaxPhotocells = 18;

enum class StartMode : int32_t {
  None = 0,
  Contact = 1,        // the timer starts at the mat or switch contact
  Release = 2,        // at the release
  FirstPhotocell = 3  // at the first photocell's passage
};

// The start modes the window offers, in the order of its list, with their texts (shown translated).
struct StartModeChoice {
  StartMode mode;
  const char* text;
};
std::span<const StartModeChoice> sprintStartModes();

struct SprintSetup {
  int32_t cells = 6;        // NOOFPHOTOCELLS, 1 to 18
  int32_t testTypePos = 2;  // the row of the start-mode list
  // PHOTOCELLS: distance of cell k (1 to 18) from the start line, whole metres; [0] and [19] unused.
  std::array<int32_t, kMaxPhotocells + 2> distance{};
  int32_t startMode = 2;    // StartMode
  int32_t useVelocityMeter = 0;
  QString sensorDescr;  // the velocity meter's sensor
  int32_t measuringDistance = 100;
  // Set when the window opens, never stored.
  float intervalFilter = 0.3F;  // s
  int32_t cycles = 1;           // CYCLESTOGO, the laps of a closed course
  bool lastEqualFirst = false;  // closed course: the last passage is the first cell again

  SprintSetup();
  StartMode mode() const { return StartMode(startMode); }
  bool closedCourse() const { return mode() == StartMode::FirstPhotocell && lastEqualFirst; }
};

// Binds the settings in their stored order; a value missing or 0 reads as its default. A stored
// cell count above 18 reads as 18, below 0 as 6.
void bindSprintSetup(trials::WindowSettings& settings, SprintSetup& setup);

struct CellPlan {
  int32_t cellsInUse = 0;  // cell positions of one lap (a closed course counts the first cell twice)
  int32_t lapsDone = 0;    // 0 on a closed course, else the laps asked for, so one lap ends the run
  int32_t totalDistance = 0;  // TOTDISTANCE, m
};

// PlanCells: on a closed course the cells are capped at 17 (their positions at 18); in start
// modes 1 and 2 there is no closed course.
CellPlan PlanCells(SprintSetup& setup);
// TOTDISTANCE alone, after a distance changed.
int32_t UpdateTotDistance(const SprintSetup& setup, int32_t cellsInUse);
// The label of cell position k: "#k", the last position of a closed course "#1".
QString cellLabel(const SprintSetup& setup, int32_t cellsInUse, int k);

}  // namespace kinovar::field_test
