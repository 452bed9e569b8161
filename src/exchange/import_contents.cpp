/*
 * Reads every twin table of an exchange kind whole into `rows` and indexes it for the import's
 * look-ups. The indexes are the first row of each person, exercise, group and project number, the
 * memberships by person, the reference level of each person and exercise pair, and each child
 * table's rows per test in key order. Every look-up returns a position into `rows` or a pointer
 * into its vectors, so `read` must come first, and the pointers last only while `rows` is left
 * unchanged.
 */
#include "exchange/import_contents.h"

#include <algorithm>

namespace kinovar::exchange {

namespace {

using tables::KeyDef;
using tables::Record;

// Returned by `of` for a table the file does not hold, so a const look-up can hand back an empty
// list without adding a map entry.
const std::vector<TwinRow> kNoRows;

// Row positions by the value of one field, first row of each value; damaged rows only where
// `damagedToo` (a damaged row whose number was read then stands for its number).
std::map<int32_t, size_t> firstBy(const std::vector<TwinRow>& rows, QStringView field, bool damagedToo = false) {
  // `emplace` never overwrites, so a later row with the same number is ignored: numbers 5, 7, 5
  // give {5→0, 7→1}.
  std::map<int32_t, size_t> found;
  for (size_t i = 0; i < rows.size(); ++i)
    if (damagedToo || !rows[i].damaged) found.emplace(rows[i].record.get<int32_t>(field), i);
  return found;
}

// Compares the key's components in turn as numbers, and the first that differs decides; equal keys
// give false, so the stable sort keeps their file order.
bool keyLess(const KeyDef& key, const Record& a, const Record& b) {
  for (const tables::FieldDef* f : key.components) {
    const double x = a.number(f), y = b.number(f);
    if (x != y) return x < y;
  }
  return false;
}

}  // namespace

const std::vector<TwinRow>& ImportContents::of(const QString& table) const {
  const auto found = rows.find(table);
  return found == rows.end() ? kNoRows : found->second;
}

const TwinRow* ImportContents::person(int32_t id) const {
  const auto found = persons.find(id);
  // A pointer into the ATHLETE rows, valid while `rows` is not changed.
  return found == persons.end() ? nullptr : &of(QStringLiteral("ATHLETE"))[found->second];
}

const TwinRow* ImportContents::exercise(int32_t id) const {
  const auto found = exercises.find(id);
  return found == exercises.end() ? nullptr : &of(QStringLiteral("MACHINE"))[found->second];
}

const TwinRow* ImportContents::group(int32_t number) const {
  const auto found = groups.find(number);
  return found == groups.end() ? nullptr : &of(QStringLiteral("Group"))[found->second];
}

const TwinRow* ImportContents::project(int32_t number) const {
  const auto found = projects.find(number);
  return found == projects.end() ? nullptr : &of(QStringLiteral("EMGCalibration"))[found->second];
}

bool ImportContents::read(ExchangeFile& file, const ExchangeKind& ofKind) {
  kind = &ofKind;
  // `rows[t.table]` makes the entry; a failed read returns at once with no look-ups built.
  for (const ExchangeTable& t : ofKind.tables)
    if (!file.readAll(t.twin, rows[t.table])) return false;
  persons = firstBy(of(QStringLiteral("ATHLETE")), u"ATH:ATHID");
  exercises = firstBy(of(QStringLiteral("MACHINE")), u"MAC:MACHINEID");
  groups = firstBy(of(QStringLiteral("Group")), u"GRO:GROUPNO");
  // Damaged projects are indexed too, so `project` can hand back a damaged row and the copy can
  // reject it with a reason instead of treating the project as absent.
  projects = firstBy(of(QStringLiteral("EMGCalibration")), u"EMGCAL:PROJECTNO", true);
  const auto& memberships = of(QStringLiteral("Group2"));
  for (size_t i = 0; i < memberships.size(); ++i)
    if (!memberships[i].damaged) links.emplace(memberships[i].record.get<int32_t>(u"GRO2:ATHID"), i);
  const auto& referenceLevels = of(QStringLiteral("RefLevel"));
  for (size_t i = 0; i < referenceLevels.size(); ++i) {
    const Record& r = referenceLevels[i].record;
    if (!referenceLevels[i].damaged)
      levels.emplace(std::pair{r.get<int32_t>(u"REF:PERSONID"), r.get<int32_t>(u"REF:EXERCISEID")}, i);
  }
  for (const ChildTable& child : ofKind.children) {
    const auto& childRows = of(child.table);
    // The key definition is taken from the first row's table, so a child table without rows has
    // nothing to index and is skipped.
    if (childRows.empty()) continue;
    const KeyDef& key = *childRows.front().record.table().key(child.key);
    auto& byTest = children[child.table];
    // Damaged rows are kept: they still tell which test they belong to, which is then left out.
    for (size_t i = 0; i < childRows.size(); ++i)
      byTest[childRows[i].record.get<int32_t>(key.components.front())].push_back(i);
    for (auto& [test, positions] : byTest)
      std::stable_sort(positions.begin(), positions.end(), [&](size_t a, size_t b) {
        return keyLess(key, childRows[a].record, childRows[b].record);
      });
  }
  return true;
}

}  // namespace kinovar::exchange
