// Where a report's rows come from. The builder names the fields it prints once, at open(); every
// next() then gives one row's values in that order (an invalid QVariant prints blank).
//
// The table sources read through table objects of their own on the current logical thread, so a
// window's record buffers and list positions stay as they were while its report runs.
#pragma once
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kinovar::tables {
struct FieldDef;
}

namespace kinovar::report {

// A field a report prints: a label ("SEL:GAIN") and an array element (0-based).
struct FieldRef {
  QString label;
  int element = 0;

  bool operator==(const FieldRef&) const = default;
};

using RowValues = std::vector<QVariant>;

class RowSource {
 public:
  virtual ~RowSource() = default;
  // Gets ready to give `fields`; false when the rows cannot be read (the user has been told).
  virtual bool open(const std::vector<FieldRef>& fields) = 0;
  // The work to expect (the progress bar's 100 %) and the part done: rows, or for a join the
  // parent rows; -1 when not known.
  virtual qint64 expectedRows() const { return -1; }
  virtual qint64 done() const = 0;
  // The next row's values, in the order of open()'s fields; false after the last row.
  virtual bool next(RowValues& values) = 0;
  virtual void close() {}
};

// A table's rows in the order of a key (stored order without one), limited to the records whose
// leading key components equal `range`.
struct TableOrder {
  QString table;
  QString key{};
  QVariantList range{};
};

// A table joined to each row of the parent: its records whose key components equal the parent's
// link fields. `many`: every such record gives a row of its own (a parent without any still
// gives one row, the joined fields blank); otherwise the first such record joins the row.
struct JoinedTable {
  QString table;
  QString key;
  std::vector<std::pair<QString, QString>> links;  // (field of the parent, component of `key`)
  bool many = false;
};

class TableRows : public RowSource {
 public:
  // At most one join is `many`.
  explicit TableRows(TableOrder order, std::vector<JoinedTable> joins = {});
  ~TableRows() override;

  bool open(const std::vector<FieldRef>& fields) override;
  qint64 expectedRows() const override;
  qint64 done() const override;
  bool next(RowValues& values) override;
  void close() override;

 private:
  struct Cursor;
  bool readParent();
  bool readChild(Cursor& child);
  void fill(RowValues& values) const;

  TableOrder order_;
  std::vector<JoinedTable> joins_;
  std::vector<std::unique_ptr<Cursor>> cursors_;  // the parent first, then the joins
  Cursor* many_ = nullptr;
  struct Slot {
    int cursor = -1;  // -1: a field of no table here, always blank
    const tables::FieldDef* field = nullptr;
    int element = 0;
  };
  std::vector<Slot> slots_;
  bool parentPending_ = false;  // a parent row read whose joined rows are not all given yet
  bool gaveForParent_ = false;
};

// Rows handed over by the caller: `fill` sets one row's values by label and answers false when
// there are no more rows (it is not called again after that).
class RowWriter {
 public:
  void set(const QString& label, const QVariant& value, int element = 0);

 private:
  friend class CallbackRows;
  QHash<QString, int> slotOf_;  // "label" or "label[element]"
  RowValues* values_ = nullptr;
};

class CallbackRows : public RowSource {
 public:
  using Fill = std::function<bool(RowWriter&)>;
  explicit CallbackRows(Fill fill, qint64 expected = -1);

  bool open(const std::vector<FieldRef>& fields) override;
  qint64 expectedRows() const override { return expected_; }
  qint64 done() const override { return given_; }
  bool next(RowValues& values) override;

 private:
  Fill fill_;
  qint64 expected_;
  qint64 given_ = 0;
  RowWriter writer_;
  std::size_t width_ = 0;
  bool ended_ = false;
};

}  // namespace kinovar::report
