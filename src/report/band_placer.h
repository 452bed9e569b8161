// Puts one band's items on the current page of a document: values formatted through their
// pictures, texts cut or wrapped to their boxes, pictures read and scaled to their boxes (and
// kept for the next page), charts, page numbers, and the figures with their running sums. A
// figure over its whole scope, or a page number that needs the page count, is placed blank and
// filled in when its scope ends. Used by ReportBuilder only.
#pragma once
#include <QHash>
#include <QImage>
#include <QPointF>
#include <optional>
#include <vector>

#include "core/picture.h"
#include "report/report_document.h"
#include "report/report_layout.h"
#include "report/row_source.h"
#include "report/text_fit.h"

namespace kinovar::report {

// A band as it prints for one row: its height, grown to hold the lines of its wrapped texts, and
// those lines (per item of the band; none for the other items).
struct BandFit {
  double height = 0;
  std::vector<QStringList> lines;
};

class BandPlacer {
 public:
  enum class Scope { Report, Group, Page };

  BandPlacer(const ReportLayout& layout, ReportDocument& document);

  // The fields the row source must give; a row's values come in this order.
  const std::vector<FieldRef>& sourceFields() const { return fields_; }
  // Where a value is found: a place in the row, a variable of the layout, or nowhere.
  int slotOf(const QString& label, int element) const;
  QVariant value(int slot, const RowValues& row) const;

  // Whether `band` prints for `row`: it has a height and its condition holds.
  bool prints(const Band& band, const RowValues* row) const;
  // How `band` prints for `row`.
  BandFit measure(const Band& band, const RowValues* row);

  // Counts a row into every figure.
  void accumulate(const RowValues& row);
  // A scope starts over: its figures go back to nothing.
  void restart(Scope scope, int groupLevel = 0);
  // Places `band` as measured with its top-left corner at `origin` (mm) on the last page. The
  // lines of its wrapped texts are the last items placed; returns how many they are.
  std::size_t place(const Band& band, const BandFit& fit, QPointF origin, const RowValues* row, int pageNumber);
  // A scope has ended: the figures over its whole scope placed in it get their values.
  void resolve(Scope scope, int groupLevel = 0);
  // The report has ended: whatever is still open, and the page counts.
  void resolveAll(int pageCount);

 private:
  struct Accumulator {
    FigureFunction function = FigureFunction::Count;
    int slot = -1;
    Scope scope = Scope::Report;
    int groupLevel = 0;
    qint64 count = 0;
    double sum = 0, minimum = 0, maximum = 0;
    std::vector<double> values;  // an average's, worked out exactly on their decimals

    void reset() {
      count = 0, sum = minimum = maximum = 0;
      values.clear();
    }
    void add(const QVariant& value);
    double result() const;
  };
  struct ItemInfo {
    int slot = -1;
    std::optional<Picture> picture;
    int accumulator = -1;
    std::vector<int> chartSlots;
  };
  struct Pending {
    std::size_t page = 0;
    std::size_t item = 0;
    const ReportItem* source = nullptr;
  };

  void prepare(const Band& band);
  const ItemInfo& infoOf(const ReportItem& item) const;
  int addField(const QString& label, int element);
  QVariant rowValue(int slot, const RowValues* row) const;
  QString textOf(const ReportItem& item, const RowValues* row) const;
  Qt::Alignment alignmentOf(const ReportItem& item, const RowValues* row) const;
  void placeItem(const ReportItem& item, const QRectF& rect, const RowValues* row, int pageNumber);
  void placeImage(const ReportItem& item, const QRectF& rect, const RowValues* row);
  void placeChart(const ReportItem& item, const QRectF& rect, const RowValues* row);
  QString formatted(const ReportItem& item, const QVariant& value) const;
  QString figureText(const ReportItem& item) const;
  std::vector<Pending>& pendingOf(Scope scope, int groupLevel);
  void fill(std::vector<Pending>& pending);
  void add(PlacedItem item);
  Pending lastPlaced(const ReportItem& item) const;

  const ReportLayout& layout_;
  ReportDocument& document_;
  TextFit textFit_;
  std::vector<FieldRef> fields_;
  std::vector<QVariant> constants_;  // slot -2 - k is constants_[k]
  QHash<QString, int> slotByName_;
  QHash<const ReportItem*, ItemInfo> info_;
  QHash<const Band*, int> printWhenSlot_;
  std::vector<Accumulator> accumulators_;
  std::vector<Pending> pendingReport_, pendingPage_, pendingPageCount_;
  std::vector<std::vector<Pending>> pendingGroup_;
  QHash<QString, QImage> pictureFiles_;  // by name and box size
};

}  // namespace kinovar::report
