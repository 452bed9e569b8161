// What the advanced curve window's graphs hold: the displayed range of the loaded test, thinned to
// at most 3600 points, and the curves of every graph kind with their names and titles, written into
// GraphParameters. Each builder fills its family of kinds alone, so a change that touches one
// family (the EMG mode, the position unit) rebuilds only that.
#pragma once
#include <QString>
#include <array>
#include <optional>

#include "curve_analysis/graph_parameters.h"
#include "curve_analysis/loaded_test.h"

namespace kinovar::curve_analysis {

struct CursorState;

enum class PositionUnit : int { Metres = 1, Centimetres = 2 };
enum class EmgScale : int { Millivolts = 1, Percent = 2 };

// The window's display choices the graphs and the result rows follow.
struct DisplayChoices {
  PositionUnit positionUnit = PositionUnit::Metres;
  EmgScale emgScale = EmgScale::Millivolts;
  float emgDivisor = 15000;  // raw words per mV
  std::array<bool, 8> emgShown{true, true, true, true, true, true, true, true};  // by EMG channel
  int calcPower = 0;  // CALCPOWER
};

// The factor of an EMG slot's raw words: 1 / divisor in mV, 100 / reference in percent, where a
// reference of 0 gives 0 rather than an infinite value.
float emgFactor(const std::vector<EmgSlot>& emg, size_t slot, const DisplayChoices& choices);
inline float emgFactor(const LoadedTest& test, size_t slot, const DisplayChoices& choices) {
  return emgFactor(test.emg, slot, choices);
}
// The position factor: 1 in metres, 100 in centimetres.
float positionFactor(const DisplayChoices& choices);

// The power curve the power graph shows, by precedence: exercise type 7, the calculated force,
// the flywheel, the A/D channel chosen as the power source of a linear-encoder test.
struct PowerCurve {
  size_t slot = 0;  // of the power columns
  QString legend;
};
std::optional<PowerCurve> powerCurveOf(const LoadedTest& test, const DisplayChoices& choices);

// One curve over the displayed rows of `graphs`, its values x factor - shift. In time mode each
// point stands for the samples its step covers by their least and greatest value at their own
// times (from the column's block reduction when it has one), so a one-sample spike between two
// displayed rows still reaches the chart; in the other modes the row's value.
GraphCurve displayedCurve(const std::vector<float>& values, const ColumnExtremes* reduction,
                          const std::vector<float>& times, float factor, const GraphParameters& graphs,
                          const QString& name, float shift = 0);

// The displayed rows of a test of n samples: the whole test in the full view, else the cursors'
// rows widened by 10 each side; the step spreads them over at most 3600 points.
void setDisplayedRows(int32_t n, int32_t index1, int32_t index2, const std::vector<float>& times,
                      GraphParameters& graphs);

// The displayed range from the zoom mode and the cursors, then every builder in turn.
void SetDisplayRange(const LoadedTest& test, const DisplayChoices& choices, const CursorState& cursors,
                     GraphParameters& graphs);
void BuildXAxisData(const LoadedTest& test, const DisplayChoices& choices, GraphParameters& graphs);
void BuildVelocityGraphData(const LoadedTest& test, const DisplayChoices& choices, GraphParameters& graphs);
void BuildForcePowerGraphData(const LoadedTest& test, const DisplayChoices& choices, GraphParameters& graphs);
void BuildAngleGraphData(const LoadedTest& test, GraphParameters& graphs);
void BuildEmgGraphData(const LoadedTest& test, const DisplayChoices& choices, GraphParameters& graphs);

}  // namespace kinovar::curve_analysis
