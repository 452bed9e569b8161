#include "charts/chart_painter.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "charts/chart_frame.h"
#include "charts/chart_model.h"
#include "charts/curve_path.h"
#include "core/picture.h"
#include "lists/curve_helpers.h"

namespace kinovar::charts {

namespace {

Qt::PenStyle penStyle(LineStyle style) {
  switch (style) {
    case LineStyle::Solid: return Qt::SolidLine;
    case LineStyle::Dash: return Qt::DashLine;
    case LineStyle::Dot: return Qt::DotLine;
    case LineStyle::DashDot: return Qt::DashDotLine;
    case LineStyle::None: return Qt::NoPen;
  }
  return Qt::SolidLine;
}

QPen curvePen(int color, double width, LineStyle style) {
  QPen pen(CurveColor(color), width, penStyle(style));
  pen.setCosmetic(true);
  return pen;
}

void drawSymbol(QPainter& p, PointSymbol symbol, QPointF at, double r) {
  switch (symbol) {
    case PointSymbol::None: return;
    case PointSymbol::Circle: p.drawEllipse(at, r, r); return;
    case PointSymbol::Square: p.drawRect(QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r)); return;
    case PointSymbol::Triangle:
      p.drawPolygon(QPolygonF{{at.x(), at.y() - r}, {at.x() + r, at.y() + r}, {at.x() - r, at.y() + r}});
      return;
    case PointSymbol::Diamond:
      p.drawPolygon(QPolygonF{{at.x(), at.y() - r}, {at.x() + r, at.y()}, {at.x(), at.y() + r}, {at.x() - r, at.y()}});
      return;
    case PointSymbol::Cross:
      p.drawLine(at + QPointF(-r, -r), at + QPointF(r, r));
      p.drawLine(at + QPointF(-r, r), at + QPointF(r, -r));
      return;
  }
}

void drawTitles(QPainter& p, const ChartModel& m, const PlotFrame& f) {
  const QFontMetricsF axis(m.axisFont, p.device());
  const double pad = axis.height() * 0.5;
  p.setPen(Qt::black);
  if (!m.title.isEmpty()) {
    p.setFont(m.titleFont);
    const QFontMetricsF title(m.titleFont, p.device());
    p.drawText(QRectF(f.area.left(), f.area.top() + pad, f.area.width(), title.height()), Qt::AlignCenter, m.title);
  }
  p.setFont(m.axisFont);
  if (!m.x.title.isEmpty())
    p.drawText(QRectF(f.plot.left(), f.area.bottom() - pad - axis.height(), f.plot.width(), axis.height()),
               Qt::AlignCenter, m.x.title);
  const auto vertical = [&](const VerticalTitle& title) {
    if (title.text.isEmpty()) return;
    p.save();
    p.translate(title.box.left(), title.box.bottom());
    p.rotate(-90);
    p.drawText(QRectF(0, 0, title.box.height(), title.box.width()), Qt::AlignCenter | Qt::TextDontClip, title.text);
    p.restore();
  };
  vertical(f.yTitle);
  vertical(f.y2Title);
}

void drawLegend(QPainter& p, const ChartModel& m, const PlotFrame& f) {
  if (!m.legend) return;
  const QFontMetricsF axis(m.axisFont, p.device());
  double x = f.plot.left();
  const double y = f.plot.top() - axis.height() * 1.5;
  for (const ChartCurve& curve : m.curves) {
    if (curve.name.isEmpty()) continue;
    // The sample shows the curve's own line, so curves of one colour are told apart here too.
    p.setPen(curvePen(curve.color, std::max(2.0, curve.width), curve.line == LineStyle::None ? LineStyle::Solid : curve.line));
    p.drawLine(QPointF(x, y + axis.height() / 2), QPointF(x + axis.height() * 1.5, y + axis.height() / 2));
    x += axis.height() * 2;
    p.setPen(Qt::black);
    p.drawText(QPointF(x, y + axis.ascent()), curve.name);
    x += axis.horizontalAdvance(curve.name) + axis.height();
  }
}

const QColor kGridInk(0, 0, 0, 40);
const QPen kInkPen(Qt::black, 0);

// The dotted grid. On an opaque background its dots are drawn in the opaque colour a translucent
// dot leaves there (the grid lies on the bare background): in a widget's paint the raster engine
// hands translucent dots of a long line to a pool of threads, which costs more than the dots.
QPen gridPen(const QColor& background) {
  thread_local QRgb shownOn = 0;
  thread_local QColor shown;
  if (background.alpha() != 255) return QPen(kGridInk, 0, Qt::DotLine);
  if (background.rgba() != shownOn || !shown.isValid()) {
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.fill(background);
    QPainter(&pixel).fillRect(QRect(0, 0, 1, 1), kGridInk);
    shown = pixel.pixelColor(0, 0);
    shownOn = background.rgba();
  }
  return QPen(shown, 0, Qt::DotLine);
}

// Grid lines and tick marks run along the pixel grid: drawn through pixel centres without
// antialiasing they are crisp one-pixel lines, where antialiasing would smear each over two pixel
// rows at half strength, and cost several times as much to paint (every pan and zoom repaints them).
double pixelCentre(double at) { return double(pixelColumn(at)) + 0.5; }

class CrispLines {
 public:
  explicit CrispLines(QPainter& p) : p_(p), was_(p.testRenderHint(QPainter::Antialiasing)) {
    p.setRenderHint(QPainter::Antialiasing, false);
  }
  ~CrispLines() { p_.setRenderHint(QPainter::Antialiasing, was_); }
  CrispLines(const CrispLines&) = delete;
  CrispLines& operator=(const CrispLines&) = delete;

