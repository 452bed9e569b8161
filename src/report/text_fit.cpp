/*
 * Measures report text in millimetres with QFontMetricsF bound to a 1200 dpi in-memory image, so
 * every output gets the same line breaks. A font's metrics and the widths of texts already
 * measured in it are kept in fonts_, found by comparing fonts, and looked up before any new
 * shaping. Widths in millimetres are turned into device dots by dividing by kMmPerDot before being
 * compared with the metrics.
 */
#include "report/text_fit.h"

#include <QImage>
#include <QTextLayout>
#include <cmath>

#include "report/report_painter.h"

namespace kinovar::report {

namespace {

// At 1200 dpi one dot is 25.4 / 1200, about 0.0212 mm.
constexpr double kMeasureDpi = 1200;
constexpr double kMmPerDot = 25.4 / kMeasureDpi;
const QChar kEllipsis(0x2026);

// The device whose resolution the fonts are measured at.
QPaintDevice* measuringDevice() {
  static QImage device = [] {
    QImage image(1, 1, QImage::Format_RGB32);
    // QImage keeps its resolution in dots per metre: 1200 / 0.0254 rounds to 47244.
    image.setDotsPerMeterX(int(std::lround(kMeasureDpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(kMeasureDpi / 0.0254)));
    return image;
  }();
  return &device;
}

QString withoutTrailingBlanks(QString text) {
  while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
  return text;
}

}  // namespace

// Linear search by font equality; the first use of a font appends its metrics with an empty width
// cache.
TextFit::Measured& TextFit::measured(const ReportFont& font) {
  for (Measured& known : fonts_)
    if (known.font == font) return known;
  fonts_.push_back({font, QFontMetricsF(qtFont(font), measuringDevice()), {}});
  return fonts_.back();
}

// lineSpacing() is in dots; 120 dots, for example, gives 120 × 0.0212 = 2.54 mm.
double TextFit::lineHeight(const ReportFont& font) { return metrics(font).lineSpacing() * kMmPerDot; }

double TextFit::widthOf(const QString& text, const ReportFont& font) {
  Measured& inFont = measured(font);
  auto known = inFont.widths.constFind(text);
  if (known == inFont.widths.constEnd()) known = inFont.widths.insert(text, inFont.metrics.horizontalAdvance(text));
  return *known;
}

QString TextFit::elided(const QString& text, const ReportFont& font, double widthMm) {
  if (text.isEmpty()) return text;
  const double width = widthMm / kMmPerDot;
  // The cached width decides the common case where the text fits whole, without shaping it again.
  if (widthOf(text, font) <= width) return text;
  return measured(font).metrics.elidedText(text, Qt::ElideRight, width);
}

ReportFont TextFit::shrunkToFit(const QString& text, const ReportFont& font, double widthMm) {
  const double width = widthMm / kMmPerDot;
  ReportFont smaller = font;
  const double smallest = font.pointSize * kSmallestLabelShare;
  // Steps down by half a point while the text is too wide and the next step stays at or above the
  // floor: a 10 pt font has a floor of 7 pt, so it can go from 10 through 9.5 … 7.5 to 7 and no
  // lower.
  while (!text.isEmpty() && widthOf(text, smaller) > width && smaller.pointSize - 0.5 >= smallest)
    smaller.pointSize -= 0.5;
  return smaller;
}

QStringList TextFit::wrapped(const QString& text, const ReportFont& font, double widthMm, int maxLines) {
  const double width = widthMm / kMmPerDot;
  const QFont qt = qtFont(font);
  QStringList lines;
  QString paragraphs = text;
  paragraphs.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  for (const QString& paragraph : paragraphs.split(QLatin1Char('\n'))) {
    // A line break on its own, or a paragraph of blanks only, keeps an empty line in the result.
    if (paragraph.trimmed().isEmpty()) {
      lines << QString();
      continue;
    }
    QTextLayout layout(paragraph, qt, measuringDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      // Each laid-out line keeps the spaces it broke at; they are cut off here so a line's text
      // does not end in blanks.
      lines << withoutTrailingBlanks(paragraph.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
  }
  while (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  if (maxLines > 0 && lines.size() > maxLines) {
    lines.resize(maxLines);
    // The kept last line gets an ellipsis added and is then cut from the right to the width, so
    // the ellipsis shows even when that line filled its box.
    lines.back() = metrics(font).elidedText(lines.back() + kEllipsis, Qt::ElideRight, width);
  }
  return lines;
}

}  // namespace kinovar::report
