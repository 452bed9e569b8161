// A table's column titles under a band of column groups: each group's title spans the columns it
// holds ("Concentric" over "AP[W]" ... "t[s]"); a column in no group has the band empty above it.
#pragma once
#include <QHeaderView>
#include <QString>
#include <vector>

namespace kinovar {

class GroupedHeader : public QHeaderView {
 public:
  struct Group {
    QString title;
    int first = 0;  // the model column it starts at
    int count = 0;
  };
  explicit GroupedHeader(std::vector<Group> groups, QWidget* parent = nullptr);

  const std::vector<Group>& groups() const { return groups_; }
  // The group that holds model column `column`, or nullptr.
  const Group* groupOf(int column) const;

 protected:
  QSize sizeHint() const override;
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

 private:
  std::vector<Group> groups_;
};

}  // namespace kinovar
