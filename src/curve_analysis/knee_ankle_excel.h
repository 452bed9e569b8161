// "Analyze and send to Excel" of the advanced curve window: the knee and ankle analysis of the
// marked flywheel tests into a new workbook outside the Excel session. One sheet per person (in
// list order, a new sheet whenever the person changes), one block of columns per day, one row per
// test of that day (a set, at most four to a block: a fifth starts the next block) and one column
// per repetition, for every value of the report.
//
//   KneeAnkleAnalysisToExcel({.report = KneeAnkleReport::Standard, .maxReps = 7}, markedTests, exercise);
//
// GUI thread only (the workbook and the message).
#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>

#include "curve_analysis/knee_ankle_analysis.h"

namespace kinovar::curve_analysis {

// The choices of the window's Merlaine tab.
struct KneeAnkleChoices {
  KneeAnkleReport report = KneeAnkleReport::Standard;
  MuscleSet muscles = MuscleSet::Thigh;
  int maxReps = 7;
  AngleRange range{};     // the within-angle-range report only
  float emgDivisor;  // raw EMG words per mV, the calling window's: no default fits every unit
  int32_t loadUnit = 1;  // the window's load unit, as loading converts loads
};

// The value captions of the report and muscle set, in column-block order (27 or 22), each followed
// by the angle interval text in the within-angle-range report.
QStringList kneeAnkleCaptions(const KneeAnkleChoices& choices);

// Analyses `tests` (test numbers in order) into a new workbook. A test that cannot be read or
// loaded is left out, and the tests left out are named in one message; a test without a flywheel
// encoder has no repetitions. `exercise` is the exercise the window shows (GLO:EXERCISE). A file
// that cannot be written is the spreadsheet layer's one message.
void KneeAnkleAnalysisToExcel(const KneeAnkleChoices& choices, std::span<const int32_t> tests,
                              const QString& exercise);

}  // namespace kinovar::curve_analysis
