#include "browse_form/layout_check.h"

#include <vector>

#include "tables/dictionary.h"

namespace kinovar::records {

using tables::Dictionary;
using tables::TableDef;

namespace {

// The tables a layout reads, in the order a name is looked up in them, and the problems found.
class NameCheck {
 public:
  explicit NameCheck(const QString& procedure) : procedure_(procedure) {}

  const TableDef* table(const QString& label, const char* role) {
    const TableDef* def = Dictionary::instance().table(label);
    if (!def) problem(role, label);
    return def;
  }
  void key(const TableDef* def, const QString& label, const char* role) {
    if (def && !label.isEmpty() && !def->key(label)) problem(role, label);
  }
  void field(const TableDef* def, const QString& label, const char* role) {
    if (def && !def->field(label)) problem(role, label);
  }
  // A field of any of `tables`, looked up as the window does: the first that has it.
  void fieldOfAny(const std::vector<const TableDef*>& tables, const QString& label, const char* role) {
    for (const TableDef* def : tables)
      if (!def || def->field(label)) return;  // an unknown table is told once, where it is named
    problem(role, label);
  }
  void problem(const char* role, const QString& name) {
    problems_ << QStringLiteral("%1: %2 %3").arg(procedure_, QLatin1String(role), name);
  }
  QStringList take() { return std::move(problems_); }

 private:
  QString procedure_;
  QStringList problems_;
};

}  // namespace

QStringList layoutNameProblems(const BrowseLayout& layout) {
  NameCheck check(layout.procedure);
  const TableDef* primary = check.table(layout.primary, "primary table");
  std::vector<const TableDef*> view{primary};
  for (const JoinLayout& join : layout.joins) {
    const TableDef* joined = check.table(join.table, "joined table");
    check.key(joined, join.key, "join key");
    for (const auto& [from, component] : join.links) {
      check.fieldOfAny(view, from, "join link field");
      check.field(joined, component, "join key component");
    }
    view.push_back(joined);
  }
  for (const ColumnLayout& column : layout.columns) check.fieldOfAny(view, column.field, "column field");
  for (const SortTabLayout& tab : layout.tabs) {
    check.key(primary, tab.key, "sort key");
    if (!tab.locatorField.isEmpty()) check.fieldOfAny(view, tab.locatorField, "locator field");
  }
  for (const QString& field : layout.resetFields) check.fieldOfAny(view, field, "reset field");
  if (layout.tabs.empty()) check.problem("no", QStringLiteral("sort tab"));
  return check.take();
}

QStringList layoutNameProblems(const FormLayout& layout) {
  NameCheck check(layout.procedure);
  const TableDef* primary = check.table(layout.primary, "primary table");
  // Entries are looked up as the form does: its record, then its lookups, then the other tables.
  std::vector<const TableDef*> tables{primary};
  for (const LookupLayout& lookup : layout.lookups) {
    const TableDef* looked = check.table(lookup.table, "lookup table");
    check.key(looked, lookup.key, "lookup key");
    for (const auto& [from, component] : lookup.links) {
      check.field(primary, from, "lookup link field");
      check.field(looked, component, "lookup key component");
    }
    tables.push_back(looked);
  }
  for (const QString& other : layout.otherTables) tables.push_back(check.table(other, "other table"));
  for (const FieldLayout& field : layout.fields) check.fieldOfAny(tables, field.field, "entry field");
  QStringList problems = check.take();
  for (const FormListLayout& list : layout.lists) {
    problems << layoutNameProblems(list.view);
    NameCheck range(layout.procedure);
    for (const QString& field : list.rangeFields) range.field(primary, field, "list range field");
    problems << range.take();
  }
  return problems;
}

}  // namespace kinovar::records
