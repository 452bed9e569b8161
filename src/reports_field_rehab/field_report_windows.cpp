#include "reports_field_rehab/field_report_windows.h"

#include "reports_field_rehab/rehab_report_window.h"

namespace kinovar::reports_field_rehab {

void provideFieldReportWindows() {
  provideRehabReportWindow();
}

}  // namespace kinovar::reports_field_rehab
