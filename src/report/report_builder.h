// Lays a ReportLayout out over the rows of a RowSource into a ReportDocument. No window and no
// painting: ReportRun drives it slice by slice under its progress window, tests and benchmarks
// run it whole.
//
// The rules: the report header opens the first page, the page header every page (seeing the row
// about to print), then the headers of the open groups that repeat theirs; a group header prints
// before the first row of its group, kept on one page with that row (with the whole group when it
// keeps together and fits on a page), on a page of its own when the group asks for one; a group
// footer after the group's last row; the detail once per row; the closing band after the last
// footers; the page footer at the foot of every page (seeing the last row printed). A band whose
// condition does not hold takes no room. A band, grown to hold its wrapped texts, that does not
// fit below what the page holds starts the next page; one taller than a whole page goes on over
// the next pages. Without any row the report is its headers alone; a report of nothing but rows
// then has no page at all.
#pragma once
#include <QPageLayout>
#include <memory>

#include "report/report_document.h"
#include "report/report_layout.h"
#include "report/row_source.h"

namespace kinovar::report {

class ReportBuilder {
 public:
  // `layout` and `source` must outlive the builder. `page` gives the paper and orientation to use
  // where the layout leaves them to the printer.
  ReportBuilder(const ReportLayout& layout, RowSource& source, const QPageLayout& page);
  ~ReportBuilder();
  ReportBuilder(const ReportBuilder&) = delete;
  ReportBuilder& operator=(const ReportBuilder&) = delete;

  // Opens the source; false when its rows cannot be read.
  bool start();
  // Lays out up to `rows` more rows; false once every row has been laid out.
  bool step(qint64 rows);
  // Ends the report: the closing bands after the last row, or, when `cancelled`, the page in
  // hand as it stands. The builder is done afterwards.
  ReportDocument finish(bool cancelled = false);

  // Lays out every row at once.
  static ReportDocument build(const ReportLayout& layout, RowSource& source, const QPageLayout& page);

  qint64 rowsDone() const;
  // 0..100 by the source's count of the work; 0 while that is not known.
  int percentDone() const;

 private:
  class Engine;
  std::unique_ptr<Engine> engine_;
};

// The page a layout prints on: its own paper and orientation where it names them, else those of
// `printer`; the margins stay with the layout.
QPageLayout pageFor(const ReportLayout& layout, const QPageLayout& printer);

}  // namespace kinovar::report
