#include "report/report_builder.h"

#include <deque>
#include <limits>

#include "report/band_placer.h"

namespace kinovar::report {

namespace {

constexpr double kEpsilonMm = 1e-6;

}  // namespace

// The pagination: which band goes where, page and group breaks, and when figures start over.
// Placing one band's items is BandPlacer's.
class ReportBuilder::Engine {
 public:
  Engine(const ReportLayout& layout, RowSource& source, const QPageLayout& page)
      : layout_(layout), source_(source), placer_(layout, document_) {
    document_.title = layout.title;
    document_.page = pageFor(layout, page);
    const QSizeF size = document_.pageSizeMm();
    left_ = layout.page.margins.left();
    top_ = layout.page.margins.top();
    bottom_ = size.height() - layout.page.margins.bottom();
    for (const GroupLayout& group : layout.groups) groupSlots_.push_back(placer_.slotOf(group.field, group.element));
  }

  bool start() { return source_.open(placer_.sourceFields()); }

  bool step(qint64 count) {
    for (qint64 i = 0; i < count; ++i) {
      if (!nextRow(current_)) return false;
      layOutRow();
    }
    return true;
  }

  ReportDocument finish(bool cancelled) {
    if (cancelled) {
      if (!document_.empty()) endPage(lastRow());
    } else if (!havePrevious_) {
      if (layout_.reportHeader.present() || layout_.pageHeader.present()) {
        newPage(nullptr);
        placer_.resolve(Scope::Page);
      }
    } else {
      closeGroups(0);
      put(layout_.closing, &previous_, &previous_);
      endPage(&previous_);
    }
    placer_.resolveAll(pageCount_);
    document_.rows = rows_;
    document_.cancelled = cancelled;
    source_.close();
    return std::move(document_);
  }

  qint64 rows() const { return rows_; }
  const RowSource& source() const { return source_; }

 private:
  using Scope = BandPlacer::Scope;

  const RowValues* lastRow() const { return havePrevious_ ? &previous_ : nullptr; }
  std::size_t groupCount() const { return groupSlots_.size(); }

  // The rows read ahead to measure a group that keeps together come first.
  bool nextRow(RowValues& row) {
    if (ahead_.empty()) return source_.next(row);
    row = std::move(ahead_.front());
    ahead_.pop_front();
    return true;
  }

  // The first group level whose field differs between two rows in turn; the group count when
  // none does.
  std::size_t changedLevel(const RowValues& before, const RowValues& row) const {
    for (std::size_t level = 0; level < groupCount(); ++level)
      if (placer_.value(groupSlots_[level], row) != placer_.value(groupSlots_[level], before)) return level;
    return groupCount();
  }

  void layOutRow() {
    const std::size_t level = havePrevious_ ? changedLevel(previous_, current_) : 0;
    if (havePrevious_) closeGroups(level);
    if (level < groupCount()) openGroups(level);
    openLevels_ = groupCount();
    // Page figures count the row on the page its detail prints on: room first, then the count.
    if (placer_.prints(layout_.detail, &current_)) {
      const BandFit fit = placer_.measure(layout_.detail, &current_);
      makeRoom(fit.height, &current_);
      placer_.accumulate(current_);
      place(layout_.detail, fit, &current_, &current_);
    } else {
      if (document_.empty()) newPage(&current_);
      placer_.accumulate(current_);
    }
    std::swap(previous_, current_);
    havePrevious_ = true;
    ++rows_;
  }

  // The headers of the groups from `level` in, before the first row of each: a group of its own
  // page starts one, and the headers keep with that row (or with the whole group, when it keeps
  // together and fits on a page).
  void openGroups(std::size_t level) {
    openLevels_ = level;
    bool pageOfItsOwn = false;
    for (std::size_t g = level; g < groupCount(); ++g) pageOfItsOwn = pageOfItsOwn || layout_.groups[g].newPage;
    if (pageOfItsOwn && !document_.empty() && y_ > bodyTop_ + kEpsilonMm) {
      endPage(lastRow());
      newPage(&current_);
    }
    double height = heightOf(layout_.detail, &current_);
    for (std::size_t g = level; g < groupCount(); ++g) height += heightOf(layout_.groups[g].header, &current_);
    for (std::size_t g = level; g < groupCount(); ++g) {
      if (!layout_.groups[g].keepTogether) continue;
      const double page = freshBodyHeight(level);
      const double whole = groupHeight(g, level, page);
      if (whole <= page + kEpsilonMm) height = std::max(height, whole);
      break;
    }
    makeRoom(height, &current_);
    for (std::size_t g = level; g < groupCount(); ++g) {
      placer_.restart(Scope::Group, int(g));
      openLevels_ = g;
      put(layout_.groups[g].header, &current_, &current_);
    }
  }

