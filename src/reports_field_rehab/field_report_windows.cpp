#include "reports_field_rehab/field_report_windows.h"

#include "reports_field_rehab/reaction_report_window.h"
#include "reports_field_rehab/shuttle_report_window.h"
#include "reports_field_rehab/stair_report_window.h"

namespace kinovar::reports_field_rehab {

void provideFieldReportWindows() {
  provideReactionReportWindow();
  provideShuttleReportWindow();
  provideStairReportWindow();
}

}  // namespace kinovar::reports_field_rehab
