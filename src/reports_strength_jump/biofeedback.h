// The bio-feedback training program: for a training target, the loads of each force-velocity set
// (MaxPowRep1a) whose share of the 1RM falls in the target's band, one per 0.01 m/s of velocity,
// each with the power range for the bio-feedback; BioFeedback1 holds a row per set, BioFeedback2
// a row per load. BiofeedbackReport prints them grouped by set.
#pragma once
#include <QString>
#include <vector>

#include "report/report_layout.h"
#include "report/report_run.h"
#include "reports_strength_jump/force_velocity.h"
#include "reports_strength_jump/work_table_write.h"

class QWidget;

namespace kinovar::reports_strength_jump {

struct TrainingTarget {
  const char* text;
  double oneRmLow, oneRmHigh;  // % of the 1RM
  double powerLow, powerHigh;  // % of the power the fit predicts
};
// Targets 1 to 5 ("Maximal strength" .. "Muscle endurance"); nullptr for any other.
const TrainingTarget* trainingTarget(int target);
inline constexpr int kTrainingTargets = 5;

// The velocity where the force parabola c0 + c1 v + c2 v^2 reaches zero force: the smaller root
// when c2 > 0, the larger when c2 < 0, the line's zero when c2 = 0. Without a real zero the force
// never reaches 0: 5.0 (the whole scan) when it is positive at v = 0, else 0 (no loads).
double BioFeedbackVelocityLimit(const Coefficients& force);

// One proposed load of a set (a BioFeedback2 row).
struct BioFeedbackLoad {
  double velocity = 0;
  double load = 0, externalLoad = 0, oneRmPercent = 0, powerLow = 0, powerHigh = 0;
};
// What the program reads of a MaxPowRep1a row: loads in the display unit.
struct BioFeedbackSet {
  Coefficients load{}, force{};
  double oneRm = 0;
  double bodyWeightPart = 0;  // BW x PERCENTBW / 100
};
// The loads of one set for `target`, in rising velocity; none when the 1RM is 0.
std::vector<BioFeedbackLoad> bioFeedbackLoads(const BioFeedbackSet& set, const TrainingTarget& target);

// Empties BioFeedback1 and BioFeedback2 and fills them from every MaxPowRep1a row.
WorkTableOutcome BuildBioFeedbackProgram(int target);

report::ReportLayout bioFeedbackLayout(const QString& loadUnitText);
report::ReportOutcome BiofeedbackReport(QWidget* parent = nullptr);

}  // namespace kinovar::reports_strength_jump
