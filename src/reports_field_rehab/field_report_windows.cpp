#include "reports_field_rehab/field_report_windows.h"

#include "reports_field_rehab/sprint_report_window.h"

namespace kinovar::reports_field_rehab {

void provideFieldReportWindows() {
  provideSprintReportWindow();
}

}  // namespace kinovar::reports_field_rehab
