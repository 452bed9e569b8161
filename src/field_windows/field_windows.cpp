// The field test windows handed to the menu, and the display port's close at the end.
#include <QWidget>

#include "field_test/sprint_display.h"
#include "field_windows/display_port_window.h"
#include "field_windows/run_analysis_window.h"
#include "field_windows/stair_test_window.h"
#include "field_windows/sprint_test_window.h"
#include "shell/shell_services.h"
#include "shell/window_entry_points.h"

namespace kinovar::field_windows {

void provideFieldWindows() {
  testkit::provideTestWindow<SprintTestWindow>(QStringLiteral("TestSprint"));
  testkit::provideTestWindow<RunAnalysisWindow>(QStringLiteral("TestRunAnalysis"));
  testkit::provideTestWindow<StairTestWindow>(QStringLiteral("TestStair"));
  WindowEntryPoints::provide(QStringLiteral("SelectCom2"), [](QWidget* parent) {
    SelectCom2(parent);
    return true;
  });
  shellServices().closeDisplayPort = [] { field_test::DisplayPort::instance().close(); };
}

}  // namespace kinovar::field_windows
