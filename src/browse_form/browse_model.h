// The list model of a browse: rows come from a ViewReader page by page, and only a few pages of
// formatted cells are kept, so a list of any length opens and scrolls without reading it whole.
// Cells of editable columns are written through the table layer when an edit is committed.
#pragma once
#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QStringList>
#include <optional>

#include "browse_form/browse_layout.h"

namespace kinovar::browse_form {

class ViewReader;

class BrowseModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  static constexpr int kPageRows = 64;
  static constexpr int kPagesKept = 16;
  // The most characters an editable cell takes (its text field's length).
  static constexpr int kLengthRole = Qt::UserRole + 1;
  // A cell's own text and background colours while its row is highlighted.
  static constexpr int kSelectedTextRole = Qt::UserRole + 2;
  static constexpr int kSelectedBackgroundRole = Qt::UserRole + 3;

  BrowseModel(ViewReader& reader, QObject* parent = nullptr);

  // Reads the order of sort tab `tab` again and forgets every page.
  void reload(int tab);
  void setEditable(bool editable) { editable_ = editable; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // Pages read since the last reload (for tests and benchmarks of the paging).
  int pagesRead() const { return pagesRead_; }

 private:
  const QList<QStringList>& page(int number) const;
  const std::optional<CellColours>& colours(const QModelIndex& index) const;

  ViewReader& reader_;
  QStringList headers_;
  bool editable_ = false;
  mutable QHash<int, QList<QStringList>> pages_;
  // Of the pages kept, the cells' own colours (only where the layout gives any).
  mutable QHash<int, QList<QList<std::optional<CellColours>>>> pageColours_;
  mutable QList<int> recent_;  // page numbers, most recent last
  mutable int pagesRead_ = 0;
};

}  // namespace kinovar::browse_form
