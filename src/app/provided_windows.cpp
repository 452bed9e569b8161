#include "app/provided_windows.h"

#include <QDialog>
#include <QWidget>

#include "conversion/conversion.h"
#include "setup/default_setting.h"
#include "shell/window_entry_points.h"
#include "jump_windows/jump_test_window.h"
#include "field_windows/reaction_test_window.h"
#include "field_windows/shuttle_test_window.h"
#include "field_windows/sprint_test_window.h"
#include "field_windows/spin_test_window.h"
#include "field_windows/tapping_test_window.h"
#include "link_windows/link_windows.h"
#include "load_windows/load_test_window.h"
#include "multichannel_windows/advanced_test_window.h"
#include "multichannel_windows/platform_test_window.h"
#include "multichannel_windows/rehab_test_window.h"
#include "file_windows/file_windows.h"
#include "registers/register_windows.h"
#include "stored_tests/stored_test_windows.h"
#include "report/report_printer.h"
#include "reports_strength_jump/jump_report_window.h"
#include "reports_strength_jump/power_report_window.h"
#include "reports_field_rehab/field_report_windows.h"
#include "curve_windows/adv_report_exports.h"
#include "curve_windows/advanced_report_window.h"
#include "curve_windows/platform_report_window.h"

namespace kinovar {

namespace {

// A window called directly that has no result of its own for the caller.
template <void (*Window)()>
bool callWindow(QWidget*) {
  Window();
  return true;
}

}  // namespace

void provideWindows() {
  using W = WindowEntryPoints;
  // Measuring-unit link service windows.
  W::provide(QStringLiteral("SelectComPort"), callWindow<SelectComPort>);
  W::provide(QStringLiteral("TestComm"), callWindow<TestComm>);
  W::provide(QStringLiteral("TestCommV5"), callWindow<TestCommV5>);
  W::provide(QStringLiteral("TestCommCheckStation"), callWindow<TestCommCheckStation>);
  W::provide(QStringLiteral("KinovarDownload_V4"), callWindow<KinovarDownload_V4>);
  W::provide(QStringLiteral("KV5_Download"), callWindow<KV5_Download>);
  W::provideThread(QStringLiteral("RuzevaCaptureOCX"), [](ThreadContext& context) -> QWidget* {
    return static_cast<QWidget*>(RuzevaCaptureOCX(context));
  });

  // Data check and conversion at a version change, and the copy of an earlier data folder.
  W::provide(QStringLiteral("CheckFilesConsistency"), [](QWidget* parent) {
    return conversion::CheckFilesConsistency(parent);
  });
  W::provide(QStringLiteral("AskCopyDataFolder"), [](QWidget* parent) {
    conversion::AskCopyDataFolder(parent);
    return true;
  });

  // Global application setup.
  W::provide(QStringLiteral("DefaultSetting"), DefaultSetting);

  // Registers, stored-test browses and forms, and the windows around files.
  registers::provideRegisterWindows();
  stored_tests::provideStoredTestWindows();
  file_windows::provideFileWindows();

  // The load test window.
  load_windows::provideLoadWindows();

  // The jump test window.
  jump_windows::provideJumpWindows();

  // The sprint test window, its earlier tests and the external display's port.
  field_windows::provideFieldWindows();
  // The flywheel test window.
  field_windows::provideSpinWindows();
  // The shuttle run and reaction test windows.
  field_windows::provideShuttleWindow();
  field_windows::provideReactionWindow();
  field_windows::provideTappingWindows();
  // The rehab test window.
  multichannel_windows::provideRehabWindow();
  // The advanced test window.
  multichannel_windows::provideAdvancedWindows();
  // The force-platform test window.
  multichannel_windows::providePlatformWindow();

  // The jump report window.
  reports_strength_jump::provideJumpReportWindow();

  // The power and endurance report window.
  reports_strength_jump::providePowerReportWindow();

  // The field and rehab test reports.
  reports_field_rehab::provideFieldReportWindows();

  // The advanced curve window.
  curve_windows::provideCurveWindows();
  curve_windows::installAdvancedReportExports();
  // The force plate curve window.
  curve_windows::providePlatformReportWindow();

  // The printer set-up of the report engine ("P&rint Setup...").
  W::provide(QStringLiteral("PrintSetup"), [](QWidget* parent) { return report::PrintSetup(parent); });
}

}  // namespace kinovar
