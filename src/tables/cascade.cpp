// Cascaded update and delete through the relation tree. One transaction covers the parent and
// every table that the relations' actions can reach, so a failure (or a killed process) leaves
// everything as it was. Children are found through the child key by the parent's link values,
// converted into the child fields' own types. A delete takes each table below with one statement
// (its rows chosen through the rows of the level above), so a person with a thousand tests over
// every test table is removed quickly; only links that SQL cannot compare exactly, and the
// action clear, are followed record by record.
#include "tables/relation_tree.h"
#include "tables/sqlite_database.h"
#include "tables/table_access.h"
#include "tables/table_messages.h"
#include "tables/table_sql.h"
#include "core/thread_context.h"

#include <algorithm>
#include <limits>
#include <sqlite3.h>

namespace kinovar::tables {

class Cascade {
  static constexpr int kSqlDepth = 6;  // deeper than any chain of tables the catalogue declares

 public:
  Cascade(RelationTree& root, Prompting prompting) : root_(root), context_(root.context_), prompting_(prompting) {}
  ~Cascade() {
    rollback();
    for (TableAccess* table : opened_) table->close();
  }
  Cascade(const Cascade&) = delete;
  Cascade& operator=(const Cascade&) = delete;

  // Opens every table the actions can reach and frames one transaction per database.
  bool begin() {
    if (!collect(root_.table())) return false;
    for (TableAccess* table : opened_) {
      const bool framed = std::any_of(transactions_.begin(), transactions_.end(),
                                      [table](TableAccess* t) { return t->db_ == table->db_; });
      if (framed) continue;
      if (!table->beginTransaction(prompting_)) return false;
      transactions_.push_back(table);
    }
    return true;
  }

  bool commit() {
    while (!transactions_.empty()) {
      if (!transactions_.back()->commit()) return false;
      transactions_.pop_back();
    }
    return true;
  }

  void rollback() {
    while (!transactions_.empty()) {
      transactions_.back()->rollback();
      transactions_.pop_back();
    }
  }

  // The parent record changes from `before` to `after`: its children follow the update action.
  bool followUpdate(const RelationDef& relation, const Record& before, const Record& after) {
    if (relation.onUpdate == Action::None || !linksChanged(relation, before, after)) return true;
    Record from(*relation.child);
    // Values a child field cannot hold name no child.
    if (!copyLinkValues(relation, before, from)) return true;
    Record to(*relation.child);
    switch (relation.onUpdate) {
      case Action::None: return true;
      case Action::Restrict: return refuseChildren(relation, from);
      case Action::Clear: return changeLinks(relation, from, to);
      case Action::Cascade:
        if (copyLinkValues(relation, after, to)) return changeLinks(relation, from, to);
        // Without children nothing would point elsewhere; with them the update is refused.
        {
          std::vector<Record> rows;
          return childRows(relation, from, rows) && (rows.empty() || doesNotFit(relation, after));
        }
    }
    return true;
  }

  // The parent record is deleted: its children follow the delete action.
  bool followDelete(const RelationDef& relation, const Record& parent) {
    if (relation.onDelete == Action::None) return true;
    Record links(*relation.child);
    if (!copyLinkValues(relation, parent, links)) return true;
    switch (relation.onDelete) {
      case Action::None: return true;
      case Action::Restrict: return refuseChildren(relation, links);
      case Action::Clear: {
        Record blank(*relation.child);
        return changeLinks(relation, links, blank);
      }
      case Action::Cascade: return deleteChildren(relation, links);
    }
    return true;
  }

 private:
  TableAccess& access(const TableDef& table) { return TableAccess::of(table, *context_); }
  const std::vector<const RelationDef*>& childrenOf(const TableDef& table) {
    return RelationTree::of(table, *context_).children();
  }

  // The root and every table below it through relations with an action.
  bool collect(const TableDef& table) {
    TableAccess& a = access(table);
    if (std::find(opened_.begin(), opened_.end(), &a) != opened_.end()) return true;
    if (!a.open()) return false;
    opened_.push_back(&a);
    for (const RelationDef* relation : childrenOf(table))
      if (relation->onUpdate != Action::None || relation->onDelete != Action::None)
        if (!collect(*relation->child)) return false;
    return true;
  }

  static bool linksChanged(const RelationDef& relation, const Record& before, const Record& after) {
    return std::any_of(relation.links.begin(), relation.links.end(), [&](const auto& link) {
      return before.value(link.first) != after.value(link.first);
    });
  }

  int linkCount(const RelationDef& relation) const { return int(relation.links.size()); }

  Statement* prepared(TableAccess& table, const std::string& sql) {
    Statement* s = table.db_->prepare(sql);
    if (!s) table.storageFailure("cascade");
    return s;
  }

