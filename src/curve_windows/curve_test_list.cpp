/*
 * Lists the stored tests of one exercise for the advanced and force-platform curve windows through
 * one shared scan, and turns marks and condition codes into what the windows show. The two public
 * fill functions differ only in the ListedTable they pass: the table, its field prefix, and
 * whether a sway condition is read. CollectMarkedTests gathers the marked test numbers, and
 * LimitAnalysedTests caps such a list at kMostAnalysedTests.
 */
#include "curve_windows/curve_test_list.h"

#include <algorithm>
#include <array>

#include "platform/prompt.h"
#include "platform/shown_text.h"
#include "shell/fixed_texts.h"
#include "tables/record.h"
#include "tables/table_access.h"
#include "translation/tp_str.h"

namespace kinovar::curve_windows {

namespace {

// The test table a curve window lists, its fields named by the table's prefix.
struct ListedTable {
  const char16_t* table;
  QString prefix;  // "ADV1:"
  // Only the force-platform table has a condition field. When this is false the field is never
  // looked up and every row gets condition 0.
  bool swayCondition = false;
};

std::vector<CurveTestRow> fillTestList(const ListedTable& listed, int32_t exerciseId,
                                       const report_selection::SelectionFilters& filters) {
  std::vector<CurveTestRow> rows;
  if (exerciseId == 0) return rows;
  const report_selection::FilterCheck check(filters);
  const report_selection::PersonDirectory persons;
  tables::TableAccess& tests = tables::TableAccess::of(listed.table);
  if (!tests.open()) return rows;
  // Field names are the prefix plus the column: "FPLT1:" and "DATE" give FPLT1:DATE.
  const auto field = [&](const char* name) { return tests.field(listed.prefix + QLatin1String(name)); };
  const tables::FieldDef* exercise = field("EXERCISENO");
  const tables::FieldDef* person = field("SUBJECTIDCODE");
  const tables::FieldDef* date = field("DATE");
  const tables::FieldDef* time = field("TIME");
  const tables::FieldDef* side = field("SIDE");
  const tables::FieldDef* description = field("TESTDESCR");
  const tables::FieldDef* testNo = field("TESTNO");
  const tables::FieldDef* swayType = listed.swayCondition ? field("SWAYTESTTYPE") : nullptr;
  tests.scan([&](tables::Record& r) {
    if (r.get<int32_t>(exercise) != exerciseId) return true;
    const int32_t personId = r.get<int32_t>(person);
    const int32_t day = r.get<int32_t>(date);
    if (!check.passes(personId, day)) return true;
    const int16_t sideCode = r.get<int16_t>(side);
    // Without the field the condition is 0, which swayConditionShort turns into an empty text, so
    // advanced rows show no eyes entry.
    const int16_t condition = swayType ? r.get<int16_t>(swayType) : int16_t(0);
    rows.push_back({.name = listedName(persons.of(personId).name),
                    .date = day,
                    .time = r.get<int32_t>(time),
                    .side = SideNames(sideCode),
                    .sideCode = sideCode,
                    .eyes = swayConditionShort(condition),
                    .swayTestType = condition,
                    .description = r.text(description).trimmed().left(20),
                    .testNo = r.get<int32_t>(testNo),
                    .personId = personId});
    return true;
  });
  tests.close();
  // Sorted case-insensitively by the cut name, then by day and time. The sort is stable, so exact
  // ties keep scan order.
  std::stable_sort(rows.begin(), rows.end(), [](const CurveTestRow& a, const CurveTestRow& b) {
    if (const int c = QString::compare(a.name, b.name, Qt::CaseInsensitive)) return c < 0;
    if (a.date != b.date) return a.date < b.date;
    return a.time < b.time;
  });
  return rows;
}

QString conditionText(int16_t swayTestType, const std::array<const char*, 3>& texts) {
  // Codes 1 to 3 pick the texts at 0 to 2. A code of 0, a negative code or one above 3 gives an
  // empty text instead of reading past the array.
  if (swayTestType < 1 || swayTestType > 3) return {};
  return translated(texts[size_t(swayTestType - 1)]);
}

}  // namespace

std::vector<CurveTestRow> FillAdvancedTestList(int32_t exerciseId, const report_selection::SelectionFilters& filters) {
  return fillTestList({u"Advanced1", QStringLiteral("ADV1:")}, exerciseId, filters);
}

std::vector<CurveTestRow> FillPlatformTestList(int32_t exerciseId, const report_selection::SelectionFilters& filters) {
  return fillTestList({u"ForcePlatformTest1", QStringLiteral("FPLT1:"), true}, exerciseId, filters);
}

QString swayConditionShort(int16_t swayTestType) { return conditionText(swayTestType, {shownText("Open"), shownText("Closed"), shownText("Feedback")}); }

QString swayConditionLong(int16_t swayTestType) {
  return conditionText(swayTestType, {shownText("Eyes open"), shownText("Eyes closed"), shownText("Biofeedback")});
}

std::vector<int32_t> CollectMarkedTests(const std::vector<CurveTestRow>& rows) {
  std::vector<int32_t> marked;
  for (const CurveTestRow& row : rows)
    if (row.mark) marked.push_back(row.testNo);
  return marked;
}

std::vector<int32_t> LimitAnalysedTests(std::vector<int32_t> marked) {
  if (marked.size() <= kMostAnalysedTests) return marked;
  // A single message is shown: with 620 marked it reads "500 of 620 marked tests are exported".
  // The list is then cut to its first 500 numbers in list order.
  PromptService::tellTranslated(translated("%1 of %2 marked tests are exported")
                                    .arg(kMostAnalysedTests)
                                    .arg(marked.size()),
                                translated("Kinovar"));
  marked.resize(kMostAnalysedTests);
  return marked;
}

}  // namespace kinovar::curve_windows
