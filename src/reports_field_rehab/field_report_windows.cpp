/*
 * Registers every field and rehab report window with the test window kit: the spin graph window
 * directly under "VuVeSpinGraph", the other six through their own provide functions.
 */
#include "reports_field_rehab/field_report_windows.h"

#include "reports_field_rehab/spin_report_window.h"
#include "reports_field_rehab/run_report_window.h"
#include "reports_field_rehab/sprint_report_window.h"
#include "reports_field_rehab/rehab_report_window.h"
#include "reports_field_rehab/reaction_report_window.h"
#include "reports_field_rehab/shuttle_report_window.h"
#include "reports_field_rehab/stair_report_window.h"

namespace kinovar::reports_field_rehab {

void provideFieldReportWindows() {
  // The spin window is handed to provideTestWindow here under its name, while each other window's
  // provide function does the same for its own type.
  testkit::provideTestWindow<SpinReportWindow>(QStringLiteral("VuVeSpinGraph"));
  provideRunReportWindow();
  provideSprintReportWindow();
  provideRehabReportWindow();
  provideReactionReportWindow();
  provideShuttleReportWindow();
  provideStairReportWindow();
}

}  // namespace kinovar::reports_field_rehab
