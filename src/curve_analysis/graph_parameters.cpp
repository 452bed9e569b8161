/*
 * Keeps one process-wide GraphParameters behind graphParameters() and puts it back to a
 * default-built value on reset. It also fills the advanced window's kind table, turning a fixed
 * table of titles and colour numbers into translated texts.
 */
#include "curve_analysis/graph_parameters.h"

#include "platform/shown_text.h"
#include "translation/tp_str.h"

namespace kinovar::curve_analysis {

// Curves are numbered from 1. A number of 0 or less, or one past the last curve, gives an empty
// string, so callers can ask for the nth curve of a kind without checking how many there are.
QString GraphParameters::legend(int k, int curve) const {
  const std::vector<GraphCurve>& curves = kind(k).curves;
  return curve >= 1 && curve <= int(curves.size()) ? curves[size_t(curve - 1)].legend : QString();
}

GraphParameters& graphParameters() {
  // A function-local static is built on the first call and shared by every later caller; reset
  // assigns a fresh value to this one object.
  static GraphParameters graphs;
  return graphs;
}

void resetGraphParameters() { graphParameters() = GraphParameters{}; }

void InitAdvancedGraphKinds(GraphParameters& graphs) {
  struct KindText {
    const char* title;
    const char* yTitle;
    std::vector<int> colours;
  };
  // There is one entry per kind in GraphKind order; the tenth (kNoGraph) has empty texts and no
  // colours.
  const std::array<KindText, kGraphKinds> table{{
      {shownText("Force"), shownText("Force[N]"), {1, 0, 2, 3}},
      {shownText("Joint angle"), shownText("Angle[degrees]"), {5, 6}},
      {shownText("EMGrms"), shownText("EMG[mV]"), {kEmgCurveColours.begin(), kEmgCurveColours.end()}},
      {shownText("Velocity"), shownText("Velocity[m/s]"), {2}},
      {shownText("Power"), shownText("Power[W]"), {4, 12}},
      {shownText("Position"), shownText("Position[m]"), {1}},
      {shownText("Angular velocity"), shownText("Angular velocity[degrees/s]"), {2, 10}},
      {shownText("Fatigue"), shownText("Fatigue[%]"), {12, 9, 2, 1, 10, 5, 4, 0}},
      {shownText("Acceleration"), shownText("Acceleration m/s2"), {1, 0, 2, 3}},
      {"", "", {}},
  }};
  graphs.windowKind = 2;
  for (int k = 1; k <= kGraphKinds; ++k) {
    const KindText& text = table[size_t(k - 1)];
    KindGraph& graph = graphs.kind(k);
    // Empty texts stay empty QStrings instead of being passed to translation.
    graph.title = *text.title ? translated(text.title) : QString();
    graph.yTitle = *text.yTitle ? translated(text.yTitle) : QString();
    graph.colours = text.colours;
    graph.xy = false;
  }
}

}  // namespace kinovar::curve_analysis
