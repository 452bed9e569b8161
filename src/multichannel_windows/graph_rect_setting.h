// A live graph's rectangle among a test window's settings: the four corners "<prefix>PosX1",
// "<prefix>PosY1", "<prefix>PosX2" and "<prefix>PosY2". A corner is read as it was stored, negative
// too (a graph left on a screen to the left of or above the first one), and only 0 or no value
// reads as its default.
#pragma once
#include <QString>

#include "charts/live_graph.h"
#include "trials/window_settings.h"

namespace kinovar::multichannel_windows {

void bindGraphRect(trials::WindowSettings& settings, const QString& prefix, charts::GraphRect& rect,
                   const charts::GraphRect& fallback);

}  // namespace kinovar::multichannel_windows
