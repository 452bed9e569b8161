// A printed report as data, the way a browse is its BrowseLayout: the page, the bands and the
// items on them. ReportBuilder lays the bands out over the rows of a RowSource into a
// ReportDocument; ReportRun does that under its progress window and shows the preview.
//
//   ReportLayout layout;
//   layout.pageHeader = band(12, {text({0, 0, 120, 6}, "List of machines / exercise").withFont(boldFont(12))});
//   layout.detail = band(5, {field({0, 0, 70, 5}, "MAC:MACHINE", "@s30"),
//                            field({75, 0, 15, 5}, "MAC:MACHINEID", "@n_6")});
//
// Every length is in millimetres; an item's rectangle is measured from its band's top-left corner,
// which stands at the page's left margin. A band is never split over two pages and a band of
// height 0 is not printed. A band grows to hold the lines of its wrapped texts (unless its height
// is fixed); only a band grown taller than a page goes on over the next pages, its wrapped lines
// continuing below the next page header.
#pragma once
#include <QHash>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "charts/chart_model.h"

namespace kinovar::report {

struct ReportFont {
  QString family = QStringLiteral("Arial");
  double pointSize = 9;
  bool bold = false;
  bool italic = false;
  bool underline = false;

  bool operator==(const ReportFont&) const = default;
};

enum class ItemKind {
  Text,        // a constant text; translated when the report opens
  Field,       // a value of the row (or a variable of the layout) shown through its picture
  CheckBox,    // a box ticked when the value is not zero, with a constant label
  Line,        // from the rectangle's top-left to its bottom-right corner
  Box,         // the rectangle's frame
  Image,       // a picture file (declared name) or the bytes of a BLOB field, scaled into the box
  PageNumber,  // "%1" the page's number, "%2" the number of pages
  Figure,      // count, sum, average, minimum or maximum of a field
  Chart,       // a chart of the chart layer, drawn as vectors at the output's own resolution
};

enum class Align { Auto, Left, Center, Right };  // Auto: numbers right, everything else left

enum class FigureFunction { Count, Sum, Average, Minimum, Maximum };

// Where a figure starts again from nothing.
enum class FigureScope { Report, Group, Page };

// Makes the chart of a Chart item from the values of the fields it names (in that order), read
// from the row its band prints.
using ChartMaker = std::function<charts::ChartModel(const QVariantList& values)>;

struct ReportItem {
  ItemKind kind = ItemKind::Text;
  QRectF rect;      // mm, from the band's top-left corner
  QString text;     // Text, CheckBox label, PageNumber template, Image file name
  QString field;    // Field, CheckBox, Figure, Image from a BLOB: a field label or a variable
  int element = 0;  // the array element of `field`, 0-based
  QString picture;  // Field, Figure: "@n-7.2", "@s20", "@D6" ...
  std::optional<ReportFont> font;  // the layout's font when none
  Align align = Align::Auto;
  double penWidth = 0.25;  // Line, Box: mm
  // Text, Field: the text breaks into lines within the box's width (at words, a word longer than
  // the line anywhere), and its band grows to hold them. Otherwise one line, cut with an ellipsis
  // where it is wider than the box.
  bool wrap = false;

  // Chart: the same chart on every band (`chart`), or one made for each band from `chartFields`.
  std::shared_ptr<const charts::ChartModel> chart;
  QStringList chartFields;
  ChartMaker makeChart;

  FigureFunction function = FigureFunction::Count;
  FigureScope scope = FigureScope::Report;
  int groupLevel = 0;  // FigureScope::Group: the group (0 = outermost) whose break starts it over
  // True: the figure over the rows printed up to the band it stands in. False: over its whole
  // scope, filled in when the scope ends (a group total in the group's header).
  bool soFar = true;

