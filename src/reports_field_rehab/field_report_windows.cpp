#include "reports_field_rehab/field_report_windows.h"

namespace kinovar::reports_field_rehab {

void provideFieldReportWindows() {
}

}  // namespace kinovar::reports_field_rehab
