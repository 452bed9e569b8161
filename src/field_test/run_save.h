// The running analysis's settings (subkey RunAnalyseSetup) and its save: one RunAnalyse1 header
// with the run's person as the register holds them on the day, and one RunAnalyse2 row per
// contact or flight time, in one transaction.
#pragma once
#include <QString>

#include "field_test/run_analysis.h"
#include "trials/test_clock.h"
#include "trials/window_settings.h"

namespace kinovar::field_test {

inline const QString kRunAnalyseSetupKey = QStringLiteral("RunAnalyseSetup");

// Binds the settings in their stored order; a value missing, not a number or 0 reads as its
// default.
void bindRunAnalysisSetup(trials::WindowSettings& settings, RunAnalysisSetup& setup);

enum class RunSaved { Declined, Saved, Failed };

// Asks "Session will be saved. OK?"; on Yes stores the run whole or not at all (a failure is told
// with its cause). A run not yet ended is stored with TotalTime and AVGVEL 0. Nothing is stored
// without rows; without a person the save fails with "Select subject to test".
RunSaved SaveRunAnalysis(const RunAnalysis& run, int32_t group, const trials::TestClock& clock);

}  // namespace kinovar::field_test
