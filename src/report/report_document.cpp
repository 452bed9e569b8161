/*
 * Reads a laid-out page back as text. readingOrder takes each text's and each check box's
 * rectangle and words, then sorts them from the top down and left to right. texts() and lineAt()
 * filter that order and drop empty texts.
 */
#include "report/report_document.h"

#include <algorithm>
#include <cmath>

namespace kinovar::report {

namespace {

struct Seen {
  QRectF rect;
  QString text;
};

// Texts and check-box labels in reading order: by their top edge (to a tenth of a millimetre),
// then from the left.
std::vector<Seen> readingOrder(const std::vector<PlacedItem>& items) {
  std::vector<Seen> seen;
  for (const PlacedItem& item : items) {
    if (const auto* text = std::get_if<PlacedText>(&item)) seen.push_back({text->rect, text->text});
    else if (const auto* check = std::get_if<PlacedCheckBox>(&item)) seen.push_back({check->rect, check->label});
  }
  std::stable_sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) {
    // Tops are rounded to tenths of a millimetre before they are compared, so 10.02 and 10.04 both
    // give 100 and count as one line, ordered by their left edges. stable_sort keeps items with
    // equal keys in their placed order.
    const long ta = std::lround(a.rect.top() * 10), tb = std::lround(b.rect.top() * 10);
    return ta != tb ? ta < tb : a.rect.left() < b.rect.left();
  });
  return seen;
}

}  // namespace

QStringList ReportPage::texts() const {
  QStringList texts;
  for (const Seen& s : readingOrder(items))
    if (!s.text.isEmpty()) texts << s.text;
  return texts;
}

QString ReportPage::lineAt(double top) const {
  QStringList parts;
  for (const Seen& s : readingOrder(items))
    if (std::abs(s.rect.top() - top) < 0.5 && !s.text.isEmpty()) parts << s.text;
  return parts.join(QLatin1Char(' '));
}

QSizeF ReportDocument::pageSizeMm() const { return page.fullRect(QPageLayout::Millimeter).size(); }

}  // namespace kinovar::report
