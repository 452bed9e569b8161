// Rows read from the tables: stored and key order, a range, a parent joined with its child rows
// and a one-to-one row, and the window's own buffers left as they were.
#include <QDir>

#include "core/thread_context.h"
#include "platform/prompt.h"
#include "report/row_source.h"
#include "support/temp_home.h"
#include "tables/name_variables.h"
#include "tables/sqlite_database.h"
#include "tables/table_access.h"

namespace kinovar::report {
namespace {

// Fixture that gives each test its own temporary home and fills three related tables before the
// test body runs.
class TableRowsTest : public ::testing::Test {
 protected:
  // The data folder is made under the temporary home before any table is opened, and the language
  // code is set before the rows are stored.
  TableRowsTest() {
    QDir(home_.root()).mkpath(QStringLiteral("data"));
    tables::setLanguageCode(QStringLiteral("ENU"));
    // Stored in the order 3, 1, 2: test 2 has no repetitions, test 1 three, test 3 two.
    for (int test : {3, 1, 2}) store("TRAIN1Rep", {{"TR1REP:TESTNO", test}});
    // TRAIN2Rep is stored out of key order (test 1 as 2, 1, 3 and test 3 as 2, 1), so a keyed read
    // has to sort the repetitions itself.
    for (auto [test, rep] : std::vector<std::pair<int, int>>{{1, 2}, {3, 2}, {1, 1}, {3, 1}, {1, 3}})
      store("TRAIN2Rep", {{"TR2REP:TESTNO", test}, {"TR2REP:REPNO", rep}});
    // TRAIN3Rep has one summary row each for tests 1 and 3; test 2 has none.
    store("TRAIN3Rep", {{"TR3REP:TESTNO", 1}, {"TR3REP:NOOFREPS", 3}});
    store("TRAIN3Rep", {{"TR3REP:TESTNO", 3}, {"TR3REP:NOOFREPS", 2}});
  }
  // The destructor body runs before the members are destroyed, so slots are released and databases
  // closed while the context is still active and the home still exists.
  ~TableRowsTest() override {
    context_.releaseSlots();
    tables::Databases::closeAll();
  }

  // The record is cleared first so fields from the previous insert don't carry into this row. A
  // failed ASSERT here only returns from this helper, and the table is closed again after each
  // insert.
  void store(const char* label, std::initializer_list<std::pair<const char*, int>> fields) {
    tables::TableAccess& table = tables::TableAccess::of(QString::fromLatin1(label));
    ASSERT_TRUE(table.open());
    table.record().clear();
    for (const auto& [field, value] : fields) table.record().set(QString::fromLatin1(field), value);
    ASSERT_TRUE(table.insert(tables::Prompting::Silent));
    table.close();
  }

  // Every row of `source` as text, blank fields as "-".
  static QStringList rows(RowSource& source, const std::vector<FieldRef>& fields) {
    QStringList all;
    EXPECT_TRUE(source.open(fields));
    RowValues values;
    while (source.next(values)) {
      QStringList cells;
      for (const QVariant& v : values) cells << (v.isValid() ? v.toString() : QStringLiteral("-"));
      all << cells.join(u' ');
    }
    // Closing after the loop lets the same source be opened again, as the joined test does
    // afterwards.
    source.close();
    return all;
  }

