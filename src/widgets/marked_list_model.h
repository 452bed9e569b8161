// The item model behind a MarkedList: rows and cells read from the window's queue on demand.
#pragma once
#include "widgets/marking_rules.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace kinovar {

class MarkedListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  // A cell's value as its column's field gives it (data), and the column's picture (headerData):
  // what the cell shows is read from these, so a check can say by value whether it is right.
  static constexpr int kValueRole = Qt::UserRole + 1;
  static constexpr int kPictureRole = Qt::UserRole + 2;

  MarkedListModel(MarkedQueue queue, int columns, QObject* parent);

  void setColumn(int column, const QString& picture, std::function<QVariant(int)> field,
                 const QString& title);
  // Resets the view when the queue's change count moved (always, for a queue without one).
  void refresh();
  void setCellColours(std::function<std::optional<std::pair<QColor, QColor>>(int row, int column)> colours);
  // Every cell's colours are asked again.
  void marksChanged();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  struct Column {
    QString picture;
    std::function<QVariant(int)> field;
    QString title;
  };

  MarkedQueue queue_;
  std::vector<Column> columns_;
  std::function<std::optional<std::pair<QColor, QColor>>(int, int)> cellColours_;  // text, background
  int rows_ = 0;  // the row count the view knows
  uint64_t seenChanges_ = 0;
};

}  // namespace kinovar
