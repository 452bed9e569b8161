// The header every report build writes first into its work-table rows, in each table's own columns.
#include <gtest/gtest.h>

#include "report_selection/person_header.h"
#include "tables/dictionary.h"
#include "tables/record.h"

namespace kinovar::report_selection {
namespace {

using tables::Dictionary;
using tables::Record;
using tables::TableDef;

// The test number only where the table keeps one, the name in NAME or ATHLETE, and nothing left of
// the row written before.
TEST(PersonHeader, FillsEachWorkTablesOwnColumnsAndClearsTheRest) {
  struct Case {
    const char16_t* table;
    const char16_t* nameField;
    const char16_t* otherField;
    bool keepsTestNo;
  };
  for (const Case& c : {Case{u"ShuttleReport", u"NAME", u"VO2", true}, Case{u"JumpRep1", u"ATHLETE", u"HCGSJ", false},
                        Case{u"JumpRep3a", u"ATHLETE", u"AVGPOWER", true}, Case{u"RehabRep", u"NAME", u"SIDE", false}}) {
    SCOPED_TRACE(QStringView(c.table).toString().toStdString());
    const TableDef& table = Dictionary::instance().requireTable(c.table);
    Record r(table);
    const tables::FieldDef* other = &table.requireField(c.otherField);
    r.setValue(other, QStringLiteral("7"));
    ASSERT_FALSE(r.isEmpty(other));

    copyPersonHeader(r, {.testNo = 12, .name = QStringLiteral("Berg Anna"), .date = 80000, .time = 360001});

    EXPECT_EQ(r.text(&table.requireField(c.nameField)), QStringLiteral("Berg Anna"));
    EXPECT_EQ(r.get<int32_t>(&table.requireField(u"DATE")), 80000);
    EXPECT_EQ(r.get<int32_t>(&table.requireField(u"TIME")), 360001);
    EXPECT_EQ(table.field(u"TESTNO") != nullptr, c.keepsTestNo);
    if (c.keepsTestNo) {
      EXPECT_EQ(r.get<int32_t>(&table.requireField(u"TESTNO")), 12);
    }
    EXPECT_TRUE(r.isEmpty(other));
  }
}

}  // namespace
}  // namespace kinovar::report_selection
