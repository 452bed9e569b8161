/*
 * Holds the process-wide rectangles of the ten graph regions, loads and saves them as forty
 * integer settings under a given key, and tiles the first n of them into an equal grid.
 */
#include "curve_windows/graph_regions.h"

#include <QString>
#include <algorithm>

#include "numeric/person_maths.h"
#include "platform/settings_store.h"

namespace kinovar::curve_windows {

namespace {

// Region 1 gives 10, region 2 gives 20, region 3 gives 30, and every later region 40.
int defaultCorner(int region) { return region <= 3 ? 10 * region : 40; }

}  // namespace

std::array<GraphRect, kGraphRegions>& graphWindowRects() {
  static std::array<GraphRect, kGraphRegions> rects;
  return rects;
}

void GraphPositions(const QString& key, int mode) {
  if (mode != 0 && mode != 1) return;
  auto& rects = graphWindowRects();
  for (int region = 1; region <= kGraphRegions; ++region) {
    GraphRect& r = rects[size_t(region - 1)];
    const std::array<std::pair<const char*, int*>, 4> values{
        {{"WPosX", &r.x}, {"WPosY", &r.y}, {"WPosW", &r.width}, {"WPosH", &r.height}}};
    for (const auto& [name, value] : values) {
      const QString valueName = QString::fromLatin1(name) + QString::number(region);
      if (mode == 1) {
        SettingsStore::writeInt(key, valueName, *value);
        continue;
      }
      *value = int(std::clamp<int64_t>(SettingsStore::readInt(key, valueName, 0), INT32_MIN, INT32_MAX));
    }
    if (mode == 0) {
      if (r.x < 1) r.x = defaultCorner(region);
      if (r.y < 1) r.y = defaultCorner(region);
      if (r.width < 1) r.width = 250;
      if (r.height < 1) r.height = 150;
    }
  }
}

void TileGraphWindows(int n, int columns, int height, int width) {
  n = std::min(n, kGraphRegions);
  if (n <= 0 || columns <= 0) return;
  // For n 5, columns 3, height 940 and width 1100, with two rows from RoundUpMinOne: rowHeight is
  // (940 - 80) / 2 = 430 and columnWidth is 1100 / 3 = 366. Regions 1 to 3 sit at x 0, 366 and 732
  // with y 80. Region 3 is divisible by 3, so regions 4 and 5 start a new row at y 510.
  const int rows = RoundUpMinOne(float(n) / float(columns));
  const int rowHeight = (height - kTopMargin) / rows;
  // Dividing by the smaller of n and columns lets fewer regions than columns share the whole
  // width: two regions with three columns each get half of it.
  const int columnWidth = width / std::min(n, columns);
  int x = 0, y = kTopMargin;
  for (int region = 1; region <= n; ++region) {
    graphWindowRects()[size_t(region - 1)] = {x, y, columnWidth, rowHeight};
    if (region % columns == 0) {
      x = 0;
      y += rowHeight;
    } else {
      x += columnWidth;
    }
  }
}

}  // namespace kinovar::curve_windows
