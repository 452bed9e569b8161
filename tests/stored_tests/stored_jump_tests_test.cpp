// The stored jump tests: the list by number, person and jump type, the person picker of its person
// tab, and the form that lets a jump type change only to a type of the same kind; every outcome
// read back from the tables.
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "browse_form/record_form.h"
#include "shell/fixed_texts.h"
#include "stored_tests/stored_jump_tests.h"
#include "stored_tests_fixture.h"

namespace kinovar::stored_tests::testing {

using namespace browse_form;
using namespace kinovar::testing;
namespace {

using Option = JumpTypeControls::Option;

// Stores jump test headers in JumpTest1 and their jumps in JumpTest2 directly. Its helpers open a
// browse row's form and read that form's jump-type radios and detail tab.
class StoredJumps : public StoredTestsTest {
 protected:
  // A `day` of 0 stores the fixture's day_, so this helper cannot store day 0 itself. SIDE is
  // always 1, so a side read back as anything else was set by a form.
  void addJumpTest(int testNo, int32_t person, int type, int32_t day = 0) {
    storeRow("JumpTest1", {{"JUMP1:TESTNO", testNo}, {"JUMP1:ATHID", person}, {"JUMP1:JUMPTYPE", type},
                           {"JUMP1:DATE", day ? day : day_}, {"JUMP1:TIME", time_}, {"JUMP1:SIDE", 1}});
  }
  // JUMPTIME is derived from the jump number at half a unit per jump (jump 3 gives 1.5). Contact
  // time, flight time and power are the same for every jump, so jumps differ only in number and
  // height.
  void addJump(int testNo, int jumpNo, double height) {
    storeRow("JumpTest2", {{"JUMP2:TESTNO", testNo}, {"JUMP2:JUMPNO", jumpNo}, {"JUMP2:JUMPTIME", jumpNo * 0.5},
                           {"JUMP2:HCG", height}, {"JUMP2:TC", 180}, {"JUMP2:TF", 420}, {"JUMP2:POWER", 21.5}});
  }
  // Opens the form of the browse's row `row` (Change), runs `step` in it, then cancels it.
  void inForm(BrowseWindow& browse, int row, const std::function<void(QWidget*)>& step) {
    // The script is armed before changeRecord because the form is modal: `step` can only run while
    // the form is open inside that call.
    ModalScript script;
    script.then([&](QWidget* form) {
      step(form);
      // A step may already have closed the form, for example with OK; Cancel is clicked only when
      // it is still open.
      if (form->isVisible()) click(form, "Cancel");
    });
    // changeRecord acts on the current row, so the row is highlighted first.
    browse.list()->setCurrentIndex(browse.model().index(row, 0));
    browse.changeRecord();
    // Nothing pending proves the form opened and `step` ran; otherwise the step's expectations
    // would silently never be checked.
    EXPECT_EQ(script.pending(), 0);
  }
  // Finds the tab by its text and reports whether that tab is visible; it returns false when no
  // tab has that text.
  static bool detailShown(QWidget* form) {
    auto* sheet = form->findChild<QTabWidget*>(QStringLiteral("Sheet"));
    for (int i = 0; i < sheet->count(); ++i)
      if (sheet->tabText(i) == QStringLiteral("RJ/SER Detail")) return sheet->isTabVisible(i);
    return false;
  }
  // The jump type radios the user can pick, as their texts.
  static QStringList pickable(QWidget* form) {
    QStringList texts;
    // Only types 1..7 have radios named JUMP1:JUMPTYPE<n>; a missing radio is skipped.
    // isEnabledTo(form) also counts a radio as locked when one of its parents is disabled.
    for (int type = 1; type <= 7; ++type) {
      auto* radio = form->findChild<QRadioButton*>(QStringLiteral("JUMP1:JUMPTYPE%1").arg(type));
      if (radio && radio->isEnabledTo(form)) texts << radio->text();
    }
    return texts;
  }
  // Tab indexes follow the browse's tab bar; 1 is the person tab used below.
  static void showTab(BrowseWindow& browse, int tab) {
    browse.findChild<QTabBar*>(QStringLiteral("CurrentTab"))->setCurrentIndex(tab);
  }
};

// The expected controls, indexed by stored type 0..8: 1, 2 and 6 allow single jumps only, 3 and 5
// are fixed, 4 and 7 are fixed series, and 0 and 8 are default-constructed.
TEST(JumpTypeControls, SetByTheStoredType) {
  const JumpTypeControls single{false, Option::SingleJumpsOnly}, fixed{false, Option::Disabled},
      series{true, Option::Disabled}, unchanged{};
  const JumpTypeControls expected[] = {unchanged, single, single, fixed, series, fixed, single, series, unchanged};
  // Types 0 and 8 lie at the ends of the range and both expect the default controls.
  for (int type = 0; type <= 8; ++type) EXPECT_EQ(jumpTypeControls(type), expected[type]) << type;
}

TEST_F(StoredJumps, TheFormOpensWithTheControlsOfItsJumpType) {
  const QStringList all{QStringLiteral("SJ"),  QStringLiteral("CMJ"),   QStringLiteral("DJ"), QStringLiteral("RJ"),
                        QStringLiteral("LJ"),  QStringLiteral("CMJas"), QStringLiteral("SER")};
  const QStringList singles{QStringLiteral("SJ"), QStringLiteral("CMJ"), QStringLiteral("CMJas")};
  struct Case {
    int type;
    bool detail;
    QStringList pickable;
  };
  // Each case follows the controls table above: the series types 4 and 7, and the unchanged types
  // 0 and 8, show the detail tab; fixed types leave nothing pickable.
  const Case cases[] = {{0, true, all},      {1, false, singles}, {2, false, singles}, {3, false, {}}, {4, true, {}},
                        {5, false, {}},      {6, false, singles}, {7, true, {}},       {8, true, all}};
  // The test number is type + 1, so the browse's rows follow the case order when it lists by test
  // number, and row n is case n.
  for (const Case& c : cases) addJumpTest(c.type + 1, anna_, c.type);
  BrowseWindow browse(jumpBrowse());
  // One row per case; a lost or extra row would shift every later comparison.
  ASSERT_EQ(browse.model().rowCount(), int(std::size(cases)));
  for (int row = 0; row < int(std::size(cases)); ++row) {
    SCOPED_TRACE(cases[row].type);
    inForm(browse, row, [&](QWidget* form) {
      EXPECT_EQ(detailShown(form), cases[row].detail);
      EXPECT_EQ(pickable(form), cases[row].pickable);
    });
  }
}

// The jumps are stored out of order and mixed with another test's jump, so the form must both
// filter by test number and sort by jump number.
TEST_F(StoredJumps, AReboundTestListsExactlyItsJumpsInJumpOrder) {
  addJumpTest(1, anna_, 4);
  addJumpTest(2, anna_, 7);
  addJump(1, 3, 30.25);
  addJump(2, 1, 41.0);
  addJump(1, 1, 28.5);
  addJump(1, 2, 29.75);
  BrowseWindow browse(jumpBrowse());
  inForm(browse, 0, [&](QWidget* form) {
    FormList* jumps = form->findChild<FormList*>();
    ASSERT_TRUE(jumps);
    ASSERT_EQ(jumps->model().rowCount(), 3);
    // Column 1 holds the jump number; reading 1, 2, 3 shows sorting, because the jumps were stored
    // as 3, 1, 2.
    for (int r = 0; r < 3; ++r) EXPECT_EQ(jumps->model().index(r, 1).data().toString(), QString::number(r + 1));
    // Row 2 is jump 3, height 30.25; the cell is trimmed because the text may be padded.
    EXPECT_EQ(jumps->model().index(2, 2).data().toString().trimmed(), QStringLiteral("30.25"));
    // The jump list in this form is read-only: none of the three edit buttons exist.
    for (const char* button : {"Insert", "Change", "Delete"}) EXPECT_FALSE(jumps->findChild<QPushButton*>(QString::fromLatin1(button)));
    // Stored type 4 gives controls with Option::Disabled, so the whole type group is disabled, not
    // only its radios.
    EXPECT_FALSE(form->findChild<QWidget*>(QStringLiteral("JUMP1:JUMPTYPE"))->isEnabled());
  });
}

TEST_F(StoredJumps, ASingleJumpBecomesAnotherSingleJump) {
  // Filling the fixed texts gives JumpTypeNames(6) a non-empty name, as asserted below.
  fixedTexts().fill({});  // the jump types' names the browse shows
  addJumpTest(1, anna_, 1);
  BrowseWindow browse(jumpBrowse());
  ModalScript script;
  script.then([&](QWidget* form) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Changing a JumpTest1 Record"));
    EXPECT_EQ(textOf(form, "GLO:PERSON"), QStringLiteral("Berg, Anna"));
    // Type 6 is one of the singles, so the change is allowed.
    form->findChild<QRadioButton*>(QStringLiteral("JUMP1:JUMPTYPE6"))->click();
    // Picking another type later unlocks nothing.
    EXPECT_EQ(pickable(form), (QStringList{QStringLiteral("SJ"), QStringLiteral("CMJ"), QStringLiteral("CMJas")}));
    // choose() also emits activated, which is the signal the form handles; setCurrentIndex alone
    // would not update the person.
    choose(form, "GLO:PERSON", QStringLiteral("Moe, Lars"));
    form->findChild<QRadioButton*>(QStringLiteral("JUMP1:SIDE3"))->click();
    click(form, "OK");
  });
  browse.changeRecord();
  const tables::Record test = stored("JumpTest1", "JUMP1:TESTNO", 1);
  EXPECT_EQ(test.get<int16_t>(u"JUMP1:JUMPTYPE"), 6);
  EXPECT_EQ(test.get<int32_t>(u"JUMP1:ATHID"), lars_);
  EXPECT_EQ(test.get<int16_t>(u"JUMP1:SIDE"), 3);
  // The form did not touch the date, so day_ must survive the save.
  EXPECT_EQ(test.get<int32_t>(u"JUMP1:DATE"), day_);
  // The jump type by its name, as every other window shows it, not its code.
  ASSERT_FALSE(JumpTypeNames(6).isEmpty());
  // Columns 1 and 2 of the row are the person and the jump type.
  EXPECT_EQ(row(browse, 0).mid(1, 2), (QStringList{QStringLiteral("Moe, Lars"), JumpTypeNames(6)}));
}

TEST_F(StoredJumps, ANewTestHasJumpTypeZeroAndHidesNothing) {
  addJumpTest(1, anna_, 4);
  BrowseWindow browse(jumpBrowse());
  ModalScript script;
  script.then([&](QWidget* form) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Adding a JumpTest1 Record"));
    // The new test is numbered one past the highest stored test number, 1, giving 2.
    EXPECT_EQ(textOf(form, "JUMP1:TESTNO"), QStringLiteral("2"));
    EXPECT_TRUE(detailShown(form));
    // On a new test, picking type 4 leaves all seven types pickable, unlike a stored type-4 test,
    // where none are.
    form->findChild<QRadioButton*>(QStringLiteral("JUMP1:JUMPTYPE4"))->click();
    EXPECT_EQ(pickable(form).size(), 7);
    // A new test has no jumps to list.
    EXPECT_EQ(form->findChild<FormList*>()->model().rowCount(), 0);
    click(form, "OK");
  });
  browse.insertRecord();
  EXPECT_EQ(stored("JumpTest1", "JUMP1:TESTNO", 2).get<int16_t>(u"JUMP1:JUMPTYPE"), 4);
}

