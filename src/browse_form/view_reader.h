// The view of a browse: its primary table in the order of one sort tab's key, with the joined
// tables read for each row. The order is kept as row ids only, so a list of any length opens at
// once; a row's records are read when the row is shown. The reader has buffers of its own, so
// paging never disturbs the record a form is working on; makeCurrent() hands a row to the
// context's buffers when the user acts on it.
#pragma once
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <vector>

#include "browse_form/browse_layout.h"
#include "core/picture.h"

namespace kinovar::tables {
struct FieldDef;
struct KeyDef;
class Record;
class TableAccess;
class TableDef;
}  // namespace kinovar::tables

namespace kinovar::browse_form {

class ViewReader {
 public:
  ViewReader(const BrowseLayout& definition, ThreadContext& context);
  ~ViewReader();
  ViewReader(const ViewReader&) = delete;
  ViewReader& operator=(const ViewReader&) = delete;

  // Opens the view's tables (the reader's own use of them); false when one cannot be opened.
  bool open();
  void close();

  // Reads the order of sort tab `tab`, limited by its range and the filter.
  bool reload(int tab);
  int tab() const { return tab_; }
  const SortTabLayout& tabLayout() const { return definition_.tabs[size_t(tab_)]; }

  qint64 count() const { return qint64(rows_.size()); }
  int64_t rowId(qint64 index) const { return rows_[size_t(index)]; }
  qint64 indexOf(int64_t rowId) const;

  // Reads the row into the reader's buffers: the primary record and each join's record. A joined
  // record already read since forgetJoined() (or the last reload) is taken from memory, so a page
  // of rows that share a person or an exercise reads it once.
  // False when the record is gone (another window deleted it since the list was read).
  bool read(qint64 index);
  // The joined records are read from their tables again from here on.
  void forgetJoined();
  // Column `column` of the row last read, formatted by its picture.
  QString cell(int column) const;
  // A field of the row last read, by label, from any of the view's tables (for filters).
  QVariant value(QStringView label) const;
  const tables::FieldDef* columnField(int column) const;

  // Copies the row last read into the context's record buffers of the view's tables.
  void makeCurrent() const;
  // Gives a new record the current tab's range values.
  void seedNewRecord(tables::Record& record) const;
  // The first row at or after `typed` in the tab's locator field; -1 when there is none.
  qint64 locate(const QString& typed);
  // The first key component of the row last read, as the thumb shows it.
  QString thumbText() const;

  const BrowseLayout& definition() const { return definition_; }
  ThreadContext& context() const { return context_; }

 private:
  struct Source;
  struct FieldRef {
    int source = -1;
    const tables::FieldDef* field = nullptr;
  };
  FieldRef resolve(QStringView label) const;
  FieldRef requireView(const QString& label) const;
  void readJoins();
  QVariantList rangeValues() const;

  const BrowseLayout& definition_;
  ThreadContext& context_;
  std::vector<std::unique_ptr<Source>> sources_;  // [0] the primary table, then the joins
  std::vector<FieldRef> columns_;
  std::vector<Picture> pictures_;  // of the columns, parsed once
  std::vector<int64_t> rows_;
  int tab_ = 0;
  bool open_ = false;
};

}  // namespace kinovar::browse_form
