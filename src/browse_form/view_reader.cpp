#include "browse_form/view_reader.h"

#include "core/picture.h"
#include "core/typed_number.h"
#include "platform/prompt.h"
#include "tables/dictionary.h"
#include "tables/table_access.h"

#include <QSet>
#include <string>
#include <unordered_map>

namespace kinovar::browse_form {

using tables::FieldDef;
using tables::KeyDef;
using tables::Record;
using tables::TableAccess;
using tables::TableDef;

struct ViewReader::Source {
  const TableDef* def = nullptr;
  std::unique_ptr<TableAccess> access;
  const KeyDef* key = nullptr;  // joins: the key the row's link fields fetch by
  std::vector<std::pair<FieldRef, const FieldDef*>> links;
  // Joins: the records read since forgetJoined(), by their link values (a miss as a cleared record).
  std::unordered_map<std::string, Record> joined;
};

namespace {

const TableDef& declared(const QString& label) { return tables::Dictionary::instance().requireTable(label); }

// Whether the record's first `count` components of `key` equal those of `seed` (texts as keys
// compare them, whatever the case).
bool inRange(const Record& record, const Record& seed, const KeyDef& key, int count) {
  for (int i = 0; i < count; ++i) {
    const FieldDef* f = key.components[size_t(i)];
    const bool equal = f->isText() ? record.text(f).compare(seed.text(f), Qt::CaseInsensitive) == 0
                                   : record.value(f) == seed.value(f);
    if (!equal) return false;
  }
  return true;
}

// The rows of a tab's order. A damaged key hides no record: told once, in the table layer's
// words (tellDamageFound: the table, the key, SQLite's cause and the remedy), it is read again
// without its index, in its own order. Only a key that cannot be read at all (the table's own
// pages are damaged too) leaves the list to show the tab's rows in record order, said once per
// table and key in a run.
bool rowsOfTab(TableAccess& table, const KeyDef* key, int range, std::vector<int64_t>& rows) {
  const Record seed = table.record();
  if (table.rowsInOrder(key, range, rows)) return true;
  table.tellDamageFound();
  table.record() = seed;
  if (table.rowsInOrder(key, range, rows)) return true;
  table.tellDamageFound();
  const QString reason = table.errorText();
  static QSet<QString> told;
  const bool tell = !told.contains(table.messageName() + u'/' + key->label);
  told.insert(table.messageName() + u'/' + key->label);
  if (!table.rowsInOrder(nullptr, 0, rows)) {
    table.tellDamageFound();
    if (tell) PromptService::tell(QStringLiteral("%1 could not be read.  Error: %2").arg(table.messageName(), reason),
                                  QStringLiteral("File Access Error"), PromptIcon::Exclamation);
    return false;
  }
  if (range > 0) {
    std::vector<int64_t> kept;
    for (int64_t row : rows) {
      if (!table.fetchRow(row)) table.tellDamageFound();
      else if (inRange(table.record(), seed, *key, range)) kept.push_back(row);
    }
    rows.swap(kept);
  }
  table.record() = seed;
  if (tell)
    PromptService::tell(QStringLiteral("The order of %1 by %2 cannot be read (%3). The list shows the records in the "
                                       "order they were stored; run the data check, or put back a copy of the data "
                                       "folder.")
                            .arg(table.messageName(), key->label.section(u':', 1), reason),
                        QStringLiteral("Invalid Key"), PromptIcon::Exclamation);
  return true;
}

int compareText(const QString& stored, const QString& typed) {
  return QString::compare(stored.left(typed.size()), typed, Qt::CaseInsensitive);
}

}  // namespace

ViewReader::ViewReader(const BrowseLayout& definition, ThreadContext& context) : definition_(definition), context_(context) {
  auto primary = std::make_unique<Source>();
  primary->def = &declared(definition.primary);
  primary->access = std::make_unique<TableAccess>(*primary->def, context);
  // The list tells damage itself, once, where it meets it (rowsOfTab, read()).
  primary->access->setReadPrompting(tables::Prompting::Silent);
  sources_.push_back(std::move(primary));
  for (const JoinLayout& join : definition.joins) {
    auto source = std::make_unique<Source>();
    source->def = &declared(join.table);
    source->access = std::make_unique<TableAccess>(*source->def, context);
    source->key = &source->def->requireKey(join.key);
    for (const auto& [from, to] : join.links)
      source->links.emplace_back(requireView(from), &source->def->requireField(to));
    sources_.push_back(std::move(source));
  }
  for (const ColumnLayout& column : definition.columns) {
    columns_.push_back(requireView(column.field));
    pictures_.push_back(Picture::parse(column.picture));
  }
}

ViewReader::~ViewReader() { close(); }

ViewReader::FieldRef ViewReader::requireView(const QString& label) const {
  const FieldRef ref = resolve(label);
  if (!ref.field) tables::failOnUnknownName(QStringLiteral("field %1 in the view of %2").arg(label, definition_.procedure));
  return ref;
}

ViewReader::FieldRef ViewReader::resolve(QStringView label) const {
  for (size_t i = 0; i < sources_.size(); ++i)
    if (const FieldDef* field = sources_[i]->def->field(label)) return {int(i), field};
  return {};
}

bool ViewReader::open() {
  if (open_) return true;
  for (size_t i = 0; i < sources_.size(); ++i) {
    if (!sources_[i]->access->open()) {
      for (size_t j = 0; j < i; ++j) sources_[j]->access->close();
      return false;
    }
  }
  open_ = true;
  return true;
}

void ViewReader::close() {
  if (!open_) return;
  for (auto& source : sources_) source->access->close();
  open_ = false;
}

QVariantList ViewReader::rangeValues() const {
  const SortTabLayout& tab = tabLayout();
  return tab.range ? tab.range() : QVariantList{};
}

void ViewReader::seedNewRecord(Record& record) const {
  const KeyDef* key = sources_[0]->def->key(tabLayout().key);
  const QVariantList values = rangeValues();
  for (int i = 0; key && i < values.size() && i < int(key->components.size()); ++i)
    record.setValue(key->components[size_t(i)], values[i]);
}

bool ViewReader::reload(int tab) {
  rows_.clear();
  forgetJoined();
  tab_ = std::clamp(tab, 0, int(definition_.tabs.size()) - 1);
  if (!open_) return false;
  TableAccess& primary = *sources_[0]->access;
  const KeyDef* key = tabLayout().key.isEmpty() ? nullptr : &primary.table().requireKey(tabLayout().key);
  primary.record().clear();
  seedNewRecord(primary.record());
  if (!rowsOfTab(primary, key, int(rangeValues().size()), rows_)) return false;
  if (definition_.filter) {
    std::vector<int64_t> kept;
    for (qint64 i = 0; i < count(); ++i)
      if (read(i) && definition_.filter(*this)) kept.push_back(rows_[size_t(i)]);
    rows_.swap(kept);
  }
  return true;
}

qint64 ViewReader::indexOf(int64_t rowId) const {
  const auto found = std::find(rows_.begin(), rows_.end(), rowId);
  return found == rows_.end() ? -1 : qint64(found - rows_.begin());
}

bool ViewReader::read(qint64 index) {
  if (index < 0 || index >= count()) return false;
  TableAccess& primary = *sources_[0]->access;
  if (!primary.fetchRow(rows_[size_t(index)])) {
    // A row another window deleted since the list was read is no fault; a damaged page is, told
    // once (the row shows blank).
    primary.tellDamageFound();
    for (auto& source : sources_) source->access->record().clear();
    return false;
  }
  readJoins();
  return true;
}

void ViewReader::forgetJoined() {
  for (auto& source : sources_) source->joined.clear();
}

void ViewReader::readJoins() {
  for (size_t i = 1; i < sources_.size(); ++i) {
    Source& join = *sources_[i];
    Record& record = join.access->record();
    record.clear();
    bool linked = false;
    std::string links;
    for (const auto& [from, component] : join.links) {
      const Record& row = sources_[size_t(from.source)]->access->record();
      record.setValue(component, row.value(from.field));
      linked = linked || !row.isEmpty(from.field);
      links += record.bytes(component).toStdString();
    }
    // An empty link names no record: the joined fields stay blank.
    if (!linked) continue;
    if (const auto known = join.joined.find(links); known != join.joined.end()) {
      record = known->second;
      continue;
    }
    join.access->fetch(join.key);
    join.joined.emplace(std::move(links), record);
  }
}

QString ViewReader::cell(int column) const {
  const FieldRef& ref = columns_[size_t(column)];
  const Record& record = sources_[size_t(ref.source)]->access->record();
  const Picture& picture = pictures_[size_t(column)];
  if (const auto& own = definition_.columns[size_t(column)].text) {
    const QString text = own(*this);
    return picture.valid() ? picture.shown(text) : text;
  }
  if (ref.field->isText()) {
    const QString text = record.text(ref.field);
    return picture.valid() ? picture.shown(text) : text;
  }
  const double number = record.number(ref.field);
  return picture.valid() ? picture.shown(number).trimmed() : shownWhole(number);
}

QVariant ViewReader::value(QStringView label) const {
  const FieldRef ref = resolve(label);
  if (!ref.field) return {};
  return sources_[size_t(ref.source)]->access->record().value(ref.field);
}

const FieldDef* ViewReader::columnField(int column) const { return columns_[size_t(column)].field; }

void ViewReader::makeCurrent() const {
  for (const auto& source : sources_) {
    TableAccess& current = TableAccess::of(*source->def, context_);
    current.record() = source->access->record();
  }
}

QString ViewReader::thumbText() const {
  if (tabLayout().thumb == ThumbSteps::None) return {};
  const KeyDef* key = sources_[0]->def->key(tabLayout().key);
  if (!key || key->components.empty()) return {};
  const Record& record = sources_[0]->access->record();
  const FieldDef* first = key->components[std::min(size_t(rangeValues().size()), key->components.size() - 1)];
  if (first->isText()) return record.text(first).left(tabLayout().thumb == ThumbSteps::Alphabetic ? 1 : 40);
  return shownWhole(record.number(first));
}

qint64 ViewReader::locate(const QString& typed) {
  if (typed.isEmpty() || rows_.empty()) return -1;
  const FieldRef ref = resolve(tabLayout().locatorField);
  if (!ref.field) return -1;
  // A number as the program's language types it ("12,5" in German); text that is none, or that
  // could mean two numbers ("1.500"), moves nothing.
  const NumberReading reading = ref.field->isText() ? NumberReading{} : readTypedNumber(typed);
  if (!ref.field->isText() && !reading.isNumber()) return -1;
  const double wanted = reading.value;
  // Negative while the row stands before the typed value, zero at a match.
  auto order = [&](qint64 index) {
    if (!read(index)) return -1;
    const Record& record = sources_[size_t(ref.source)]->access->record();
    if (ref.field->isText()) return compareText(record.text(ref.field), typed);
    const double stored = record.number(ref.field);
    return stored < wanted ? -1 : stored > wanted ? 1 : 0;
  };
  const KeyDef* key = sources_[0]->def->key(tabLayout().key);
  const size_t leading = size_t(rangeValues().size());
  const bool keyOrder = ref.source == 0 && key && leading < key->components.size() &&
                        key->components[leading] == ref.field;
  if (keyOrder) {
    qint64 low = 0, high = count();
    while (low < high) {
      const qint64 middle = (low + high) / 2;
      if (order(middle) < 0) low = middle + 1;
      else high = middle;
    }
    return low < count() ? low : count() - 1;
  }
  for (qint64 i = 0; i < count(); ++i)
    if (order(i) == 0) return i;
  return -1;
}

}  // namespace kinovar::browse_form
