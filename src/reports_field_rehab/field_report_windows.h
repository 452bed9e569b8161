// Hands the field and rehab report windows to the shell under their procedure names.
#pragma once

namespace kinovar::reports_field_rehab {

void provideFieldReportWindows();

}  // namespace kinovar::reports_field_rehab
