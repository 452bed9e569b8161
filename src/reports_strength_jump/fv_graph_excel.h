// "&Table to Excel" of the force-velocity graph window: its list as a block of 13 columns in a
// workbook of its own at the session's place, one row per set below a header row, the exercise
// of the last set read in every row; the session's start row is left one row below the block.
#pragma once
#include <QString>

#include "reports_strength_jump/fv_graph_model.h"

namespace kinovar::reports_strength_jump {

// False when the workbook could not be written (the user has been told).
bool forceVelocityTableToExcel(const ForceVelocityGraph& graph, const QString& loadUnitText);

}  // namespace kinovar::reports_strength_jump