  // Members are built in this order and destroyed in reverse, so the home outlives the context and
  // the context outlives its activation.
  kinovar::testing::TempHome home_;
  ThreadContext context_{QStringLiteral("report rows")};
  ContextActivation active_{context_};
  ScriptedPrompts prompts_;
};

// Stored order follows the inserts (3, 1, 2), key order sorts them, and the range {3} keeps only
// test 3, with its repetitions sorted as 1, 2.
TEST_F(TableRowsTest, StoredOrderKeyOrderAndRange) {
  const std::vector<FieldRef> test{{QStringLiteral("TR1REP:TESTNO")}};
  TableRows stored(TableOrder{QStringLiteral("TRAIN1Rep")});
  EXPECT_EQ(rows(stored, test), (QStringList{QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("2")}));
  TableRows keyed(TableOrder{QStringLiteral("TRAIN1Rep"), QStringLiteral("TR1REP:TestNoKey")});
  EXPECT_EQ(rows(keyed, test), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
  TableRows ranged(TableOrder{QStringLiteral("TRAIN2Rep"), QStringLiteral("TR2REP:TestNoKey"), {3}});
  EXPECT_EQ(rows(ranged, {{QStringLiteral("TR2REP:TESTNO")}, {QStringLiteral("TR2REP:REPNO")}}),
            (QStringList{QStringLiteral("3 1"), QStringLiteral("3 2")}));
}

// Each repetition gives its own row, and the summary's NOOFREPS is repeated on all of that test's
// rows. NOT:THERE matches no table and stays blank.
TEST_F(TableRowsTest, AParentJoinedWithItsChildRowsAndItsSummary) {
  TableRows joined(TableOrder{QStringLiteral("TRAIN1Rep"), QStringLiteral("TR1REP:TestNoKey")},
                   {{QStringLiteral("TRAIN2Rep"), QStringLiteral("TR2REP:TestNoKey"), {{QStringLiteral("TR1REP:TESTNO"), QStringLiteral("TR2REP:TESTNO")}}, true},
                    {QStringLiteral("TRAIN3Rep"), QStringLiteral("TR3REP:TestNoKey"), {{QStringLiteral("TR1REP:TESTNO"), QStringLiteral("TR3REP:TESTNO")}}, false}});
  const std::vector<FieldRef> fields{{QStringLiteral("TR1REP:TESTNO")}, {QStringLiteral("TR2REP:REPNO")},
                                     {QStringLiteral("TR3REP:NOOFREPS")}, {QStringLiteral("NOT:THERE")}};
  // Test 2 has no repetitions and no summary: it still gives one row, those fields blank.
  EXPECT_EQ(rows(joined, fields), (QStringList{QStringLiteral("1 1 3 -"), QStringLiteral("1 2 3 -"), QStringLiteral("1 3 3 -"),
                                               QStringLiteral("2 - - -"), QStringLiteral("3 1 2 -"), QStringLiteral("3 2 2 -")}));
  // It is opened again because rows() closed it. The count is 3 parent rows, not the 6 joined
  // rows.
  ASSERT_TRUE(joined.open(fields));
  EXPECT_EQ(joined.expectedRows(), 3);  // the progress follows the parent rows
}

// The window's cursor stands on test 2 after two reads in key order. The report's own read of all
// three rows must leave that record and position unchanged.
TEST_F(TableRowsTest, TheWindowsBuffersStayPut) {
  tables::TableAccess& window = tables::TableAccess::of(u"TRAIN1Rep");
  ASSERT_TRUE(window.open());
  window.setOrder(window.key(u"TR1REP:TestNoKey"));
  ASSERT_TRUE(window.next());
  ASSERT_TRUE(window.next());
  TableRows report(TableOrder{QStringLiteral("TRAIN1Rep"), QStringLiteral("TR1REP:TestNoKey")});
  EXPECT_EQ(rows(report, {{QStringLiteral("TR1REP:TESTNO")}}).size(), 3);
  EXPECT_EQ(window.record().get<int>(u"TR1REP:TESTNO"), 2);
  ASSERT_TRUE(window.next());
  EXPECT_EQ(window.record().get<int>(u"TR1REP:TESTNO"), 3);
  window.close();
}

TEST(CallbackRowsTest, ValuesGoToTheirFieldsAndUnknownOnesAreDropped) {
  int given = 0;
  CallbackRows source([&](RowWriter& row) {
    if (given == 2) return false;
    ++given;
    // The lower-case name still reaches SEL:GAIN, as the first value shows.
    row.set(QStringLiteral("sel:gain"), given * 0.5);
    // The extra 1 pairs this value with the field asked for as {SEL:OFFSETP, 1}.
    row.set(QStringLiteral("SEL:OFFSETP"), 7, 1);
    row.set(QStringLiteral("NOBODY:ASKS"), 1);
    return true;
  });
  ASSERT_TRUE(source.open({{QStringLiteral("SEL:GAIN")}, {QStringLiteral("SEL:OFFSETP"), 1}, {QStringLiteral("SEL:DATE")}}));
  RowValues values;
  ASSERT_TRUE(source.next(values));
  EXPECT_EQ(values[0].toDouble(), 0.5);
  EXPECT_EQ(values[1].toInt(), 7);
  // SEL:DATE is never set, so it comes back invalid.
  EXPECT_FALSE(values[2].isValid());
  ASSERT_TRUE(source.next(values));
  // Once the callback has returned false, next stays false, and done() counts only the two rows
  // given.
  EXPECT_FALSE(source.next(values));
  EXPECT_FALSE(source.next(values));
  EXPECT_EQ(source.done(), 2);
}

}  // namespace
}  // namespace kinovar::report
