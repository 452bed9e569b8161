// ?LIST3 of the force plate curve window: the sway positions and path of the loaded test, a row
// per sample at "@n10.6", read from the queue's columns only for the rows the view paints, so a
// long test is never copied into the list. GUI thread only.
#pragma once
#include <QAbstractTableModel>
#include <array>

#include "core/picture.h"
#include "curve_analysis/platform_curves.h"
#include "testkit/window_controls.h"

namespace kinovar::curve_windows {

class PlatformSampleModel : public QAbstractTableModel {
 public:
  explicit PlatformSampleModel(QObject* parent) : QAbstractTableModel(parent) {}

  void show(const curve_analysis::PlatformSampleQueue* queue) {
    beginResetModel();
    queue_ = queue;
    endResetModel();
  }
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() || !queue_ ? 0 : int(queue_->size());
  }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 3; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!queue_ || !index.isValid()) return {};
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    const std::array<const std::vector<float>*, 3> columns{&queue_->swayX, &queue_->swayZ, &queue_->swayPath};
    const std::vector<float>& column = *columns[size_t(index.column())];
    const size_t row = size_t(index.row());
    return row < column.size() ? shownPicture(u"@n10.6", column[row]) : QString();
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    static constexpr std::array<const char*, 3> kTitles{"Sway Pos XDQ", "Sway Pos ZDQ", "Sway Path DQ"};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 2) return {};
    return translated(kTitles[size_t(section)]);
  }

 private:
  const curve_analysis::PlatformSampleQueue* queue_ = nullptr;
};

}  // namespace kinovar::curve_windows
