/*
 * Turns the static table declarations into the resolved dictionary that the rest of the program
 * reads. The constructor works in two passes. The first pass builds every table: fields with their
 * byte offsets and column numbers, keys and defaults. The second pass resolves what names other
 * tables: aliases, parent–child relations and lookup checks. Declaration errors are collected as
 * text in problems_ rather than stopping the build. Lookups by name ignore letter case throughout.
 */
#include "tables/dictionary.h"

#include "tables/catalogue/catalogue.h"

#include <QRegularExpression>

namespace kinovar::tables {

namespace {

// Column and table names go into SQL text, so only plain identifiers are accepted.
bool isPlainName(const QString& name) {
  // The pattern is static, so it is compiled once and reused on every call.
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  return plain.match(name).hasMatch();
}

// Drops everything up to and including the first colon, so "ATH:NAME" gives "NAME"; a label with
// no colon comes back whole.
QString withoutPrefix(QStringView label) {
  const auto colon = label.indexOf(u':');
  return (colon < 0 ? label : label.mid(colon + 1)).toString();
}

// An alias reads and writes another table's rows: the same columns, types, sizes and database.
bool sameRows(const TableDef& alias, const TableDef& table) {
  // Columns are compared position by position, so an alias must declare its fields in the same
  // order as its table; names may differ only in letter case.
  if (alias.database != table.database || alias.columns().size() != table.columns().size()) return false;
  for (size_t i = 0; i < alias.columns().size(); ++i) {
    const FieldDef& a = *alias.columns()[i];
    const FieldDef& t = *table.columns()[i];
    if (a.name.compare(t.name, Qt::CaseInsensitive) != 0 || a.type != t.type || a.size != t.size ||
        a.places != t.places)
      return false;
  }
  return true;
}

}  // namespace

// Decimal is stored packed, so 7 digits take 7 / 2 + 1 = 4 bytes. A String takes one byte per
// character, and a field type with no bytes in the record gives 0.
int elementSize(FieldType type, int length, int digits) {
  switch (type) {
    case FieldType::Byte: return 1;
    case FieldType::Short:
    case FieldType::UShort: return 2;
    case FieldType::Long:
    case FieldType::ULong:
    case FieldType::SReal: return 4;
    case FieldType::Real: return 8;
    case FieldType::Decimal: return digits / 2 + 1;
    case FieldType::String: return length;
    case FieldType::Group:
    case FieldType::Memo:
    case FieldType::Blob: return 0;
  }
  return 0;
}

QString TableDef::fileName() const {
  // The name variable is asked again on every call, so a change to its value takes effect at the
  // next open; the declared name is used only when there is no variable.
  if (fileNameVariable) return fileNameVariable();
  return declaredFile;
}

const FieldDef* TableDef::field(QStringView label) const {
  const auto colon = label.indexOf(u':');
  // The prefix keeps its colon, so "ath:NAME" matches the prefix "ATH:". A label that carries some
  // other table's prefix gives null rather than matching by its bare name.
  if (colon >= 0 && label.left(colon + 1).compare(prefix, Qt::CaseInsensitive) != 0) return nullptr;
  const QString name = withoutPrefix(label);
  for (const auto& f : fields)
    if (f.name.compare(name, Qt::CaseInsensitive) == 0) return &f;
  return nullptr;
}

const KeyDef* TableDef::key(QStringView label) const {
  const QString name = withoutPrefix(label);
  for (const auto& k : keys)
    if (withoutPrefix(k.label).compare(name, Qt::CaseInsensitive) == 0) return &k;
  return nullptr;
}

const FieldDef& TableDef::requireField(QStringView label) const {
  if (const FieldDef* found = field(label)) return *found;
  // failOnUnknownName never returns, so this function needs no return after it.
  failOnUnknownName(QStringLiteral("field %1 of table %2").arg(label, this->label));
}

const KeyDef& TableDef::requireKey(QStringView label) const {
  if (const KeyDef* found = key(label)) return *found;
  failOnUnknownName(QStringLiteral("key %1 of table %2").arg(label, this->label));
}

// Gives the first key marked primary, or null when there is none; buildTable reports a table with
// more than one.
const KeyDef* TableDef::primaryKey() const {
  for (const auto& k : keys)
    if (k.primary) return &k;
  return nullptr;
}

Dictionary::Dictionary(const std::vector<TableDecl>& declarations) {
  for (const auto& decl : declarations) {
    // The search covers only the tables built so far, so a later declaration that reuses a label
    // in any letter case is reported and skipped.
    if (table(QString::fromLatin1(decl.label))) {
      problems_ << QStringLiteral("%1: declared twice").arg(QString::fromLatin1(decl.label));
      continue;
    }
    auto table = std::make_unique<TableDef>();
    buildTable(*table, decl);
    tables_.push_back(std::move(table));
  }
  // Aliases, relations and lookup checks name other tables, so they are resolved once all
  // tables exist; each declaration is paired with the table built from it (a duplicate built none).
  for (const auto& decl : declarations) {
    // Labels are unique after the first pass, but a skipped duplicate still finds the first table
    // of its name. The check on declaration_ sends that duplicate past, so the first table is not
    // resolved twice.
    TableDef* table = const_cast<TableDef*>(this->table(QString::fromLatin1(decl.label)));
    if (!table || table->declaration_ != &decl) continue;
    if (decl.aliasOf) {
      table->aliasOf = this->table(QString::fromLatin1(decl.aliasOf));
      if (!table->aliasOf)
        problems_ << QStringLiteral("%1: alias of unknown table %2").arg(table->label, decl.aliasOf);
      else if (!sameRows(*table, *table->aliasOf))
        problems_ << QStringLiteral("%1: an alias must store the rows of %2 alike").arg(table->label, decl.aliasOf);
    }
    buildRelations(*table, decl);
    buildChecks(*table, decl);
    // Cleared so that no pointer into the declarations vector outlives the constructor.
    table->declaration_ = nullptr;
  }
}

Dictionary::~Dictionary() = default;

const Dictionary& Dictionary::instance() {
  // As a function-local static, it is built once, on the first call, and the language makes that
  // initialisation thread-safe.
  static const Dictionary dictionary(catalogue::all());
  return dictionary;
}

const TableDef* Dictionary::table(QStringView label) const {
  for (const auto& t : tables_)
    if (t->label.compare(label, Qt::CaseInsensitive) == 0) return t.get();
  return nullptr;
}

const TableDef& Dictionary::requireTable(QStringView label) const {
  if (const TableDef* found = table(label)) return *found;
  failOnUnknownName(QStringLiteral("table %1").arg(label));
}

void failOnUnknownName(const QString& what) {
  qFatal("Kinovar names %s, which does not exist: a fault of the program", qPrintable(what));
}

// Fills one table from its declaration. It runs before any other table is resolved, so nothing
// here may look up a second table.
void Dictionary::buildTable(TableDef& table, const TableDecl& decl) {
  table.label = QString::fromLatin1(decl.label);
  table.prefix = QString::fromLatin1(decl.prefix);
  table.declaredFile = decl.file ? QString::fromLatin1(decl.file) : QString();
  table.fileNameVariable = decl.fileNameVariable;
  table.database = decl.database;
  table.storage = decl.storage;
  table.recordSize = decl.recordSize;
  table.processWideBuffer = decl.processWideBuffer;
  table.declaration_ = &decl;
  if (!isPlainName(table.label)) problems_ << QStringLiteral("%1: label is not a plain name").arg(table.label);
  if (!table.prefix.endsWith(u':')) problems_ << QStringLiteral("%1: prefix must end in ':'").arg(table.label);
  // A table needs at least one of a declared file name and a name variable.
  if (table.declaredFile.isEmpty() && !table.fileNameVariable)
    problems_ << QStringLiteral("%1: neither a file name nor a name variable").arg(table.label);

  // Groups are flattened: the group entry, then its members; offsets run through the members.
  int offset = 0;
  // A std::function is used because the lambda calls itself for group members.
  std::function<void(const FieldDecl&, int)> add = [&](const FieldDecl& f, int group) {
    FieldDef def;
    def.name = QString::fromLatin1(f.name);
    def.label = table.prefix + def.name;
    def.type = f.type;
    // The index is the position this field is about to take in table.fields.
    def.index = int(table.fields.size());
    // A dimension of 0 counts as 1, so a scalar field has one element.
    def.dim1 = std::max(1, f.dim1);
    def.dim2 = std::max(1, f.dim2);
    def.elements = def.dim1 * def.dim2;
    def.length = f.size;
    def.places = f.places;
    def.group = group;
    // Memos and blobs take no bytes in the record and do not advance the offset.
    def.offset = def.inRecord() ? offset : 0;
    if (!isPlainName(def.name)) problems_ << QStringLiteral("%1: field name is not plain").arg(def.label);
    // The duplicate search runs before the push, so the field cannot find itself.
    if (table.field(def.name)) problems_ << QStringLiteral("%1: field declared twice").arg(def.label);
    if ((f.type == FieldType::String || f.type == FieldType::Memo || f.type == FieldType::Decimal) &&
        f.size <= 0)
      problems_ << QStringLiteral("%1: needs a length").arg(def.label);
    table.fields.push_back(def);
    if (f.type == FieldType::Group) {
      // An array of groups is reported but still laid out as a single group.
      if (def.elements != 1) problems_ << QStringLiteral("%1: arrays of groups are not supported").arg(def.label);
      const int start = offset;
      for (const auto& member : f.members) add(member, def.index);
      // The recursive calls push more fields and may reallocate the vector, so the group entry is
      // fetched again by index. Its size is what the members added; a Long and a 10-character
      // String make 14 bytes.
      FieldDef& self = table.fields[size_t(def.index)];
      self.size = offset - start;
      self.elementSize = self.size;
      self.memberCount = int(table.fields.size()) - def.index - 1;
      return;
    }
    // For a field that is not a group, back() is the entry just pushed.
    FieldDef& self = table.fields.back();
    self.elementSize = elementSize(f.type, f.size, f.size);
    self.size = self.elementSize * self.elements;
    offset += self.size;
  };
  for (const auto& f : decl.fields) add(f, -1);
  table.computedSize = offset;
  // Only Indexed storage is compared against the declared record size.
  if (table.storage == Storage::Indexed && table.computedSize != table.recordSize)
    problems_ << QStringLiteral("%1: fields make %2 bytes, declared %3")
                     .arg(table.label)
                     .arg(table.computedSize)
                     .arg(table.recordSize);

  // Groups get no column; every other field is numbered in order. With fields G (a group), A and
  // B, A gets column 0 and B gets column 1.
  int column = 0;
  for (auto& f : table.fields) {
    if (f.type == FieldType::Group) continue;
    f.column = column++;
    // The pointers are taken only after every field has been added, so no later push can move
    // them.
    table.columns_.push_back(&f);
  }

  for (const auto& k : decl.keys) {
    KeyDef key;
    const QString name = QString::fromLatin1(k.name);
    // A key name that already has a prefix keeps it; a bare name gets the table's prefix.
    key.label = name.contains(u':') ? name : table.prefix + name;
    key.description = k.description ? QString::fromLatin1(k.description) : key.label;
    key.unique = k.isUnique;
    key.primary = k.isPrimary;
    key.excludeEmpty = k.excludesEmpty;
    key.numbered = k.numberedPosition;
    key.index = int(table.keys.size());
    if (!isPlainName(withoutPrefix(key.label))) problems_ << QStringLiteral("%1: key name is not plain").arg(key.label);
    for (const char* component : k.components) {
      const FieldDef* f = resolveField(table, component, key.label);
      if (!f) continue;
      // A component must occupy bytes in the record and hold one plain value; a rejected one is
      // reported and left out of the key.
      if (!f->inRecord() || f->type == FieldType::Group || f->isArray())
        problems_ << QStringLiteral("%1: %2 cannot be a key component").arg(key.label, f->label);
      else
        key.components.push_back(f);
    }
    if (key.components.empty()) problems_ << QStringLiteral("%1: no components").arg(key.label);
    // Only the accepted components count, so the position runs from 0 to their number.
    if (key.numbered < 0 || key.numbered > int(key.components.size()))
      problems_ << QStringLiteral("%1: numbered position out of range").arg(key.label);
    else if (key.numbered > 0 && key.components[size_t(key.numbered - 1)]->type == FieldType::String)
      problems_ << QStringLiteral("%1: a text component cannot be numbered").arg(key.label);
    // This runs before the push, so the key is compared only with earlier keys.
    if (table.key(key.label)) problems_ << QStringLiteral("%1: key declared twice").arg(key.label);
    table.keys.push_back(std::move(key));
  }
  if (std::count_if(table.keys.begin(), table.keys.end(), [](const KeyDef& k) { return k.primary; }) > 1)
    problems_ << QStringLiteral("%1: more than one primary key").arg(table.label);

  for (const auto& d : decl.defaults) {
    DefaultDef def;
    def.field = resolveField(table, d.field, table.label + QStringLiteral(" default"));
    // A number stays a double; any other value is taken as Latin-1 text.
    if (const double* number = std::get_if<double>(&d.value))
      def.value = *number;
    else
      def.value = QString::fromLatin1(std::get<const char*>(d.value));
    // A default whose field is unknown has already been reported by resolveField and is dropped
    // here.
    if (def.field) table.defaults.push_back(std::move(def));
  }
}

// Each check resolves its own field and, for a lookup, its own table and key; a check whose
// field is unknown is dropped and reported, and never shifts another check's declaration.
void Dictionary::buildChecks(TableDef& table, const TableDecl& decl) {
  for (const auto& c : decl.checks) {
    CheckDef check;
    check.kind = c.kind;
    check.field = resolveField(table, c.field, table.label + QStringLiteral(" check"));
    check.shownAs = QString::fromLatin1(c.shownAs);
    for (const char* code : c.codes) check.codes << QString::fromLatin1(code);
    check.low = c.low;
    check.high = c.high;
    check.message = QString::fromLatin1(c.message);
    if (c.kind == CheckKind::InTable) {
      check.lookupTable = this->table(QString::fromLatin1(c.lookupTable));
      // An unknown lookup table leaves the key null as well, so one message covers both cases.
      check.lookupKey = check.lookupTable ? check.lookupTable->key(QString::fromLatin1(c.lookupKey)) : nullptr;
      if (!check.lookupKey)
        problems_ << QStringLiteral("%1: check looks up unknown table or key %2 %3")
                         .arg(table.label, c.lookupTable, c.lookupKey);
    }
    if (check.field) table.checks.push_back(std::move(check));
  }
}

// Runs in the second pass, when every child table exists. Each relation is owned by relations_,
// and both the parent and the child hold a raw pointer to it.
void Dictionary::buildRelations(TableDef& parent, const TableDecl& decl) {
  for (const auto& r : decl.children) {
    auto relation = std::make_unique<RelationDef>();
    relation->parent = &parent;
    TableDef* child = const_cast<TableDef*>(table(QString::fromLatin1(r.child)));
    const QString where = parent.label + QStringLiteral(" -> ") + QString::fromLatin1(r.child);
    if (!child) {
      problems_ << where + QStringLiteral(": unknown child table");
      continue;
    }
    relation->child = child;
    relation->childKey = child->key(QString::fromLatin1(r.childKey));
    if (!relation->childKey) problems_ << where + QStringLiteral(": unknown child key ") + r.childKey;
    for (const auto& [from, to] : r.links) {
      const FieldDef* p = resolveField(parent, from, where);
      const FieldDef* c = resolveField(*child, to, where);
      // A link is kept only when both of its fields resolve.
      if (p && c) relation->links.emplace_back(p, c);
    }
    if (relation->childKey) {
      const auto& components = relation->childKey->components;
      // Link i must be the child key's component i. For example, a single link ending in RES:ATHID
      // needs a child key whose first component is RES:ATHID. One message is added for each link
      // that does not match.
      for (size_t i = 0; i < relation->links.size(); ++i)
        if (i >= components.size() || components[i] != relation->links[i].second)
          problems_ << where + QStringLiteral(": child key does not start with the link fields");
    }
    relation->onUpdate = r.onUpdate;
    relation->onDelete = r.onDelete;
    parent.children.push_back(relation.get());
    child->parents.push_back(relation.get());
    relations_.push_back(std::move(relation));
  }
}

const FieldDef* Dictionary::resolveField(const TableDef& table, const char* label, const QString& where) {
  const FieldDef* f = table.field(QString::fromLatin1(label));
  // where names the context in the message, such as "ATHLETE check" or "ATHLETE -> RESULT".
  if (!f) problems_ << QStringLiteral("%1: unknown field %2").arg(where, QString::fromLatin1(label));
  return f;
}

}  // namespace kinovar::tables
