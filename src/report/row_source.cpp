/*
 * Supplies report rows from two sources behind RowSource. TableRows reads a parent table in key
 * order, limited to a leading-key range, and for each parent record loads every joined table by
 * copying the parent's link fields into that table's key; a join marked many turns each of its
 * records into a row of its own. CallbackRows hands each row to a caller's function through a
 * RowWriter that maps labels to column positions. Both expect open() with the printed fields, then
 * next() until it answers false; TableRows also needs close(), which its destructor calls.
 */
#include "report/row_source.h"

#include "core/thread_context.h"
#include "tables/dictionary.h"
#include "tables/table_access.h"

namespace kinovar::report {

using tables::FieldDef;
using tables::KeyDef;
using tables::TableAccess;
using tables::TableDef;

// One table being read: its own TableAccess, the key giving the order (null for stored order), the
// row ids found up front with the position reached in them, and whether the record buffer now
// holds a current row.
struct TableRows::Cursor {
  const TableDef* def = nullptr;
  std::unique_ptr<TableAccess> access;
  const KeyDef* key = nullptr;
  std::vector<std::pair<const FieldDef*, const FieldDef*>> links;  // parent field, key component
  bool many = false;
  std::vector<int64_t> rows;
  std::size_t at = 0;
  bool present = false;
};

namespace {

const TableDef& declared(const QString& label) { return tables::Dictionary::instance().requireTable(label); }

// An empty key name gives null, which rowsInOrder() takes as the table's stored order.
const KeyDef* keyOf(const TableDef& def, const QString& key) { return key.isEmpty() ? nullptr : &def.requireKey(key); }

}  // namespace

TableRows::TableRows(TableOrder order, std::vector<JoinedTable> joins)
    : order_(std::move(order)), joins_(std::move(joins)) {}

TableRows::~TableRows() { close(); }

bool TableRows::open(const std::vector<FieldRef>& fields) {
  // Drops cursors from an earlier open(), so a reopened source starts from its first parent row
  // again.
  close();
  ThreadContext& context = ThreadContext::current();
  auto parent = std::make_unique<Cursor>();
  parent->def = &declared(order_.table);
  parent->key = keyOf(*parent->def, order_.key);
  cursors_.push_back(std::move(parent));
  for (const JoinedTable& join : joins_) {
    auto cursor = std::make_unique<Cursor>();
    cursor->def = &declared(join.table);
    cursor->key = keyOf(*cursor->def, join.key);
    cursor->many = join.many;
    for (const auto& [from, component] : join.links) {
      // Link fields are always looked up in the parent table, never in an earlier join, so every
      // join hangs off the parent directly.
      cursor->links.emplace_back(&cursors_.front()->def->requireField(from), &cursor->def->requireField(component));
    }
    // next() walks the rows of this one join for each parent; every other join contributes at most
    // its first record.
    if (cursor->many) many_ = cursor.get();
    cursors_.push_back(std::move(cursor));
  }
  // Accesses are opened only after every table, key and link has been resolved; any failure closes
  // whatever is already open.
  for (auto& cursor : cursors_) {
    cursor->access = std::make_unique<TableAccess>(*cursor->def, context);
    if (!cursor->access->open()) {
      close();
      return false;
    }
  }

  Cursor& first = *cursors_.front();
  first.access->record().clear();
  // The range fills at most as many leading key components as the key has: a 3-component key with
  // a 2-value range matches on 2 components, a 5-value range is cut to 3, and no key means 0 and
  // the whole table.
  const int ranged = first.key ? std::min(int(order_.range.size()), int(first.key->components.size())) : 0;
  for (int i = 0; i < ranged; ++i) first.access->record().setValue(first.key->components[size_t(i)], order_.range[i]);
  // Collects the ids of all matching parent rows at once; their count is expectedRows(), the
  // progress bar's 100 %.
  if (!first.access->rowsInOrder(first.key, ranged, first.rows)) {
    close();
    return false;
  }

  slots_.clear();
  // Each field is bound to the first table that declares its label, the parent before the joins in
  // join order; a label none declares stays at cursor -1 and prints blank.
  for (const FieldRef& ref : fields) {
    Slot slot;
    for (std::size_t c = 0; c < cursors_.size(); ++c) {
      if (const FieldDef* found = cursors_[c]->def->field(ref.label)) {
        slot = Slot{int(c), found, ref.element};
        break;
      }
    }
    slots_.push_back(slot);
  }
  parentPending_ = false;
  return true;
}

qint64 TableRows::expectedRows() const { return cursors_.empty() ? 0 : qint64(cursors_.front()->rows.size()); }

// Counts parent rows taken, including ones that could no longer be fetched, so progress still
// reaches expectedRows().
qint64 TableRows::done() const { return cursors_.empty() ? 0 : qint64(cursors_.front()->at); }

// Sets the child's key components from the parent's link fields and matches on that many leading
// components; a single join fetches its first match, a many join keeps its ids for next() to fetch
// one by one.
bool TableRows::readChild(Cursor& child) {
  const tables::Record& parent = cursors_.front()->access->record();
  tables::Record& record = child.access->record();
  record.clear();
  for (const auto& [from, component] : child.links) record.setValue(component, parent.value(from));
  child.rows.clear();
  child.at = 0;
  child.present = false;
  if (!child.access->rowsInOrder(child.key, int(child.links.size()), child.rows)) return false;
  if (!child.many && !child.rows.empty()) child.present = child.access->fetchRow(child.rows.front());
  return true;
}

// The next parent record that can still be read (one deleted meanwhile is passed over), with its
// joined records.
bool TableRows::readParent() {
  Cursor& parent = *cursors_.front();
  while (parent.at < parent.rows.size()) {
    // The position moves on before the fetch, so a record that fails to fetch is passed over, not
    // retried.
    if (!parent.access->fetchRow(parent.rows[parent.at++])) continue;
    parent.present = true;
    for (std::size_t c = 1; c < cursors_.size(); ++c)
      if (!readChild(*cursors_[c])) return false;
    return true;
  }
  return false;
}

bool TableRows::next(RowValues& values) {
  if (cursors_.empty()) return false;
  for (;;) {
    if (!parentPending_) {
      if (!readParent()) return false;
      // Without a many join each parent gives exactly one row.
      if (!many_) {
        fill(values);
        return true;
      }
      parentPending_ = true;
      gaveForParent_ = false;
    }
    while (many_->at < many_->rows.size()) {
      // A many row that no longer fetches is skipped and is not counted as given for this parent.
      many_->present = many_->access->fetchRow(many_->rows[many_->at++]);
      if (!many_->present) continue;
      gaveForParent_ = true;
      fill(values);
      return true;
    }
    // This parent's joined rows are used up; the next loop pass reads the following parent.
    parentPending_ = false;
    if (!gaveForParent_) {  // a parent without joined rows still prints once
      many_->present = false;
      fill(values);
      return true;
    }
  }
}

// Values follow open()'s field order; a field whose table has no current record gives an invalid
// QVariant, which prints blank.
void TableRows::fill(RowValues& values) const {
  values.resize(slots_.size());
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    const Slot& slot = slots_[i];
    const Cursor* cursor = slot.cursor >= 0 ? cursors_[size_t(slot.cursor)].get() : nullptr;
    values[i] = cursor && cursor->present ? cursor->access->record().value(slot.field, slot.element) : QVariant();
  }
}

