#include "report/report_layout.h"

namespace kinovar::report {

namespace {

ReportItem item(ItemKind kind, const QRectF& rect) {
  ReportItem made;
  made.kind = kind;
  made.rect = rect;
  return made;
}

}  // namespace

ReportItem text(const QRectF& rect, const QString& text) {
  ReportItem made = item(ItemKind::Text, rect);
  made.text = text;
  return made;
}

ReportItem field(const QRectF& rect, const QString& field, const QString& picture) {
  ReportItem made = item(ItemKind::Field, rect);
  made.field = field;
  made.picture = picture;
  return made;
}

ReportItem checkBox(const QRectF& rect, const QString& field, const QString& label) {
  ReportItem made = item(ItemKind::CheckBox, rect);
  made.field = field;
  made.text = label;
  return made;
}

ReportItem line(double x1, double y1, double x2, double y2, double penWidth) {
  ReportItem made = item(ItemKind::Line, QRectF(QPointF(x1, y1), QPointF(x2, y2)));
  made.penWidth = penWidth;
  return made;
}

ReportItem box(const QRectF& rect, double penWidth) {
  ReportItem made = item(ItemKind::Box, rect);
  made.penWidth = penWidth;
  return made;
}

ReportItem imageFile(const QRectF& rect, const QString& declaredName) {
  ReportItem made = item(ItemKind::Image, rect);
  made.text = declaredName;
  return made;
}

ReportItem imageBlob(const QRectF& rect, const QString& blobField) {
  ReportItem made = item(ItemKind::Image, rect);
  made.field = blobField;
  return made;
}

ReportItem pageNumber(const QRectF& rect, const QString& pattern) {
  ReportItem made = item(ItemKind::PageNumber, rect);
  made.text = pattern;
  return made;
}

ReportItem figure(const QRectF& rect, FigureFunction function, const QString& field, const QString& picture) {
  ReportItem made = item(ItemKind::Figure, rect);
  made.function = function;
  made.field = field;
  made.picture = picture;
  return made;
}

Band band(double height, std::vector<ReportItem> items) { return Band{height, std::move(items)}; }

ReportFont boldFont(double pointSize) {
  ReportFont font;
  font.pointSize = pointSize;
  font.bold = true;
  return font;
}

}  // namespace kinovar::report