  // Group footers from the innermost group out to `level`, each seeing its group's last row.
  void closeGroups(std::size_t level) {
    for (std::size_t g = groupCount(); g-- > level;) {
      openLevels_ = g + 1;
      put(layout_.groups[g].footer, &previous_, &previous_);
      placer_.resolve(Scope::Group, int(g));
    }
    openLevels_ = level;
  }

  double heightOf(const Band& band, const RowValues* row) {
    return placer_.prints(band, row) ? placer_.measure(band, row).height : 0;
  }

  // The height of group `g`, opened at `level` by the current row, down to its footer, from the
  // group's rows read ahead; counting stops once it passes `limit`.
  double groupHeight(std::size_t g, std::size_t level, double limit) {
    const std::size_t groups = groupCount();
    double height = heightOf(layout_.detail, &current_);
    for (std::size_t h = level; h < groups; ++h) height += heightOf(layout_.groups[h].header, &current_);
    const RowValues* last = &current_;
    for (std::size_t i = 0; height <= limit + kEpsilonMm; ++i) {
      if (i == ahead_.size()) {
        RowValues row;
        if (!source_.next(row)) break;
        ahead_.push_back(std::move(row));
      }
      const RowValues& row = ahead_[i];
      const std::size_t changed = changedLevel(*last, row);
      if (changed <= g) break;
      for (std::size_t h = groups; h-- > changed;) height += heightOf(layout_.groups[h].footer, last);
      for (std::size_t h = changed; h < groups; ++h) height += heightOf(layout_.groups[h].header, &row);
      height += heightOf(layout_.detail, &row);
      last = &row;
    }
    for (std::size_t h = groups; h-- > g;) height += heightOf(layout_.groups[h].footer, last);
    return height;
  }

  // The body of a page that holds nothing yet, below the page header and the repeated headers
  // of the groups open above `level`.
  double freshBodyHeight(std::size_t level) const {
    double height = bottom_ - layout_.pageFooter.height - top_ - layout_.pageHeader.height;
    for (std::size_t g = 0; g < level; ++g)
      if (layout_.groups[g].repeatHeader) height -= layout_.groups[g].header.height;
    return height;
  }

  // Starts the next page when `height` does not fit below what this page holds. A page that
  // holds nothing below its headers takes the band all the same, however tall.
  void makeRoom(double height, const RowValues* headerRow) {
    if (document_.empty()) {
      newPage(headerRow);
      return;
    }
    if (y_ + height <= bodyBottom_ + kEpsilonMm || y_ <= bodyTop_ + kEpsilonMm) return;
    endPage(lastRow());
    newPage(headerRow);
  }

  void newPage(const RowValues* headerRow) {
    // A page holds about as many items as the one before it: room for them at once, rather than
    // the items moved again each time the page's list grows.
    const std::size_t expected = document_.pages.empty() ? 0 : document_.pages.back().items.size();
    document_.pages.emplace_back();
    document_.pages.back().items.reserve(expected);
    ++pageCount_;
    placer_.restart(Scope::Page);
    y_ = top_;
    bodyBottom_ = bottom_ - layout_.pageFooter.height;
    if (pageCount_ == 1) placeHere(layout_.reportHeader, headerRow);
    placeHere(layout_.pageHeader, headerRow);
    for (std::size_t g = 0; g < openLevels_; ++g)
      if (layout_.groups[g].repeatHeader) placeHere(layout_.groups[g].header, headerRow);
    bodyTop_ = y_;
  }

  void endPage(const RowValues* footerRow) {
    y_ = bodyBottom_;
    placeHere(layout_.pageFooter, footerRow);
    placer_.resolve(Scope::Page);
  }

  // A band below what the page holds, on the next page when it does not fit here.
  void put(const Band& band, const RowValues* row, const RowValues* headerRow) {
    if (!placer_.prints(band, row)) return;
    const BandFit fit = placer_.measure(band, row);
    makeRoom(fit.height, headerRow);
    place(band, fit, row, headerRow);
  }

