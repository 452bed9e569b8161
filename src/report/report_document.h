// The laid-out report: pages of placed texts, lines, boxes, check boxes and pictures, in
// millimetres from each page's top-left corner. ReportBuilder makes it; one painter
// (report_painter.h) draws it to the preview, a printer or a PDF file; tests read it.
#pragma once
#include <QImage>
#include <QLineF>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <memory>
#include <variant>
#include <vector>

#include "report/report_layout.h"

namespace kinovar::report {

// The resolution of the PDF files: their texts, lines and charts are vectors placed to a 300th of
// an inch.
constexpr int kOutputDpi = 300;
// A picture placed in a document keeps at most this many dots per inch of its box, whatever its
// file holds: more than a printer's halftone screen shows of a photograph, while a 50-page report
// with a photograph on each page stays a PDF of a few megabytes (at 300 it would be twice that).
constexpr int kPictureDpi = 200;

struct PlacedText {
  QRectF rect;
  QString text;
  ReportFont font;
  Qt::Alignment align = Qt::AlignLeft;
};

struct PlacedLine {
  QLineF line;
  double penWidth = 0.25;
};

struct PlacedBox {
  QRectF rect;
  double penWidth = 0.25;
};

struct PlacedCheckBox {
  QRectF rect;
  bool checked = false;
  QString label;
  ReportFont font;
};

// A picture scaled into its box, keeping its proportions. A picture file that could not be read
// leaves `image` null and names itself in `missingName`: an empty frame with that name is drawn.
// `image` holds no more dots than the box at kPictureDpi.
struct PlacedImage {
  QRectF rect;
  QImage image;
  QString missingName;
};

// A chart filling its box, laid out and painted by the chart layer on the output device itself.
struct PlacedChart {
  QRectF rect;
  std::shared_ptr<const charts::ChartModel> model;
};

using PlacedItem = std::variant<PlacedText, PlacedLine, PlacedBox, PlacedCheckBox, PlacedImage, PlacedChart>;

struct ReportPage {
  std::vector<PlacedItem> items;

  // The texts of the page (check box labels included) from the top down, left to right within
  // a line: what a reader, or pdftotext, sees.
  QStringList texts() const;
  // The texts whose top edge is `top` (mm, within half a millimetre), left to right, joined by
  // single blanks: one printed line.
  QString lineAt(double top) const;
  template <class T>
  std::vector<const T*> all() const {
    std::vector<const T*> found;
    for (const PlacedItem& item : items)
      if (const T* t = std::get_if<T>(&item)) found.push_back(t);
    return found;
  }
};

struct ReportDocument {
  QString title;
  QPageLayout page;  // size and orientation; the margins are already in the placed items
  std::vector<ReportPage> pages;
  qint64 rows = 0;         // rows laid out
  bool cancelled = false;  // the run stopped before the last row

  bool empty() const { return pages.empty(); }
  QSizeF pageSizeMm() const;
};

}  // namespace kinovar::report