  bool execute(TableAccess& table, const std::string& sql, const KeyDef& key, int n, const Record& first,
               const Record* second = nullptr) {
    Statement* s = prepared(table, sql);
    if (!s) return false;
    if (second) bindLinkedUpdate(s->get(), first, *second, key, n);
    else bindComponents(s->get(), 1, first, key, n);
    const int rc = s->step();
    s->reset();
    return rc == SQLITE_DONE || table.storageFailure("cascade");
  }

  // The children of one parent, read whole before any of them is changed.
  bool childRows(const RelationDef& relation, const Record& links, std::vector<Record>& rows) {
    TableAccess& child = access(*relation.child);
    const int n = linkCount(relation);
    Statement* s = prepared(child, selectLinked(*relation.child, *relation.childKey, n));
    if (!s) return false;
    bindComponents(s->get(), 1, links, *relation.childKey, n);
    int rc;
    while ((rc = s->step()) == SQLITE_ROW) {
      rows.emplace_back(*relation.child);
      readRow(s->get(), rows.back());
    }
    s->reset();
    return rc == SQLITE_DONE || child.storageFailure("cascade");
  }

  // The action restrict: children with these link values stop the change.
  bool refuseChildren(const RelationDef& relation, const Record& links) {
    std::vector<Record> rows;
    if (!childRows(relation, links, rows)) return false;
    if (rows.empty()) return true;
    TableAccess& child = access(*relation.child);
    return child.fail(error::Restricted, QStringLiteral("Records of %1 refer to this record").arg(child.messageName()));
  }

  // Deletes the children with these link values, each with its own children first.
  bool deleteChildren(const RelationDef& relation, const Record& links) {
    const TableDef& child = *relation.child;
    const int n = linkCount(relation);
    if (deletesInSql(child)) return deleteSelected(child, linkedCondition(*relation.childKey, n), relation, links);
    const auto& below = childrenOf(child);
    if (std::any_of(below.begin(), below.end(), [](const RelationDef* r) { return r->onDelete != Action::None; })) {
      std::vector<Record> rows;
      if (!childRows(relation, links, rows)) return false;
      for (const Record& row : rows)
        for (const RelationDef* next : below)
          if (!followDelete(*next, row)) return false;
    }
    return execute(access(child), deleteLinked(child, *relation.childKey, linkCount(relation)), *relation.childKey,
                   linkCount(relation), links);
  }

  // Whether a delete of rows of `table` can follow every delete action below it with one
  // statement per table: cascades and restrictions only, over links that compare in SQL.
  // Relations that lead back to a table above are followed record by record, where the records
  // run out.
  bool deletesInSql(const TableDef& table, int depth = 0) {
    if (depth > kSqlDepth) return false;
    for (const RelationDef* next : childrenOf(table)) {
      if (next->onDelete == Action::None) continue;
      if (next->onDelete == Action::Clear || !linksCompareInSql(*next)) return false;
      if (next->onDelete == Action::Cascade && !deletesInSql(*next->child, depth + 1)) return false;
    }
    return true;
  }

  // Deletes the rows of `table` that the condition `rows` selects (its parameters are the first
  // link values of `top` in `links`), and first what hangs on them, while they are still there
  // for the conditions below: one statement per table, whatever the number of records.
  bool deleteSelected(const TableDef& table, const std::string& rows, const RelationDef& top, const Record& links) {
    for (const RelationDef* next : childrenOf(table)) {
      if (next->onDelete == Action::None) continue;
      const std::string below = linkedToRows(*next, rows);
      const bool followed = next->onDelete == Action::Cascade ? deleteSelected(*next->child, below, top, links)
                                                              : noneSelected(*next->child, below, top, links);
      if (!followed) return false;
    }
    const std::string remove = "DELETE FROM \"" + table.storedName().toStdString() + "\" WHERE " + rows;
    return execute(access(table), remove, *top.childKey, linkCount(top), links);
  }

  // The action restrict below a deleted level: no row may hang on the rows going.
  bool noneSelected(const TableDef& table, const std::string& rows, const RelationDef& top, const Record& links) {
    TableAccess& child = access(table);
    const std::string any = "SELECT 1 FROM \"" + table.storedName().toStdString() + "\" WHERE " + rows + " LIMIT 1";
    Statement* s = prepared(child, any);
    if (!s) return false;
    bindComponents(s->get(), 1, links, *top.childKey, linkCount(top));
    const int rc = s->step();
    s->reset();
    if (rc == SQLITE_DONE) return true;
    if (rc != SQLITE_ROW) return child.storageFailure("cascade");
    return child.fail(error::Restricted, QStringLiteral("Records of %1 refer to this record").arg(child.messageName()));
  }

