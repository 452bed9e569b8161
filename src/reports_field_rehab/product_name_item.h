// The product name a printed field report carries at the top right of its page, in the typeface
// the report names.
#pragma once
#include <QRectF>
#include <QString>

#include "report/report_layout.h"

namespace kinovar::reports_field_rehab {

inline report::ReportItem productNameItem(const QRectF& rect, const char* name, const char* family) {
  report::ReportFont font;
  font.family = QString::fromLatin1(family);
  font.pointSize = 12;
  return report::text(rect, QString::fromLatin1(name)).withFont(font).aligned(report::Align::Right);
}

}  // namespace kinovar::reports_field_rehab
