#include "multichannel_windows/platform_setup.h"

#include <limits>

namespace kinovar::multichannel_windows {
namespace {

constexpr float kAnyScale = 1e9F;
constexpr int32_t kAnyCorner = std::numeric_limits<int32_t>::max();

struct PlatformGraphDefaults {
  charts::LiveFamily family;
  charts::GraphRect rect;
};

// By PlatformGraph.
constexpr std::array<PlatformGraphDefaults, kPlatformGraphs> kPlatformGraphDefaults{{
    {charts::LiveFamily::Platform, {485, 250, 985, 500}},
    {charts::LiveFamily::F1, {10, 250, 160, 600}},
    {charts::LiveFamily::ANG1, {310, 250, 485, 425}},
    {charts::LiveFamily::ANG2, {310, 250, 485, 425}},
    {charts::LiveFamily::EMGs, {485, 500, 985, 750}},
    {charts::LiveFamily::Sway, {485, 500, 985, 750}},
}};

// The rectangles are stored in this order, the bar graph first.
constexpr std::array<PlatformGraph, kPlatformGraphs> kStoredRectOrder{
    PlatformGraph::ForceBar, PlatformGraph::Angle1, PlatformGraph::Angle2,
    PlatformGraph::ForceScrolling, PlatformGraph::Emg, PlatformGraph::Sway};

// The names of a graph's rectangle values begin with this ("F1PosX1" ...).
QString rectanglePrefix(PlatformGraph graph) {
  switch (graph) {
    case PlatformGraph::ForceScrolling: return QStringLiteral("Platform");
    case PlatformGraph::ForceBar: return QStringLiteral("F1");
    case PlatformGraph::Angle1: return QStringLiteral("ANG1");
    case PlatformGraph::Angle2: return QStringLiteral("ANG2");
    case PlatformGraph::Emg: return QStringLiteral("EMGs");
    case PlatformGraph::Sway: break;
  }
  return QStringLiteral("Sway");
}

}  // namespace

charts::LiveFamily familyOf(PlatformGraph graph) { return kPlatformGraphDefaults[size_t(graph)].family; }

void bindPlatformSetup(trials::WindowSettings& s, PlatformSetup& setup) {
  const auto text = [&s](const QString& name, QString* value) { s.bind(name, value, QString()); };
  text(QStringLiteral("PLTSensorDescr"), &setup.platformSensor);
  for (int n = 1; n <= 8; ++n) text(QStringLiteral("EMG%1").arg(n), &setup.emgMuscle[size_t(n - 1)]);
  for (int n = 1; n <= 2; ++n) {
    AngleSetup& angle = setup.angle[size_t(n - 1)];
    s.bind(QStringLiteral("UseAngle%1").arg(n), &angle.use, 0, 0, 1);
    text(QStringLiteral("Angle%1Descr").arg(n), &angle.joint);
    text(QStringLiteral("Angle%1SensorDescr").arg(n), &angle.sensor);
  }
  // A recording below a second reads 5 s.
  s.bind(QStringLiteral("TerminateAfter"), &setup.terminateAfter, 5, 1, 86400);
  const auto scale = [&s](const char* name, float* value, float fallback) {
    s.bind(QString::fromLatin1(name), value, 0, -kAnyScale, kAnyScale);
    if (*value == 0) *value = fallback;
  };
  scale("YMinF", &setup.yMinF, 0);
  scale("YMaxF", &setup.yMaxF, 4000);
  scale("YMinEMG1", &setup.yMinEmg1, 0);
  scale("YMaxEMG1", &setup.yMaxEmg1, 1.2F);
  scale("YMinEMG2", &setup.yMinEmg2, 0);
  scale("YMaxEMG2", &setup.yMaxEmg2, 200);
  for (PlatformGraph graph : kStoredRectOrder) {
    const PlatformGraphDefaults& defaults = kPlatformGraphDefaults[size_t(graph)];
    const QString prefix = rectanglePrefix(graph);
    charts::GraphRect& rect = setup.rect[size_t(graph)];
    const std::array<std::pair<const char*, std::pair<int32_t*, int32_t>>, 4> corners{{
        {"PosX1", {&rect.x1, defaults.rect.x1}},
        {"PosY1", {&rect.y1, defaults.rect.y1}},
        {"PosX2", {&rect.x2, defaults.rect.x2}},
        {"PosY2", {&rect.y2, defaults.rect.y2}},
    }};
    for (const auto& [name, value] : corners) {
      s.bind(prefix + QLatin1StringView(name), value.first, 0, -kAnyCorner, kAnyCorner);
      if (*value.first == 0) *value.first = value.second;
    }
  }
}

}  // namespace kinovar::multichannel_windows
