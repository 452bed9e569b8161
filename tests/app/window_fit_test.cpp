// Every window on the smallest screen the program is used on, 1024 by 768 pixels: each test window
// the program provides opens inside the screen with room for its title bar, stays inside it through
// every test type it lays itself out for, and maximised; a live test window shows its Save and
// Reset buttons and its status line whole all the while. The pictures go to
// build/screenshots/window_fit/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <functional>
#include <map>
#include <tuple>

#include "app/provided_windows.h"
#include "field_test/spin_save.h"
#include "field_test/tapping_test.h"
#include "field_windows/run_analysis_window.h"
#include "field_windows/stair_test_window.h"
#include "jump_test/jump_rows.h"
#include "platform/prompt.h"
#include "platform/settings_store.h"
#include "report/report_preview.h"
#include "support/on_screen.h"
#include "support/screenshots.h"
#include "support/shipped_language.h"
#include "testkit/window_life/live_windows.h"

namespace kinovar::testing {
namespace {

// Read by the test main before the application starts.
const bool kSmallScreen = qputenv("KINOVAR_TEST_SCREEN", "1024x768");

// Chooses a window's k-th way of laying itself out (k from 1); false past the last.
using LayoutChoice = std::function<bool(testkit::LiveTestWindow&, int)>;

// The window's handler given the types numbered from `first`, `count` of them.
template <class Window>
LayoutChoice numbered(int count, void (Window::*choose)(int), int first = 1) {
  return [count, choose, first](testkit::LiveTestWindow& w, int k) {
    if (k > count) return false;
    (static_cast<Window&>(w).*choose)(first + k - 1);
    return true;
  };
}

const std::map<std::string, LayoutChoice>& layoutChoices() {
  using jump_test::JumpSensor;
  using jump_test::JumpType;
  static const std::map<std::string, LayoutChoice> choices{
      {"TestJump",
       [](testkit::LiveTestWindow& w, int k) {
         auto& jump = static_cast<jump_windows::JumpTestWindow&>(w);
         if (k <= int(JumpType::Series)) {
           jump.chooseJumpType(JumpType(k));
           return true;
         }
         if (k > int(JumpType::Series) + 1) return false;
         jump.ApplySensor(JumpSensor::ForcePlatform);
         jump.chooseJumpType(JumpType::CounterMovementJump);
         return true;
       }},
      {"TestLoadBasic", numbered(3, &load_windows::LoadTestWindow::chooseTestType)},
      {"TestRehab", numbered(3, &multichannel_windows::RehabTestWindow::chooseTestType, 0)},
      {"TestForcePlatform", numbered(3, &multichannel_windows::PlatformTestWindow::chooseSwayTestType)},
      {"TestSprint", numbered(3, &field_windows::SprintTestWindow::chooseStartMode)},
      {"TestRunAnalysis", numbered(2, &field_windows::RunAnalysisWindow::chooseRecordingMethod)},
      {"TestStair", numbered(3, &field_windows::StairTestWindow::chooseTestType)},
      {"TestVuVeSpin",
       [](testkit::LiveTestWindow& w, int k) {
         if (k > 2) return false;
         static_cast<field_windows::SpinTestWindow&>(w).chooseMeasure(k == 1 ? field_test::SpinMeasure::Power
                                                                             : field_test::SpinMeasure::Work);
         return true;
       }},
      {"FittsTest",
       [](testkit::LiveTestWindow& w, int k) {
         const auto types = field_test::tappingTypes();
         if (k > int(types.size())) return false;
         static_cast<field_windows::TappingTestWindow&>(w).chooseType(types[size_t(k - 1)].id);
         return true;
       }},
  };
  return choices;
}

// Whether `control` is shown whole: inside its window, and inside every widget around it (the view
// of a scroll area among them).
bool shownWhole(const QWidget& control, const QWidget& window) {
  if (!control.isVisibleTo(&window)) return false;
  QRect rect = control.rect();
  for (const QWidget* w = &control; w != &window; w = w->parentWidget()) {
    rect.translate(w->pos());
    if (!w->parentWidget()->rect().contains(rect)) return false;
  }
  return true;
}

// What of the window's frame reaches past the screen's available area, or what of its Save and
// Reset buttons and status lines is not shown whole; empty when all is well.
QStringList outOfReach(const QWidget& w, bool live) {
  QStringList wrong = offScreen(w);
  if (!live) return wrong;
  for (const QPushButton* button : w.findChildren<QPushButton*>()) {
    const QString text = button->text().remove(QLatin1Char('&'));
    if (!button->isVisibleTo(&w) || !(text.startsWith(QLatin1String("Save")) || text == QLatin1String("Reset"))) continue;
    if (!shownWhole(*button, w)) wrong << QStringLiteral("button \"%1\" not shown whole").arg(text);
  }
  // The lists of trials show all their columns side by side, without a scroll bar to reach "tf".
  for (const QTableView* list : w.findChildren<QTableView*>()) {
    if (!list->isVisibleTo(&w) || list->model() == nullptr) continue;
    const int columns = list->horizontalHeader()->length();
    if (columns > list->viewport()->width())
      wrong << QStringLiteral("list %1: columns %2 pixels wide in %3").arg(list->objectName()).arg(columns).arg(list->viewport()->width());
  }
  int lines = 0;
  for (const char* name : {"STATUSLINE", "INFOSTRING", "INFOSTR", "FPINFO", "TRAINSTATUS", "FTMESSAGE"}) {
    const auto* line = w.findChild<QLabel*>(QString::fromLatin1(name));
    if (!line || !line->isVisibleTo(&w)) continue;
    ++lines;
    if (!shownWhole(*line, w)) wrong << QStringLiteral("%1 not shown whole").arg(QString::fromLatin1(name));
  }
  if (lines == 0) wrong << QStringLiteral("no status line shown");
  return wrong;
}

// The lists of trials that show fewer than three rows: a test runs to several trials, and a list
// squeezed under its chart to a row or two hides them behind its scroll bar.
QStringList listsTooShort(const QWidget& w) {
  constexpr int kRows = 3;
  QStringList wrong;
  for (const QTableView* list : w.findChildren<QTableView*>()) {
    if (!list->isVisibleTo(&w) || list->model() == nullptr) continue;
    const int rows = list->viewport()->height() / list->verticalHeader()->defaultSectionSize();
    if (rows < kRows) wrong << QStringLiteral("list %1 shows %2 rows").arg(list->objectName()).arg(rows);
  }
  return wrong;
}

// The drop lists whose chosen entry is cut: a type read as "RC1 - resiprok Fitts-tappetest for
// underekstr" leaves the user guessing which test runs.
QStringList choicesCut(const QWidget& w) {
  QStringList wrong;
  for (const QComboBox* box : w.findChildren<QComboBox*>()) {
    if (!box->isVisibleTo(&w) || box->currentIndex() < 0 || box->isEditable()) continue;
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = false;
    const QRect text = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    const int needed = box->fontMetrics().horizontalAdvance(box->currentText());
    if (needed > text.width())
      wrong << QStringLiteral("%1 \"%2\" in %3 of %4 pixels").arg(box->objectName(), box->currentText()).arg(text.width()).arg(needed);
  }
  return wrong;
}

void expectInReach(const QWidget& w, const char* moment, bool live) {
  QApplication::processEvents();
  const QStringList wrong = outOfReach(w, live);
  EXPECT_TRUE(wrong.isEmpty()) << moment << ": " << wrong.join(QStringLiteral("; ")).toStdString();
}

class WindowFit : public LiveWindows, public ::testing::WithParamInterface<LiveWindowRow> {};

TEST_P(WindowFit, TheLiveWindowStaysOnTheSmallScreenThroughEveryTestType) {
  ASSERT_TRUE(kSmallScreen);
  ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(1024, 768));
  ScriptedPrompts prompts;
  const QString procedure = QString::fromLatin1(GetParam().procedure);
  testkit::LiveTestWindow& w = openRow(GetParam());
  ASSERT_TRUE(w.isVisible());
  expectInReach(w, "opened", true);
  chooseAll(w);
  expectInReach(w, "person and exercise chosen", true);
  w.grab().save(screenshotPath(QStringLiteral("window_fit/%1.png").arg(procedure)));
  if (auto* tabs = w.findChild<QTabWidget*>(QStringLiteral("SHEET1"))) {
    for (int i = 1; i < tabs->count(); ++i) {
      tabs->setCurrentIndex(i);
      w.grab().save(screenshotPath(QStringLiteral("window_fit/%1-tab%2.png").arg(procedure).arg(i)));
    }
    tabs->setCurrentIndex(0);
  }
  const auto choice = layoutChoices().find(GetParam().procedure);
  for (int k = 1; choice != layoutChoices().end() && choice->second(w, k); ++k) {
    const std::string moment = "test type " + std::to_string(k);
    expectInReach(w, moment.c_str(), true);
    if (k <= 8) w.grab().save(screenshotPath(QStringLiteral("window_fit/%1-%2.png").arg(procedure).arg(k)));
  }
  w.showMaximized();
  expectInReach(w, "maximised", true);
  w.showNormal();
  expectInReach(w, "restored", true);
  window->close();
}

INSTANTIATE_TEST_SUITE_P(EveryLiveWindow, WindowFit, ::testing::ValuesIn(kLiveWindows), rowName);

// Each live window in each of the program's languages, at the font a desktop without a theme of its
// own gives (Sans Serif, 9 points at 96 dots an inch): the longer words of German and French widen
// labels, columns and grids, and the window's least size must still fit the small screen through
// every test type it lays itself out for.
struct LanguageRow {
  const char* code;
  int languageId;
};

class WindowFitInLanguage : public LiveWindows,
                            public ::testing::WithParamInterface<std::tuple<LiveWindowRow, LanguageRow>> {};

TEST_P(WindowFitInLanguage, TheLiveWindowsLeastSizeFitsTheSmallScreen) {
  ASSERT_TRUE(kSmallScreen);
  const auto& [row, language] = GetParam();
  QApplication::setFont(QFont(QStringLiteral("Sans Serif"), 9));
  ShippedLanguage shipped(home.root());
  ASSERT_TRUE(shipped.installed());
  if (language.languageId != 0) shipped.load(language.languageId);
  ScriptedPrompts prompts;
  testkit::LiveTestWindow& w = openRow(row);
  ASSERT_TRUE(w.isVisible());
  chooseAll(w);
  QApplication::processEvents();
  const QString picture = QStringLiteral("window_fit/%1/%2").arg(QLatin1String(language.code), QLatin1String(row.procedure));
  w.grab().save(screenshotPath(picture + QStringLiteral(".png")));
  EXPECT_TRUE(offScreen(w).isEmpty()) << "chosen: " << offScreen(w).join(u' ').toStdString();
  const auto choice = layoutChoices().find(row.procedure);
  for (int k = 1; choice != layoutChoices().end() && choice->second(w, k); ++k) {
    QApplication::processEvents();
    EXPECT_TRUE(offScreen(w).isEmpty()) << "test type " << k << ": " << offScreen(w).join(u' ').toStdString();
    EXPECT_TRUE(listsTooShort(w).isEmpty()) << "test type " << k << ": " << listsTooShort(w).join(u' ').toStdString();
    EXPECT_TRUE(choicesCut(w).isEmpty()) << "test type " << k << ": " << choicesCut(w).join(u' ').toStdString();
  }
  w.showMaximized();
  QApplication::processEvents();
  w.grab().save(screenshotPath(picture + QStringLiteral("-maximised.png")));
  EXPECT_TRUE(offScreen(w).isEmpty()) << "maximised: " << offScreen(w).join(u' ').toStdString();
  window->close();
}

constexpr LanguageRow kLanguages[] = {{"eng", 0}, {"deu", 1}, {"ita", 2}, {"fra", 3}, {"nor", 4}, {"swe", 5}};

INSTANTIATE_TEST_SUITE_P(EveryLanguage, WindowFitInLanguage,
                         ::testing::Combine(::testing::ValuesIn(kLiveWindows), ::testing::ValuesIn(kLanguages)),
                         [](const auto& param) {
                           return std::string(std::get<0>(param.param).procedure) + "_" + std::get<1>(param.param).code;
                         });

// The report and curve windows the program provides, opened empty as the menu opens them: at their
// own size, at the size a larger screen left them (the whole of this one, below a title bar), and
// maximised.
class ReportFit : public LiveWindows {
 protected:
  bool openReport(const QString& procedure) {
    window.reset(testkit::makeTestWindow(procedure, nullptr));
    if (!window) return false;
    window->openTest();
    window->show();
    QApplication::processEvents();
    return window->isVisible();  // a window that needs what an empty folder lacks says so and goes
  }
};

TEST_F(ReportFit, EveryReportAndCurveWindowOpensOnTheSmallScreen) {
  ScriptedPrompts prompts;
  provideWindows();
  for (const auto& [procedure, kind] : testkit::providedTestWindows()) {
    if (kind && kind->inherits(&testkit::LiveTestWindow::staticMetaObject)) continue;
    SCOPED_TRACE(procedure.toStdString());
    if (!openReport(procedure)) continue;
    expectInReach(*window, "opened", false);
    window->grab().save(screenshotPath(QStringLiteral("window_fit/%1.png").arg(procedure)));
    const QString subkey = window->settings().subkey();
    window->close();
    for (const auto& [name, value] : {std::pair{"WindowX", 1}, {"WindowY", 20}, {"WindowWidth", 1024}, {"WindowHeight", 768}})
      SettingsStore::writeInt(subkey, QString::fromLatin1(name), value);
    ASSERT_TRUE(openReport(procedure));
    expectInReach(*window, "kept from a larger screen", false);
    window->showMaximized();
    expectInReach(*window, "maximised", false);
    window->showNormal();
    const QStringList unfilled = notFillingWhenMaximised(*window);
    EXPECT_TRUE(unfilled.isEmpty()) << unfilled.join(u' ').toStdString();
    window->close();
  }
}

// A report or curve window the menu opens stands modal over the main window only: the Excel
// session window an export opens, a window of its own, takes keys and clicks while it is open
// (application-modal, as a dialog's exec() makes it unless told otherwise, it blocked that too).
TEST_F(ReportFit, EveryWindowTheMenuOpensBlocksOnlyTheMainWindow) {
  provideWindows();
  QWidget main;
  for (const auto& [procedure, kind] : testkit::providedTestWindows()) {
    std::unique_ptr<testkit::KitWindow> made(testkit::makeTestWindow(procedure, &main));
    ASSERT_TRUE(made) << procedure.toStdString();
    EXPECT_EQ(made->windowModality(), Qt::WindowModal) << procedure.toStdString();
  }
}

// Every report's preview, the program's own window for it, opens inside the small screen with room
// for its title bar, the first time and at the place a larger screen left it.
TEST(PreviewFit, ThePreviewOpensOnTheSmallScreen) {
  ScriptedPrompts prompts;
  report::ReportDocument document;
  document.title = QStringLiteral("Sprint report");
  document.page = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
  document.pages.resize(2);
  for (const QRect& kept : {QRect(), QRect(2, 40, 1000, 1000)}) {
    if (!kept.isNull())
      for (const auto& [name, value] : {std::pair{"X", kept.x()}, {"Y", kept.y()}, {"Width", kept.width()}, {"Height", kept.height()}})
        SettingsStore::writeInt(QStringLiteral("App\\_PreviewWindow_"), QString::fromLatin1(name), value);
    SCOPED_TRACE(rectText(kept).toStdString());
    QStringList wrong{QStringLiteral("never shown")};
    QTimer::singleShot(0, [&] {
      QWidget* preview = QApplication::activeModalWidget();
      QApplication::processEvents();
      wrong = preview ? offScreen(*preview) + notFillingWhenMaximised(*preview) : QStringList{QStringLiteral("none")};
      if (preview) preview->grab().save(screenshotPath(QStringLiteral("window_fit/ReportPreview.png")));
      if (preview) preview->close();
    });
    report::ReportPreview::showDocument(document);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u' ').toStdString();
  }
}

}  // namespace
}  // namespace kinovar::testing
