// The one painter of report pages: the preview, the printer and PDF files all draw a page
// through paintPage(), so what the preview shows is what prints.
#pragma once
#include <QFont>
#include <QString>

#include "report/report_document.h"

class QPainter;
class QPrinter;

namespace kinovar::report {

// Draws `page` on the painter's device, whose logical resolution sets the scale (millimetres to
// dots); fonts keep their point sizes.
void paintPage(QPainter& painter, const ReportPage& page);

// Writes every page to a PDF file; false when the document is empty or the file cannot be written.
bool writePdf(const ReportDocument& document, const QString& fileName);

// Prints pages `first` to `last` (1-based; 0 for the last page) on `printer`, on the document's
// paper and orientation; false when the printer cannot be started.
bool printDocument(const ReportDocument& document, QPrinter& printer, int first = 1, int last = 0);

// A report font as a Qt font; a face this machine lacks falls back to the default sans face.
QFont qtFont(const ReportFont& font);
QString resolvedFamily(const QString& family);

}  // namespace kinovar::report
