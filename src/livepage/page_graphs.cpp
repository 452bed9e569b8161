/*
 * Builds the chart models for the page's movement and EMG graphs from the sample history. Each
 * graph starts from emptyGraph (legend on, 9-point Arial for axes and titles) and takes its shown
 * samples from shownWindow. setXAxis then sets the x axis for the graph mode, and one curve per
 * value comes from curveOf. In mode 1 curveOf gives a time curve thinned to the plot's columns; in
 * any other mode it gives an X-Y curve of every shown sample. Curves get fixed colour numbers, and
 * the force and power curves go on a second axis only when the force graph is chosen.
 */
#include "livepage/page_graphs.h"

#include <algorithm>

#include "livepage/conversions.h"
#include "livepage/record_files.h"

namespace kinovar::livepage {
namespace {

using charts::ChartAxis;
using charts::ChartCurve;
using charts::ChartModel;

constexpr int kTitleFont = 9;
constexpr int kXYHistoryShown = int(kXYHistory);

QString text(const Config& config, int slot) { return QString::fromStdString(config.texts[size_t(slot)]); }

ChartAxis fixedAxis(const QString& title, double low, double high) {
  return ChartAxis{.title = title, .automatic = false, .low = low, .high = high};
}

// The shown samples of the history: the last 10 s in mode 1, the whole history of an X-Y graph.
struct Window {
  size_t count = 0;   // samples shown, the newest last
  double endTime = 0; // time of the newest sample (mode 1)
};

// The count is capped by the history's size, so a short history is shown whole. endTime is
// appended() times the sample period, so it keeps growing while old samples leave the history.
Window shownWindow(const History& history, int32_t graphMode) {
  const size_t limit = graphMode == kModeTime ? size_t(kShownSeconds / kSampleSeconds) : size_t(kXYHistoryShown);
  return Window{std::min(history.size(), limit), double(history.appended()) * kSampleSeconds};
}

// A curve over time: the shown samples of one value, at most the lowest and the highest of each
// of `columns` stretches, in their order.
template <typename Value>
ChartCurve timeCurve(const History& history, const Window& w, int columns, Value value) {
  ChartCurve curve;
  const size_t n = w.count;
  const auto add = [&](size_t i) {  // i: 0 the oldest shown
    // Sample i sits (n - 1 - i) periods before endTime, so the newest (i = n - 1) lands exactly on
    // endTime. fromNewest(0) is the newest sample, which is why i is mirrored.
    curve.x.push_back(w.endTime - double(n - 1 - i) * kSampleSeconds);
    curve.y.push_back(value(history.fromNewest(n - 1 - i)));
  };
  // A width of zero or less is taken as one stretch.
  const size_t stretches = size_t(std::max(columns, 1));
  // Two points per stretch could hold every sample, so nothing is dropped. For example, 500
  // samples on 300 columns are all drawn.
  if (n <= 2 * stretches) {
    for (size_t i = 0; i < n; ++i) add(i);
    return curve;
  }
  curve.x.reserve(2 * stretches);
  curve.y.reserve(2 * stretches);
  for (size_t c = 0; c < stretches; ++c) {
    // Integer split: with n = 1000 and 300 stretches, stretch 0 is [0,3), stretch 1 is [3,6) and
    // stretch 2 is [6,10). Since n > 2 × stretches here, every stretch holds at least two samples.
    const size_t begin = n * c / stretches, end = n * (c + 1) / stretches;
    size_t low = begin, high = begin;
    float lowValue = value(history.fromNewest(n - 1 - begin)), highValue = lowValue;
    for (size_t i = begin + 1; i < end; ++i) {
      const float v = value(history.fromNewest(n - 1 - i));
      // Ties keep the earlier sample, and the first sample starts as both low and high.
      if (v < lowValue) low = i, lowValue = v;
      else if (v > highValue) high = i, highValue = v;
    }
    // The two extremes are added in time order so x stays rising. A flat stretch, where low ==
    // high, gives a single point.
    add(std::min(low, high));
    if (low != high) add(std::max(low, high));
  }
  return curve;
}

// A curve of an X-Y graph: every shown sample's value against its x.
template <typename Value>
ChartCurve xyCurve(const History& history, const Window& w, Value value) {
  ChartCurve curve;
  curve.x.reserve(w.count);
  curve.y.reserve(w.count);
  // Walks from the oldest shown sample to the newest, plotting each sample's own x field.
  for (size_t i = w.count; i-- > 0;) {
    const Sample s = history.fromNewest(i);
    curve.x.push_back(s.x);
    curve.y.push_back(value(s));
  }
  return curve;
}

template <typename Value>
ChartCurve curveOf(const History& history, const Window& w, int32_t mode, int columns, Value value) {
  return mode == kModeTime ? timeCurve(history, w, columns, value) : xyCurve(history, w, value);
}

ChartCurve named(ChartCurve curve, const QString& name, int color, bool secondAxis = false) {
  curve.name = name;
  curve.color = color;
  curve.secondAxis = secondAxis;
  return curve;
}

void setXAxis(ChartModel& model, const Config& config, int32_t mode, const Window& w) {
  if (mode == kModeTime) {
    // Until 10 s have passed, the axis stays at 0..10. After that it scrolls with the newest
    // sample: endTime 14.2 gives 4.2..14.2.
    const double high = std::max(kShownSeconds, w.endTime);
    model.x = fixedAxis(text(config, 51), high - kShownSeconds, high);
  } else if (mode == kModeVelocityDisplacement) {
    model.x = fixedAxis(text(config, 22), 0, 200);
  } else {
    model.x = fixedAxis(QString::fromStdString(config.angle[0].name), 60, 200);
  }
}

ChartModel emptyGraph() {
  ChartModel model;
  model.legend = true;
  model.axisFont.setFamily(QStringLiteral("Arial"));
  model.axisFont.setPointSize(kTitleFont);
  model.titleFont = model.axisFont;
  return model;
}

}  // namespace

QString emgLegendName(const Config& config, int channel) {
  const EmgChannel& emg = config.emg[size_t(channel)];
  return QString::fromStdString(emg.on ? emg.name : config.texts[kOffChannelNameSlot]);
}

ChartModel movementGraph(const History& history, const Config& config, int32_t mode, int columns) {
  ChartModel model = emptyGraph();
  const Window w = shownWindow(history, mode);
  setXAxis(model, config, mode, w);
  model.y = fixedAxis(text(config, 23), -5, 5);
  const auto add = [&](auto value, const QString& name, int color, bool second = false) {
    model.curves.push_back(named(curveOf(history, w, mode, columns, value), name, color, second));
  };
  // Colours 9 and 10 are for velocity and displacement, and 13 and 14 for the two angles. Both
  // angle curves are added even when a sensor is off, named with the off slot's text.
  add([](const Sample& s) { return s.velocity; }, text(config, 24), 9);
  add([](const Sample& s) { return s.displacement; }, QStringLiteral("cm"), 10);
  for (int a = 0; a < 2; ++a) {
    const AngleSensor& angle = config.angle[size_t(a)];
    const QString name = angle.on ? QString::fromStdString(angle.name) : text(config, kOffChannelNameSlot);
    add([a](const Sample& s) { return s.angle[a]; }, name, 13 + a);
  }
  // Only force graph mode 2 adds the 0..2500 second axis, with force (colour 12) and power (colour
  // 11) on it.
  if (config.axis.forceGraph == kForceGraphForcePower) {
    model.secondAxisShown = true;
    model.y2 = fixedAxis(text(config, 28), 0, 2500);
    add([](const Sample& s) { return s.force; }, text(config, 26), 12, true);
    add([](const Sample& s) { return s.power; }, text(config, 27), 11, true);
  }
  return model;
}

ChartModel emgGraph(const History& history, const Config& config, int32_t mode, int columns) {
  ChartModel model = emptyGraph();
  const Window w = shownWindow(history, mode);
  setXAxis(model, config, mode, w);
  // Scale mode 2 uses 0..200 with slot 29's title. Any other mode uses 0..1, titled "EMG[mV]" over
  // time or with slot 30's text in an X-Y graph.
  if (config.axis.scaleMode == 2) model.y = fixedAxis(text(config, 29), 0, 200);
  else model.y = fixedAxis(mode == kModeTime ? QStringLiteral("EMG[mV]") : text(config, 30), 0, 1);
  // All four channels get a curve, with colours 1..4, whether on or off.
  for (int c = 0; c < kEmgChannels; ++c)
    model.curves.push_back(named(curveOf(history, w, mode, columns, [c](const Sample& s) { return s.emg[c]; }),
                                 emgLegendName(config, c), c + 1));
  return model;
}

}  // namespace kinovar::livepage
