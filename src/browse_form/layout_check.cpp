#include "browse_form/layout_check.h"

#include <vector>

#include "tables/dictionary.h"

namespace kinovar::browse_form {

using tables::Dictionary;
using tables::TableDef;

namespace {

// The tables a layout reads, in the order a name is looked up in them, and the problems found.
class NameCheck {
 public:
  explicit NameCheck(const QString& procedure) : procedure_(procedure) {}

  const TableDef* table(const QString& label, const QString& role) {
    const TableDef* def = Dictionary::instance().table(label);
    if (!def) problem(role, label);
    return def;
  }
  void key(const TableDef* def, const QString& label, const QString& role) {
    if (def && !label.isEmpty() && !def->key(label)) problem(role, label);
  }
  void field(const TableDef* def, const QString& label, const QString& role) {
    if (def && !def->field(label)) problem(role, label);
  }
  // A field of any of `tables`, looked up as the window does: the first that has it.
  void fieldOfAny(const std::vector<const TableDef*>& tables, const QString& label, const QString& role) {
    for (const TableDef* def : tables)
      if (!def || def->field(label)) return;  // an unknown table is told once, where it is named
    problem(role, label);
  }
  // A table read by a key whose components take fields of `from` (a join, a lookup).
  const TableDef* linked(const QString& label, const QString& keyLabel,
                         const std::vector<std::pair<QString, QString>>& links, const std::vector<const TableDef*>& from,
                         const QString& kind) {
    const TableDef* def = table(label, kind + QStringLiteral(" table"));
    key(def, keyLabel, kind + QStringLiteral(" key"));
    for (const auto& [source, component] : links) {
      fieldOfAny(from, source, kind + QStringLiteral(" link field"));
      field(def, component, kind + QStringLiteral(" key component"));
    }
    return def;
  }
  void problem(const QString& role, const QString& name) { problems_ << QStringLiteral("%1: %2 %3").arg(procedure_, role, name); }
  QStringList take() { return std::move(problems_); }

 private:
  QString procedure_;
  QStringList problems_;
};

}  // namespace

QStringList layoutNameProblems(const BrowseLayout& layout) {
  NameCheck check(layout.procedure);
  const TableDef* primary = check.table(layout.primary, QStringLiteral("primary table"));
  std::vector<const TableDef*> view{primary};
  for (const JoinLayout& join : layout.joins)
    view.push_back(check.linked(join.table, join.key, join.links, view, QStringLiteral("join")));
  for (const ColumnLayout& column : layout.columns) check.fieldOfAny(view, column.field, QStringLiteral("column field"));
  for (const SortTabLayout& tab : layout.tabs) {
    check.key(primary, tab.key, QStringLiteral("sort key"));
    if (!tab.locatorField.isEmpty()) check.fieldOfAny(view, tab.locatorField, QStringLiteral("locator field"));
  }
  for (const QString& field : layout.resetFields) check.fieldOfAny(view, field, QStringLiteral("reset field"));
  if (layout.tabs.empty()) check.problem(QStringLiteral("no"), QStringLiteral("sort tab"));
  return check.take();
}

QStringList layoutNameProblems(const FormLayout& layout) {
  NameCheck check(layout.procedure);
  const TableDef* primary = check.table(layout.primary, QStringLiteral("primary table"));
  // Entries are looked up as the form does: its record, then its lookups, then the other tables.
  std::vector<const TableDef*> tables{primary};
  for (const LookupLayout& lookup : layout.lookups)
    tables.push_back(check.linked(lookup.table, lookup.key, lookup.links, {primary}, QStringLiteral("lookup")));
  for (const QString& other : layout.otherTables) tables.push_back(check.table(other, QStringLiteral("other table")));
  for (const FieldLayout& field : layout.fields) check.fieldOfAny(tables, field.field, QStringLiteral("entry field"));
  QStringList problems = check.take();
  for (const FormListLayout& list : layout.lists) {
    problems << layoutNameProblems(list.view);
    NameCheck range(layout.procedure);
    for (const QString& field : list.rangeFields) range.field(primary, field, QStringLiteral("list range field"));
    problems << range.take();
  }
  return problems;
}

}  // namespace kinovar::browse_form
