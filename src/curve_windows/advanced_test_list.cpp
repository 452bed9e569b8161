/*
 * Lists the stored advanced tests of one exercise for the window's marked list and picks out the
 * marked ones. FillAdvancedTestList scans the Advanced1 table once and keeps each record of the
 * exercise whose person and date pass the filters, then sorts the rows. CollectMarkedTests reads
 * the mark the window has set on those rows.
 */
#include "curve_windows/advanced_test_list.h"

#include <algorithm>

#include "shell/fixed_texts.h"
#include "tables/record.h"
#include "tables/table_access.h"

namespace kinovar::curve_windows {

std::vector<AdvancedTestRow> FillAdvancedTestList(int32_t exerciseId, const report_selection::SelectionFilters& filters) {
  std::vector<AdvancedTestRow> rows;
  // Exercise 0 means none is chosen, so the table is not even opened.
  if (exerciseId == 0) return rows;
  const report_selection::FilterCheck check(filters);
  const report_selection::PersonDirectory persons;
  tables::TableAccess& tests = tables::TableAccess::of(u"Advanced1");
  if (!tests.open()) return rows;
  const auto field = [&](const char16_t* name) { return tests.field(QStringView(name)); };
  const tables::FieldDef* exercise = field(u"ADV1:EXERCISENO");
  const tables::FieldDef* person = field(u"ADV1:SUBJECTIDCODE");
  const tables::FieldDef* date = field(u"ADV1:DATE");
  const tables::FieldDef* time = field(u"ADV1:TIME");
  const tables::FieldDef* side = field(u"ADV1:SIDE");
  const tables::FieldDef* description = field(u"ADV1:TESTDESCR");
  const tables::FieldDef* testNo = field(u"ADV1:TESTNO");
  tests.scan([&](tables::Record& r) {
    if (r.get<int32_t>(exercise) != exerciseId) return true;
    const int32_t personId = r.get<int32_t>(person);
    const int32_t day = r.get<int32_t>(date);
    if (!check.passes(personId, day)) return true;
    const int16_t sideCode = r.get<int16_t>(side);
    // The name is cut before sorting, so two persons whose first 20 characters match sort
    // together, ordered only by date and time.
    rows.push_back({.name = persons.of(personId).name.left(20),
                    .date = day,
                    .time = r.get<int32_t>(time),
                    .side = SideNames(sideCode),
                    .sideCode = sideCode,
                    .description = r.text(description).trimmed().left(20),
                    .testNo = r.get<int32_t>(testNo),
                    .personId = personId});
    return true;
  });
  tests.close();
  // A stable sort keeps rows equal in name, date and time in the order the scan met them.
  std::stable_sort(rows.begin(), rows.end(), [](const AdvancedTestRow& a, const AdvancedTestRow& b) {
    if (const int c = QString::compare(a.name, b.name, Qt::CaseInsensitive)) return c < 0;
    if (a.date != b.date) return a.date < b.date;
    return a.time < b.time;
  });
  return rows;
}

std::vector<int32_t> CollectMarkedTests(const std::vector<AdvancedTestRow>& rows, size_t most) {
  std::vector<int32_t> marked;
  for (const AdvancedTestRow& row : rows) {
    // Checked before the mark, so once `most` numbers are taken the loop stops; with `most` 0 the
    // result is empty.
    if (marked.size() >= most) break;
    if (row.mark) marked.push_back(row.testNo);
  }
  return marked;
}

}  // namespace kinovar::curve_windows