  // A band at the top of the page or its foot, where it is placed whatever room is left.
  void placeHere(const Band& band, const RowValues* row) {
    if (!placer_.prints(band, row)) return;
    const BandFit fit = placer_.measure(band, row);
    placer_.place(band, fit, QPointF(left_, y_), row, pageCount_);
    y_ += fit.height;
  }

  void place(const Band& band, const BandFit& fit, const RowValues* row, const RowValues* headerRow) {
    const std::size_t lines = placer_.place(band, fit, QPointF(left_, y_), row, pageCount_);
    y_ += fit.height;
    if (y_ > bodyBottom_ + kEpsilonMm && lines > 0) flowOn(lines, headerRow);
  }

  // A band grown taller than a page: the wrapped lines below the body's foot go on to the next
  // pages, from the top of their bodies.
  void flowOn(std::size_t lines, const RowValues* headerRow) {
    std::vector<PlacedItem>& items = document_.pages.back().items;
    std::vector<PlacedItem> tail(std::make_move_iterator(items.end() - std::ptrdiff_t(lines)),
                                 std::make_move_iterator(items.end()));
    items.erase(items.end() - std::ptrdiff_t(lines), items.end());
    for (bool freshPage = false;; freshPage = true) {
      std::vector<PlacedItem> moving;
      double lowest = bodyTop_;
      for (PlacedItem& item : tail) {
        const QRectF& rect = std::get<PlacedText>(item).rect;
        // A line taller than a whole body stays on its page rather than move on for ever.
        const bool fits = rect.bottom() <= bodyBottom_ + kEpsilonMm || (freshPage && rect.top() <= bodyTop_ + kEpsilonMm);
        if (!fits) {
          moving.push_back(std::move(item));
          continue;
        }
        lowest = std::max(lowest, rect.bottom());
        document_.pages.back().items.push_back(std::move(item));
      }
      y_ = lowest;
      if (moving.empty()) return;
      endPage(lastRow());
      newPage(headerRow);
      double top = std::numeric_limits<double>::max();
      for (const PlacedItem& item : moving) top = std::min(top, std::get<PlacedText>(item).rect.top());
      for (PlacedItem& item : moving) std::get<PlacedText>(item).rect.translate(0, bodyTop_ - top);
      tail = std::move(moving);
    }
  }

  const ReportLayout& layout_;
  RowSource& source_;
  ReportDocument document_;
  BandPlacer placer_;
  std::vector<int> groupSlots_;
  std::deque<RowValues> ahead_;
  RowValues current_;
  RowValues previous_;
  bool havePrevious_ = false;
  qint64 rows_ = 0;
  int pageCount_ = 0;
  // The groups whose headers a new page repeats (those with repeatHeader among them).
  std::size_t openLevels_ = 0;
  double left_ = 0, top_ = 0, bottom_ = 0;
  double y_ = 0, bodyTop_ = 0, bodyBottom_ = 0;
};

ReportBuilder::ReportBuilder(const ReportLayout& layout, RowSource& source, const QPageLayout& page)
    : engine_(std::make_unique<Engine>(layout, source, page)) {}

ReportBuilder::~ReportBuilder() = default;

bool ReportBuilder::start() { return engine_->start(); }

bool ReportBuilder::step(qint64 rows) { return engine_->step(rows); }

ReportDocument ReportBuilder::finish(bool cancelled) { return engine_->finish(cancelled); }

ReportDocument ReportBuilder::build(const ReportLayout& layout, RowSource& source, const QPageLayout& page) {
  ReportBuilder builder(layout, source, page);
  if (!builder.start()) return builder.finish(true);
  while (builder.step(1024)) {
  }
  return builder.finish();
}

qint64 ReportBuilder::rowsDone() const { return engine_->rows(); }

int ReportBuilder::percentDone() const {
  const qint64 expected = engine_->source().expectedRows();
  if (expected <= 0) return 0;
  return int(std::min<qint64>(100, engine_->source().done() * 100 / expected));
}

QPageLayout pageFor(const ReportLayout& layout, const QPageLayout& printer) {
  const QPageSize size = layout.page.size.value_or(printer.pageSize());
  const QPageLayout::Orientation orientation = layout.page.orientation.value_or(printer.orientation());
  return QPageLayout(size, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

}  // namespace kinovar::report