// After close() there are no cursors, so expectedRows() and done() give 0 and next() answers
// false.
void TableRows::close() {
  for (auto& cursor : cursors_)
    if (cursor->access && cursor->access->isOpen()) cursor->access->close();
  cursors_.clear();
  many_ = nullptr;
}

// ---- Rows handed over by the caller ----------------------------------------------------------

namespace {

QString slotName(const QString& label, int element) {
  // Upper-cases the label so set() ignores case; element 0 is the bare label, ("sel:gain", 2)
  // gives "SEL:GAIN[2]".
  return element ? QStringLiteral("%1[%2]").arg(label.toUpper()).arg(element) : label.toUpper();
}

}  // namespace

void RowWriter::set(const QString& label, const QVariant& value, int element) {
  const auto found = slotOf_.constFind(slotName(label, element));
  // A label not among open()'s fields is ignored, as is any set() made before next() has handed
  // over a row.
  if (found != slotOf_.constEnd() && values_) (*values_)[size_t(*found)] = value;
}

CallbackRows::CallbackRows(Fill fill, qint64 expected) : fill_(std::move(fill)), expected_(expected) {}

bool CallbackRows::open(const std::vector<FieldRef>& fields) {
  writer_.slotOf_.clear();
  // When the same label and element are asked twice, insert() keeps the later position, so only
  // that column is filled.
  for (std::size_t i = 0; i < fields.size(); ++i) writer_.slotOf_.insert(slotName(fields[i].label, fields[i].element), int(i));
  width_ = fields.size();
  ended_ = false;
  given_ = 0;
  return true;
}

bool CallbackRows::next(RowValues& values) {
  if (ended_) return false;
  // Every row starts all blank, so fields the callback leaves unset print blank.
  values.assign(width_, QVariant());
  writer_.values_ = &values;
  // ended_ keeps fill_ from being called again once it has answered false.
  if (!fill_(writer_)) {
    ended_ = true;
    return false;
  }
  ++given_;
  return true;
}

}  // namespace kinovar::report
