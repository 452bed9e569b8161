#include "reports_field_rehab/rehab_report_curves.h"

#include <algorithm>
#include <iterator>
#include <map>

#include "translation/tp_str.h"

namespace kinovar::reports_field_rehab {

namespace {

// Curve colour indexes of the three sides (Both, Left, Right) with one colour per side.
constexpr int kSideColours[3] = {1, 2, 4};

}  // namespace

int rehabCurveColour(RehabColourMode mode, int k, int side) {
  if (mode == RehabColourMode::ByTest) return k - 1;
  return side >= 1 && side <= 3 ? kSideColours[side - 1] : 0;
}

RehabCurves alignRehabCurves(const std::vector<std::optional<RehabTest>>& marked, RehabColourMode mode) {
  RehabCurves aligned;
  for (const std::optional<RehabTest>& t : marked) {
    if (!t) continue;
    aligned.shift = std::max(aligned.shift, t->shiftSample());
    aligned.after = std::max(aligned.after, t->sampleCount() - t->shiftSample());
  }
  aligned.points = aligned.shift + aligned.after;
  const auto n = size_t(aligned.points);
  aligned.x.resize(n);
  // Worked out from whole steps, so that x is exactly 0 at the shift points.
  for (size_t j = 1; j <= n; ++j) aligned.x[j - 1] = (double(j) - aligned.shift) / 100.0;
  int k = 0;
  for (const std::optional<RehabTest>& t : marked) {
    ++k;
    RehabCurve curve{.label = QStringLiteral("#%1").arg(k),
                     .colour = rehabCurveColour(mode, k, t ? t->side : 0),
                     .values = std::vector<double>(n, 0.0),
                     .positions = std::vector<double>(n, 0.0),
                     .hidden = std::vector<bool>(n, true)};
    if (t) {
      const int offset = aligned.shift - t->shiftSample();
      for (int i = 1; i <= t->sampleCount(); ++i) {
        const auto cell = size_t(i + offset - 1);
        curve.values[cell] = t->value(i);
        curve.positions[cell] = t->position(i);
        curve.hidden[cell] = t->value(i) == 0.0f;
      }
    }
    aligned.curves.push_back(std::move(curve));
  }
  return aligned;
}

charts::ChartModel rehabGraphModel(const RehabCurves& curves, RehabTestType type, RehabXAxis axis) {
  charts::ChartModel model;
  if (curves.points < 1) return model;
  model.title = translated("Results");
  QFont title = model.titleFont;
  title.setBold(true);
  model.titleFont = title;
  model.legend = true;
  const bool isometric = type == RehabTestType::Isometric;
  const bool overPosition = !isometric && axis == RehabXAxis::Position;
  const QString unit = QString::fromLatin1(isometric ? "[N]" : "[W]");
  model.y.title =
      (isometric ? translated("Force") : translated("Power")) + unit;
  model.x.title =
      overPosition ? translated("Position[m]") : translated("Time[s]");
  if (!overPosition) model.sharedX = curves.x;
  // One colour per side leaves the tests of a side in one colour: each further one takes the next
  // line style, so every curve can be told from the others.
  static constexpr charts::LineStyle kStyles[] = {charts::LineStyle::Solid, charts::LineStyle::Dash,
                                                  charts::LineStyle::Dot, charts::LineStyle::DashDot};
  std::map<int, size_t> shownInColour;
  for (const RehabCurve& c : curves.curves) {
    charts::ChartCurve curve{.name = c.label, .color = c.colour};
    curve.line = kStyles[shownInColour[c.colour]++ % std::size(kStyles)];
    curve.y = c.values;
    curve.hidden = c.hidden;
    if (overPosition) curve.x = c.positions;
    model.curves.push_back(std::move(curve));
  }
  return model;
}

}  // namespace kinovar::reports_field_rehab
