#include "report/report_builder.h"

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
      if (!source_.next(current_)) return false;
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
      if (layout_.closing.present()) {
        makeRoom(layout_.closing.height, &previous_);
        place(layout_.closing, &previous_);
      }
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

  // The first group level whose field differs from the row before; every level after a change
  // starts over too. The group count when none changed.
  std::size_t changedLevel() const {
    if (!havePrevious_) return 0;
    for (std::size_t level = 0; level < groupSlots_.size(); ++level)
      if (placer_.value(groupSlots_[level], current_) != placer_.value(groupSlots_[level], previous_)) return level;
    return groupSlots_.size();
  }

  void layOutRow() {
    const std::size_t level = changedLevel();
    if (havePrevious_) closeGroups(level);
    if (level < groupSlots_.size()) {
      // The group headers keep with the first row of their group.
      double height = layout_.detail.height;
      for (std::size_t g = level; g < groupSlots_.size(); ++g) height += layout_.groups[g].header.height;
      makeRoom(height, &current_);
      for (std::size_t g = level; g < groupSlots_.size(); ++g) {
        placer_.restart(Scope::Group, int(g));
        place(layout_.groups[g].header, &current_);
      }
    }
    makeRoom(layout_.detail.height, &current_);
    placer_.accumulate(current_);
    place(layout_.detail, &current_);
    std::swap(previous_, current_);
    havePrevious_ = true;
    ++rows_;
  }

  // Group footers from the innermost group out to `level`, each seeing its group's last row.
  void closeGroups(std::size_t level) {
    for (std::size_t g = groupSlots_.size(); g-- > level;) {
      const Band& footer = layout_.groups[g].footer;
      if (footer.present()) {
        makeRoom(footer.height, &previous_);
        place(footer, &previous_);
      }
      placer_.resolve(Scope::Group, int(g));
    }
  }

  // Starts the next page when `height` does not fit below what this page holds. A page that
  // holds nothing below its header takes the band all the same, however tall.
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
    document_.pages.emplace_back();
    ++pageCount_;
    placer_.restart(Scope::Page);
    y_ = top_;
    if (pageCount_ == 1) place(layout_.reportHeader, headerRow);
    place(layout_.pageHeader, headerRow);
    bodyTop_ = y_;
    bodyBottom_ = bottom_ - layout_.pageFooter.height;
  }

  void endPage(const RowValues* footerRow) {
    if (layout_.pageFooter.present()) {
      y_ = bodyBottom_;
      place(layout_.pageFooter, footerRow);
    }
    placer_.resolve(Scope::Page);
  }

  void place(const Band& band, const RowValues* row) {
    if (!band.present()) return;
    placer_.place(band, QPointF(left_, y_), row, pageCount_);
    y_ += band.height;
  }

  const ReportLayout& layout_;
  RowSource& source_;
  ReportDocument document_;
  BandPlacer placer_;
  std::vector<int> groupSlots_;
  RowValues current_;
  RowValues previous_;
  bool havePrevious_ = false;
  qint64 rows_ = 0;
  int pageCount_ = 0;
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
