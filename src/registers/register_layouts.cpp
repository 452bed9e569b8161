#include "records/record_layouts.h"

#include "records/advanced_tests.h"
#include "records/endurance_sets.h"
#include "records/exercise_register.h"
#include "records/export_file_names.h"
#include "records/force_platform_tests.h"
#include "records/group_register.h"
#include "records/jump_test_descriptions.h"
#include "records/max_power_trials.h"
#include "records/person_register.h"
#include "records/ref_levels.h"
#include "records/sensor_register.h"
#include "records/stored_flywheel_tests.h"
#include "records/stored_jump_tests.h"
#include "records/stored_rehab_reaction.h"
#include "records/stored_shuttle_running.h"
#include "records/stored_sprint_tests.h"

namespace kinovar::records {

RecordLayouts recordLayouts() {
  return {
      .browses = {jumpTestDescriptionBrowse, athleteBrowse, selectAthleteBrowse, groupBrowse, exerciseBrowse,
                  standardExercisePicker, sensorBrowse, sensorLogBrowse, refLevelBrowse, exportFileNameBrowse,
                  advancedBrowse, forcePlatformBrowse, maxPowerBrowse, rehabBrowse, reactionBrowse, shuttleBrowse,
                  runAnalyseBrowse, enduranceSetBrowse, jumpBrowse, flywheelBrowse, flywheelLogBrowse, sprintBrowse},
      .forms = {jumpTestDescriptionForm, athleteForm, groupForm, exerciseForm, sensorForm, sensorLogForm, refLevelForm,
                advancedForm, forcePlatformForm, maxPowerTrialForm, rehabForm, reactionForm, reactionTrialForm,
                shuttleForm, runAnalyseForm, enduranceSetForm, jumpForm, flywheelForm, flywheelRepForm, flywheelLogForm,
                sprintForm, velocityCurveForm},
  };
}

}  // namespace kinovar::records