TEST_F(StoredJumps, DeletingASeriesRemovesItsJumpsAndANewNumberCarriesThem) {
  addJumpTest(1, anna_, 4);
  addJumpTest(2, anna_, 7);
  for (int jump = 1; jump <= 3; ++jump) addJump(1, jump, 30);
  for (int jump = 1; jump <= 4; ++jump) addJump(2, jump, 35);
  BrowseWindow browse(jumpBrowse());
  ModalScript script;
  script.then([&](QWidget* form) {
    // Test 2 is renumbered to 9; its four jumps must follow it.
    type(form, "JUMP1:TESTNO", QStringLiteral("9"));
    click(form, "OK");
  });
  // Row 1 is test 2, since rows follow test number.
  browse.list()->setCurrentIndex(browse.model().index(1, 0));
  browse.changeRecord();
  EXPECT_EQ(rowsWith("JumpTest2", "JUMP2:TESTNO", 9), 4);
  EXPECT_EQ(rowsWith("JumpTest2", "JUMP2:TESTNO", 2), 0);
  // The Yes answer is queued before deleteRecord, which asks for confirmation.
  prompts_.then(ButtonYes);
  highlight(browse, QStringLiteral("1"));
  browse.deleteRecord();
  // Test 1's three jumps are gone, test 9's four stay, and one header is left.
  EXPECT_EQ(rowsWith("JumpTest2", "JUMP2:TESTNO", 1), 0);
  EXPECT_EQ(rowsWith("JumpTest2", "JUMP2:TESTNO", 9), 4);
  EXPECT_EQ(count("JumpTest1"), 1);
}

