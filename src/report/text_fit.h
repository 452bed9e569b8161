// Texts measured in millimetres while a report is laid out: one line cut with an ellipsis to its
// box, or broken into the lines a box's width holds. The fonts are measured at a resolution finer
// than any output's, so the preview, the printer and the PDF show the same lines; the painter
// then draws each line as it was laid out.
#pragma once
#include <QFontMetricsF>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

#include "report/report_layout.h"

namespace kinovar::report {

class TextFit {
 public:
  // The distance from one line's top to the next line's top.
  double lineHeight(const ReportFont& font);
  // The text as it fits `widthMm` on one line: whole, or cut with an ellipsis.
  QString elided(const QString& text, const ReportFont& font, double widthMm);
  // The font a label is set in to fit `widthMm` on one line: `font`, or the same font smaller (in
  // half points, down to kSmallestLabelShare of its size) when the label is wider, as a label
  // translated into a longer language is; what still does not fit is then cut by elided().
  ReportFont shrunkToFit(const QString& text, const ReportFont& font, double widthMm);
  static constexpr double kSmallestLabelShare = 0.7;
  // The text broken into lines of at most `widthMm` (at its line breaks, then at words, a word
  // longer than a line anywhere). With `maxLines` > 0, at most that many lines, the last ending
  // in an ellipsis when text was left out.
  QStringList wrapped(const QString& text, const ReportFont& font, double widthMm, int maxLines = 0);

 private:
  double widthOf(const QString& text, const ReportFont& font);

  struct Measured {
    ReportFont font;
    QFontMetricsF metrics;
    // The widths of the texts met so far in this font: a long report repeats its labels and
    // most of its values, and shaping a text again costs far more than looking it up.
    QHash<QString, double> widths;
  };
  Measured& measured(const ReportFont& font);
  const QFontMetricsF& metrics(const ReportFont& font) { return measured(font).metrics; }

  std::vector<Measured> fonts_;
};

}  // namespace kinovar::report