  ReportItem& withFont(const ReportFont& f) { font = f; return *this; }
  ReportItem& aligned(Align a) { align = a; return *this; }
  ReportItem& ofElement(int e) { element = e; return *this; }
  ReportItem& overScope(FigureScope s, int level = 0) { scope = s; groupLevel = level; return *this; }
  ReportItem& wholeScope() { soFar = false; return *this; }
  ReportItem& wrapped() { wrap = true; return *this; }
};

// A band that prints only when the value of `field` (a field of the row the band sees, or a
// variable of the layout) passes `holds`; without `holds`, when it is neither zero nor blank.
struct PrintWhen {
  QString field;
  int element = 0;
  std::function<bool(const QVariant&)> holds;
};

struct Band {
  double height = 0;  // mm; 0: the band is not printed
  std::vector<ReportItem> items;
  // The band keeps its height: a wrapped text shows the lines its box holds, the last one ending
  // in an ellipsis when more was left out.
  bool fixedHeight = false;
  std::optional<PrintWhen> printWhen;

  bool present() const { return height > 0; }
  Band& fixed() { fixedHeight = true; return *this; }
  Band& onlyWhen(const QString& field, std::function<bool(const QVariant&)> holds = {}) {
    printWhen = PrintWhen{field, 0, std::move(holds)};
    return *this;
  }
};

// A group breaks whenever the value of its field differs from the row before: its footer closes
// the group before (seeing that group's last row), its header opens the next (seeing its first).
// The header always keeps with the group's first row.
struct GroupLayout {
  QString field;
  int element = 0;
  Band header;
  Band footer;
  bool newPage = false;       // each group starts a page of its own
  bool repeatHeader = false;  // the header prints again below the page header of every page the group goes on to
  bool keepTogether = false;  // the whole group moves to the next page when it fits there but not here

  GroupLayout& startingPages() { newPage = true; return *this; }
  GroupLayout& repeatingHeader() { repeatHeader = true; return *this; }
  GroupLayout& keptTogether() { keepTogether = true; return *this; }
};

struct PageSetup {
  std::optional<QPageSize> size;                       // the printer's paper when none
  std::optional<QPageLayout::Orientation> orientation;  // the printer's when none
  QMarginsF margins{15, 12, 15, 12};                   // mm: left, top, right, bottom
};

struct ReportLayout {
  QString title;  // the preview's caption and the PDF's title; translated
  PageSetup page;
  ReportFont font;
  Band reportHeader;  // the first page only, above the page header
  Band pageHeader;    // the top of every page; sees the row about to print
  std::vector<GroupLayout> groups;  // outermost first
  Band detail;        // once per row
  Band pageFooter;    // the foot of every page; sees the last row printed
  Band closing;       // after the last group footer
  // Values the caller hands the report (texts such as "LOC:STR1" or "GLO:PERSON"), found by
  // Field items before the row's fields; never translated.
  QHash<QString, QVariant> variables;
};

// ---- Making items ---------------------------------------------------------------------------

ReportItem text(const QRectF& rect, const QString& text);
ReportItem field(const QRectF& rect, const QString& field, const QString& picture = {});
ReportItem checkBox(const QRectF& rect, const QString& field, const QString& label);
ReportItem line(double x1, double y1, double x2, double y2, double penWidth = 0.25);
ReportItem box(const QRectF& rect, double penWidth = 0.25);
ReportItem imageFile(const QRectF& rect, const QString& declaredName);
ReportItem imageBlob(const QRectF& rect, const QString& blobField);
ReportItem pageNumber(const QRectF& rect, const QString& pattern = QStringLiteral("%1"));
ReportItem figure(const QRectF& rect, FigureFunction function, const QString& field, const QString& picture);
ReportItem chart(const QRectF& rect, charts::ChartModel model);
ReportItem chart(const QRectF& rect, QStringList fields, ChartMaker make);

Band band(double height, std::vector<ReportItem> items);
// A group breaking on `field`.
GroupLayout group(const QString& field, Band header, Band footer = {});

// The font of a bold title or heading in the layout's face.
ReportFont boldFont(double pointSize = 9);

// What is wrong with a layout, one line each: a group figure over a group the layout does not
// have, a group without a field, a chart item without a chart. Empty when it can run.
QStringList layoutProblems(const ReportLayout& layout);

}  // namespace kinovar::report