TEST_F(StoredJumps, ThePersonTabListsTheTestsOfThePersonChosen) {
  // Eva has no tests; picking her must empty the list.
  const int32_t eva = addPerson(QStringLiteral("Dahl, Eva"));
  addJumpTest(1, anna_, 2, day_ + 3);
  addJumpTest(2, lars_, 1);
  addJumpTest(3, anna_, 2, day_);
  addJumpTest(4, anna_, 1);
  addJumpTest(5, 77, 1);  // a person no longer registered
  BrowseWindow browse(jumpBrowse());
  auto* select = browse.findChild<QPushButton*>(QStringLiteral("SelectAthlete"));
  ASSERT_TRUE(select);
  // The person picker exists on every tab but is shown only on the person tab.
  EXPECT_TRUE(select->isHidden());
  // Row 4 is test 5, whose person 77 is not registered, so its person cell is empty.
  EXPECT_EQ(row(browse, 4)[1], QString());
  showTab(browse, 1);
  EXPECT_FALSE(select->isHidden());
  ModalScript script;
  // Two picks are queued, one for each click of the picker below.
  script.then(pickPerson(QStringLiteral("Berg, Anna"))).then(pickPerson(QStringLiteral("Dahl, Eva")));
  select->click();
  // Anna's tests by jump type, then date.
  QStringList tests;
  for (int r = 0; r < browse.model().rowCount(); ++r) tests << row(browse, r)[0];
  // Test 4 (type 1) comes first; tests 3 and 1 are both type 2, and 3 precedes 1 because its date
  // is day_ while test 1's is day_ + 3.
  EXPECT_EQ(tests, (QStringList{QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("1")}));
  select->click();
  EXPECT_EQ(browse.model().rowCount(), 0);
  // The person picked last stays the current ATHLETE record.
  EXPECT_EQ(eva, tables::TableAccess::of(u"ATHLETE").record().get<int32_t>(u"ATH:ATHID"));
  showTab(browse, 2);
  EXPECT_TRUE(select->isHidden());
  // Leaving the person tab drops the person filter, so all five tests are listed again.
  EXPECT_EQ(browse.model().rowCount(), 5);
}

