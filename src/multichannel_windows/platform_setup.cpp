/*
 * Gives each of the six platform graphs its live family and default rectangle, and binds every
 * force-platform setup value to a named setting on a trials::WindowSettings. bindPlatformSetup
 * binds, in a fixed sequence, the texts, the angle flags, the recording length, the six scales and
 * then the rectangles. The rectangles are bound in kStoredRectOrder, with the bar graph first,
 * while each one lands in setup.rect at its PlatformGraph index.
 */
#include "multichannel_windows/platform_setup.h"

#include "multichannel_windows/graph_rect_setting.h"

namespace kinovar::multichannel_windows {
namespace {

// Used as the ± limits of every scale bind, so only values of magnitude above 1e9 fall outside the
// range.
constexpr float kAnyScale = 1e9F;

// One entry per PlatformGraph, read by its int value, so the array order must follow the enum.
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
  // Sway leaves the switch through the break and takes this return, so every path returns a
  // prefix.
  return QStringLiteral("Sway");
}

}  // namespace

// For example, Angle2 is 3 and gives LiveFamily::ANG2.
charts::LiveFamily familyOf(PlatformGraph graph) { return kPlatformGraphDefaults[size_t(graph)].family; }

void bindPlatformSetup(trials::WindowSettings& s, PlatformSetup& setup) {
  const auto text = [&s](const QString& name, QString* value) { s.bind(name, value, QString()); };
  text(QStringLiteral("PLTSensorDescr"), &setup.platformSensor);
  // EMG1 to EMG8 go to emgMuscle[0] to [7].
  for (int n = 1; n <= 8; ++n) text(QStringLiteral("EMG%1").arg(n), &setup.emgMuscle[size_t(n - 1)]);
  for (int n = 1; n <= 2; ++n) {
    AngleSetup& angle = setup.angle[size_t(n - 1)];
    s.bind(QStringLiteral("UseAngle%1").arg(n), &angle.use, 0, 0, 1);
    text(QStringLiteral("Angle%1Descr").arg(n), &angle.joint);
    text(QStringLiteral("Angle%1SensorDescr").arg(n), &angle.sensor);
  }
  // A recording below a second reads 5 s.
  s.bind(QStringLiteral("TerminateAfter"), &setup.terminateAfter, 5, 1, 86400);
  // A scale is bound with default 0, and a 0 is then replaced by the fallback. A stored 0 is
  // therefore treated as missing: YMaxF read as 0 becomes 4000, while YMinF stays 0.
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
  // The position in the stored sequence and the index in setup.rect differ: ForceBar is bound
  // first but lands in rect[1].
  for (PlatformGraph graph : kStoredRectOrder) {
    bindGraphRect(s, rectanglePrefix(graph), setup.rect[size_t(graph)], kPlatformGraphDefaults[size_t(graph)].rect);
  }
}

}  // namespace kinovar::multichannel_windows
