// The jump test window's plain parts: the result chart of a list (pictures in the build folder for
// a look), the pictures of the jump types, and the earlier tests of a person.
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QTableView>
#include <gtest/gtest.h>

#include "charts/chart_model.h"
#include "charts/chart_output.h"
#include "jump_windows/jump_pictures.h"
#include "jump_windows/jump_result_chart.h"
#include "jump_windows/jump_window_lists.h"
#include "support/screenshots.h"
#include "widgets/marked_list.h"

namespace kinovar::jump_windows {
namespace {

using namespace jump_test;

QString picture(const char* name) { return kinovar::testing::screenshotPath(QStringLiteral("jump_charts/") + QString::fromLatin1(name)); }

void addJumps(JumpTest& test, int count) {
  for (int i = 0; i < count; ++i)
    test.lists.sj.add({.trialNo = test.lists.sj.nextTrial(), .hcg = 25.0 + (i * 7) % 11});
}

struct ChartCase {
  const char* name;
  int jumps;
  bool feedback;
  int bars;        // bars drawn; 0 for the curve
  size_t points;   // points of the curve
  bool valueLabels;
};

class JumpChartTest : public ::testing::TestWithParam<ChartCase> {};

TEST_P(JumpChartTest, BarsUpTo20WithTheirValuesThenACurveAndTheTargetLineWhileFeedbackIsOn) {
  const ChartCase c = GetParam();
  JumpTest test;
  addJumps(test, c.jumps);
  test.series.useFeedback = c.feedback;
  test.series.feedbackBase = 30;
  test.series.feedbackPercent = 90;
  test.updateFeedbackHeight();
  const std::optional<charts::ResultData> data = jumpResultChart(test, JumpType::SquatJump);
  ASSERT_TRUE(data);
  const charts::ChartModel model = charts::resultChartModel(*data);
  EXPECT_EQ(model.bars.count(), c.bars);
  if (c.points > 0) {
    ASSERT_EQ(model.curves.size(), 1u);
    EXPECT_EQ(model.curves.front().y.size(), c.points);
  }
  EXPECT_EQ(data->valueDecimals >= 0, c.valueLabels);
  EXPECT_EQ(data->referenceLevel.has_value(), c.feedback);
  if (c.feedback) {
    EXPECT_DOUBLE_EQ(*data->referenceLevel, 27.0);
  }
  EXPECT_TRUE(charts::writePicture(model, QSize(640, 400), picture(c.name)));
}

INSTANTIATE_TEST_SUITE_P(Lists, JumpChartTest,
                         ::testing::Values(ChartCase{"bars5.png", 5, false, 5, 0, true},
                                           ChartCase{"curve21.png", 21, false, 0, 21, false},
                                           ChartCase{"curve101.png", 101, false, 0, 101, false},
                                           ChartCase{"curve830.png", 830, true, 0, 830, false},
                                           ChartCase{"feedback.png", 5, true, 5, 0, true}),
                         [](const ::testing::TestParamInfo<ChartCase>& c) {
                           const std::string name = c.param.name;
                           return name.substr(0, name.find('.'));
                         });

TEST(JumpChart, AReboundListWithOnlyJumpZeroLeavesTheChartEmpty) {
  JumpTest test;
  test.lists.rj.add({.jumpNo = 0});
  EXPECT_FALSE(jumpResultChart(test, JumpType::ReboundJump));
  test.lists.rj.add({.jumpNo = 1, .hcg = 30});
  ASSERT_TRUE(jumpResultChart(test, JumpType::ReboundJump));
  EXPECT_EQ(jumpResultChart(test, JumpType::ReboundJump)->labels, std::vector<QString>{QStringLiteral("1")});
}

// Every figure lies whole inside its picture: nothing is drawn on the outermost rows, where a
// figure in the air used to lose its head.
TEST(JumpPictures, FiveTypesHaveAWholePictureAndAnyOtherNameNone) {
  for (int code = 1; code <= 7; ++code) {
    const QString name = jumpPictureName(JumpType(code));
    EXPECT_EQ(name.isEmpty(), code > 5) << code;
    if (code > 5) continue;
    const QImage picture = jumpPicture(name).toImage();
    ASSERT_FALSE(picture.isNull()) << code;
    for (int y : {0, 1, picture.height() - 1})
      for (int x = 0; x < picture.width(); ++x)
        ASSERT_EQ(picture.pixelColor(x, y), QColor(Qt::white)) << "type " << code << " at " << x << "," << y;
  }
  EXPECT_TRUE(jumpPicture(QStringLiteral("XX1.gif")).isNull());
}

// The lists show the side's whole name in the language in use, from the row's side code: the
// five-character text a row keeps printed "Entra" for the Italian "Entrambi", "Les d" for the
// French "Les deux".
TEST(JumpLists, TheSideColumnShowsTheWholeNameOfTheRowsCode) {
  struct Named {
    int16_t code;
    const char* name;
  };
  for (const Named n : {Named{1, "Entrambi"}, Named{1, "Les deux"}, Named{2, "Venstre"}, Named{2, "Vänster"}}) {
    const QString name = QString::fromUtf8(n.name);
    SCOPED_TRACE(n.name);
    JumpTest test(trials::TestClock::system(),
                  {.sideName = [&](int code) { return code == n.code ? name : QStringLiteral("other"); }});
    test.lists.sj.add({.trialNo = 1, .hcg = 30, .side = name.left(5), .sideCode = n.code});
    test.lists.dj.add({.trialNo = 1, .hcg = 30, .side = name.left(5), .sideCode = n.code});
    for (const JumpType type : {JumpType::SquatJump, JumpType::DropJump}) {
      QTableView view;
      const std::unique_ptr<MarkedList> marks = jumpListView(&view, test, type);
      int side = -1;
      for (int c = 0; c < view.model()->columnCount(); ++c)
        if (view.model()->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Side")) side = c;
      ASSERT_GE(side, 0);
      const QModelIndex cell = view.model()->index(0, side);
      EXPECT_EQ(cell.data().toString().trimmed(), name);
      EXPECT_GE(view.columnWidth(side), QFontMetrics(view.font()).horizontalAdvance(name));
    }
  }
}

}  // namespace
}  // namespace kinovar::jump_windows
