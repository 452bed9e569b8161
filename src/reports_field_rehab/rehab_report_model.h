// The rehab report's test list (?LISTTESTS) as a table model over the window's rows: eleven
// columns, the Id cell in its curve's colour on white and the Parameter column black on aqua,
// in both states; the rows' marks are the view's selection (rehabListDelegate keeps the two
// columns' colours on selected rows).
#pragma once
#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <vector>

#include "reports_field_rehab/rehab_report_rows.h"

namespace kinovar::reports_field_rehab {

enum RehabListColumn {
  kRehabIdColumn,
  kRehabNameColumn,
  kRehabDateColumn,
  kRehabTimeColumn,
  kRehabTestTypeColumn,
  kRehabLoadColumn,
  kRehabParameterColumn,
  kRehabThisSideColumn,
  kRehabBothColumn,
  kRehabLeftColumn,
  kRehabRightColumn,
  kRehabListColumns
};

class RehabTestListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit RehabTestListModel(const std::vector<RehabListRow>& rows, QObject* parent = nullptr);

  // The title of the Load column ("Load kg").
  void setLoadTitle(const QString& title);
  // After the rows were replaced (a refill) or their texts changed (a refresh).
  void rowsReplaced();
  void textsChanged();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  const std::vector<RehabListRow>& rows_;
  QString loadTitle_;
};

// Paints a selected row's Id and Parameter cells in their own colours.
class RehabListDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

}  // namespace kinovar::reports_field_rehab