 private:
  QPainter& p_;
  bool was_;
};

// The X axis's tick marks and labels under the plot, and when `gridded` its dotted lines across it.
void drawXTicks(QPainter& p, const ChartModel& m, const PlotFrame& f, bool gridded) {
  const QFontMetricsF axis(m.axisFont, p.device());
  const QPen grid = gridPen(m.background);
  const double tick = axis.height() * 0.3;
  p.setFont(m.axisFont);
  for (double t : f.x.ticks()) {
    const double px = f.toPixel({t, f.y.low}).x();
    {
      const CrispLines crisp(p);
      const double column = pixelCentre(px);
      if (gridded) {
        p.setPen(grid);
        p.drawLine(QPointF(column, f.plot.top()), QPointF(column, f.plot.bottom()));
      }
      p.setPen(kInkPen);
      p.drawLine(QPointF(column, f.plot.bottom()), QPointF(column, f.plot.bottom() + tick));
    }
    const QString text = shownFigure(t, f.x.decimals());
    p.drawText(QRectF(px - 50, f.plot.bottom() + tick, 100, axis.height()), Qt::AlignHCenter | Qt::AlignTop, text);
  }
}

// The axes: the X axis's ticks when `xTicks` (bars have categories instead), the Y axes' with
// their grid, and the plot's border.
void drawAxes(QPainter& p, const ChartModel& m, const PlotFrame& f, bool xTicks) {
  const QFontMetricsF axis(m.axisFont, p.device());
  const double tick = axis.height() * 0.3;
  const bool bars = !m.bars.empty() && m.curves.empty();
  if (xTicks && !bars) drawXTicks(p, m, f, true);
  p.setFont(m.axisFont);
  const QPen grid = gridPen(m.background);
  const auto yTicks = [&](const AxisRange& range, bool right) {
    for (double t : range.ticks()) {
      const double py = f.plot.bottom() - (t - range.low) / range.span() * f.plot.height();
      const double edge = right ? f.plot.right() : f.plot.left();
      {
        const CrispLines crisp(p);
        const double row = pixelCentre(py);
        if (!right) {
          p.setPen(grid);
          p.drawLine(QPointF(f.plot.left(), row), QPointF(f.plot.right(), row));
        }
        p.setPen(kInkPen);
        p.drawLine(QPointF(edge, row), QPointF(edge + (right ? tick : -tick), row));
      }
      const QString text = shownFigure(t, range.decimals());
      const QRectF box = right ? QRectF(edge + tick * 2, py - axis.height() / 2, 200, axis.height())
                               : QRectF(edge - tick * 2 - 200, py - axis.height() / 2, 200, axis.height());
      p.drawText(box, (right ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, text);
    }
  };
  yTicks(f.y, false);
  if (m.secondAxisShown) yTicks(f.y2, true);
  p.setPen(kInkPen);
  p.setBrush(Qt::NoBrush);
  p.drawRect(f.plot);
}

// Bars are drawn crisp, their edges on pixel centres like the grid: a one-pixel black outline
// around the fill, both filled as whole pixel rectangles. Antialiased, every edge blends over two
// pixel columns row by row, which was most of a bar chart's paint (500 bars in a few hundred
// pixels are mostly edges).
struct BarCells {
  QRect outline;  // the outline's cells, fill included
  bool filled;    // wide and high enough for fill inside the outline
};

BarCells barCells(QPointF corner, QPointF opposite, const QRect& shown) {
  const auto at = [](double px) { return std::clamp<int64_t>(pixelColumn(px), -(1 << 24), 1 << 24); };
  const int64_t left = at(std::min(corner.x(), opposite.x())), right = at(std::max(corner.x(), opposite.x()));
  const int64_t top = at(std::min(corner.y(), opposite.y())), bottom = at(std::max(corner.y(), opposite.y()));
  // Held to the shown cells: what lies beyond is clipped anyway.
  return {QRect(QPoint(int(left), int(top)), QPoint(int(right), int(bottom))).intersected(shown),
          right - left >= 2 && bottom - top >= 2};
}

// Bars that are all outline (too narrow or too low for fill inside), one after the other on one
// bottom row, are filled together as their skyline, a rectangle per band of columns: 500 bars in
// 300 columns overlap on most columns, and filled one by one their rows cost most. Black over
// black, so the pixels are the same.
class OutlineRun {
 public:
  explicit OutlineRun(QPainter& p) : p_(p) {}
  void add(const QRect& cells) {
    if (cells.isEmpty()) return;
    if (!tops_.empty() && (cells.bottom() != bottom_ || cells.left() < first_)) flush();
    if (tops_.empty()) {
      first_ = cells.left();
      bottom_ = cells.bottom();
    }
    const size_t end = size_t(cells.right() - first_ + 1);
    if (tops_.size() < end) tops_.resize(end, kNone);
    for (size_t c = size_t(cells.left() - first_); c < end; ++c) tops_[c] = std::min(tops_[c], cells.top());
  }
  // Fills the run: each band between two heights over the columns that reach it.
  void flush() {
    std::vector<std::pair<int, int>> rising;  // (first column, top row), tops falling
    for (size_t c = 0; c <= tops_.size(); ++c) {
      const int top = c < tops_.size() ? tops_[c] : kNone;
      int from = first_ + int(c);
      while (!rising.empty() && rising.back().second < top) {
        const auto [start, bandTop] = rising.back();
        rising.pop_back();
        const int below = std::min(top, rising.empty() ? kNone : rising.back().second);
        p_.fillRect(QRect(QPoint(start, bandTop), QPoint(first_ + int(c) - 1, std::min(below - 1, bottom_))), Qt::black);
        from = start;
      }
      if (top != kNone && (rising.empty() || rising.back().second > top)) rising.emplace_back(from, top);
    }
    tops_.clear();
  }

 private:
  static constexpr int kNone = std::numeric_limits<int>::max();
  QPainter& p_;
  int first_ = 0, bottom_ = 0;
  std::vector<int> tops_;  // by column from first_: the highest outline row, kNone where none
};

void drawBars(QPainter& p, const ChartModel& m, const PlotFrame& f) {
  const ChartBars& bars = m.bars;
  const int n = bars.count();
  if (n == 0 || bars.sets.empty()) return;
  const QFontMetricsF axis(m.axisFont, p.device());
  const double sets = double(bars.sets.size());
  const QRect shown = QRect(QPoint(int(pixelColumn(f.plot.left())), int(pixelColumn(f.plot.top()))),
                            QPoint(int(pixelColumn(f.plot.right())), int(pixelColumn(f.plot.bottom()))))
                          .adjusted(-2, -2, 2, 2);
  // A value stands over every stride-th bar of a set, so that no two run together, from the first
  // bar whose value the plot's edge does not cut.
  int valueStride = 1, valueFrom = 0;
  if (bars.valueDecimals >= 0) {
    double widest = 0;
    for (const BarSet& set : bars.sets)
      for (double value : set.values)
        if (std::isfinite(value))
          widest = std::max(widest, axis.horizontalAdvance(shownFigure(value, bars.valueDecimals)));
    const double slot = (f.toPixel({1, 0}).x() - f.toPixel({0, 0}).x()) / sets;
    valueStride = labelStride(widest, slot);
    if (valueStride > 1) valueFrom = std::min(valueStride - 1, int(std::ceil(widest / (2 * slot) - 0.5)));
  }
  OutlineRun outlines(p);
  for (int i = 0; i < n; ++i) {
    for (size_t s = 0; s < bars.sets.size(); ++s) {
      const BarSet& set = bars.sets[s];
      if (size_t(i) >= set.values.size() || !std::isfinite(set.values[size_t(i)])) continue;
      const double left = i + 0.15 + 0.7 * s / sets;
      const double right = left + 0.7 / sets;
      const QPointF top = f.toPixel({left, set.values[size_t(i)]});
      const QPointF base = f.toPixel({right, std::clamp(0.0, f.y.low, f.y.high)});
      const BarCells cells = barCells(top, base, shown);
      const bool valueShown = bars.valueDecimals >= 0 && i >= valueFrom && (i - valueFrom) % valueStride == 0;
      if (!cells.filled && !valueShown) {
        outlines.add(cells.outline);
        continue;
      }
      outlines.flush();
      p.fillRect(cells.outline, Qt::black);
      if (cells.filled) {
        const int color = size_t(i) < set.colors.size() ? set.colors[size_t(i)] : set.color;
        p.fillRect(cells.outline.adjusted(1, 1, -1, -1), CurveColor(color));
      }
      if (valueShown) {
        const QString text = shownFigure(set.values[size_t(i)], bars.valueDecimals);
        p.drawText(QRectF(top.x() - 40, top.y() - axis.height(), base.x() - top.x() + 80, axis.height()),
                   Qt::AlignHCenter | Qt::AlignBottom, text);
      }
    }
  }
  outlines.flush();
}

// The category labels as elided to their width, kept from one paint to the next while the font
// and the width stay: eliding lays each label out, and a result chart is painted again at every
// new trial with the same labels (500 of them under 500 bars). The width is keyed in 64ths of a
// pixel, truncated, as the text layout takes it.
class ElidedLabels {
 public:
  void useFont(const QFont& font, int dpi) {
    const QString key = font.key() + u'@' + QString::number(dpi);
    if (key != fontKey_) {
      elided_.clear();
      fontKey_ = key;
    }
  }
  const QString& of(const QString& label, const QFontMetricsF& metrics, double width) {
    const int64_t fixedWidth = int64_t(width * 64);
    if (fixedWidth != fixedWidth_ || elided_.size() > kMost) {
      elided_.clear();
      fixedWidth_ = fixedWidth;
    }
    auto at = elided_.find(label);
    if (at == elided_.end()) at = elided_.insert(label, metrics.elidedText(label, Qt::ElideRight, width));
    return *at;
  }

 private:
  static constexpr qsizetype kMost = 10000;
  QString fontKey_;
  int64_t fixedWidth_ = -1;
  QHash<QString, QString> elided_;
};

void drawCategories(QPainter& p, const ChartModel& m, const PlotFrame& f) {
  const QFontMetricsF axis(m.axisFont, p.device());
  p.setPen(Qt::black);
  p.setFont(m.axisFont);
  thread_local ElidedLabels elided;
  elided.useFont(m.axisFont, p.device()->logicalDpiY());
  const std::vector<QString>& labels = m.bars.categories;
  if (labels.empty()) return;
  const double slot = f.toPixel({1, 0}).x() - f.toPixel({0, 0}).x();
  double widest = 0;
  qsizetype longest = 0;
  for (const QString& label : labels) longest = std::max(longest, label.size());
  // The longest labels are the widest, near enough: only they are measured (a chart is painted
  // again at every new trial, with hundreds of labels).
  for (const QString& label : labels)
    if (label.size() >= longest - 1) widest = std::max(widest, axis.horizontalAdvance(label));
  // Under many narrow bars every stride-th label, whole, centred under its bar with the room of
  // the bars it stands for.
  const int stride = labelStride(widest, slot);
  for (size_t i = 0; i < labels.size(); i += size_t(stride)) {
    const double centre = f.toPixel({double(i) + 0.5, 0}).x();
    const double room = slot * stride;
    const QString& label = elided.of(labels[i], axis, room);
    if (label.isEmpty()) continue;
    p.drawText(QRectF(centre - room / 2, f.plot.bottom() + 2, room, axis.height()), Qt::AlignHCenter | Qt::AlignTop, label);
  }
}

void drawCurve(QPainter& p, const ChartModel& m, const ChartCurve& c, const PlotFrame& f) {
  if (c.line != LineStyle::None) {
    p.setPen(curvePen(c.color, c.width, c.line));
    p.setBrush(Qt::NoBrush);
    for (const QPolygonF& line : curvePolylines(m, c, f)) {
      // A band of ink (minutes of a noisy signal across a plot): crisp pixels, painted several
      // times faster than antialiased ones and looking the same.
      const bool band = isInkBand(line);
      if (band) p.setRenderHint(QPainter::Antialiasing, false);
      p.drawPolyline(line);
      if (band) p.setRenderHint(QPainter::Antialiasing, true);
    }
  }
  if (c.symbol == PointSymbol::None && c.labels.empty()) return;
  const QFontMetricsF axis(m.axisFont, p.device());
  p.setPen(curvePen(c.color, 1, LineStyle::Solid));
  for (size_t i = 0; i < c.y.size(); ++i) {
    if ((i < c.hidden.size() && c.hidden[i]) || !std::isfinite(c.y[i])) continue;
    const QPointF at = f.toPixel({pointX(m, c, i), c.y[i]}, c.secondAxis);
    drawSymbol(p, c.symbol, at, axis.height() * 0.25);
    if (i < c.labels.size()) p.drawText(at + QPointF(axis.height() * 0.4, -axis.height() * 0.2), c.labels[i]);
  }
}

void drawLinesAndMarkers(QPainter& p, const ChartModel& m, const PlotFrame& f) {
  // An end beyond every value reaches the edge of the plot (a level drawn across it).
  const auto edge = [&](QPointF v) {
    return QPointF(std::isfinite(v.x()) ? v.x() : v.x() < 0 ? f.x.low : f.x.high, v.y());
  };
  for (const ChartLine& line : m.lines) {
    p.setPen(curvePen(line.color, line.width, line.style));
    p.drawLine(f.toPixel(edge(line.from), line.secondAxis), f.toPixel(edge(line.to), line.secondAxis));
  }
  const QFontMetricsF axis(m.axisFont, p.device());
  for (const ChartMarker& marker : m.markers) {
    const QPointF at = f.toPixel(marker.at);
    p.setPen(curvePen(marker.color, 1, LineStyle::Solid));
    drawSymbol(p, marker.symbol, at, axis.height() * 0.3);
    if (!marker.text.isEmpty()) p.drawText(at + QPointF(axis.height() * 0.4, -axis.height() * 0.3), marker.text);
  }
}

}  // namespace

namespace {

void drawBackdrop(QPainter& painter, const ChartModel& model, const PlotFrame& frame, bool xTicks) {
  painter.fillRect(frame.area, model.background);
  painter.setRenderHint(QPainter::Antialiasing, true);
  drawTitles(painter, model, frame);
  drawLegend(painter, model, frame);
  drawAxes(painter, model, frame, xTicks);
}

}  // namespace

int labelStride(double widest, double slot) {
  constexpr double kGap = 4;  // pixels between two labels
  if (widest <= 0) return 1;
  if (slot <= 0) return std::numeric_limits<int>::max();
  return std::max(1, int(std::ceil((widest + kGap) / slot)));
}

void paintChartBackdrop(QPainter& painter, const ChartModel& model, const PlotFrame& frame) {
  painter.save();
  drawBackdrop(painter, model, frame, false);
  painter.restore();
}

void paintXAxisTicks(QPainter& painter, const ChartModel& model, const PlotFrame& frame) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  drawXTicks(painter, model, frame, false);
  painter.restore();
}

void paintChart(QPainter& painter, const ChartModel& model, const PlotFrame& frame) {
  painter.save();
  drawBackdrop(painter, model, frame, true);
  drawCategories(painter, model, frame);
  painter.save();
  painter.setClipRect(frame.plot.adjusted(-1, -1, 1, 1));
  drawBars(painter, model, frame);
  for (const ChartCurve& curve : model.curves) drawCurve(painter, model, curve, frame);
  drawLinesAndMarkers(painter, model, frame);
  painter.restore();
  painter.restore();
}

}  // namespace kinovar::charts
