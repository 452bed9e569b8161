// GraphParameters: what the graphs of a curve window show, process-wide and shared by the two curve
// windows (the advanced and the force-platform window fill it each in its own way): per graph kind
// its curves with their names and values, titles, colours and width; the X axis mode and ranges;
// the displayed sample range. The drawing code reads it, the graph builders (graph_contents.h)
// fill it. GUI thread only.
#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace kinovar::curve_analysis {

enum GraphKind : int {
  kForceGraph = 1,
  kJointAngleGraph = 2,
  kEmgGraph = 3,
  kVelocityGraph = 4,
  kPowerGraph = 5,
  kPositionGraph = 6,
  kAngularVelocityGraph = 7,
  kFatigueGraph = 8,
  kAccelerationGraph = 9,
  kNoGraph = 10,
};
inline constexpr int kGraphKinds = 10;
inline constexpr int kMostDisplayPoints = 3600;
inline constexpr int kLegendLength = 12;  // a curve name is cut to this many characters
inline QString legendOf(const QString& name) { return name.left(kLegendLength); }
// The colours of the EMG curves, by their place among the channels in use: the stored test's EMG
// graph and the advanced test's live EMG graph draw each muscle alike.
inline constexpr std::array<int, 8> kEmgCurveColours{12, 9, 2, 1, 10, 5, 4, 0};
inline constexpr int32_t kEmgHidden = 256;  // point flag of an EMG curve whose box is unchecked

enum class XAxisMode : int { Time = 1, Distance = 2, JointAngle1 = 3, JointAngle2 = 4 };

struct GraphCurve {
  QString legend{};
  // In time mode each displayed point is the least and the greatest sample its step covers, at
  // their own times, in time order (one value where the step is 1 or both are one sample), so
  // x holds those times. In the other modes x is empty: the curve uses the shared X values.
  std::vector<double> x{};
  std::vector<double> y{};
  int32_t pointFlag = 0;  // EMG: 0 drawn, kEmgHidden hidden, the same for every point
};

struct KindGraph {
  QString title;
  QString xTitle;
  QString yTitle;
  std::vector<int> colours;  // colour numbers (ColorOfIndex), curve by curve
  int width = 1;             // 1 or 2, for every curve
  bool xy = false;           // drawn as an XY scatter
  std::vector<GraphCurve> curves;  // none: the kind has no graph
  int32_t points = 0;        // displayed points
};

struct GraphParameters {
  std::array<KindGraph, kGraphKinds> kinds;
  XAxisMode xAxisMode = XAxisMode::Time;
  int windowKind = 2;  // 2 the advanced curve window, 1 the force-platform window
  // Zoom full until the user asks for Zoom target, which holds until Zoom full again.
  bool zoomFull = true;
  // The displayed range: sample rows (1-based) start, start + step, ... up to end, at most 3600.
  int32_t start = 1;
  int32_t end = 0;
  int32_t step = 1;
  std::vector<int32_t> rows;
  std::vector<double> x;  // the X value of each displayed row
  double timeStart = 0, timeEnd = 0;
  double distanceLeast = 0, distanceGreatest = 0;
  double angleLeast = 0, angleGreatest = 0;
  // The texts of the power-source radios, by A/D channel: the channel's curve name or "n/a".
  std::array<QString, 4> powerSourceTexts;

  KindGraph& kind(int k) { return kinds[size_t(k - 1)]; }
  const KindGraph& kind(int k) const { return kinds[size_t(k - 1)]; }
  // The name of curve `curve` (1-based) of kind `k`, empty when there is none.
  QString legend(int k, int curve) const;
};

GraphParameters& graphParameters();
// Back to a window's opening state (tests, and a curve window when it opens).
void resetGraphParameters();

// The advanced window's kind table at opening: titles, Y titles and colour numbers, translated.
void InitAdvancedGraphKinds(GraphParameters& graphs);

}  // namespace kinovar::curve_analysis
