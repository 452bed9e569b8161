// The force-velocity graph window offscreen over sets the analysis wrote from stored lifts: the
// options change what the chart shows, a press on the chart moves the list's values, pictures of
// both modes, and the picture written without a window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <algorithm>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QTreeWidget>

#include "charts/chart_output.h"
#include "report/report_run.h"
#include "platform/program_folder.h"
#include "spreadsheet/excel_session.h"
#include "spreadsheet/openpyxl_check.h"
#include "charts/chart_view.h"
#include "reports_strength_jump/force_velocity.h"
#include "reports_strength_jump/fv_graph_window.h"
#include "reports_strength_jump/power_report_window.h"
#include "shell/fixed_texts.h"
#include "shell/global_data.h"
#include "support/register_fixture.h"
#include "support/stored_power_tests.h"
#include "testkit/test_window.h"
#include "widgets/chart_region.h"
#include "report_test_values.h"
#include "support/screenshots.h"

namespace kinovar::reports_strength_jump {
namespace {

using namespace kinovar::testing;

// The constructor stores lifts, lists them through FillPowerList and runs the force-velocity
// analysis, so every test opens the window over the tables that analysis wrote.
class FVGraphWindowTest : public RegisterFixture {
 protected:
  FVGraphWindowTest() {
    fixedTexts().fill({});
    // Load unit 1 with the text kg gives the axis titles in kilograms.
    glo().loadUnit = 1;
    glo().loadUnitText = t("kg");
    providePowerReportWindow();
    const int squat = exercise(t("Squat"), 1);
    // Both persons lift 40, 60 and 80 kg with a force of load × 9.81 + 400 N. Bert moves at 0.9 of
    // Anna's velocities, so the two sets differ at any one velocity.
    const int anna = person(t("Anna")), bert = person(t("Bert"));
    // Two sets of three lifts each: velocity falling with the load.
    for (int who : {anna, bert})
      for (const auto& [load, velocity] : {std::pair{40.0f, 1.3f}, {60.0f, 1.0f}, {80.0f, 0.7f}})
        storeLift({.person = who, .exercise = squat, .date = kDay, .time = k9h, .load = load, .bodyWeight = 80,
                   .velocity = who == anna ? velocity : velocity * 0.9f, .force = load * 9.81f + 400});
    std::vector<PowerListRow> rows = FillPowerList({}, {.exerciseId = squat});
    for (PowerListRow& row : rows) row.mark = 1;
    // Every listed row is marked so both sets go into the analysis, and the analysis must report
    // its tables as written.
    EXPECT_TRUE(ForceVelocityAnalysis(BuildForceVelocitySets(rows)).written);
  }
  ~FVGraphWindowTest() override {
    // The load unit set in the constructor is put back to 0.
    glo().loadUnit = 0;
    spreadsheet::ExcelSession::instance().end();  // a later test starts its own session
  }

  ForceVelocityGraphWindow& open() {
    // The window is made by its name FVReportGraphR2 and cast to the graph window type. The unique
    // pointer owns it, so opening again deletes the previous window.
    window_.reset(static_cast<ForceVelocityGraphWindow*>(testkit::makeTestWindow(t("FVReportGraphR2"), nullptr)));
    window_->openTest();
    window_->show();
    return *window_;
  }
  // Menu items are found by their object names, so renaming an item breaks the lookup.
  QAction* action(const char* name) { return window_->findChild<QAction*>(t(name)); }
  // Reads one cell of the list LIST1. In these tests column 10 holds a set's force and column 11
  // its marker velocity.
  QString listCell(int row, int column) {
    return window_->findChild<QTreeWidget*>(t("LIST1"))->topLevelItem(row)->text(column);
  }
  void screenshot(const char* name) {
    EXPECT_TRUE(window_->grab().save(kinovar::testing::screenshotPath(t(name) + QStringLiteral(".png"))));
  }

