#include "reports_field_rehab/field_report_windows.h"

#include "reports_field_rehab/run_report_window.h"

namespace kinovar::reports_field_rehab {

void provideFieldReportWindows() {
  provideRunReportWindow();
}

}  // namespace kinovar::reports_field_rehab
