// The bar graph of the report windows: the bars of each mode and parameter read from the work
// tables, the reference line, the limit of 1,000 bars, the window's title and its printed graph.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>

#include "platform/prompt.h"
#include "report/report_run.h"
#include "report_selection/bar_graph_window.h"
#include "support/register_fixture.h"
#include "support/stored_rows.h"
#include "report_test_values.h"
#include "support/screenshots.h"

namespace kinovar::report_selection {
namespace {

using namespace kinovar::testing;
using reports_strength_jump::t;

// The helpers store one header row and its detail rows under a shared test number: 7 for jumps, 3
// for training series.
class BarGraphTest : public RegisterFixture {
 protected:
  // Jump j gets an HCG of 20 + j, so three jumps store 20, 21 and 22.
  void storeJumps(int count, double feedbackLevel) {
    storeRecord("JumpRep3a", {{"JMPR3A:TESTNO", 7}, {"JMPR3A:ATHLETE", t("Anna")},
                              {"JMPR3A:DESCRIPTION", t("Hops")}, {"JMPR3A:FEEDBACKLEVEL", feedbackLevel}});
    for (int j = 0; j < count; ++j)
      storeRecord("JumpRep3b", {{"JMPR3B:TESTNO", 7}, {"JMPR3B:JUMPNO", j}, {"JMPR3B:HCG", 20.0 + j}, {"JMPR3B:TC", 150}});
  }
  // Repetition r gets an AVGP of 500 - r, so the four bars run from 499 down to 496 against a
  // training power of 450.
  void storeSeries(int feedback) {
    storeRecord("TRAIN1Rep", {{"TR1REP:TESTNO", 3}, {"TR1REP:ATHLETENAME", t("Bert")}, {"TR1REP:MACHINENAME", t("Squat")},
                              {"TR1REP:FEEDBACK", feedback}, {"TR1REP:TRAINPOWER", 450.0}});
    for (int r = 1; r <= 4; ++r)
      storeRecord("TRAIN2Rep", {{"TR2REP:TESTNO", 3}, {"TR2REP:REPNO", r}, {"TR2REP:AVGP", 500.0 - r}});
  }
};

// Rebound mode drops jump 0 and labels the remaining bars from 1, while jump series mode keeps all
// three rows.
TEST_F(BarGraphTest, ReboundJumpsLeaveOutTheFirstRow) {
  storeJumps(3, 25);
  const BarGraph graph = buildBarGraph(BarGraphMode::ReboundJumps, 1, t("Jumps"));
  EXPECT_EQ(graph.caption, t("Anna - Hops"));
  EXPECT_EQ(graph.chart.values, (std::vector<double>{21, 22}));
  EXPECT_EQ(graph.chart.labels, (std::vector<QString>{t("1"), t("2")}));
  EXPECT_EQ(graph.chart.colors, (std::vector<int>{2, 2}));
  EXPECT_EQ(graph.chart.referenceLevel, 25);
  EXPECT_EQ(graph.chart.referenceColor, 12);
  EXPECT_EQ(buildBarGraph(BarGraphMode::JumpSeries, 1, {}).chart.values.size(), 3u);
}

// Two cases get no line: the second parameter of a jump test with level 25, and a training series
// stored with feedback 0.
TEST_F(BarGraphTest, TheReferenceLineStandsOnlyForTheFirstParameterWithAFeedbackLevel) {
  storeJumps(2, 25);
  EXPECT_FALSE(buildBarGraph(BarGraphMode::JumpSeries, 2, {}).chart.referenceLevel);
  storeSeries(0);
  EXPECT_FALSE(buildBarGraph(BarGraphMode::TrainingSeries, 1, {}).chart.referenceLevel);
}

TEST_F(BarGraphTest, ATrainingSeriesWithFeedbackShowsItsTrainingPower) {
  storeSeries(1);
  const BarGraph graph = buildBarGraph(BarGraphMode::TrainingSeries, 1, {});
  EXPECT_EQ(graph.caption, t("Bert - Squat"));
  EXPECT_EQ(graph.chart.values, (std::vector<double>{499, 498, 497, 496}));
  EXPECT_EQ(graph.chart.colors.front(), 4);
  EXPECT_EQ(graph.chart.referenceLevel, 450);
  EXPECT_FALSE(buildBarGraph(BarGraphMode::TrainingSeries, 2, {}).chart.referenceLevel);
}

TEST_F(BarGraphTest, AtMostAThousandBarsAndNoneWithoutRows) {
  EXPECT_TRUE(buildBarGraph(BarGraphMode::JumpSeries, 1, {}).chart.values.empty());
  storeJumps(1001, 0);
  const BarGraph graph = buildBarGraph(BarGraphMode::JumpSeries, 1, {});
  // Jump 999 is the thousandth bar, labelled 1000, so the last of the 1001 stored jumps is not
  // drawn.
  EXPECT_EQ(graph.chart.values.size(), 1000u);
  EXPECT_EQ(graph.chart.labels.back(), t("1000"));
  EXPECT_FALSE(graph.chart.referenceLevel);
}

TEST_F(BarGraphTest, TheWindowKeepsAnEditedTitleAndPrintsTheGraphOnOnePage) {
  storeJumps(6, 24);
  // Printing goes to a PDF under the fixture's home folder until writePdfInstead is given an empty
  // path after printGraph.
  report::ReportRun::writePdfInstead(home.path(t("pdf")));
  BarGraphWindow window(BarGraphMode::JumpSeries);
  window.openTest();
  window.show();
  EXPECT_EQ(window.windowTitle(), t("Anna - Hops"));
  EXPECT_EQ(window.chart().model().bars.count(), 6);
  auto* title = window.findChild<QLineEdit*>(t("TITLETEXT"));
  title->setText(t("Monday"));
  // Emitting returnPressed acts as the Enter key, which applies the edited title to the chart
  // model.
  emit title->returnPressed();
  EXPECT_EQ(window.chart().model().title, t("Monday"));
  // Switching the parameter rebuilds the bars but must keep the edited title.
  window.findChild<QListWidget*>(t("LIST1"))->setCurrentRow(1);
  EXPECT_EQ(window.chart().model().title, t("Monday"));
  EXPECT_TRUE(window.chart().model().lines.empty());  // contact times: no reference
  window.findChild<QListWidget*>(t("LIST1"))->setCurrentRow(0);
  // Row 0 is chosen again so that the screenshot shows the first parameter.
  EXPECT_TRUE(window.grab().save(kinovar::testing::screenshotPath("bar_graph_window.png")));

  const report::ReportOutcome printed = window.printGraph();
  report::ReportRun::writePdfInstead({});
  EXPECT_EQ(printed.pages, 1);
  QProcess images;
  images.start(t("pdfimages"), {t("-list"), printed.pdfFile});
  ASSERT_TRUE(images.waitForFinished(30000));
  // pdfimages -list prints a header line and a dashed rule, then one line per image, so three
  // lines mean one picture on the page.
  EXPECT_EQ(QString::fromUtf8(images.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts).size(), 3);
  window.close();
}

TEST_F(BarGraphTest, PrintGraphWithoutAPictureTellsTheUser) {
  // ScriptedPrompts records the message instead of showing it, so the number of shown prompts can
  // be checked.
  ScriptedPrompts prompts;
  EXPECT_EQ(PrintGraph().pages, 0);
  EXPECT_EQ(prompts.shown().size(), 1u);
}

}  // namespace
}  // namespace kinovar::report_selection
