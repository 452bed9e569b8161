// Whether a report's own texts (titles, headings, labels) print whole in the language loaded: a
// text on one line needs no smaller font than its own to fit its box (the painter shrinks a
// longer one, then cuts it), and a text that wraps breaks only between words, in the lines its box
// holds, with half a millimetre to spare. Measured as the painter measures them, with the fonts
// this machine sets them in.
#pragma once
#include <QStringList>

#include "report/report_layout.h"
#include "report/report_run.h"
#include "report/text_fit.h"

namespace kinovar::testing {

enum class PrintedWhole {
  AtItsSize,  // set in its own font, as a report whose every text was fitted to its box
  Shrunk,     // the painter may set it smaller, but cuts nothing
};

// The texts of `layout` that do not print whole, translated into the language loaded.
inline QStringList textsNotPrintedWhole(report::ReportLayout layout, PrintedWhole rule = PrintedWhole::AtItsSize) {
  report::translateLayout(layout);
  report::TextFit fit;
  QStringList cut;
  const auto check = [&](const report::Band& band) {
    for (const report::ReportItem& item : band.items) {
      if (item.kind != report::ItemKind::Text || item.text.trimmed().isEmpty()) continue;
      const report::ReportFont font = item.font.value_or(layout.font);
      // Half a millimetre to spare: a printer or a preview sets the letters a little wider or
      // narrower, and a text that just filled its box lost its first letter there.
      const double width = item.rect.width() - 0.5;
      bool whole = true;
      if (item.wrap) {
        const QStringList lines = fit.wrapped(item.text, font, width);
        whole = lines.join(QLatin1Char(' ')).simplified() == item.text.simplified() &&
                lines.size() * fit.lineHeight(font) <= item.rect.height() + 0.01;
      } else if (rule == PrintedWhole::AtItsSize) {
        whole = fit.shrunkToFit(item.text, font, width) == font && fit.elided(item.text, font, width) == item.text;
      } else {
        whole = fit.elided(item.text, fit.shrunkToFit(item.text, font, width), width) == item.text;
      }
      if (!whole) cut << QStringLiteral("%1 (%2 mm)").arg(item.text).arg(width);
    }
  };
  for (const report::Band* band : {&layout.reportHeader, &layout.pageHeader, &layout.detail, &layout.pageFooter, &layout.closing})
    check(*band);
  for (const report::GroupLayout& group : layout.groups) {
    check(group.header);
    check(group.footer);
  }
  return cut;
}

}  // namespace kinovar::testing
