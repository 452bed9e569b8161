// The person register: the figures the form derives, the form's own checks and defaults, the
// picker, and deleting a person with everything linked to it.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QHeaderView>
#include <QTableView>

#include "core/day_time.h"
#include "core/picture.h"
#include "tables/record.h"
#include "browse_form/browse_model.h"
#include "browse_form/browse_window.h"
#include "browse_form/record_form.h"
#include "registers/person_figures.h"
#include "registers/person_register.h"
#include "support/records_fixture.h"
#include "support/screenshots.h"

namespace kinovar::registers::testing {

using namespace browse_form;
using namespace kinovar::testing;
namespace {

using PersonRegister = RecordsTest;

// Clicks the radio button as a user would, so the form sees the same signals; the test fails first
// if the button is missing.
void pick(QWidget* form, const char* radio) {
  auto* button = form->findChild<QRadioButton*>(QString::fromLatin1(radio));
  ASSERT_TRUE(button) << radio;
  button->click();
}

// personName trims each part and joins them with ", ", keeping the comma when the first name is
// empty. Two 20-character parts come out at 30 characters. 80 kg gives about 176.37 lb. 180 cm is
// 70.866 in, which is 5 ft 10.866 in. 5 ft 11 in is 71 in × 2.54 = 180.34 cm.
TEST(PersonFigures, NamesAndUnits) {
  EXPECT_EQ(personName(QStringLiteral("Berg  "), QStringLiteral("Ola ")), QStringLiteral("Berg, Ola"));
  EXPECT_EQ(personName(QStringLiteral("Berg"), QString()), QStringLiteral("Berg, "));
  EXPECT_EQ(personName(QString(20, u'L'), QString(20, u'F')).size(), 30);
  EXPECT_NEAR(poundsOfKilograms(80), 176.37, 0.01);
  const FeetInches height = feetInchesOfCentimetres(180);
  EXPECT_EQ(height.feet, 5);
  EXPECT_NEAR(height.inches, 10.865, 0.001);
  EXPECT_NEAR(centimetresOfFeetInches(5, 11), 180.34, 1e-9);
}

TEST(PersonFigures, CompletedYears) {
  // A fixed today keeps every case independent of the clock.
  const int32_t today = daytime::dayNumber(QDate(2024, 6, 15));
  struct Case {
    QDate birth;
    int years;
  };
  // 1990-06-15 reaches its birthday on the day, giving 34. One day later in the year gives 33. A
  // birth later this year, a birth in the future and an invalid date each give 0.
  for (const Case& c : {Case{QDate(1990, 6, 15), 34}, Case{QDate(1990, 6, 16), 33}, Case{QDate(2024, 1, 1), 0},
                        Case{QDate(2030, 1, 1), 0}, Case{QDate(), 0}})
    EXPECT_EQ(daytime::completedYears(daytime::dayNumber(c.birth), today), c.years) << c.birth.toString().toStdString();
}

TEST_F(PersonRegister, NewPersonNeedsASexAndGetsItsDefaults) {
  BrowseWindow browse(athleteBrowse());
  ModalScript script;
  script.then([&](QWidget* form) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Adding a ATHLETE Record"));
    // Before anything is typed, the three lists already show the defaults that are later stored as
    // 6, 6 and 2.
    EXPECT_EQ(textOf(form, "RankList"), QStringLiteral("Not active"));
    EXPECT_EQ(textOf(form, "TrainingList"), QStringLiteral("Untrained"));
    EXPECT_EQ(textOf(form, "ProfessionList"), QStringLiteral("Physical passive"));
    enter(form, "ATH:LASTNAME", QStringLiteral("Berg"));
    enter(form, "ATH:FIRSTNAME", QStringLiteral("Ola"));
    // The full name is built from the two parts as they are entered.
    EXPECT_EQ(textOf(form, "ATH:ATHNAME"), QStringLiteral("Berg, Ola"));
    enter(form, "WEIGHTPOUNDS", QStringLiteral("100"));
    // 100 lb ÷ 2.20462 gives 45.359 kg, shown to three decimals.
    EXPECT_EQ(textOf(form, "ATH:BODYWEIGHT"), QStringLiteral("45.359"));
    enter(form, "ATH:BODYWEIGHT", QStringLiteral("80"));
    // The conversion runs the other way too: 80 kg gives 176.37 lb, shown to one decimal as 176.4.
    EXPECT_EQ(textOf(form, "WEIGHTPOUNDS"), QStringLiteral("176.4"));
    // Entering a weight dates it today, in the @D6 picture trimmed of padding.
    EXPECT_EQ(textOf(form, "ATH:BWDATE"), Picture::parse(u"@D6").format(double(daytime::today())).trimmed());
    enter(form, "HEIGHTFEET", QStringLiteral("5"));
    enter(form, "HEIGHTINCH", QStringLiteral("11"));
    EXPECT_EQ(textOf(form, "ATH:SUBJECTHEIGHT"), QStringLiteral("180.34"));
    // 80 ÷ 1.8034² = 80 ÷ 3.2523 ≈ 24.6.
    EXPECT_EQ(textOf(form, "BMI"), QStringLiteral("24.6"));
    click(form, "OK");
    // With no sex chosen, OK is refused with an "Error" prompt and the form stays open.
    EXPECT_TRUE(form->isVisible());
    ASSERT_FALSE(prompts_.shown().empty());
    EXPECT_EQ(prompts_.shown().back().text, QStringLiteral("Select subject gender"));
    EXPECT_EQ(prompts_.shown().back().title, QStringLiteral("Error"));
    pick(form, "SexOption2");
    click(form, "OK");
  });
  browse.insertRecord();
  EXPECT_EQ(context_.response, Response::Completed);
  const tables::Record& stored = table("ATHLETE").record();
  EXPECT_EQ(stored.text(stored.table().field(u"ATH:ATHNAME")), QStringLiteral("Berg, Ola"));
  EXPECT_EQ(stored.get<int>(u"ATH:SEX"), 2);
  // Values the form set without being asked: every list it showed as a default is stored with its
  // number.
  EXPECT_EQ(stored.get<int>(u"ATH:SHORTFORM"), 1);
  EXPECT_EQ(stored.get<int>(u"ATH:RANK"), 6);
  EXPECT_EQ(stored.get<int>(u"ATH:MAJOREXERCISE"), 6);
  EXPECT_EQ(stored.get<int>(u"ATH:PROFESSION"), 2);
  EXPECT_EQ(stored.get<int>(u"ATH:BWRECORDED"), 2);
  EXPECT_EQ(stored.get<int>(u"ATH:LEGLENGHTRECORDED"), 2);
  EXPECT_NEAR(stored.get<double>(u"ATH:SUBJECTHEIGHT"), 180.34, 0.001);
  // The stored person was given a nonzero id.
  EXPECT_NE(stored.get<int32_t>(u"ATH:ATHID"), 0);
  EXPECT_EQ(count("ATHLETE"), 1);
  // The open browse lists the new person without being opened again.
  EXPECT_EQ(browse.model().rowCount(), 1);
}

TEST_F(PersonRegister, CancellingANewPersonStoresNothing) {
  BrowseWindow browse(athleteBrowse());
  ModalScript script;
  script.then([&](QWidget* form) {
    enter(form, "ATH:LASTNAME", QStringLiteral("Moe"));
    // Queued before Cancel so that the prompt Cancel shows for the edited form is answered No.
    prompts_.then(ButtonNo);
    click(form, "Cancel");
  });
  browse.insertRecord();
  EXPECT_EQ(context_.response, Response::Cancelled);
  EXPECT_EQ(count("ATHLETE"), 0);
}

TEST_F(PersonRegister, ChangingAStoredPersonFillsEmptyListsWithTheirDefaults) {
  store("ATHLETE", [](tables::Record& r) {
    r.setText(r.table().field(u"ATH:ATHNAME"), QStringLiteral("Moe, Lars"));
    r.set(u"ATH:SEX", 1);
    r.set(u"ATH:BWRECORDED", 1);
    r.set(u"ATH:HEIGHTRECORDED", 1);
    r.set(u"ATH:SUBJECTHEIGHT", 180.0);
    r.set(u"ATH:PROFESSION", 3);
  });
  BrowseWindow browse(athleteBrowse());
  ModalScript script;
  script.then([&](QWidget* form) {
    // 180 cm is 5 ft 10.866 in, shown as 5 and 10.9.
    EXPECT_EQ(textOf(form, "HEIGHTFEET"), QStringLiteral("5"));
    EXPECT_EQ(textOf(form, "HEIGHTINCH"), QStringLiteral("10.9"));
    // The stored rank is empty, so the form shows its default, and OK stores it as 6. The stored
    // profession 3 is kept as it is.
    EXPECT_EQ(textOf(form, "RankList"), QStringLiteral("Not active"));
    EXPECT_EQ(textOf(form, "ProfessionList"), QStringLiteral("Retired"));
    // With no birth date the age is 0, as in CompletedYears.
    EXPECT_EQ(textOf(form, "SUBJECTAGE"), QStringLiteral("0"));  // no birth date
    click(form, "OK");
  });
  browse.changeRecord();
  EXPECT_EQ(context_.response, Response::Completed);
  EXPECT_EQ(table("ATHLETE").record().get<int>(u"ATH:RANK"), 6);
  EXPECT_EQ(table("ATHLETE").record().get<int>(u"ATH:PROFESSION"), 3);
}

// The form's first row, the person's name, says what it is; at the form's least size no number is
// cut ("2.00" shown of 182.00 in a narrower form).
TEST_F(PersonRegister, TheNameRowIsLabelledAndNoNumberIsCutAtTheLeastSize) {
  store("ATHLETE", [](tables::Record& r) {
    r.setText(r.table().field(u"ATH:ATHNAME"), QStringLiteral("Schmidt, Jörg"));
    r.set(u"ATH:SEX", 1);
    r.set(u"ATH:SUBJECTHEIGHT", 182.0);
    r.set(u"ATH:BODYWEIGHT", 80.5);
  });
  BrowseWindow browse(athleteBrowse());
  ModalScript script;
  script.then([&](QWidget* form) {
    // Finds the label whose buddy is the named field, or an empty text when no label points to it.
    const auto labelOf = [form](const char* name) {
      QWidget* field = form->findChild<QWidget*>(QString::fromLatin1(name));
      for (QLabel* label : form->findChildren<QLabel*>())
        if (label->buddy() == field) return label->text();
      return QString();
    };
    EXPECT_EQ(labelOf("ATH:ATHNAME"), QStringLiteral("Name"));
    // Shrinks the form to its smallest hinted size; processEvents lets the layout apply before
    // widths are measured.
    form->resize(form->minimumSizeHint());
    QApplication::processEvents();
    for (const char* name : {"ATH:SUBJECTHEIGHT", "ATH:BODYWEIGHT", "WEIGHTPOUNDS"}) {
      auto* entry = form->findChild<QLineEdit*>(QString::fromLatin1(name));
      ASSERT_TRUE(entry) << name;
      // The text fits when its pixel advance is no wider than the entry's contents rectangle.
      EXPECT_GE(entry->contentsRect().width(), entry->fontMetrics().horizontalAdvance(entry->text())) << name << ": "
                                                                                                       << entry->text().toStdString();
    }
    click(form, "Cancel");
  });
  browse.changeRecord();
}

// A list that opened empty shows the names added to it whole: the name column is as wide as its
// picture's twenty characters, not as its title, and the window shows every column side by side.
TEST_F(PersonRegister, TheBrowseHasRoomForANameAddedWhileItIsOpen) {
  BrowseWindow browse(athleteBrowse());
  browse.show();
  QApplication::processEvents();
  auto* list = browse.findChild<QTableView*>(QStringLiteral("Browse"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->model()->rowCount(), 0);
  const QHeaderView* header = list->horizontalHeader();
  // Twenty characters, the width of the name column's picture, measured with a sample name
  // containing an umlaut.
  EXPECT_GE(header->sectionSize(1), list->fontMetrics().horizontalAdvance(QStringLiteral("M\u00fcller-Schmidt, Anna")));
  int columns = 0;
  for (int c = 0; c < header->count(); ++c) columns += header->sectionSize(c);
  // The columns together fit the viewport, so none lies beyond a horizontal scroll.
  EXPECT_LE(columns, list->viewport()->width());
  // Saves an image of the empty browse for inspection; the test checks only that the save
  // succeeded.
  EXPECT_TRUE(browse.grab().save(screenshotPath("person_browse_empty.png")));
}

TEST_F(PersonRegister, DeletingAPersonRemovesItsLinksTestsAndLevels) {
  const int32_t kept = addPerson(QStringLiteral("Aas, Kari"));
  const int32_t person = addPerson(QStringLiteral("Berg, Ola"));
  const int32_t exercise = addExercise(QStringLiteral("Leg press"));
  // Both people get a level, a group link and a jump test, so the counts show that only the
  // deleted person's rows went.
  addLevel(person, exercise, 900);
  addLevel(kept, exercise, 800);
  for (int32_t who : {person, kept}) {
    store("Group2", [who](tables::Record& r) {
      // Group number 1 is written without a Group row; only the link's person matters here.
      r.set(u"GRO2:GROUPNO", 1);
      r.set(u"GRO2:ATHID", who);
    });
    store("JumpTest1", [who](tables::Record& r) { r.set(u"JUMP1:ATHID", who); });
  }
  BrowseWindow browse(athleteBrowse());
  browse.list()->setCurrentIndex(browse.model().index(1, 0));  // by id: the second person
  prompts_.then(ButtonYes);
  browse.deleteRecord();
  EXPECT_EQ(count("ATHLETE"), 1);
  // Each linked table keeps one row, the kept person's.
  for (const char* label : {"Group2", "RefLevel", "JumpTest1"}) EXPECT_EQ(count(label), 1) << label;
  EXPECT_EQ(storedTexts("ATHLETE", "ATH:ATHNAME"), QStringList{QStringLiteral("Aas, Kari")});
}

TEST_F(PersonRegister, PickerLeavesTheChosenPerson) {
  addPerson(QStringLiteral("Moe, Lars"));
  const int32_t berg = addPerson(QStringLiteral("Berg, Ola"));
  // Set before the window is built, this makes the browse a picker, which shows no Insert button.
  context_.request = Request::Select;
  {
    BrowseWindow picker(selectAthleteBrowse());
    EXPECT_FALSE(picker.findChild<QPushButton*>(QStringLiteral("Insert")));
    // The picker is ordered by name, so Berg, stored second, is row 0.
    picker.list()->setCurrentIndex(picker.model().index(0, 0));  // by name: Berg first
    // The window closes at the end of this block; the chosen person stays in the ATHLETE buffer.
    picker.selectRecord();
  }
  EXPECT_EQ(context_.response, Response::Completed);
  EXPECT_EQ(table("ATHLETE").record().get<int32_t>(u"ATH:ATHID"), berg);
}

TEST_F(PersonRegister, PickerLocatesByNameAndIsReadAgainWhenThePersonChanges) {
  addPerson(QStringLiteral("Moe, Lars"));
  addPerson(QStringLiteral("Berg, Ola"));
  context_.request = Request::Select;
  BrowseWindow picker(selectAthleteBrowse());
  auto* locator = picker.findChild<QLineEdit*>(QStringLiteral("Locator"));
  ASSERT_TRUE(locator);
  EXPECT_FALSE(locator->isHidden());
  EXPECT_EQ(locator->toolTip(), QStringLiteral("Name of subject"));
  // Sends one key press per character straight to the locator, so it receives them as typed keys.
  for (const QChar c : QStringLiteral("Mo")) {
    QKeyEvent key(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
    QApplication::sendEvent(locator, &key);
  }
  // "Mo" settles on row 1, Moe, since Berg sorts first.
  EXPECT_EQ(picker.list()->currentIndex().row(), 1);
  // Locating writes the typed text into the buffer's name field.
  EXPECT_EQ(table("ATHLETE").record().text(table("ATHLETE").field(u"ATH:ATHNAME")), QStringLiteral("Mo"));

  // Another window of this thread stores a person: its buffer now holds another person, and the
  // picker reads its list again when it comes to the front.
  addPerson(QStringLiteral("Aas, Kari"));
  // The stored person does not appear until the window is activated.
  EXPECT_EQ(picker.model().rowCount(), 2);
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(&picker, &activate);
  EXPECT_EQ(picker.model().rowCount(), 3);
}

}  // namespace
}  // namespace kinovar::registers::testing
