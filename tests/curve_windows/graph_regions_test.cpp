// The graph regions' rectangles: tiling below the top margin, and their defaults and round trip
// through the settings.
#include <gtest/gtest.h>

#include "curve_windows/graph_regions.h"
#include "platform/settings_store.h"

namespace kinovar::curve_windows {
namespace {

TEST(GraphRegions, Tiling) {
  struct Case {
    const char* name;
    int n, columns, height, width;
    std::vector<GraphRect> expected;
  };
  for (const Case& c : {
           // The top margin is 80, so 580 − 80 = 500 is left. Five regions in 3 columns make two
           // rows of 250 at 900 / 3 = 300 wide.
           Case{"5 in 3 columns", 5, 3, 580, 900,
                {{0, 80, 300, 250}, {300, 80, 300, 250}, {600, 80, 300, 250}, {0, 330, 300, 250}, {300, 330, 300, 250}}},
           Case{"2 in 3 columns: half the width each", 2, 3, 580, 900, {{0, 80, 450, 500}, {450, 80, 450, 500}}},
           Case{"1: the whole width", 1, 3, 580, 900, {{0, 80, 900, 500}}},
       }) {
    SCOPED_TRACE(c.name);
    graphWindowRects().fill({});
    TileGraphWindows(c.n, c.columns, c.height, c.width);
    for (size_t i = 0; i < c.expected.size(); ++i) {
      const GraphRect& r = graphWindowRects()[i];
      EXPECT_EQ(r.x, c.expected[i].x) << i;
      EXPECT_EQ(r.y, c.expected[i].y) << i;
      EXPECT_EQ(r.width, c.expected[i].width) << i;
      EXPECT_EQ(r.height, c.expected[i].height) << i;
    }
    // The entry after the last tiled region keeps width 0, so only n rectangles are written.
    EXPECT_EQ(graphWindowRects()[c.expected.size()].width, 0);
  }
  graphWindowRects().fill({});
  TileGraphWindows(0, 3, 580, 900);  // nothing shown, nothing divided by 0
  EXPECT_EQ(graphWindowRects()[0].width, 0);
}

TEST(GraphRegions, PositionsFromTheSettings) {
  const QString key = QStringLiteral("Advanced");
  // Width 0 and the text "wide" are both damaged values, and region 7's X is missing. Each of them
  // reads as its default.
  SettingsStore::writeInt(key, QStringLiteral("WPosW3"), 0);
  SettingsStore::writeText(key, QStringLiteral("WPosH2"), QStringLiteral("wide"));
  SettingsStore::writeInt(key, QStringLiteral("WPosX1"), 123);
  SettingsStore::remove(key, QStringLiteral("WPosX7"));
  AdvancedGraphPositions(0);
  const auto& rects = graphWindowRects();
  EXPECT_EQ(rects[2].width, 250);
  EXPECT_EQ(rects[1].height, 150) << "a damaged value reads as its default";
  // The defaults seen here put region k at 10 × k for x and y, up to 40 from region 4 on.
  EXPECT_EQ(rects[6].x, 40);
  EXPECT_EQ(rects[0].x, 123);
  EXPECT_EQ(rects[0].y, 10);
  EXPECT_EQ(rects[2].y, 30);

  graphWindowRects()[4] = {5, 6, 7, 8};
  // Mode 1 writes the rectangles to the settings and mode 0 reads them back, so region 5 survives
  // the cleared array.
  AdvancedGraphPositions(1);
  graphWindowRects().fill({});
  AdvancedGraphPositions(0);
  EXPECT_EQ(rects[4].x, 5);
  EXPECT_EQ(rects[4].height, 8);
  // Writing stores the defaulted width 250 in place of the damaged 0.
  EXPECT_EQ(SettingsStore::readInt(key, QStringLiteral("WPosW3")), 250);
}

// The force plate window keeps its rectangles under a key of its own, each value defaulted by
// itself: a width of 0 beside an X of 300 keeps the X.
TEST(GraphRegions, ForcePlatePositionsUnderTheirOwnKey) {
  const QString key = QStringLiteral("ForcePlateGraph");
  for (int region = 1; region <= kGraphRegions; ++region)
    for (const char* value : {"WPosX", "WPosY", "WPosW", "WPosH"})
      SettingsStore::remove(key, QString::fromLatin1(value) + QString::number(region));
  SettingsStore::writeInt(key, QStringLiteral("WPosX2"), 300);
  SettingsStore::writeInt(key, QStringLiteral("WPosW2"), 0);
  // A value under "Advanced" must not leak into the force plate rectangles: region 1's X stays at
  // its default 10.
  SettingsStore::writeInt(QStringLiteral("Advanced"), QStringLiteral("WPosX1"), 77);
  ForcePlateGraphPositions(0);
  const auto& rects = graphWindowRects();
  const std::array<GraphRect, 4> expected{{{10, 10, 250, 150}, {300, 20, 250, 150}, {30, 30, 250, 150}, {40, 40, 250, 150}}};
  for (size_t i = 0; i < kGraphRegions; ++i) {
    const GraphRect& want = expected[std::min<size_t>(i, 3)];
    EXPECT_EQ(rects[i].x, want.x) << i;
    EXPECT_EQ(rects[i].y, want.y) << i;
    EXPECT_EQ(rects[i].width, want.width) << i;
    EXPECT_EQ(rects[i].height, want.height) << i;
  }
  ForcePlateGraphPositions(1);  // the defaults written too
  // Mode 1 writes every region's values, defaults included, so region 10's height is stored as
  // 150.
  EXPECT_EQ(SettingsStore::readInt(key, QStringLiteral("WPosH10")), 150);
  EXPECT_EQ(SettingsStore::readInt(key, QStringLiteral("WPosX2")), 300);
  ForcePlateGraphPositions(2);  // any other mode does nothing
}

}  // namespace
}  // namespace kinovar::curve_windows
