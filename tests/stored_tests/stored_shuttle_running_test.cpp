// The stored shuttle-run tests with the VO2 taken from the level table, and the running analyses
// with their rows: every outcome read back from the tables.
#include "tables/reference_files.h"
#include "stored_tests/stored_shuttle_running.h"
#include "stored_form_list_fixture.h"

namespace kinovar::stored_tests::testing {

using namespace browse_form;
using namespace kinovar::testing;
namespace {

// The adult estimate of the protocol at a level's speed, worked out here apart from the table.
float vo2AtLevel(int level) {
  // Level 5 gives v = 10.5, and 31.025 + 33.999 - 58.464 + 29.0304 is about 35.59; the shuttle is
  // not an input, so every shuttle of a level gets that level's value.
  const double v = 8.0 + 0.5 * level;
  return float(31.025 + 3.238 * v - 3.248 * 18 + 0.1536 * 18 * v);
}

class StoredShuttle : public StoredFormListTest {
 protected:
  // Each test needs the level table installed; if the installation fails, the error text is
  // reported with the failure.
  StoredShuttle() {
    QString error;
    EXPECT_TRUE(tables::installReferenceTables(&error)) << error.toStdString();
  }
  void addShuttle(int testNo, double vo2) {
    add("ShuttleRun", {{"SHUT:TESTNO", testNo}, {"SHUT:LEVEL", 3}, {"SHUT:SHUTTLE", 2}, {"SHUT:VO2", vo2}});
  }
  // Opens test `row` of the list in its form and runs `step` on it.
  void changeRow(int row, const std::function<void(QWidget*)>& step) {
    // A fresh browse is built for each call, and checking pending() afterwards proves that the
    // step really ran.
    BrowseWindow browse(shuttleBrowse());
    browse.list()->setCurrentIndex(browse.model().index(row, 0));
    ModalScript script;
    script.then(step);
    browse.changeRecord();
    EXPECT_EQ(script.pending(), 0);
  }
};

TEST_F(StoredShuttle, TypedLevelAndShuttleGiveTheirVO2) {
  addShuttle(1, 41.0);
  changeRow(0, [&](QWidget* form) {
    type(form, "SHUT:VO2", QStringLiteral("50.0"));
    // Typed and not left: the calculation takes the entries as they stand.
    type(form, "SHUT:LEVEL", QStringLiteral("5"));
    type(form, "SHUT:SHUTTLE", QStringLiteral("9"));
    click(form, "CalculateVO2");
    // The entry shows one decimal: level 5 gives 35.6.
    EXPECT_EQ(textOf(form, "SHUT:VO2"), QString::number(vo2AtLevel(5), 'f', 1));
    click(form, "OK");
  });
  EXPECT_EQ(stored("ShuttleRun", "SHUT:LEVEL"), (std::vector<double>{5}));
  EXPECT_EQ(stored("ShuttleRun", "SHUT:SHUTTLE"), (std::vector<double>{9}));
  // Stored as the level table gives it; the entry, left as it was shown, rounds nothing.
  EXPECT_FLOAT_EQ(float(stored("ShuttleRun", "SHUT:VO2")[0]), float(vo2AtLevel(5)));
}

TEST_F(StoredShuttle, APairNotInTheTableOrNoWholeNumberChangesNothing) {
  addShuttle(1, 41.0);
  struct Case {
    const char* level;
    const char* shuttle;
  };
  // Each pair is refused: it is out of the table, is not a whole number, is negative or is empty.
  for (const Case& c : {Case{"1", "8"}, Case{"22", "1"}, Case{"0", "1"}, Case{"2.5", "1"}, Case{"-3", "1"},
                        Case{"", "1"}, Case{"4", ""}}) {
    SCOPED_TRACE(std::string(c.level) + "/" + c.shuttle);
    // Every case must add exactly two prompts, first "Invalid input" from the calculation and then
    // the save question from Cancel.
    const size_t told = prompts_.shown().size();
    changeRow(0, [&](QWidget* form) {
      type(form, "SHUT:VO2", QStringLiteral("50.0"));
      type(form, "SHUT:LEVEL", QString::fromLatin1(c.level));
      type(form, "SHUT:SHUTTLE", QString::fromLatin1(c.shuttle));
      click(form, "CalculateVO2");
      EXPECT_EQ(textOf(form, "SHUT:VO2"), QStringLiteral("50.0"));
      EXPECT_EQ(textOf(form, "SHUT:LEVEL"), QString::fromLatin1(c.level));
      // Answers No to the save question, so the typed 50.0 and the level are not stored.
      prompts_.then(ButtonNo);  // the save question
      click(form, "Cancel");
    });
    ASSERT_EQ(prompts_.shown().size(), told + 2);
    EXPECT_EQ(prompts_.shown()[told].text, QStringLiteral("Invalid input"));
  }
  EXPECT_EQ(stored("ShuttleRun", "SHUT:VO2"), (std::vector<double>{41.0}));
  EXPECT_EQ(stored("ShuttleRun", "SHUT:LEVEL"), (std::vector<double>{3}));
}

TEST_F(StoredShuttle, ACalculatedVO2LeftWithCancelIsNotStored) {
  addShuttle(1, 41.0);
  changeRow(0, [&](QWidget* form) {
    click(form, "CalculateVO2");  // level 3, shuttle 2 as stored
    // Level 3 gives v = 9.5, so the entry shows about 29.6.
    EXPECT_EQ(textOf(form, "SHUT:VO2"), QString::number(vo2AtLevel(3), 'f', 1));
    prompts_.then(ButtonNo);
    click(form, "Cancel");
  });
  EXPECT_EQ(prompts_.shown().back().text, QStringLiteral("Do you want to save the changes to this record?"));
  EXPECT_EQ(stored("ShuttleRun", "SHUT:VO2"), (std::vector<double>{41.0}));
}

TEST_F(StoredShuttle, InsertTakesTheNextNumberAndCancelLeavesNone) {
  addShuttle(41, 41.0);
  BrowseWindow browse(shuttleBrowse());
  ModalScript script;
  script.then([&](QWidget* form) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Adding a ShuttleRun Record"));
    // The form offers one more than the highest stored number: 41 + 1 = 42.
    EXPECT_EQ(textOf(form, "SHUT:TESTNO"), QStringLiteral("42"));
    click(form, "Cancel");
  });
  browse.insertRecord();
  EXPECT_EQ(script.pending(), 0);
  // Cancel after insert stores no row: only 41 remains, and the list still has one row.
  EXPECT_EQ(stored("ShuttleRun", "SHUT:TESTNO"), (std::vector<double>{41}));
  EXPECT_EQ(browse.model().rowCount(), 1);
}

class StoredRunAnalyse : public StoredFormListTest {
 protected:
  void addAnalysis(int testNo, int person, int rows) {
    add("RunAnalyse1", {{"RUN1:TESTNO", testNo}, {"RUN1:ATHLETEID", person}, {"RUN1:AVGVEL", 7.456}});
    for (int i = 1; i <= rows; ++i)
      add("RunAnalyse2", {{"RUN2:TESTNO", testNo}, {"RUN2:RESULTTYPE", i % 2 ? 1 : -2}, {"RUN2:RESULT", 0.1 * i}});
  }
  std::vector<double> rowTests() { return stored("RunAnalyse2", "RUN2:TESTNO"); }
};

TEST_F(StoredRunAnalyse, ListedWithTheNameCutTo20Characters) {
  addPerson(QStringLiteral("Kristiansen-Haugland Maria"));
  addAnalysis(1, 1, 0);
  BrowseWindow browse(runAnalyseBrowse());
  // The average velocity 7.456 is shown as 7.46.
  EXPECT_EQ(rowOf(browse.model(), 0),
            (QStringList{QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("Kristiansen-Haugland"), QStringLiteral("7.46")}));
  EXPECT_EQ(rowOf(browse.model(), 0)[2].size(), 20);
}

TEST_F(StoredRunAnalyse, TheFormShowsItsRowsReadOnlyAndRenumberingMovesThem) {
  addPerson(QStringLiteral("Berg Anna"));
  addAnalysis(3, 1, 3);
  addAnalysis(4, 1, 2);
  BrowseWindow browse(runAnalyseBrowse());
  ModalScript script;
  script.then([&](QWidget* form) {
    EXPECT_EQ(textOf(form, "GLO:PERSON"), QStringLiteral("Berg Anna"));
    FormList* rows = listIn(form);
    ASSERT_EQ(rows->model().rowCount(), 3);
    EXPECT_EQ(rowOf(rows->model(), 1), (QStringList{QStringLiteral("3"), QStringLiteral("-2"), QStringLiteral("0.200")}));
    // The rows list has no buttons at all, and direct change or delete calls return Cancelled.
    EXPECT_TRUE(rows->findChildren<QPushButton*>().isEmpty());
    highlight(rows, 0);
    EXPECT_EQ(rows->changeRecord(), Response::Cancelled);
    EXPECT_EQ(rows->deleteRecord(), Response::Cancelled);
    type(form, "RUN1:TESTNO", QStringLiteral("8"));
    click(form, "OK");
  });
  // With no row selected, the form opens test 3, the one whose three rows it lists.
  browse.changeRecord();
  EXPECT_EQ(script.pending(), 0);
  // Renumbering test 3 to 8 moves its three rows; test 4's two rows stay.
  EXPECT_EQ(rowTests(), (std::vector<double>{8, 8, 8, 4, 4}));
  browse.list()->setCurrentIndex(browse.model().index(0, 0));
  // With test 8 after test 4 in the list, row 0 is test 4, so the delete below removes test 4 and
  // its two rows.
  ASSERT_EQ(rowOf(browse.model(), 0)[0], QStringLiteral("4"));
  prompts_.then(ButtonYes);
  browse.deleteRecord();
  EXPECT_EQ(stored("RunAnalyse1", "RUN1:TESTNO"), (std::vector<double>{8}));
  EXPECT_EQ(rowTests(), (std::vector<double>{8, 8, 8}));
}

}  // namespace
}  // namespace kinovar::stored_tests::testing
