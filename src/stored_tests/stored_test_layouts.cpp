/*
 * Gathers every stored-test layout builder into one RecordLayouts value: twelve browse builders
 * and fifteen form builders, drawn from the stored-test modules.
 */
#include "stored_tests/stored_test_layouts.h"

#include "stored_tests/advanced_tests.h"
#include "stored_tests/endurance_sets.h"
#include "stored_tests/force_platform_tests.h"
#include "stored_tests/max_power_trials.h"
#include "stored_tests/stored_flywheel_tests.h"
#include "stored_tests/stored_jump_tests.h"
#include "stored_tests/stored_rehab_reaction.h"
#include "stored_tests/stored_shuttle_running.h"
#include "stored_tests/stored_sprint_tests.h"

namespace kinovar::stored_tests {

// Stores the functions themselves, not layouts built from them.
browse_form::RecordLayouts storedTestLayouts() {
  return {
      .browses = {advancedBrowse, forcePlatformBrowse, maxPowerBrowse, rehabBrowse, reactionBrowse, shuttleBrowse,
                  runAnalyseBrowse, enduranceSetBrowse, jumpBrowse, flywheelBrowse, flywheelLogBrowse, sprintBrowse},
      .forms = {advancedForm, forcePlatformForm, maxPowerTrialForm, rehabForm, reactionForm, reactionTrialForm,
                shuttleForm, runAnalyseForm, enduranceSetForm, jumpForm, flywheelForm, flywheelRepForm, flywheelLogForm,
                sprintForm, velocityCurveForm},
  };
}

}  // namespace kinovar::stored_tests