TEST_F(StoredJumps, DatesAreTypedWithFourDigitYears) {
  addJumpTest(1, anna_, 1);
  addJumpTest(2, anna_, 1);
  BrowseWindow browse(jumpBrowse());
  // A leap day and the last day of a century check that four-digit years are parsed whole.
  const QString dates[] = {QStringLiteral("29/02/2000"), QStringLiteral("31/12/1999")};
  for (int r = 0; r < 2; ++r) {
    ModalScript script;
    script.then([&](QWidget* form) {
      enter(form, "JUMP1:DATE", dates[r]);
      click(form, "OK");
    });
    browse.list()->setCurrentIndex(browse.model().index(r, 0));
    browse.changeRecord();
  }
  EXPECT_EQ(stored("JumpTest1", "JUMP1:TESTNO", 1).get<int32_t>(u"JUMP1:DATE"), daytime::dayNumber(QDate(2000, 2, 29)));
  EXPECT_EQ(stored("JumpTest1", "JUMP1:TESTNO", 2).get<int32_t>(u"JUMP1:DATE"), daytime::dayNumber(QDate(1999, 12, 31)));
  // The browse shows the stored date in the same four-digit form it was typed.
  EXPECT_EQ(row(browse, 0)[3], dates[0]);
  // Reopening the form shows the date exactly as it was typed.
  inForm(browse, 1, [&](QWidget* form) { EXPECT_EQ(textOf(form, "JUMP1:DATE"), dates[1]); });
}