  std::unique_ptr<ForceVelocityGraphWindow> window_;
};

// With two sets the chart has six curves and the marker line. Showing the load brings the second
// axis and four more curves, and the marker item toggles the line off and on.
TEST_F(FVGraphWindowTest, TheOptionsChangeWhatTheChartShows) {
  ForceVelocityGraphWindow& w = open();
  ASSERT_EQ(w.graph().setCount(), 2);
  EXPECT_EQ(w.findChild<QTreeWidget*>(t("LIST1"))->topLevelItemCount(), 2);
  EXPECT_EQ(w.view().model().curves.size(), 6u);  // force, power and the measured forces of each set
  EXPECT_FALSE(w.view().model().lines.empty());   // the marker
  screenshot("fv_graph_force_velocity");

  action("SHOWLOAD")->trigger();
  EXPECT_TRUE(w.view().model().secondAxisShown);
  EXPECT_EQ(w.view().model().curves.size(), 10u);
  action("SHOWMARKER")->trigger();
  EXPECT_TRUE(w.view().model().lines.empty());

  // Power-load mode unchecks the force-velocity item, disables the items for force-velocity curves
  // and leaves one curve per set. Choosing force-velocity again enables them.
  action("POWERLOAD")->trigger();
  EXPECT_FALSE(action("FORCEVELOCITY")->isChecked());
  for (const char* item : {"SHOWTEST", "SHOWFORCE", "SHOWPOWER", "SHOWLOAD"}) EXPECT_FALSE(action(item)->isEnabled()) << item;
  EXPECT_EQ(w.view().model().curves.size(), 2u);
  action("SHOWMARKER")->trigger();
  screenshot("fv_graph_power_load");
  action("FORCEVELOCITY")->trigger();
  EXPECT_TRUE(action("SHOWFORCE")->isEnabled());
  EXPECT_EQ(action("PRINTREPORTWITHGRAPH"), nullptr);  // the bar graph's idle item, not this window's

  // "&Print Graph": the picture on one page.
  report::ReportRun::writePdfInstead(home.path(t("pdf")));
  // While writePdfInstead holds a folder, printing writes PDF files there, and the empty path
  // given afterwards ends that. The page is then found as PrintGraph.pdf.
  action("OPTIONSPRINTGRAPH")->trigger();
  report::ReportRun::writePdfInstead({});
  EXPECT_TRUE(QFileInfo::exists(home.path(t("pdf/PrintGraph.pdf"))));
}

TEST_F(FVGraphWindowTest, APressOnTheChartMovesTheListValues) {
  ForceVelocityGraphWindow& w = open();
  // The velocity column starts at 0.00 before any press.
  EXPECT_EQ(listCell(0, 11), t("0.00"));
  // The pixel of (0.8 m/s, 100) is sent as a pick event. The marker lands within 0.02 of 0.8
  // because pixels are coarser than values.
  const QPointF at = w.view().positionOf({0.8, 100});
  ChartRegionEvent press(kPickPointEvent, kTestChartRegion, at);
  QCoreApplication::sendEvent(&w, &press);
  EXPECT_NEAR(w.graph().markerVelocity(0), 0.8, 0.02);
  EXPECT_EQ(listCell(0, 11), QString::number(w.graph().markerVelocity(0), 'f', 2));
  EXPECT_NE(listCell(0, 10), listCell(1, 10));  // each set's own force at that velocity
  // A press left of the plot leaves the values.
  const QString force = listCell(0, 10);
  // Pixel x = 1 lies left of the plot, so the marker goes to the frame's low x while the list
  // keeps the force of the last press inside.
  ChartRegionEvent outside(kPickPointEvent, kTestChartRegion, QPointF(1, at.y()));
  QCoreApplication::sendEvent(&w, &outside);
  EXPECT_EQ(listCell(0, 10), force);
  EXPECT_EQ(w.graph().marker(), w.view().frame().x.low);

  // A resize lays the same chart out at the new size: the marker stays at its velocity.
  QCoreApplication::sendEvent(&w, &press);
  const double marker = w.graph().marker();
  const QSize before = w.view().size();
  // After the resize, processEvents lets the layout run. positionOf and valueAt must still map the
  // marker velocity back to itself.
  w.resize(w.width() + 300, w.height() + 200);
  QCoreApplication::processEvents();
  EXPECT_NE(w.view().size(), before);
  EXPECT_EQ(w.graph().marker(), marker);
  EXPECT_EQ(w.view().model().lines.at(0).from.x(), marker);
  EXPECT_NEAR(w.view().valueAt(w.view().positionOf({marker, 100})).x(), marker, 1e-9);
}

// The table export writes its own workbook in the export folder. The Excel session's row, taken as
// 1 when no session is open, stays as it was.
TEST_F(FVGraphWindowTest, TheTableGoesToExcelWithTheExerciseInEveryRow) {
  open();
  const int before = spreadsheet::ExcelSession::instance().isOpen() ? spreadsheet::ExcelSession::instance().row() : 1;
  action("OPTIONSEXPORTTABLETOEXCEL")->trigger();
  EXPECT_EQ(spreadsheet::ExcelSession::instance().row(), before);  // a workbook of its own: the session's row stays
  const QDir exports(ProgramFolder::resolve(t("export")));
  // QDir::Time sorts newest first, and exactly one workbook may exist there.
  const QStringList files = exports.entryList({t("*.xlsx")}, QDir::Files, QDir::Time);
  ASSERT_EQ(files.size(), 1);
  QJsonArray cells;
  // Thirteen headers go to A1 through M1. Data rows 2 and 3 each have the exercise in column B and
  // the body weight 80 in column F, and Anna's name is in A2.
  const char* headers[] = {"Name", "Exercise", "Condition", "Date", "Side", "Body weight", "1RM kg", "Ext. Load kg",
                           "Tot. Load kg", "% of 1RM", "Power", "Force", "Velocity"};
  for (int c = 0; c < 13; ++c)
    cells.append(spreadsheet::testing::cell("Sheet1", QStringLiteral("%1%2").arg(QChar(char16_t(u'A' + c))).arg(1).toLatin1().constData(),
                                            {{"text", t(headers[c])}}));
  for (int r = 1; r <= 2; ++r) {
    const QByteArray row = QByteArray::number(1 + r);
    cells.append(spreadsheet::testing::cell("Sheet1", ("B" + row).constData(), {{"text", t("Squat")}}));
    cells.append(spreadsheet::testing::cell("Sheet1", ("F" + row).constData(), {{"number", 80.0}}));
  }
  cells.append(spreadsheet::testing::cell("Sheet1", ("A" + QByteArray::number(2)).constData(), {{"text", t("Anna")}}));
  const QJsonObject expected{{t("sheets"), QJsonArray{t("Sheet1")}}, {t("active"), t("Sheet1")}, {t("cells"), cells}};
  // checkedByOpenpyxl returns an empty string when the file matches the expected sheets and cells.
  EXPECT_EQ(spreadsheet::testing::checkedByOpenpyxl(exports.filePath(files[0]), expected, home.root()), QString());
}

TEST_F(FVGraphWindowTest, ThePictureIsWrittenWithoutAWindow) {
  const QString file = home.path(t("export/GR1.wmf"));
  QDir().mkpath(home.path(t("export")));
  // The picture is written from the stored sets alone. pictureFileName gives the image file
  // belonging to the .wmf name, which must be 900 × 600, and no top-level widget may be left
  // visible.
  EXPECT_TRUE(writeForceVelocityPicture(file));
  const QImage picture(charts::pictureFileName(file));
  EXPECT_EQ(picture.size(), QSize(900, 600));
  EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty() ||
              std::none_of(QApplication::topLevelWidgets().begin(), QApplication::topLevelWidgets().end(),
                           [](QWidget* w) { return w->isVisible(); }));
}

}  // namespace
}  // namespace kinovar::reports_strength_jump
