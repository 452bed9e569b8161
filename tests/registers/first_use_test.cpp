// A new user's first forms and lists: dates typed as people type them, the focus where typing
// starts, Tab passing over what only shows, Enter and Escape, the browse's keys and Alt letters,
// values no person can have, and pictures of the forms rendered for a person to look at.
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QTest>

#include "core/day_time.h"
#include "core/decimal_rounding.h"
#include "core/picture.h"
#include "presenters/alt_letters.h"
#include "browse_form/browse_model.h"
#include "browse_form/browse_window.h"
#include "registers/group_register.h"
#include "registers/person_figures.h"
#include "registers/person_register.h"
#include "support/records_fixture.h"
#include "support/screenshots.h"

namespace kinovar::registers::testing {

using namespace browse_form;
using namespace kinovar::testing;
namespace {

class FirstUse : public RecordsTest {
 protected:
  // A stored person the form can save as it is.
  int32_t completePerson(float weight = 80.0F) {
    return store("ATHLETE", [weight](tables::Record& r) {
             r.setText(r.table().field(u"ATH:ATHNAME"), QStringLiteral("Berg, Ola"));
             r.setText(r.table().field(u"ATH:LASTNAME"), QStringLiteral("Berg"));
             r.setText(r.table().field(u"ATH:FIRSTNAME"), QStringLiteral("Ola"));
             r.set(u"ATH:SEX", 1);
             r.set(u"ATH:BIRTH", daytime::dayNumber(QDate(1990, 6, 15)));
             r.set(u"ATH:BWRECORDED", 1);
             r.set(u"ATH:HEIGHTRECORDED", 1);
             r.set(u"ATH:BODYWEIGHT", weight);
             r.set(u"ATH:SUBJECTHEIGHT", 180.0);
           })
        .get<int32_t>(u"ATH:ATHID");
  }
  // Opens the person form on the stored person, runs `step` in it, and returns the response.
  Response changePerson(const std::function<void(QWidget*)>& step) {
    BrowseWindow browse(athleteBrowse());
    ModalScript script;
    script.then(step);
    browse.changeRecord();
    EXPECT_EQ(script.pending(), 0);
    return context_.response;
  }
  tables::Record storedPerson() {
    tables::TableAccess& t = table("ATHLETE");
    EXPECT_TRUE(t.open());
    t.setOrder(nullptr);
    EXPECT_TRUE(t.next());
    tables::Record copy = t.record();
    t.close();
    return copy;
  }
};

void press(QWidget* to, Qt::Key key) {
  ASSERT_TRUE(to);
  QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(to, &down);
}

// Lets `window` become the active window, as a window manager makes a window just shown.
void activate(QWidget* window) {
  window->activateWindow();
  for (int i = 0; i < 500 && QApplication::activeWindow() != window; ++i)
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  ASSERT_EQ(QApplication::activeWindow(), window);
}

QString focusName() {
  QWidget* focus = QApplication::focusWidget();
  return focus ? focus->objectName() : QStringLiteral("<none>");
}

QString dayText(int32_t day) { return formatPicture(u"@D6", double(day)).trimmed(); }

TEST_F(FirstUse, DatesAreTypedAsPeopleTypeThem) {
  completePerson();
  const int32_t march12 = daytime::dayNumber(QDate(1998, 3, 12));
  // A month name may hold letters outside ASCII, in the language's own spelling.
  const char* const typings[] = {"12/03/1998", "12.3.98", "12-03-1998", "12,3,1998", "12031998", "120398",
                                 "12 Mar 1998", "12 M\u00e4r 1998", "12.m\u00c4r.98"};
  changePerson([&](QWidget* form) {
    for (const char* typed : typings) {
      enter(form, "ATH:BIRTH", QString::fromLatin1("01/01/2000"));  // a change for each typing to show
      enter(form, "ATH:BIRTH", QString::fromUtf8(typed));
      EXPECT_EQ(textOf(form, "ATH:BIRTH"), QStringLiteral("12/03/1998")) << typed;
      EXPECT_EQ(textOf(form, "SUBJECTAGE"), QString::number(daytime::completedYears(march12, daytime::today()))) << typed;
    }
    click(form, "OK");
  });
  EXPECT_EQ(storedPerson().get<int32_t>(u"ATH:BIRTH"), march12);
}

TEST_F(FirstUse, AnUnreadableDateIsRefusedWithTheFormOpen) {
  completePerson();
  const Response response = changePerson([&](QWidget* form) {
    activate(form);
    for (const char* typed : {"31/02/1998", "12/03/998", "1203"}) {
      enter(form, "ATH:BIRTH", QString::fromLatin1(typed));
      EXPECT_EQ(textOf(form, "ATH:BIRTH"), QString::fromLatin1(typed));  // kept as typed, to be mended
      click(form, "OK");
      EXPECT_TRUE(form->isVisible()) << typed;
      ASSERT_FALSE(prompts_.shown().empty());
      EXPECT_EQ(prompts_.shown().back().text, QStringLiteral("Birth: enter a date such as 31/12/1990.")) << typed;
      EXPECT_EQ(prompts_.shown().back().title, QStringLiteral("Error"));
      EXPECT_EQ(focusName(), QStringLiteral("ATH:BIRTH"));
    }
    enter(form, "ATH:BIRTH", QStringLiteral("1.2.1990"));
    click(form, "OK");
  });
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(storedPerson().get<int32_t>(u"ATH:BIRTH"), daytime::dayNumber(QDate(1990, 2, 1)));
}

TEST_F(FirstUse, ValuesNoPersonCanHaveAreRefused) {
  const QString tomorrow = dayText(daytime::today() + 1);
  struct Case {
    const char* field;
    QString typed;
    const char* message;
  } cases[] = {
      {"ATH:BODYWEIGHT", QStringLiteral("-80"), "Body weight cannot be negative"},
      {"WEIGHTPOUNDS", QStringLiteral("-10"), "Body weight cannot be negative"},
      {"ATH:SUBJECTHEIGHT", QStringLiteral("-1"), "Height cannot be negative"},
      {"HEIGHTINCH", QStringLiteral("-70"), "Height cannot be negative"},
      {"ATH:BIRTH", tomorrow, "Birth date cannot be in the future"},
      {"ATH:BWDATE", tomorrow, "Weight date cannot be in the future"},
      {"ATH:HEIGHTDATE", tomorrow, "Height date cannot be in the future"},
      // A height typed in metres, a weight typed in grams or pounds where kilograms are asked for,
      // a birth longer ago than anyone lives.
      {"ATH:SUBJECTHEIGHT", QStringLiteral("1.70"), "Enter the height in cm, from 30 to 280"},
      {"ATH:SUBJECTHEIGHT", QStringLiteral("281"), "Enter the height in cm, from 30 to 280"},
      {"HEIGHTFEET", QStringLiteral("10"), "Enter the height in cm, from 30 to 280"},
      {"ATH:BODYWEIGHT", QStringLiteral("0.8"), "Enter the body weight in kg, from 1 to 650"},
      {"ATH:BODYWEIGHT", QStringLiteral("80000"), "Enter the body weight in kg, from 1 to 650"},
      {"WEIGHTPOUNDS", QStringLiteral("1500"), "Enter the body weight in kg, from 1 to 650"},
      {"ATH:BIRTH", dayText(daytime::dayNumber(QDate::currentDate().addYears(-121))),
       "Enter a birth date within the last 120 years"},
      {"ATH:BWDATE", QStringLiteral("01/01/1960"), "Weight date cannot be before the birth date"},
      {"ATH:HEIGHTDATE", QStringLiteral("01/01/1960"), "Height date cannot be before the birth date"},
  };
  completePerson();
  const tables::Record before = storedPerson();
  for (const Case& c : cases) {
    const Response response = changePerson([&](QWidget* form) {
      enter(form, c.field, c.typed);
      click(form, "OK");
      EXPECT_TRUE(form->isVisible()) << c.field;
      ASSERT_FALSE(prompts_.shown().empty());
      // A height or weight out of range says too what was typed and how it was read.
      EXPECT_EQ(prompts_.shown().back().text.section(u'\n', 0, 0), QString::fromLatin1(c.message)) << c.field;
      EXPECT_EQ(prompts_.shown().back().title, QStringLiteral("Error"));
      EXPECT_EQ(prompts_.shown().back().icon, PromptIcon::Exclamation);
      prompts_.then(ButtonNo);  // not saved
      click(form, "Cancel");
    });
    EXPECT_EQ(response, Response::Cancelled) << c.field;
    const tables::Record after = storedPerson();
    for (const char16_t* field : {u"ATH:BODYWEIGHT", u"ATH:SUBJECTHEIGHT", u"ATH:BIRTH", u"ATH:BWDATE", u"ATH:HEIGHTDATE"})
      EXPECT_EQ(after.get<double>(field), before.get<double>(field)) << c.field;
  }
  // The edges of the ranges are a person's, and today itself is no future date.
  EXPECT_EQ(changePerson([&](QWidget* form) {
              enter(form, "ATH:SUBJECTHEIGHT", QStringLiteral("30"));
              enter(form, "ATH:BODYWEIGHT", QStringLiteral("650"));
              enter(form, "ATH:BIRTH", dayText(daytime::dayNumber(QDate::currentDate().addYears(-120))));
              click(form, "OK");
            }),
            Response::Completed);
  EXPECT_EQ(changePerson([&](QWidget* form) {
              enter(form, "ATH:BIRTH", dayText(daytime::today()));
              click(form, "OK");
            }),
            Response::Completed);
}

// A weight typed with more places than its entry shows is held as the figure shown, whichever way
// the entry is left, so the tests that copy it, the pounds, the BMI and a load's body-weight share
// all read that figure.
TEST_F(FirstUse, AWeightTypedWithMorePlacesIsHeldAsItsEntryShowsIt) {
  completePerson();
  enum class Leave { Tab, Enter, Ok, ClickElsewhere };
  struct Case {
    const char* typed;
    Leave leave;
    const char* shown;  // after leaving; Enter and OK save and close the form at once
    double held;
  };
  const Case cases[] = {
      {"72.3455", Leave::Tab, "72.346", 72.346},
      {"72.3454", Leave::ClickElsewhere, "72.345", 72.345},
      {"72.34549999", Leave::Tab, "72.345", 72.345},  // five places more, below the half
      {"72,3455", Leave::Enter, nullptr, 72.346},       // the comma where it cannot group
      {"72.3455", Leave::Ok, nullptr, 72.346},          // OK straight from the entry
      {"649.9995", Leave::Tab, "650.000", 650.0},     // the largest weight the form takes
      {"1.0005", Leave::ClickElsewhere, "1.001", 1.001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(changePerson([&](QWidget* form) {
                activate(form);
                auto* weight = form->findChild<QLineEdit*>(QStringLiteral("ATH:BODYWEIGHT"));
                weight->setFocus();
                weight->selectAll();
                QTest::keyClicks(weight, QString::fromLatin1(c.typed));
                switch (c.leave) {
                  case Leave::Tab: press(weight, Qt::Key_Tab); break;
                  case Leave::ClickElsewhere: form->findChild<QLineEdit*>(QStringLiteral("ATH:FIRSTNAME"))->setFocus(); break;
                  case Leave::Enter: press(weight, Qt::Key_Return); return;
                  case Leave::Ok: click(form, "OK"); return;
                }
                EXPECT_EQ(weight->text(), QString::fromLatin1(c.shown));
                click(form, "OK");
              }),
              Response::Completed);
    EXPECT_EQ(storedDecimal(storedPerson().get<float>(u"ATH:BODYWEIGHT")), c.held);
  }
}

// A weight stored with places its entry does not show keeps them through OK and through typing in
// other entries; once typed over, it is the figure shown.
TEST_F(FirstUse, AStoredWeightKeepsItsPlacesUntilItIsTypedOver) {
  completePerson(72.3456F);
  EXPECT_EQ(changePerson([&](QWidget* form) {
              EXPECT_EQ(textOf(form, "ATH:BODYWEIGHT"), QStringLiteral("72.346"));
              enter(form, "ATH:FIRSTNAME", QStringLiteral("Olav"));
              click(form, "OK");
            }),
            Response::Completed);
  EXPECT_EQ(storedPerson().get<float>(u"ATH:BODYWEIGHT"), 72.3456F);
  EXPECT_EQ(changePerson([&](QWidget* form) {
              enter(form, "ATH:BODYWEIGHT", QStringLiteral("72.3456"));
              click(form, "OK");
            }),
            Response::Completed);
  EXPECT_EQ(storedDecimal(storedPerson().get<float>(u"ATH:BODYWEIGHT")), 72.346);
}

// A weight typed in pounds goes into the kilograms as the weight entry shows them.
TEST_F(FirstUse, AWeightTypedInPoundsIsHeldAsTheKilogramsShown) {
  completePerson();
  EXPECT_EQ(changePerson([&](QWidget* form) {
              enter(form, "WEIGHTPOUNDS", QStringLiteral("150"));
              EXPECT_EQ(textOf(form, "ATH:BODYWEIGHT"), QStringLiteral("68.039"));
              click(form, "OK");
            }),
            Response::Completed);
  EXPECT_EQ(storedDecimal(storedPerson().get<float>(u"ATH:BODYWEIGHT")), 68.039);
}

// The height and weight entries say their units; a height typed in metres is told at once and
// gives no BMI, where it gave 214532.9.
TEST_F(FirstUse, AHeightInMetresIsToldAtOnceAndGivesNoBmi) {
  completePerson();
  changePerson([&](QWidget* form) {
    EXPECT_EQ(textOf(form, "BMI"), QStringLiteral("24.7"));
    auto* heightUnit = form->findChild<QLabel*>(QStringLiteral("HEIGHTUNIT"));
    auto* weightUnit = form->findChild<QLabel*>(QStringLiteral("WEIGHTUNIT"));
    ASSERT_TRUE(heightUnit && weightUnit);
    EXPECT_EQ(heightUnit->text(), QStringLiteral("cm"));
    EXPECT_EQ(weightUnit->text(), QStringLiteral("kg"));
    const size_t told = prompts_.shown().size();
    enter(form, "ATH:SUBJECTHEIGHT", QStringLiteral("1.70"));
    ASSERT_EQ(prompts_.shown().size(), told + 1);
    EXPECT_EQ(prompts_.shown().back().text, QStringLiteral("Enter the height in cm, from 30 to 280\n\"1.70\" was read as 1.7."));
    EXPECT_EQ(textOf(form, "BMI"), QString());
    enter(form, "ATH:SUBJECTHEIGHT", QStringLiteral("170"));
    EXPECT_EQ(prompts_.shown().size(), told + 1);
    EXPECT_EQ(textOf(form, "BMI"), QStringLiteral("27.7"));
    click(form, "OK");
  });
  EXPECT_FLOAT_EQ(storedPerson().get<float>(u"ATH:SUBJECTHEIGHT"), 170.0F);
}

// Leaving a field tells that field's own message with the figure typed into it: with a height
// out of range kept in the form, a valid weight tells nothing (it told the height's message quoting
// the weight), and a weight out of range tells the weight's message; the same the other way round.
TEST_F(FirstUse, LeavingAFieldTellsOnlyItsOwnFigure) {
  struct Case {
    const char* wrongField;
    QString wrongTyped;
    const char* field;
    QString typed;
    QString told;  // empty: nothing
  } cases[] = {
      {"ATH:SUBJECTHEIGHT", QStringLiteral("4.35"), "ATH:BODYWEIGHT", QStringLiteral("64.3575"), {}},
      {"ATH:SUBJECTHEIGHT", QStringLiteral("4.35"), "WEIGHTPOUNDS", QStringLiteral("150"), {}},
      {"ATH:SUBJECTHEIGHT", QStringLiteral("4.35"), "ATH:BODYWEIGHT", QStringLiteral("0.8"),
       QStringLiteral("Enter the body weight in kg, from 1 to 650\n\"0.8\" was read as 0.8.")},
      {"ATH:BODYWEIGHT", QStringLiteral("0.8"), "ATH:SUBJECTHEIGHT", QStringLiteral("172.555"), {}},
      {"ATH:BODYWEIGHT", QStringLiteral("0.8"), "HEIGHTFEET", QStringLiteral("6"), {}},
      {"ATH:BODYWEIGHT", QStringLiteral("0.8"), "ATH:SUBJECTHEIGHT", QStringLiteral("281"),
       QStringLiteral("Enter the height in cm, from 30 to 280\n\"281\" was read as 281.")},
  };
  completePerson();
  for (const Case& c : cases) {
    changePerson([&](QWidget* form) {
      enter(form, c.wrongField, c.wrongTyped);
      const size_t told = prompts_.shown().size();
      enter(form, c.field, c.typed);
      if (c.told.isEmpty()) {
        EXPECT_EQ(prompts_.shown().size(), told) << c.field << " " << prompts_.shown().back().text.toStdString();
      } else {
        ASSERT_EQ(prompts_.shown().size(), told + 1) << c.field;
        EXPECT_EQ(prompts_.shown().back().text, c.told);
      }
      prompts_.then(ButtonNo);  // not saved
      click(form, "Cancel");
    });
  }
}

// The pound and feet-and-inch entries tell the range in their own unit with their own figure, and
// the range told is the one they take at their places (the kilograms and centimetres they hold).
TEST_F(FirstUse, AnEntryInAnotherUnitTellsItsOwnRange) {
  const QString pounds = QStringLiteral("Enter the body weight in pounds, from 2.3 to 1433");
  const QString feetInches = QStringLiteral("Enter the height in feet and inches, from 0 ft 11.9 in to 9 ft 2.2 in");
  struct Case {
    std::vector<std::pair<const char*, QString>> typed;  // in order; the last is the one told
    QString told;                                         // empty: nothing
  } cases[] = {
      {{{"WEIGHTPOUNDS", QStringLiteral("2.2")}}, pounds},
      {{{"WEIGHTPOUNDS", QStringLiteral("2.3")}}, {}},
      {{{"WEIGHTPOUNDS", QStringLiteral("1433")}}, {}},
      {{{"WEIGHTPOUNDS", QStringLiteral("1433.1")}}, pounds},
      {{{"HEIGHTINCH", QStringLiteral("11.8")}, {"HEIGHTFEET", QStringLiteral("0")}}, feetInches},
      {{{"HEIGHTINCH", QStringLiteral("11.9")}, {"HEIGHTFEET", QStringLiteral("0")}}, {}},
      {{{"HEIGHTINCH", QStringLiteral("2.2")}, {"HEIGHTFEET", QStringLiteral("9")}}, {}},
      {{{"HEIGHTINCH", QStringLiteral("2.3")}, {"HEIGHTFEET", QStringLiteral("9")}}, feetInches},
      {{{"HEIGHTFEET", QStringLiteral("9")}, {"HEIGHTINCH", QStringLiteral("2.3")}}, feetInches},
  };
  completePerson();
  for (const Case& c : cases) {
    const auto& [field, typed] = c.typed.back();
    changePerson([&](QWidget* form) {
      for (size_t i = 0; i + 1 < c.typed.size(); ++i) enter(form, c.typed[i].first, c.typed[i].second);
      const size_t told = prompts_.shown().size();
      enter(form, field, typed);
      if (c.told.isEmpty()) {
        EXPECT_EQ(prompts_.shown().size(), told) << field << " " << typed.toStdString();
      } else {
        ASSERT_EQ(prompts_.shown().size(), told + 1) << field << " " << typed.toStdString();
        EXPECT_EQ(prompts_.shown().back().text.section(u'\n', 0, 0), c.told) << field << " " << typed.toStdString();
        EXPECT_TRUE(prompts_.shown().back().text.section(u'\n', 1).startsWith(u'"' + typed + u'"'))
            << prompts_.shown().back().text.toStdString();
      }
      prompts_.then(ButtonNo);  // not saved
      click(form, "Cancel");
    });
  }
}

TEST_F(FirstUse, TheFocusStartsWhereTypingDoesAndTabPassesOverWhatOnlyShows) {
  BrowseWindow browse(athleteBrowse());
  ModalScript script;
  script.then([&](QWidget* form) {
    activate(form);
    EXPECT_EQ(focusName(), QStringLiteral("ATH:LASTNAME"));  // the name line only shows
    QStringList visited{focusName()};
    for (int i = 0; i < 40; ++i) {
      press(QApplication::focusWidget(), Qt::Key_Tab);
      visited << focusName();
      if (auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
        EXPECT_FALSE(line->isReadOnly()) << line->objectName().toStdString();
      }
    }
    // Tab follows the rows as they stand: the names, the birth date with its calendar button.
    EXPECT_EQ(visited.mid(0, 4), QStringList({"ATH:LASTNAME", "ATH:FIRSTNAME", "ATH:BIRTH", "CalendarButton"}));
    for (const char* onlyShows : {"ATH:ATHNAME", "ATH:ATHID", "SUBJECTAGE", "BMI"})
      EXPECT_FALSE(visited.contains(QString::fromLatin1(onlyShows))) << onlyShows;
    EXPECT_TRUE(visited.contains(QStringLiteral("WEIGHTPOUNDS")));
    EXPECT_TRUE(visited.contains(QStringLiteral("OK")));
    press(QApplication::focusWidget(), Qt::Key_Escape);  // nothing typed: closes at once
  });
  browse.insertRecord();
  EXPECT_EQ(context_.response, Response::Cancelled);
  EXPECT_EQ(count("ATHLETE"), 0);
}

TEST_F(FirstUse, EnterPressesOkEvenAfterTheCalendarButtonWasUsed) {
  completePerson();
  BrowseWindow browse(athleteBrowse());
  ModalScript script;
  script
      .then([&](QWidget* form) {
        activate(form);
        auto* calendar = form->findChild<QPushButton*>(QStringLiteral("CalendarButton"));
        calendar->setFocus();
        calendar->click();  // the calendar opens and is closed below
        activate(form);     // back in front, as the window manager puts it
        EXPECT_EQ(focusName(), QStringLiteral("CalendarButton"));
        press(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(form->isVisible());  // saved and closed by OK, no second calendar
        if (form->isVisible()) static_cast<QDialog*>(form)->reject();
      })
      .then([](QWidget* calendar) { static_cast<QDialog*>(calendar)->reject(); });
  browse.changeRecord();
  EXPECT_EQ(context_.response, Response::Completed);

  // Enter from an entry, after a change, saves as well.
  script.then([&](QWidget* form) {
    enter(form, "ATH:FIRSTNAME", QStringLiteral("Olav"));
    press(form->findChild<QLineEdit*>(QStringLiteral("ATH:FIRSTNAME")), Qt::Key_Return);
  });
  browse.changeRecord();
  EXPECT_EQ(context_.response, Response::Completed);
  EXPECT_EQ(storedPerson().text(storedPerson().table().field(u"ATH:ATHNAME")), QStringLiteral("Berg, Olav"));
}

TEST_F(FirstUse, BrowseKeysAndAltLetters) {
  completePerson();
  BrowseWindow browse(athleteBrowse());
  browse.show();
  activate(&browse);
  EXPECT_EQ(QApplication::focusWidget(), browse.list());

  QList<QChar> letters;
  for (QPushButton* button : browse.findChildren<QPushButton*>()) {
    if (button->isHidden()) continue;
    const QChar letter = altLetter(button->text());
    if (letter.isNull()) continue;
    EXPECT_FALSE(letters.contains(letter)) << button->text().toStdString();
    letters << letter;
  }
  EXPECT_EQ(browse.findChild<QPushButton*>(QStringLiteral("Insert"))->text(), QStringLiteral("Insert new"));
  EXPECT_EQ(altLetter(browse.findChild<QPushButton*>(QStringLiteral("Change"))->text()), QChar(u'C'));

  ModalScript script;
  script.then([](QWidget* form) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Adding a ATHLETE Record"));
    click(form, "Cancel");
  });
  press(browse.list(), Qt::Key_Insert);
  EXPECT_EQ(script.opened(), 1);
  prompts_.then(ButtonNo);
  press(browse.list(), Qt::Key_Delete);
  EXPECT_EQ(prompts_.shown().back().title, QStringLiteral("Confirm Delete"));
  EXPECT_EQ(count("ATHLETE"), 1);
  prompts_.then(ButtonYes);
  press(browse.list(), Qt::Key_Delete);
  EXPECT_EQ(count("ATHLETE"), 0);
}

TEST_F(FirstUse, TheGroupFormOpensOnItsMembers) {
  store("Group", [](tables::Record& r) { r.setText(r.table().field(u"GRO:GROUPDESCR"), QStringLiteral("Team")); });
  BrowseWindow browse(groupBrowse());
  ModalScript script;
  script.then([](QWidget* form) {
    activate(form);
    EXPECT_EQ(focusName(), QStringLiteral("Members"));
    click(form, "OK");
  });
  browse.changeRecord();
  EXPECT_EQ(context_.response, Response::Completed);
}

// Pictures of the forms as a new user first sees them, in the build folder.
TEST_F(FirstUse, PicturesOfTheForms) {
  completePerson();
  store("Group", [](tables::Record& r) { r.setText(r.table().field(u"GRO:GROUPDESCR"), QStringLiteral("Team")); });
  auto picture = [&](const BrowseLayout& layout, const char* name) {
    BrowseWindow browse(layout);
    ModalScript script;
    script.then([&](QWidget* form) {
      EXPECT_TRUE(form->grab().save(kinovar::testing::screenshotPath(name))) << name;
      click(form, "OK");
    });
    browse.changeRecord();
  };
  picture(athleteBrowse(), "person_form.png");
  picture(groupBrowse(), "group_form.png");
}

}  // namespace
}  // namespace kinovar::registers::testing
