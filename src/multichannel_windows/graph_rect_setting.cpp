/*
 * Binds each of a graph rectangle's four corners to the setting named prefix plus the corner's
 * name, accepting any int32 value other than INT32_MIN, negative ones included. A stored 0, the
 * binding's default, then reads as the fallback's corner.
 */
#include "multichannel_windows/graph_rect_setting.h"

#include <array>
#include <limits>
#include <utility>

namespace kinovar::multichannel_windows {

void bindGraphRect(trials::WindowSettings& settings, const QString& prefix, charts::GraphRect& rect,
                   const charts::GraphRect& fallback) {
  constexpr int32_t kAnyCorner = std::numeric_limits<int32_t>::max();
  const std::array<std::pair<const char*, std::pair<int32_t*, int32_t>>, 4> corners{{
      {"PosX1", {&rect.x1, fallback.x1}},
      {"PosY1", {&rect.y1, fallback.y1}},
      {"PosX2", {&rect.x2, fallback.x2}},
      {"PosY2", {&rect.y2, fallback.y2}},
  }};
  for (const auto& [name, corner] : corners) {
    settings.bind(prefix + QLatin1StringView(name), corner.first, 0, -kAnyCorner, kAnyCorner);
    trials::zeroReadsAs(*corner.first, corner.second);
  }
}

}  // namespace kinovar::multichannel_windows