TEST_F(StoredJumps, EntriesThatReadAsNoValueAreRefusedAndTheTestStays) {
  addJumpTest(1, anna_, 1);
  struct Case {
    const char* field;
    QString typed;
    QString message;
  };
  // An impossible day, hour 25, and a number wider than the field's six digits.
  const Case cases[] = {{"JUMP1:DATE", QStringLiteral("31/02/2001"), QStringLiteral("Date: enter a date such as 31/12/1990.")},
                        {"JUMP1:TIME", QStringLiteral("25:10:00"), QStringLiteral("Enter a valid time")},
                        {"JUMP1:TESTNO", QStringLiteral("99999999999"),
                         // as wide as its picture shows, named by its label, with the text typed
                         QStringLiteral("Test No: enter a whole number from 0 to 999999.\n"
                                        "\"99999999999\" was read as 99999999999.")}};
  BrowseWindow browse(jumpBrowse());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    inForm(browse, 0, [&](QWidget* form) {
      type(form, c.field, c.typed);
      click(form, "OK");
      // A refused entry keeps the form open.
      EXPECT_TRUE(form->isVisible());
      ASSERT_FALSE(prompts_.shown().empty());
      EXPECT_EQ(prompts_.shown().back().text, c.message);
      // The typed value left the form changed, so the Cancel that inForm clicks asks a question;
      // the No is queued before that click.
      prompts_.then(ButtonNo);  // Cancel: do not save the changes
    });
  }
  // After every refusal the stored date, time and count are as the fixture wrote them.
  const tables::Record test = stored("JumpTest1", "JUMP1:TESTNO", 1);
  EXPECT_EQ(test.get<int32_t>(u"JUMP1:DATE"), day_);
  EXPECT_EQ(test.get<int32_t>(u"JUMP1:TIME"), time_);
  EXPECT_EQ(count("JumpTest1"), 1);
}

// Person 77 is not registered.
TEST_F(StoredJumps, ATestWhosePersonIsGoneShowsNoName) {
  addJumpTest(1, anna_, 1);
  addJumpTest(2, 77, 1);
  BrowseWindow browse(jumpBrowse());
  QStringList shown;
  // Row 0 is opened first, so a name left over from Anna's form would appear in the second text.
  for (int r : {0, 1}) inForm(browse, r, [&](QWidget* form) { shown << textOf(form, "GLO:PERSON"); });
  EXPECT_EQ(shown, (QStringList{QStringLiteral("Berg, Anna"), QString()}));
}

}  // namespace
}  // namespace kinovar::stored_tests::testing
