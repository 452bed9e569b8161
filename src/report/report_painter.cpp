#include "report/report_painter.h"

#include <QFontDatabase>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <mutex>

#include "charts/chart_output.h"
#include "report/report_printer.h"

namespace kinovar::report {

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kCheckSideMm = 3.2;

class PagePainter {
 public:
  explicit PagePainter(QPainter& painter)
      : painter_(painter), dotsPerMm_(painter.device()->logicalDpiX() / kMmPerInch) {}

  void operator()(const PlacedText& t) const {
    painter_.setFont(qtFont(t.font));
    painter_.setPen(Qt::black);
    painter_.drawText(dots(t.rect), int(t.align) | Qt::TextSingleLine, t.text);
  }
  void operator()(const PlacedLine& l) const {
    painter_.setPen(pen(l.penWidth));
    painter_.drawLine(QLineF(dots(l.line.p1()), dots(l.line.p2())));
  }
  void operator()(const PlacedBox& b) const {
    painter_.setPen(pen(b.penWidth));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(dots(b.rect));
  }
  void operator()(const PlacedCheckBox& c) const {
    const double side = std::min(kCheckSideMm, c.rect.height());
    const QRectF square(c.rect.left(), c.rect.center().y() - side / 2, side, side);
    painter_.setPen(pen(0.2));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(dots(square));
    if (c.checked) {
      const QRectF inner = dots(square.adjusted(0.6, 0.6, -0.6, -0.6));
      painter_.drawLine(inner.topLeft(), inner.bottomRight());
      painter_.drawLine(inner.bottomLeft(), inner.topRight());
    }
    PlacedText label{c.rect.adjusted(side + 1.5, 0, 0, 0), c.label, c.font, Qt::AlignLeft | Qt::AlignVCenter};
    (*this)(label);
  }
  void operator()(const PlacedImage& i) const {
    const QRectF frame = dots(i.rect);
    if (!i.image.isNull()) {
      const QSizeF fitted = QSizeF(i.image.size()).scaled(frame.size(), Qt::KeepAspectRatio);
      QRectF target(QPointF(), fitted);
      target.moveCenter(frame.center());
      painter_.drawImage(target, i.image);
      return;
    }
    if (i.missingName.isEmpty()) return;
    painter_.setPen(pen(0.2));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(frame);
    ReportFont small;
    small.pointSize = 7;
    painter_.setFont(qtFont(small));
    painter_.drawText(frame, Qt::AlignCenter | Qt::TextWrapAnywhere, i.missingName);
  }
  // The chart is laid out for this device: its fonts and pens at the device's resolution, its
  // curves reduced to the device's own columns, all as vectors.
  void operator()(const PlacedChart& c) const {
    if (!c.model) return;
    const QRectF frame = dots(c.rect);
    painter_.save();
    painter_.setClipRect(frame);
    painter_.translate(frame.topLeft());
    charts::paintChartOnce(painter_, *c.model, QRectF(QPointF(), frame.size()));
    painter_.restore();
  }

 private:
  QRectF dots(const QRectF& mm) const {
    return QRectF(mm.left() * dotsPerMm_, mm.top() * dotsPerMm_, mm.width() * dotsPerMm_, mm.height() * dotsPerMm_);
  }
  QPointF dots(const QPointF& mm) const { return mm * dotsPerMm_; }
  QPen pen(double widthMm) const {
    QPen p(Qt::black);
    p.setWidthF(std::max(1.0, widthMm * dotsPerMm_));
    return p;
  }

  QPainter& painter_;
  double dotsPerMm_;
};

void paintPages(QPainter& painter, QPagedPaintDevice& device, const ReportDocument& document, int first, int last) {
  for (int number = first; number <= last; ++number) {
    if (number > first) device.newPage();
    paintPage(painter, document.pages[size_t(number - 1)]);
  }
}

}  // namespace

QString resolvedFamily(const QString& family) {
  static std::mutex mutex;
  static QHash<QString, QString> resolved;
  std::lock_guard lock(mutex);
  const auto known = resolved.constFind(family);
  if (known != resolved.constEnd()) return *known;
  QString face = family;
  if (!QFontDatabase::hasFamily(family)) face = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  resolved.insert(family, face);
  return face;
}

QFont qtFont(const ReportFont& font) {
  QFont qt(resolvedFamily(font.family));
  qt.setPointSizeF(font.pointSize);
  qt.setBold(font.bold);
  qt.setItalic(font.italic);
  qt.setUnderline(font.underline);
  return qt;
}

void paintPage(QPainter& painter, const ReportPage& page) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const PagePainter draw(painter);
  for (const PlacedItem& item : page.items) std::visit(draw, item);
  painter.restore();
}

bool writePdf(const ReportDocument& document, const QString& fileName) {
  if (document.empty()) return false;
  QPdfWriter writer(fileName);
  writer.setPageLayout(document.page);
  writer.setResolution(kOutputDpi);
  writer.setTitle(document.title);
  writer.setCreator(QStringLiteral("Kinovar"));
  QPainter painter;
  if (!painter.begin(&writer)) return false;
  paintPages(painter, writer, document, 1, int(document.pages.size()));
  return painter.end();
}

bool printDocument(const ReportDocument& document, QPrinter& printer, int first, int last) {
  const int pages = int(document.pages.size());
  if (pages == 0) return false;
  if (last <= 0 || last > pages) last = pages;
  first = std::clamp(first, 1, last);
  // The document's paper is this print's only: the next report and Print Setup find the printer
  // as it was.
  const KeptPrinterSettings kept(printer);
  printer.setFullPage(true);
  printer.setPageSize(document.page.pageSize());
  printer.setPageOrientation(document.page.orientation());
  printer.setDocName(document.title);
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  paintPages(painter, printer, document, first, last);
  return painter.end();
}

}  // namespace kinovar::report
