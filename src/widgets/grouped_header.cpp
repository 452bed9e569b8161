/*
 * Draws a horizontal header twice as tall as a plain one, with each column's own title in the
 * lower half and a slice of its group's band in the upper half. groupOf finds a column's group by
 * scanning the groups in order, and paintSection uses the group to stretch the band across the
 * group's visible columns.
 */
#include "widgets/grouped_header.h"

#include <QPainter>
#include <QStyleOptionHeader>

namespace kinovar {

GroupedHeader::GroupedHeader(std::vector<Group> groups, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), groups_(std::move(groups)) {
  setSectionsClickable(false);
}

const GroupedHeader::Group* GroupedHeader::groupOf(int column) const {
  for (const Group& g : groups_)
    if (column >= g.first && column < g.first + g.count) return &g;
  return nullptr;
}

QSize GroupedHeader::sizeHint() const {
  QSize size = QHeaderView::sizeHint();
  // The doubled height gives the band the top half and leaves the bottom half for the base
  // header's title.
  size.setHeight(size.height() * 2);
  return size;
}

// Every section paints its part of its group's band: the whole band is drawn clipped to the
// section, so the title runs on across the group's columns.
void GroupedHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  const int band = rect.height() / 2;
  const QRect top(rect.left(), rect.top(), rect.width(), band);
  QStyleOptionHeader option;
  initStyleOption(&option);
  option.rect = top;
  option.section = logicalIndex;
  if (const Group* group = groupOf(logicalIndex)) {
    // right starts at left, so a group whose columns are all hidden gets a zero-wide band.
    int left = sectionViewportPosition(group->first), right = left;
    for (int c = group->first; c < group->first + group->count; ++c)
      if (!isSectionHidden(c)) right = std::max(right, sectionViewportPosition(c) + sectionSize(c));
    option.rect = QRect(left, rect.top(), right - left, band);
    option.text = group->title;
    option.textAlignment = Qt::AlignCenter;
  }
  painter->save();
  painter->setClipRect(top);
  style()->drawControl(QStyle::CE_Header, &option, painter, this);
  painter->restore();
  // The base class paints the column's own title below the band.
  QHeaderView::paintSection(painter, rect.adjusted(0, band, 0, 0), logicalIndex);
}

}  // namespace kinovar
