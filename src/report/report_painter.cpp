#include "report/report_painter.h"

#include <QFontDatabase>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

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

  void operator()(const PlacedText& t) {
    useFont(t.font);
    usePen(kTextPen);
    painter_.drawText(dots(t.rect), int(t.align) | Qt::TextSingleLine, t.text);
  }
  void operator()(const PlacedLine& l) {
    usePen(l.penWidth);
    painter_.drawLine(QLineF(dots(l.line.p1()), dots(l.line.p2())));
  }
  void operator()(const PlacedBox& b) {
    usePen(b.penWidth);
    painter_.drawRect(dots(b.rect));
  }
  void operator()(const PlacedCheckBox& c) {
    const double side = std::min(kCheckSideMm, c.rect.height());
    const QRectF square(c.rect.left(), c.rect.center().y() - side / 2, side, side);
    usePen(0.2);
    painter_.drawRect(dots(square));
    if (c.checked) {
      const QRectF inner = dots(square.adjusted(0.6, 0.6, -0.6, -0.6));
      painter_.drawLine(inner.topLeft(), inner.bottomRight());
      painter_.drawLine(inner.bottomLeft(), inner.topRight());
    }
    PlacedText label{c.rect.adjusted(side + 1.5, 0, 0, 0), c.label, c.font, Qt::AlignLeft | Qt::AlignVCenter};
    (*this)(label);
  }
  void operator()(const PlacedImage& i) {
    const QRectF frame = dots(i.rect);
    if (!i.image.isNull()) {
      const QSizeF fitted = QSizeF(i.image.size()).scaled(frame.size(), Qt::KeepAspectRatio);
      QRectF target(QPointF(), fitted);
      target.moveCenter(frame.center());
      painter_.drawImage(target, i.image);
      return;
    }
    if (i.missingName.isEmpty()) return;
    usePen(0.2);
    painter_.drawRect(frame);
    ReportFont small;
    small.pointSize = 7;
    useFont(small);
    painter_.drawText(frame, Qt::AlignCenter | Qt::TextWrapAnywhere, i.missingName);
  }
  // The chart is laid out for this device: its fonts and pens at the device's resolution, its
  // curves reduced to the device's own columns, all as vectors.
  void operator()(const PlacedChart& c) {
    if (!c.model) return;
    const QRectF frame = dots(c.rect);
    painter_.save();
    painter_.setClipRect(frame);
    painter_.translate(frame.topLeft());
    charts::paintChartOnce(painter_, *c.model, QRectF(QPointF(), frame.size()));
    painter_.restore();
    // The chart leaves the painter's pen, brush and font as they were, whatever it set.
  }

 private:
  QRectF dots(const QRectF& mm) const {
    return QRectF(mm.left() * dotsPerMm_, mm.top() * dotsPerMm_, mm.width() * dotsPerMm_, mm.height() * dotsPerMm_);
  }
  QPointF dots(const QPointF& mm) const { return mm * dotsPerMm_; }
  // The painter's state changes only where an item needs another pen or font than the one
  // before it: a long page of texts in one font sets its font once.
  void usePen(double widthMm) {
    if (penWidthMm_ == widthMm) return;
    penWidthMm_ = widthMm;
    if (widthMm == kTextPen) {
      painter_.setPen(Qt::black);
      return;
    }
    QPen p(Qt::black);
    p.setWidthF(std::max(1.0, widthMm * dotsPerMm_));
    painter_.setPen(p);
  }
  void useFont(const ReportFont& font) {
    if (font_ && *font_ == font) return;
    font_ = font;
    for (const auto& [known, qt] : fonts_)
      if (known == font) {
        painter_.setFont(qt);
        return;
      }
    fonts_.emplace_back(font, qtFont(font));
    painter_.setFont(fonts_.back().second);
  }

  static constexpr double kTextPen = -1;  // the plain black pen texts are drawn with

  QPainter& painter_;
  double dotsPerMm_;
  std::optional<double> penWidthMm_;
  std::optional<ReportFont> font_;
  std::vector<std::pair<ReportFont, QFont>> fonts_;
};

// Qt's PDF engine compresses every finished page through buffers of several megabytes that it
// frees again at once. glibc hands blocks that large out by mmap, or trims the heap after them,
// so each page paid for mapping, faulting in and unmapping that memory: more than half the time
// of a 500-page report. Keeping such blocks on the heap lets every page reuse the last page's.
void keepPageBuffersOnHeap() {
#if defined(__GLIBC__)
  static std::once_flag once;
  std::call_once(once, [] {
    constexpr int kLargestHeapBlock = 32 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    mallopt(M_TRIM_THRESHOLD, 2 * kLargestHeapBlock);
  });
#endif
}

void paintPages(QPainter& painter, QPagedPaintDevice& device, const ReportDocument& document, int first, int last) {
  keepPageBuffersOnHeap();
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
  painter.setBrush(Qt::NoBrush);
  PagePainter draw(painter);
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