  // Moves the children with the link values `from` to the values `to`; where the changed fields
  // link a child to its own children, those follow their update action first.
  bool changeLinks(const RelationDef& relation, const Record& from, const Record& to) {
    const TableDef& child = *relation.child;
    std::vector<const RelationDef*> affected;
    for (const RelationDef* next : childrenOf(child)) {
      if (next->onUpdate == Action::None) continue;
      const bool shares = std::any_of(next->links.begin(), next->links.end(), [&](const auto& nextLink) {
        return std::any_of(relation.links.begin(), relation.links.end(),
                           [&](const auto& link) { return link.second == nextLink.first; });
      });
      if (shares) affected.push_back(next);
    }
    if (!affected.empty()) {
      std::vector<Record> rows;
      if (!childRows(relation, from, rows)) return false;
      for (const Record& row : rows) {
        Record moved = row;
        for (const auto& link : relation.links) moved.setValue(link.second, to.value(link.second));
        for (const RelationDef* next : affected)
          if (!followUpdate(*next, row, moved)) return false;
      }
    }
    return execute(access(child), updateLinked(child, *relation.childKey, linkCount(relation)), *relation.childKey,
                   linkCount(relation), from, &to);
  }

  // A new parent value that a child's link field cannot hold would point the children at
  // another record: the update is refused.
  bool doesNotFit(const RelationDef& relation, const Record& after) {
    auto failing = relation.links.front();
    for (const auto& link : relation.links) {
      RelationDef single = relation;
      single.links = {link};
      Record probe(*relation.child);
      if (!copyLinkValues(single, after, probe)) {
        failing = link;
        break;
      }
    }
    const auto& [parentField, childField] = failing;
    showMessage(prompting_, TableMessage::RangeError,
                {root_.access().messageName(), {}, {}, parentField->label, rangeOf(*childField)});
    return access(*relation.child).fail(error::LinkOutOfRange, QStringLiteral("Value does not fit %1").arg(childField->label));
  }

  static QString rangeOf(const FieldDef& field) {
    auto range = [](auto low, auto high) { return QStringLiteral("%1 .. %2").arg(low).arg(high); };
    switch (field.type) {
      case FieldType::Byte: return range(0, 255);
      case FieldType::Short: return range(std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max());
      case FieldType::UShort: return range(0, std::numeric_limits<uint16_t>::max());
      case FieldType::Long: return range(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
      case FieldType::ULong: return range(0, std::numeric_limits<uint32_t>::max());
      case FieldType::Decimal: {
        const QString nines(field.length - field.places, u'9');
        return range(QStringLiteral("-") + nines, nines);
      }
      default: return field.label;
    }
  }

  RelationTree& root_;
  ThreadContext* context_;
  Prompting prompting_;
  std::vector<TableAccess*> opened_;
  std::vector<TableAccess*> transactions_;
};

bool RelationTree::update(Prompting prompting) {
  TableAccess& a = *access_;
  const auto& entries = children();
  const bool cascades =
      std::any_of(entries.begin(), entries.end(), [](const RelationDef* r) { return r->onUpdate != Action::None; });
  if (!cascades || !a.ensureOpen() || table_->storage == Storage::TextLines || a.record().rowId == 0)
    return a.update(prompting);
  Cascade cascade(*this, prompting);
  if (!cascade.begin()) return a.fail(context_->error.code, context_->error.text);
  Record before(*table_);
  if (!a.readStored(before)) {
    cascade.rollback();
    return a.update(prompting);  // reports the record that changed or went meanwhile
  }
  const int64_t revision = a.record().revision;
  bool ok = a.update(prompting);
  for (const RelationDef* relation : entries) ok = ok && cascade.followUpdate(*relation, before, a.record());
  if (ok && cascade.commit()) return true;
  cascade.rollback();
  a.record().revision = revision;
  // The failure may have been a child's: the tree's own table carries it for the caller.
  return a.fail(context_->error.code, context_->error.text);
}

bool RelationTree::remove(Prompting prompting) {
  TableAccess& a = *access_;
  if (!a.ensureOpen()) return false;
  if (table_->storage == Storage::TextLines || a.record().rowId == 0)
    return a.fail(error::RecordNotFound, QStringLiteral("No record to delete"));
  return a.deleteRecord(prompting, [&](bool& mayRetry) { return removeOnce(prompting, mayRetry); });
}

bool RelationTree::removeOnce(Prompting prompting, bool& mayRetry) {
  TableAccess& a = *access_;
  Cascade cascade(*this, prompting);
  if (!cascade.begin()) return a.fail(context_->error.code, context_->error.text);  // told; nothing changed
  // The children hang on the stored values, not on what the buffer may hold unsaved.
  Record stored(*table_);
  const bool read = a.readStored(stored);
  mayRetry = !read && a.errorCode() == error::StorageFailed;
  if (mayRetry) return false;
  if (!read || stored.revision != a.record().revision)
    return a.fail(error::RecordChanged, QStringLiteral("Record Changed By Another Window"));
  mayRetry = true;
  bool ok = true;
  for (const RelationDef* relation : children()) ok = ok && cascade.followDelete(*relation, stored);
  if (ok && a.deleteRow() && cascade.commit()) return true;
  return a.fail(context_->error.code, context_->error.text);
}

}  // namespace kinovar::tables
