// The rectangles of the ten graph regions the curve windows draw into: process-wide (both curve
// windows share them), kept under the settings key "Advanced" for the advanced window and
// "ForcePlateGraph" for the force plate window, and tiled in equal rows below a top margin. GUI
// thread only.
#pragma once
#include <QString>
#include <array>

namespace kinovar::curve_windows {

inline constexpr int kGraphRegions = 10;
inline constexpr int kTopMargin = 80;

struct GraphRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// GraphWindowRect: region 1 to 10 at index 0 to 9, in window units.
std::array<GraphRect, kGraphRegions>& graphWindowRects();

// Mode 0 reads the forty values (WPosX1 .. WPosH10) from the settings key `key` in the order X1,
// Y1, W1, H1, X2 ...; a value below 1, missing or not a number, takes its default by itself (X and
// Y 10, 20, 30 for regions 1 to 3 and 40 for the others, width 250, height 150). Mode 1 writes
// them, defaults included. Any other mode does nothing.
void GraphPositions(const QString& key, int mode);
inline void AdvancedGraphPositions(int mode) { GraphPositions(QStringLiteral("Advanced"), mode); }
inline void ForcePlateGraphPositions(int mode) { GraphPositions(QStringLiteral("ForcePlateGraph"), mode); }

// Regions 1 .. n in rows of `columns`, left to right, equal sizes, below the top margin of a
// window of `height` x `width`. n = 0 tiles nothing.
void TileGraphWindows(int n, int columns, int height, int width);

}  // namespace kinovar::curve_windows
