/*
 * Lays report bands out onto the pages of a ReportDocument. The constructor gives every field
 * label a slot and records, for each item, its slot, its parsed picture and any figure
 * accumulator. Constants from the layout's variables get slots -2, -3, … and table fields get 0,
 * 1, …. For each band the caller checks prints, measures the wrapped height with measure, then
 * calls place. accumulate feeds each row to every accumulator, and restart clears them by scope.
 * Figures not shown so far are placed blank and filled in later by resolve or resolveAll, which
 * also writes the page count into page-number texts.
 */
#include "report/band_placer.h"

#include <cmath>

#include "core/decimal_rounding.h"
#include "numeric/decimal_mean.h"
#include "platform/program_folder.h"
#include "report/picture_fit.h"

namespace kinovar::report {

namespace {

// The slot of no field; value() returns an empty QVariant for it because it is neither 0 or above
// nor -2 or below.
constexpr int kBlank = -1;
// Added before the floor so that a box whose height is an exact multiple of the line height still
// counts that many lines despite rounding.
constexpr double kEpsilonMm = 1e-6;
// The empty row rowValue uses when it gets no row, so every table-field slot reads as an empty
// QVariant.
const RowValues kNoRow;

// Auto aligns numbers right and everything else left. Every choice is centred vertically.
Qt::Alignment alignmentFor(Align align, bool number) {
  switch (align) {
    case Align::Left: return Qt::AlignLeft | Qt::AlignVCenter;
    case Align::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    case Align::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case Align::Auto: break;
  }
  return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

// Bool counts as a number, so a boolean field aligns right and truthy tests it as 0 or 1.
bool isNumber(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool: return true;
    default: return false;
  }
}

// Only Text and Field items wrap, and only when their wrap flag is set.
bool wraps(const ReportItem& item) { return item.wrap && (item.kind == ItemKind::Text || item.kind == ItemKind::Field); }

// An invalid value is false. A number is true when nonzero. Text is true unless it is empty or "0"
// after trimming, so " 0 " is false but "0.0" is true.
bool truthy(const QVariant& value) {
  if (!value.isValid()) return false;
  if (isNumber(value)) return value.toDouble() != 0;
  const QString text = value.toString().trimmed();
  return !text.isEmpty() && text != QLatin1String("0");
}

}  // namespace

// ---- Figures ----------------------------------------------------------------------------------

void BandPlacer::Accumulator::add(const QVariant& value) {
  // Count counts every row, even one without the value. The other functions skip invalid values.
  if (function == FigureFunction::Count) {
    ++count;
    return;
  }
  if (!value.isValid()) return;  // a row without the value (a parent without joined rows)
  const double v = value.toDouble();
  // The first value counted sets both extremes, so no starting value is needed; for example, 3
  // then 1 gives minimum 1 and maximum 3.
  minimum = count ? std::min(minimum, v) : v;
  maximum = count ? std::max(maximum, v) : v;
  sum += v;
  // Only Average keeps each value, for meanOfDecimals in result().
  if (function == FigureFunction::Average) values.push_back(v);
  ++count;
}

double BandPlacer::Accumulator::result() const {
  switch (function) {
    case FigureFunction::Count: return double(count);
    case FigureFunction::Sum: return sum;
    case FigureFunction::Average: return meanOfDecimals(values);
    case FigureFunction::Minimum: return minimum;
    case FigureFunction::Maximum: return maximum;
  }
  // Reached only for a function value outside the enum's cases.
  return 0;
}

// ---- Preparing the layout ---------------------------------------------------------------------

BandPlacer::BandPlacer(const ReportLayout& layout, ReportDocument& document) : layout_(layout), document_(document) {
  // One pending list per group level, indexed like layout.groups.
  pendingGroup_.resize(layout.groups.size());
  // Group fields get their slots before any band's fields.
  for (const GroupLayout& group : layout.groups) addField(group.field, group.element);
  for (const Band* band : {&layout.reportHeader, &layout.pageHeader, &layout.detail, &layout.pageFooter, &layout.closing})
    prepare(*band);
  for (const GroupLayout& group : layout.groups) {
    prepare(group.header);
    prepare(group.footer);
  }
}

// For example "SEL:GAIN" with element 0 gives "SEL:GAIN[0]"; the same label with another element
// is a separate slot.
static QString slotKey(const QString& label, int element) { return label + u'[' + QString::number(element) + u']'; }

// An empty label gets kBlank, and a repeated label and element get the slot they already have. A
// label found in layout_.variables is copied once into constants_ with a negative slot: the first
// constant gets -2 and the second -3. Any other label becomes a FieldRef whose slot is its index
// in fields_, the position value() reads in a row.
int BandPlacer::addField(const QString& label, int element) {
  if (label.isEmpty()) return kBlank;
  const QString key = slotKey(label, element);
  if (const auto known = slotByName_.constFind(key); known != slotByName_.constEnd()) return *known;
  int slot;
  if (const auto variable = layout_.variables.constFind(label); variable != layout_.variables.constEnd()) {
    constants_.push_back(*variable);
    slot = -2 - int(constants_.size() - 1);
  } else {
    fields_.push_back(FieldRef{label, element});
    slot = int(fields_.size() - 1);
  }
  slotByName_.insert(key, slot);
  return slot;
}

// Looks a slot up without adding one; an unknown label or element gives kBlank.
int BandPlacer::slotOf(const QString& label, int element) const {
  return slotByName_.value(slotKey(label, element), kBlank);
}

// info_ is keyed by the item's address, so the item must be one that prepare saw at that address.
const BandPlacer::ItemInfo& BandPlacer::infoOf(const ReportItem& item) const { return *info_.constFind(&item); }

void BandPlacer::prepare(const Band& band) {
  // The print condition's field gets a slot, kept under the band's address for prints().
  if (band.printWhen) printWhenSlot_.insert(&band, addField(band.printWhen->field, band.printWhen->element));
  for (const ReportItem& item : band.items) {
    ItemInfo info;
    const bool readsField = item.kind == ItemKind::Field || item.kind == ItemKind::CheckBox ||
                            item.kind == ItemKind::Figure || item.kind == ItemKind::Image;
    if (readsField) info.slot = addField(item.field, item.element);
    for (const QString& label : item.chartFields) info.chartSlots.push_back(addField(label, 0));
    if (!item.picture.isEmpty()) {
      const Picture picture = Picture::parse(item.picture);
      // A picture that does not parse to a valid one leaves info.picture empty, and the item
      // prints as if it had none.
      if (picture.valid()) info.picture = picture;
    }
    if (item.kind == ItemKind::Figure) {
      Accumulator accumulator;
      accumulator.function = item.function;
      accumulator.slot = info.slot;
      accumulator.scope = item.scope == FigureScope::Report ? Scope::Report
                          : item.scope == FigureScope::Page ? Scope::Page
                                                            : Scope::Group;
      accumulator.groupLevel = item.groupLevel;
      accumulators_.push_back(accumulator);
      info.accumulator = int(accumulators_.size() - 1);
    }
    info_.insert(&item, info);
  }
}

// Slots 0 and up index the row, and one past its end reads empty. Slots -2 and below index
// constants_, so -2 reads constants_[0] and -3 reads constants_[1]. kBlank reads empty.
QVariant BandPlacer::value(int slot, const RowValues& row) const {
  if (slot >= 0) return size_t(slot) < row.size() ? row[size_t(slot)] : QVariant();
  if (slot <= -2) return constants_[size_t(-2 - slot)];
  return {};
}

QVariant BandPlacer::rowValue(int slot, const RowValues* row) const { return value(slot, row ? *row : kNoRow); }

// ---- Figures over the rows --------------------------------------------------------------------

void BandPlacer::accumulate(const RowValues& row) {
  // Each accumulator reads its own slot from the row; Count ones count the row even when that
  // value is empty.
  for (Accumulator& accumulator : accumulators_) accumulator.add(value(accumulator.slot, row));
}

// Resets only the accumulators of the given scope; for Group scope, only those at the same group
// level.
void BandPlacer::restart(Scope scope, int groupLevel) {
  for (Accumulator& accumulator : accumulators_)
    if (accumulator.scope == scope && (scope != Scope::Group || accumulator.groupLevel == groupLevel))
      accumulator.reset();
}

std::vector<BandPlacer::Pending>& BandPlacer::pendingOf(Scope scope, int groupLevel) {
  switch (scope) {
    case Scope::Report: return pendingReport_;
    case Scope::Page: return pendingPage_;
    case Scope::Group: break;
  }
  // layoutProblems() names a group level the layout does not have; should such a layout be
  // built all the same, its figure runs over the nearest group, or the report.
  if (pendingGroup_.empty()) return pendingReport_;
  // The level is clamped into range: with 2 groups, level 5 uses pendingGroup_[1] and level -3
  // uses pendingGroup_[0].
  const size_t level = std::min(size_t(std::max(groupLevel, 0)), pendingGroup_.size() - 1);
  return pendingGroup_[level];
}

// Writes each pending figure's current text into the placed text it remembers by page and item
// index, then empties the list. The text reflects the accumulators as they stand at this call.
void BandPlacer::fill(std::vector<Pending>& pending) {
  for (const Pending& p : pending)
    std::get<PlacedText>(document_.pages[p.page].items[p.item]).text = figureText(*p.source);
  pending.clear();
}

void BandPlacer::resolve(Scope scope, int groupLevel) { fill(pendingOf(scope, groupLevel)); }

// Page, group and report figures are filled first. Then "%2" is replaced by the page count, so a
// placed "Page 3 of %2" becomes "Page 3 of 7" when pageCount is 7.
void BandPlacer::resolveAll(int pageCount) {
  fill(pendingPage_);
  for (auto& group : pendingGroup_) fill(group);
  fill(pendingReport_);
  for (const Pending& p : pendingPageCount_) {
    QString& text = std::get<PlacedText>(document_.pages[p.page].items[p.item]).text;
    text.replace(QLatin1String("%2"), QString::number(pageCount));
  }
  pendingPageCount_.clear();
}

QString BandPlacer::figureText(const ReportItem& item) const {
  const ItemInfo& info = infoOf(item);
  const Accumulator& accumulator = accumulators_[size_t(info.accumulator)];
  // The least or greatest of nothing is no number: it prints blank, not 0.
  const bool extreme = accumulator.function == FigureFunction::Minimum || accumulator.function == FigureFunction::Maximum;
  if (extreme && accumulator.count == 0) return {};
  const double result = accumulator.result();
  // A picture formats the result. Without one, Count prints as a whole number and any other
  // function with up to 12 significant digits.
  if (info.picture) return info.picture->printed(result).trimmed();
  if (accumulator.function == FigureFunction::Count) return QString::number(accumulator.count);
  return QString::number(result, 'g', 12);
}

// ---- Measuring ----------------------------------------------------------------------------------

bool BandPlacer::prints(const Band& band, const RowValues* row) const {
  // A band that is not present never prints, and one without a condition always does. Otherwise
  // the condition's field value is tested by the band's own holds or, failing that, by truthy.
  if (!band.present()) return false;
  if (!band.printWhen) return true;
  const QVariant v = rowValue(printWhenSlot_.value(&band, kBlank), row);
  return band.printWhen->holds ? band.printWhen->holds(v) : truthy(v);
}

BandFit BandPlacer::measure(const Band& band, const RowValues* row) {
  // fit.lines stays empty when no item wraps, and is sized to all items once one does; place uses
  // that emptiness to tell the two cases apart.
  BandFit fit{band.height, {}};
  for (std::size_t i = 0; i < band.items.size(); ++i) {
    const ReportItem& item = band.items[i];
    if (!wraps(item)) continue;
    if (fit.lines.empty()) fit.lines.resize(band.items.size());
    const ReportFont font = item.font.value_or(layout_.font);
    const double lineHeight = textFit_.lineHeight(font);
    // The number of lines that fit in the box, at least 1: a 12-high box with 5-high lines fits 2.
    // It limits the wrap only for a fixed-height band; otherwise 0 is passed.
    const int fits = std::max(1, int(std::floor(item.rect.height() / lineHeight + kEpsilonMm)));
    fit.lines[i] = textFit_.wrapped(textOf(item, row), font, item.rect.width(), band.fixedHeight ? fits : 0);
    // The band grows by what its lines need below the box, keeping the room under the box.
    const double needed = item.rect.top() + double(fit.lines[i].size()) * lineHeight + (band.height - item.rect.bottom());
    // A fixed-height band keeps band.height. Any other band takes the largest need: a box from 2
    // to 7 in a 10-high band with 3 lines of 5 needs 2 + 15 + 3 = 20.
    if (!band.fixedHeight) fit.height = std::max(fit.height, needed);
  }
  return fit;
}

// ---- Placing ------------------------------------------------------------------------------------

void BandPlacer::add(PlacedItem item) { document_.pages.back().items.push_back(std::move(item)); }

// The page and item index of the item just added, so resolve or resolveAll can rewrite its text
// later.
BandPlacer::Pending BandPlacer::lastPlaced(const ReportItem& item) const {
  return {document_.pages.size() - 1, document_.pages.back().items.size() - 1, &item};
}

std::size_t BandPlacer::place(const Band& band, const BandFit& fit, QPointF origin, const RowValues* row, int pageNumber) {
  // When something wraps, the wrapping items are skipped here and placed line by line below. The
  // return value counts the wrapped lines placed.
  for (std::size_t i = 0; i < band.items.size(); ++i)
    if (fit.lines.empty() || !wraps(band.items[i])) placeItem(band.items[i], band.items[i].rect.translated(origin), row, pageNumber);
  // The wrapped lines last, one placed text each: a band taller than the page hands them on to
  // the next page from the end of this one.
  std::size_t lines = 0;
  for (std::size_t i = 0; i < fit.lines.size(); ++i) {
    const ReportItem& item = band.items[i];
    const ReportFont font = item.font.value_or(layout_.font);
    const double lineHeight = textFit_.lineHeight(font);
    // Each line keeps the item's horizontal alignment but sits at the top of its own line box, one
    // line height below the previous one.
    const Qt::Alignment align = (alignmentOf(item, row) & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
    const QRectF box = item.rect.translated(origin);
    for (qsizetype l = 0; l < fit.lines[i].size(); ++l, ++lines)
      add(PlacedText{QRectF(box.left(), box.top() + double(l) * lineHeight, box.width(), lineHeight), fit.lines[i][l], font, align});
  }
  return lines;
}

QString BandPlacer::formatted(const ReportItem& item, const QVariant& value) const {
  // An invalid value prints empty, whatever the picture.
  if (!value.isValid()) return {};
  const ItemInfo& info = infoOf(item);
  // A 4-byte real handed over by a report's code prints as the decimal it was stored for, as a
  // table's does (tables/record.h).
  const double number = value.typeId() == QMetaType::Float ? storedDecimal(value.toFloat()) : value.toDouble();
  QString text;
  // With no picture, a number prints with 12 significant digits and anything else as its string. A
  // text picture, or a non-number value, gets the picture applied to the string; otherwise the
  // picture formats the number.
  if (!info.picture) text = isNumber(value) ? QString::number(number, 'g', 12) : value.toString();
  else if (info.picture->kind() == Picture::Kind::Text || !isNumber(value)) text = info.picture->printed(value.toString());
  else text = info.picture->printed(number);
  while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
  return info.picture && info.picture->kind() == Picture::Kind::Text ? text : text.trimmed();
}

QString BandPlacer::textOf(const ReportItem& item, const RowValues* row) const {
  if (item.kind == ItemKind::Field) return formatted(item, rowValue(infoOf(item).slot, row));
  return item.text;
}

Qt::Alignment BandPlacer::alignmentOf(const ReportItem& item, const RowValues* row) const {
  // A non-field item aligns as a number only when it is a Figure. A field aligns by its picture's
  // kind when it has one, else by the type of its value.
  if (item.kind != ItemKind::Field) return alignmentFor(item.align, item.kind == ItemKind::Figure);
  const ItemInfo& info = infoOf(item);
  const bool number = info.picture ? info.picture->kind() == Picture::Kind::Number : isNumber(rowValue(info.slot, row));
  return alignmentFor(item.align, number);
}

void BandPlacer::placeItem(const ReportItem& item, const QRectF& rect, const RowValues* row, int pageNumber) {
  const ReportFont font = item.font.value_or(layout_.font);
  const ItemInfo& info = infoOf(item);
  switch (item.kind) {
    case ItemKind::Text: {
      // A label translated into a longer language is set smaller before it is cut.
      const ReportFont fitted = textFit_.shrunkToFit(item.text, font, rect.width());
      add(PlacedText{rect, textFit_.elided(item.text, fitted, rect.width()), fitted, alignmentOf(item, row)});
      return;
    }
    case ItemKind::Field:
      // Field text is cut to the width in its own font; unlike labels, it is not shrunk first.
      add(PlacedText{rect, textFit_.elided(textOf(item, row), font, rect.width()), font, alignmentOf(item, row)});
      return;
    case ItemKind::CheckBox:
      add(PlacedCheckBox{rect, truthy(rowValue(info.slot, row)), item.text, font});
      return;
    case ItemKind::Line:
      add(PlacedLine{QLineF(rect.topLeft(), rect.bottomRight()), item.penWidth});
      return;
    case ItemKind::Box:
      add(PlacedBox{rect, item.penWidth});
      return;
    case ItemKind::Image:
      placeImage(item, rect, row);
      return;
    case ItemKind::Chart:
      placeChart(item, rect, row);
      return;
    case ItemKind::PageNumber: {
      // Only the placeholders are replaced: a pattern without "%1" prints as written.
      QString text = item.text;
      text.replace(QLatin1String("%1"), QString::number(pageNumber));
      add(PlacedText{rect, text, font, alignmentOf(item, row)});
      // The page count is known only once every page exists, so an item whose pattern holds "%2"
      // is remembered for resolveAll.
      if (item.text.contains(QLatin1String("%2"))) pendingPageCount_.push_back(lastPlaced(item));
      return;
    }
    case ItemKind::Figure: {
      // A so-far figure shows its accumulators at this moment. Any other is placed empty and waits
      // in its scope's pending list until resolve or resolveAll fills it.
      add(PlacedText{rect, item.soFar ? figureText(item) : QString(), font, alignmentOf(item, row)});
      if (!item.soFar) {
        const Accumulator& accumulator = accumulators_[size_t(info.accumulator)];
        pendingOf(accumulator.scope, accumulator.groupLevel).push_back(lastPlaced(item));
      }
      return;
    }
  }
}

// A picture file is read once per report and box size; one that cannot be read is drawn as an
// empty frame with its name. The bytes of a BLOB that are no picture show nothing.
void BandPlacer::placeImage(const ReportItem& item, const QRectF& rect, const RowValues* row) {
  if (!item.field.isEmpty()) {
    const QImage image = pictureForBox(rowValue(infoOf(item).slot, row).toByteArray(), rect.size());
    if (!image.isNull()) add(PlacedImage{rect, image, {}});
    return;
  }
  // The cache key joins the file name and the box size, as in "name|40x20", so one file in two box
  // sizes is read twice.
  const QString key = QStringLiteral("%1|%2x%3").arg(item.text).arg(rect.width()).arg(rect.height());
  auto cached = pictureFiles_.constFind(key);
  if (cached == pictureFiles_.constEnd())
    cached = pictureFiles_.insert(key, pictureFileForBox(ProgramFolder::resolve(item.text), rect.size()));
  // An unreadable file caches a null image, so it is not tried again, and its name goes with it
  // for the empty frame.
  add(PlacedImage{rect, *cached, cached->isNull() ? item.text : QString()});
}

// A ready chart is placed as given. Otherwise makeChart builds one from the item's chart fields in
// this row, and with neither nothing is placed.
void BandPlacer::placeChart(const ReportItem& item, const QRectF& rect, const RowValues* row) {
  if (item.chart) {
    add(PlacedChart{rect, item.chart});
    return;
  }
  if (!item.makeChart) return;
  QVariantList values;
  for (int slot : infoOf(item).chartSlots) values << rowValue(slot, row);
  add(PlacedChart{rect, std::make_shared<const charts::ChartModel>(item.makeChart(values))});
}

}  // namespace kinovar::report
