/*
 * Gathers the layout functions of every register browse and form into one RecordLayouts, passing
 * the functions themselves rather than the layouts they return.
 */
#include "registers/register_layouts.h"

#include "registers/emg_setups.h"
#include "registers/exercise_register.h"
#include "registers/export_file_names.h"
#include "registers/group_register.h"
#include "registers/jump_test_descriptions.h"
#include "registers/person_register.h"
#include "registers/ref_levels.h"
#include "registers/sensor_register.h"

namespace kinovar::registers {

// The picker browses (selectAthleteBrowse, standardExercisePicker, emgSetupPicker) and
// sensorLogBrowse count as browses too, but only seven forms are listed.
browse_form::RecordLayouts registerLayouts() {
  return {
      .browses = {jumpTestDescriptionBrowse, athleteBrowse, selectAthleteBrowse, groupBrowse, exerciseBrowse,
                  standardExercisePicker, sensorBrowse, sensorLogBrowse, refLevelBrowse, exportFileNameBrowse,
                  emgSetupPicker},
      .forms = {jumpTestDescriptionForm, athleteForm, groupForm, exerciseForm, sensorForm, sensorLogForm, refLevelForm},
  };
}

}  // namespace kinovar::registers
