/*
 * Holds the sprint window's start-mode choices and default cell distances, and loads a SprintSetup
 * from the window settings with range fixes. PlanCells changes the setup itself: it turns off
 * lastEqualFirst outside first-photocell mode and caps the cells on a closed course. It then
 * derives the lap's cell positions and the total distance through UpdateTotDistance. cellLabel
 * uses the same closed-course test to name the repeated first cell.
 */
#include "field_test/sprint_setup.h"

#include <algorithm>
#include <limits>

#include "platform/shown_text.h"
#include "trials/window_settings.h"

namespace kinovar::field_test {
namespace {

constexpr std::array<StartModeChoice, 3> kStartModes{{
    {StartMode::Contact, shownText("Speed, start timer at mat/switch contact")},
    {StartMode::Release, shownText("Speed, start timer at mat/switch release")},
    {StartMode::FirstPhotocell, shownText("Speed, start timer at first photo cell")},
}};

// Default distance of cell k is element k-1; the constructor and the PhotoCell bindings both rely
// on that offset.
constexpr std::array<int32_t, kMaxPhotocells> kDefaultDistances = {5,  10, 15, 20,  30,  40,  50,  60,  70,
                                                                   80, 90, 100, 110, 120, 130, 140, 150, 160};
constexpr int32_t kDefaultCells = 6;
constexpr int32_t kDefaultStartMode = 2;
constexpr int32_t kDefaultMeasuringDistance = 100;
constexpr int32_t kClosedCourseCells = kMaxPhotocells - 1;  // its last position is the first cell again

// A stored value of 0 reads as the default too.
void bindNonZero(trials::WindowSettings& settings, const char* name, int32_t& value, int32_t fallback, int32_t low,
                 int32_t high) {
  settings.bind(QString::fromLatin1(name), &value, fallback, low, high);
  // For example, a stored PhotoCell3 of 0 becomes 15.
  if (value == 0) value = fallback;
}

}  // namespace

std::span<const StartModeChoice> sprintStartModes() { return kStartModes; }

// Copies into distance[1..18]; element 0 and element 19 stay zero from the value-initialised
// array.
SprintSetup::SprintSetup() { std::copy(kDefaultDistances.begin(), kDefaultDistances.end(), distance.begin() + 1); }

void bindSprintSetup(trials::WindowSettings& settings, SprintSetup& setup) {
  constexpr int32_t kAny = std::numeric_limits<int32_t>::max();
  // Bound with no real range, so that the next two lines decide. A stored 0 or a negative value
  // becomes 6, and 25 becomes 18.
  settings.bind(QStringLiteral("NoOfPhotoCells"), &setup.cells, kDefaultCells, -kAny, kAny);
  if (setup.cells <= 0) setup.cells = kDefaultCells;
  setup.cells = std::min(setup.cells, int32_t(kMaxPhotocells));  // the cells' arrays end there
  bindNonZero(settings, "TestTypePos", setup.testTypePos, kDefaultStartMode, 0, 3);
  // Keys PhotoCell1 to PhotoCell18, each allowed 0 to 999.
  for (int k = 1; k <= kMaxPhotocells; ++k)
    bindNonZero(settings, QStringLiteral("PhotoCell%1").arg(k).toLatin1().constData(), setup.distance[size_t(k)],
                kDefaultDistances[size_t(k - 1)], 0, 999);
  bindNonZero(settings, "StartMode", setup.startMode, kDefaultStartMode, 0, 3);
  // Bound plainly, not through bindNonZero, because 0 (meter off) must stay 0.
  settings.bind(QStringLiteral("UseVelocityMeter"), &setup.useVelocityMeter, 0, 0, 1);
  settings.bind(QStringLiteral("SensorDescr"), &setup.sensorDescr, QString());
  bindNonZero(settings, "MeasuringDistance", setup.measuringDistance, kDefaultMeasuringDistance, 0, kAny);
}

CellPlan PlanCells(SprintSetup& setup) {
  CellPlan plan;
  // Closed courses exist only in first-photocell mode; clearing the flag keeps closedCourse()
  // false for the rest of this call and afterwards.
  if (setup.mode() != StartMode::FirstPhotocell) setup.lastEqualFirst = false;
  if (setup.closedCourse()) {
    // Cells 18 becomes 17 and gives 18 positions; cells 6 gives 7, the last being the first cell
    // passed again.
    setup.cells = std::min(setup.cells, kClosedCourseCells);
    plan.cellsInUse = setup.cells + 1;
    plan.lapsDone = 0;
  } else {
    plan.cellsInUse = setup.cells;
    plan.lapsDone = setup.cycles;
  }
  plan.totalDistance = UpdateTotDistance(setup, plan.cellsInUse);
  return plan;
}

int32_t UpdateTotDistance(const SprintSetup& setup, int32_t cellsInUse) {
  // Guards the array index; any count outside 1 to 18 gives 0.
  if (cellsInUse < 1 || cellsInUse > kMaxPhotocells) return 0;
  const int32_t last = setup.distance[size_t(cellsInUse)];
  // Closed course with 3 cycles and distance[7] = 50 gives 150; an open course gives
  // distance[cellsInUse].
  return setup.closedCourse() ? setup.cycles * last : last;
}

QString cellLabel(const SprintSetup& setup, int32_t cellsInUse, int k) {
  // For example, with 7 positions on a closed course, position 7 shows "#1".
  return QStringLiteral("#%1").arg(setup.closedCourse() && k == cellsInUse ? 1 : k);
}

}  // namespace kinovar::field_test
