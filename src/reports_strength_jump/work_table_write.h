// The work-table write of every report window lives with the selection pattern; the strength and
// jump reports name it here as they always have.
#pragma once
#include "report_selection/work_table_write.h"

namespace kinovar::reports_strength_jump {

using report_selection::emptyWorkTable;
using report_selection::goneTestsText;
using report_selection::notWrittenText;
using report_selection::readByKey;
using report_selection::rewriteWorkTables;
using report_selection::WorkTableOutcome;

}  // namespace kinovar::reports_strength_jump
