/*
 * Reduces a measurement to comparable cell lists from two sources: the item views a window shows,
 * and the rows a save stored together with their child rows. shownRows and storedFor produce the
 * rows, comparable makes the arming-based figures relative, and sameRows compares two results and
 * names the first row that differs.
 */
#include "two_persons.h"

#include <QAbstractItemView>

#include <algorithm>
#include <set>

#include "support/stored_rows.h"
#include "tables/dictionary.h"
#include "tables/table_access.h"

namespace kinovar::choice_rule {

// A real to six significant digits: a 4-byte real's seventh follows the order of the arithmetic
// that made it (a tapping test's dt from a t counted from another arming).
static QString cellText(const QVariant& value) {
  const bool real = value.typeId() == QMetaType::Float || value.typeId() == QMetaType::Double;
  return real ? QString::number(value.toDouble(), 'g', 6) : value.toString();
}

Rows shownRows(QWidget& window) {
  Rows rows;
  int lists = 0;
  for (const QAbstractItemView* view : window.findChildren<QAbstractItemView*>()) {
    const QAbstractItemModel* model = view->model();
    if (!model || !view->isVisible()) continue;
    // Each cell name carries the list's running number and object name, such as "list 2
    // results:Height", so equal headers in two lists stay apart while comparable can still find
    // the header after the colon.
    const QString list = QStringLiteral("list %1 %2:").arg(++lists).arg(view->objectName());
    for (int r = 0; r < model->rowCount(); ++r) {
      Row row;
      for (int c = 0; c < model->columnCount(); ++c)
        row.emplace_back(list + model->headerData(c, Qt::Horizontal).toString(), model->index(r, c).data().toString());
      rows.push_back(row);
    }
  }
  return rows;
}

Rows storedFor(const ChoiceRow& row, int32_t person) {
  const tables::TableDef& table = tables::TableAccess::of(QString::fromLatin1(row.table)).table();
  std::set<QString> who{QString::fromLatin1(row.personField)};
  // These four names take the table's prefix; the parent fields that child relations link on are
  // dropped as well, since they only say which test a row is.
  for (const char* name : {"TESTNO", "DATE", "TIME", "GROUPNO"}) who.insert(table.prefix + QLatin1String(name));
  if (row.exerciseField) who.insert(QString::fromLatin1(row.exerciseField));
  if (const tables::KeyDef* primary = table.primaryKey(); primary && primary->numberedField())
    who.insert(primary->numberedField()->label);
  for (const tables::RelationDef* relation : table.children)
    for (const auto& link : relation->links) who.insert(link.first->label);
  const auto held = [](const std::map<QString, QVariant>& stored, const std::set<QString>& left) {
    Row cells;
    for (const auto& [field, value] : stored)
      if (!left.count(field)) cells.emplace_back(field, cellText(value));
    return cells;
  };
  Rows rows;
  // Each stored test of the person is followed directly by its child rows, relation by relation,
  // so row order keeps the children beside their parent.
  for (const auto& test : testing::storedRows(row.table)) {
    if (test.at(QString::fromLatin1(row.personField)).toInt() != person) continue;
    rows.push_back(held(test, who));
    for (const tables::RelationDef* relation : table.children) {
      std::set<QString> links;
      for (const auto& link : relation->links) links.insert(link.second->label);
      for (const auto& child : testing::storedRows(relation->child->label.toLatin1().constData())) {
        // A child belongs to this test when every link field equals the parent's field, and its
        // own link fields are then left out of its cells.
        const bool ours = std::all_of(relation->links.begin(), relation->links.end(), [&](const auto& link) {
          return child.at(link.second->label) == test.at(link.first->label);
        });
        if (ours) rows.push_back(held(child, links));
      }
    }
  }
  return rows;
}

Rows comparable(Rows rows, const ChoiceRow& row) {
  for (const char* name : row.fromArming) {
    const QString label = QString::fromLatin1(name);
    std::vector<QString*> values;
    for (Row& cells : rows)
      for (auto& [field, value] : cells)
        if (field == label || field.endsWith(QLatin1Char(':') + label)) values.push_back(&value);
    const double first = values.empty() ? 0 : values.front()->toDouble();
    for (QString* value : values)
      *value = values.size() == 1 ? QStringLiteral("-") : QString::number(value->toDouble() - first, 'f', 3);
  }
  return rows;
}

// What a row holds that the other does not, cell by cell.
static std::string unlike(const Row& row, const Row& other) {
  QStringList own;
  for (const Cell& cell : row)
    if (std::find(other.begin(), other.end(), cell) == other.end()) own << cell.first + QLatin1Char('=') + cell.second;
  return "[" + own.join(QLatin1Char(' ')).toStdString() + "]";
}

::testing::AssertionResult sameRows(const char* what, const Rows& measured, const Rows& expected, const char* other) {
  if (measured == expected) return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure() << what << ": " << measured.size() << " rows, " << expected.size()
                                               << " " << other;
  for (size_t i = 0; i < std::max(measured.size(), expected.size()); ++i) {
    // If one side runs out before any row differs, only the two row counts are reported.
    if (i >= measured.size() || i >= expected.size()) return failure;
    if (measured[i] != expected[i])
      return failure << "; row " << i + 1 << " holds " << unlike(measured[i], expected[i]) << " where the other holds "
                     << unlike(expected[i], measured[i]);
  }
  return failure;
}

}  // namespace kinovar::choice_rule
