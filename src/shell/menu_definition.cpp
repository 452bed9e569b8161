/*
 * Holds the main menu as one static table of rows, built on first call and kept for the program's
 * run, so the pointers that menuItem returns stay valid. Each row names its parent by control
 * number. menuItem finds a row by scanning the table, and shownMenuPath climbs from a row through
 * menuItem up to the bar, collecting translated texts. The frame builds its menu from the same
 * table in row order, which is why every menu row stands above the rows it contains.
 */
#include "shell/menu_definition.h"

#include <QStringList>
#include <cstring>

#include "translation/tp_str.h"

namespace kinovar {

namespace {

using A = MenuAction;
// It is given as a row's last field; rows that leave it out keep the struct's default of false.
constexpr bool kHidden = true;

}  // namespace

const std::vector<MenuItem>& mainMenu() {
  // Outside separators, every control number appears once, and each parent number points at a Menu
  // row placed earlier. Rows with parent 0 stand on the bar, including the hidden service items at
  // the end.
  static const std::vector<MenuItem> items = {
      {-1, 0, "FILEMENU", "&File", nullptr, A::Menu, nullptr},
      {-2, -1, "ITEM13", "&Person file", "Register subject to be tested", A::Thread, "BrowseAthletes"},
      {-3, -1, "FILEGROUPS", "&Groups", nullptr, A::Thread, "BrowseGroup"},
      {0, -1, "", "", nullptr, A::Separator, nullptr},
      {-4, -1, "FILEEXRECISES", "&Exercises", nullptr, A::Menu, nullptr},
      {-5, -4, "FILEEXCERSISEDESCRIPTION", "General &Exercise Description", "Description of exercise to perform",
       A::Thread, "BrowseExercise"},
      {-6, -4, "FILEDEFINEEXERCISESJUMPEXERCISEDESCRIPTION", "&Jump Exercise Description", nullptr, A::Thread,
       "BrowseJumpTestDescription"},
      {0, -1, "", "", nullptr, A::Separator, nullptr},
      {-7, -1, "SENSORREGISTRATION", "&Sensor Registration and calibration", nullptr, A::Thread, "BrowseSensor"},
      {0, -1, "", "", nullptr, A::Separator, nullptr},
      {-8, -1, "FILEIMPORTDATA", "&Import Data", nullptr, A::Call, "DataFileImport"},
      {0, -1, "", "", nullptr, A::Separator, nullptr},
      {-9, -1, "FILEDATAFILES", "&Data Files", "Stored test data", A::Menu, nullptr},
      {-10, -9, "FILEDATAFILESLOADMACHINE", "L&oad Machine Test Data", "Test data based on tests on load machines",
       A::Menu, nullptr},
      {-11, -10, "MAXPOWDATA", "Max &Power Test Data", nullptr, A::Call, "BrowseMaxPowerTest"},
      {-12, -10, "TRAININGDATA", "Muscle &Training / Endurance Data", nullptr, A::Call, "BrowseTRAIN1"},
      {-13, -9, "FILEDATAFILESITEM58", "Re&hab test data", nullptr, A::Call, "BrowseRehab"},
      {-14, -9, "FILEDATAFILESADVANCEDTESTDATA", "&Advanced test data", nullptr, A::Call, "BrowseAdvanced"},
      {-15, -9, "JUMPTESTDATA", "&Jump test data", nullptr, A::Call, "BrowseJumpData"},
      {-16, -9, "SPRINTTESTDATA", "&Sprint test data", nullptr, A::Call, "BrowseSprintData"},
      {-17, -9, "FILEDATAFILESRUNNINGANALYSIS", "&Running analysis", nullptr, A::Call, "BrowseRunAnalyse"},
      {-18, -9, "FILEDATAFILESYOYOTESTS", "&VuVe tests", nullptr, A::Menu, nullptr},
      {-19, -18, "FILEDATAFILESYOYOTESTSYOYOMULTIGYMTESTDATA", "VuVe &Multi Gym test data", nullptr, A::Call,
       "BrowseVuVeSpin1"},
      {-20, -18, "FILEDATAFILESYOYOTESTSYOYOMULTIGYMLOG", "VuVe Multi Gym &Log", nullptr, A::Call,
       "BrowseVuVeSpinLog"},
      {-21, -9, "FILEDATAFILESFORCEPLATFORMTESTDATA", "&Force platform test data", nullptr, A::Call,
       "BrowseForcePlatform"},
      {-22, -9, "FILEDATAFILESREACTIONTESTDATA", "Rea&ction test data", nullptr, A::Call, "BrowseReaction"},
      {-23, -9, "FILEDATAFILESSHUTTLERUNTESTDATA", "Sh&uttle run test data", nullptr, A::Call, "BrowseShuttle"},
      {0, -1, "", "", nullptr, A::Separator, nullptr},
      {-24, -1, "PRINTSETUP", "P&rint Setup...", "Setup Printer", A::Call, "PrintSetup"},
      {0, -1, "", "", nullptr, A::Separator, nullptr},
      {-25, -1, "EXIT", "E&xit Kinovar", "Exit this application", A::Exit, nullptr},

      {-26, 0, "REPORTS", "&Reports", nullptr, A::Menu, nullptr},
      {-27, -26, "REPORTSITEM47", "Report - &Power and force/velocity", nullptr, A::Call, "SetupBasicLoadReport"},
      {-28, -26, "REPORTSREPORTREHABTEST", "Report - Re&hab test", nullptr, A::Call, "RehabReport"},
      {-29, -26, "REPORTSADVANCEDREPORT", "Report - &Advanced Tests", nullptr, A::Call, "AdvancedReportR2"},
      {-30, -26, "REPORTSJUMP", "Report - &Jump Tests (Bosco test)", nullptr, A::Call, "SetupJumpTestReport"},
      {-31, -26, "REPORTSSPRINT", "Report - &Sprint Tests", nullptr, A::Call, "SetupSprintTestReport"},
      {-32, -26, "REPORTSRUNNING", "Report - &Running analysis", nullptr, A::Call, "SetupRunAnalyseReport"},
      {-33, -26, "REPORTSREPORTOMYOYOMULTIGYM", "Report - VuVe &MultiGym", nullptr, A::Call, "VuVeSpinGraph"},
      {-34, -26, "REPORTSREPORTONFORCEPLATFORMTESTS", "Report - &Force platform tests", nullptr, A::Call,
       "ForcePlatformReportR2"},
      {-35, -26, "REPORTSREPORTONSTAIRTESTS", "Report - S&tair tests", nullptr, A::Call, "SetupStairTestReport",
       kHidden},
      {-36, -26, "REPORTSREPORTREACTIONTIMETEST", "Report - Rea&ction time test", nullptr, A::Call,
       "SetupReactionTimeReport"},
      {-37, -26, "REPORTSREPORTSHUTTLERUNTEST", "Report - Sh&uttle run test", nullptr, A::Call,
       "SetupShuttleTestReport"},
      {-38, -26, "REPORTSREPORTFITTSTEST", "Report - Fitts test", nullptr, A::Call, "SetupFittsReport"},

      {-39, 0, "MAKEANEWTEST", "&Make a new test", nullptr, A::Menu, nullptr},
      {-40, -39, "TESTLOADBASIC", "&Power and force/velocity", nullptr, A::Call, "TestLoadBasic"},
      {-41, -39, "MAKEANEWTESTITEM53", "Re&hab test", nullptr, A::Call, "TestRehab"},
      {-42, -39, "MAKEANEWTESTADVANCEDTEST", "&Advanced test", nullptr, A::Call, "TestAdvanced"},
      {-43, -39, "TESTJUMP", "&Jump test on Contact mat (Bosco test)", nullptr, A::Call, "TestJump"},
      {-44, -39, "TESTSPRINT", "&Sprint test", nullptr, A::Call, "TestSprint"},
      {-45, -39, "TESTRUN", "&Running analysis", nullptr, A::Call, "TestRunAnalysis"},
      {-46, -39, "MAKEANEWTESTYOYOMULTI", "VuVe &Multi Gym", nullptr, A::Call, "TestVuVeSpin"},
      {-47, -39, "MAKEANEWTESTFORCEPLATFORM", "&Force platform", nullptr, A::Call, "TestForcePlatform"},
      {-48, -39, "MAKEANEWTESTSTAIRTEST", "S&tair test", nullptr, A::Call, "TestStair", kHidden},
      {-49, -39, "MAKEANEWTESTREACTIONTIME", "Rea&ction time", nullptr, A::Call, "TestReaction"},
      {-50, -39, "MAKEANEWTESTSUTTLERUNTEST", "Sh&uttle run test", nullptr, A::Call, "TestShuttle"},
      {-51, -39, "MAKEANEWTESTFITTSTEST", "F&itts test", nullptr, A::Call, "FittsTest"},

      {-52, 0, "HELPSYSTEMMAINTENANCE", "&System", nullptr, A::Menu, nullptr},
      {-53, -52, "SYSTEMDEFAULTSETTINGS", "&System setup", nullptr, A::Call, "DefaultSetting"},

      {-54, 0, "HELP", "&Help", "Help pages", A::Menu, nullptr},
      {-55, -54, "HELP", "&Help", "Contents of the help pages", A::HelpContents, nullptr},
      {-56, -54, "HELPABOUTKINOVAR", "&About Kinovar", nullptr, A::Thread, "AboutWindow"},

      // Service items on the bar itself; only the key chords ever show -58.
      {-57, 0, "TESTCOMMCHECKST", "TestComm CheckSt", nullptr, A::Call, "TestCommCheckStation", kHidden},
      {-58, 0, "TESTCOMM", "TestComm", nullptr, A::Call, "TestComm", kHidden},
      {-59, 0, "TESTCOMM5", "TestComm5", nullptr, A::Call, "TestCommV5", kHidden},
      {-60, 0, "VIDEOCAPTURE", "VideoCapture", nullptr, A::Thread, "RuzevaCaptureOCX", kHidden},
      {-61, 0, "FIRMWARE", "Firmware", nullptr, A::Call, "KinovarDownload_V4", kHidden},
      {-62, 0, "KV5DOWNLOAD", "KV5Download", nullptr, A::Call, "KV5_Download", kHidden},
  };
  return items;
}

const MenuItem* menuItem(int control) {
  // All separators carry control 0, so without this guard menuItem(0) would return the first
  // separator, whose parent is -1. shownMenuPath reaches 0 from every top-level menu, so it would
  // then climb from File back to that separator and never stop.
  if (control == 0) return nullptr;
  // A linear scan that returns the first match; it runs on every triggered menu item.
  for (const MenuItem& item : mainMenu())
    if (item.control == control) return &item;
  return nullptr;
}

QString shownMenuPath(const char* label) {
  const MenuItem* item = nullptr;
  for (const MenuItem& each : mainMenu())
    if (std::strcmp(each.label, label) == 0) item = &each;
  QStringList path;
  // Walks from the item up to the bar, prepending each text, and stops when menuItem(0) returns
  // nullptr. For example, "MAXPOWDATA" is -11 in -10 in -9 in -1, giving "File > Data Files > Load
  // Machine Test Data > Max Power Test Data" before translation. A label that is not found leaves
  // item null and the result empty.
  for (; item; item = menuItem(item->parent)) {
    QString text = translated(item->text);
    // A doubled "&&" stands for a literal ampersand, so it is parked as \x01 while single shortcut
    // marks are removed, then put back as one '&': "R&&D &Tools" becomes "R&D Tools". Translation
    // comes first, so the marks removed are those of the translated text.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&')).replace(QChar(1), QLatin1Char('&'));
    path.prepend(text);
  }
  return path.join(QStringLiteral(" > "));
}

}  // namespace kinovar
