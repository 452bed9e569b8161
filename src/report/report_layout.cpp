/*
 * Builds report items, bands and groups, and checks a finished layout for what would keep it from
 * running. Each item maker starts from a default ReportItem through item() and sets only its kind,
 * rectangle and the members that kind uses, so font, alignment, scope and wrap keep their defaults
 * until the chainable setters change them. layoutProblems walks the bands from report header to
 * closing band and appends one line per problem, naming the band it was found in.
 */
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
  // A check box keeps its label in `text`, the member a Text item shows, and the value it tests in
  // `field`.
  made.text = label;
  return made;
}

ReportItem line(double x1, double y1, double x2, double y2, double penWidth) {
  // The two ends become the rectangle's corners without being normalised: line(0, 5, 100, 5) gives
  // a rectangle from (0,5) to (100,5) with height 0, and a line drawn right to left keeps a
  // negative width.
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
  // An image from a file names it in `text` and leaves `field` empty, while imageBlob below does
  // the reverse; the two makers differ only in which of these is set.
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

ReportItem chart(const QRectF& rect, charts::ChartModel model) {
  ReportItem made = item(ItemKind::Chart, rect);
  // The model is moved into a shared pointer to const, so copies of the item share one model that
  // none of them can change.
  made.chart = std::make_shared<const charts::ChartModel>(std::move(model));
  return made;
}

ReportItem chart(const QRectF& rect, QStringList fields, ChartMaker make) {
  ReportItem made = item(ItemKind::Chart, rect);
  made.chartFields = std::move(fields);
  made.makeChart = std::move(make);
  return made;
}

Band band(double height, std::vector<ReportItem> items) {
  Band made;
  made.height = height;
  made.items = std::move(items);
  return made;
}

GroupLayout group(const QString& field, Band header, Band footer) {
  GroupLayout made;
  made.field = field;
  made.header = std::move(header);
  made.footer = std::move(footer);
  return made;
}

ReportFont boldFont(double pointSize) {
  ReportFont font;
  font.pointSize = pointSize;
  font.bold = true;
  return font;
}

namespace {

void bandProblems(const ReportLayout& layout, const Band& band, const QString& where, QStringList& problems) {
  const int groups = int(layout.groups.size());
  for (const ReportItem& item : band.items) {
    // A group figure's level must index layout.groups: with two groups only 0 and 1 pass, while -1
    // or 2 is reported. A figure without a field is named as one over rows.
    if (item.kind == ItemKind::Figure && item.scope == FigureScope::Group &&
        (item.groupLevel < 0 || item.groupLevel >= groups))
      problems << QStringLiteral("%1: a figure of %2 over group level %3, but the layout has %4 group(s)")
                      .arg(where, item.field.isEmpty() ? QStringLiteral("rows") : item.field)
                      .arg(item.groupLevel)
                      .arg(groups);
    // A chart item needs either a fixed model or a maker; one that has both passes.
    if (item.kind == ItemKind::Chart && !item.chart && !item.makeChart)
      problems << QStringLiteral("%1: a chart item without a chart").arg(where);
  }
  // Only a condition naming no field is flagged; a condition without `holds` is allowed.
  if (band.printWhen && band.printWhen->field.isEmpty())
    problems << QStringLiteral("%1: printed when a condition holds, but the condition names no field").arg(where);
}

}  // namespace

QStringList layoutProblems(const ReportLayout& layout) {
  QStringList problems;
  bandProblems(layout, layout.reportHeader, QStringLiteral("report header"), problems);
  bandProblems(layout, layout.pageHeader, QStringLiteral("page header"), problems);
  for (std::size_t g = 0; g < layout.groups.size(); ++g) {
    const GroupLayout& group = layout.groups[g];
    // Groups are named by their index from 0, the outermost first.
    const QString name = QStringLiteral("group %1").arg(g);
    if (group.field.isEmpty()) problems << QStringLiteral("%1: no field to break on").arg(name);
    bandProblems(layout, group.header, name + QStringLiteral(" header"), problems);
    bandProblems(layout, group.footer, name + QStringLiteral(" footer"), problems);
  }
  bandProblems(layout, layout.detail, QStringLiteral("detail"), problems);
  bandProblems(layout, layout.pageFooter, QStringLiteral("page footer"), problems);
  bandProblems(layout, layout.closing, QStringLiteral("closing band"), problems);
  return problems;
}

}  // namespace kinovar::report
