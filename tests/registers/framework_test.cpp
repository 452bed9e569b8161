// The browse and form pattern, driven headless on the jump-description register (and a small
// form over the numbered group table, and the person list for a browse of several columns).
#include <QKeyEvent>
#include <QTableView>
#include <sqlite3.h>

#include "browse_form/browse_model.h"
#include "browse_form/browse_window.h"
#include "browse_form/record_form.h"
#include "core/typed_number.h"
#include "shell/window_entry_points.h"
#include "registers/jump_test_descriptions.h"
#include "registers/person_register.h"
#include "registers/ref_levels.h"
#include "registers/register_windows.h"
#include "support/records_fixture.h"

namespace kinovar::registers::testing {

using namespace browse_form;
using namespace kinovar::testing;
namespace {

// Runs browse windows and their record forms without a screen against the fixture's database,
// checking requests and responses, the delete and save questions, the picker's record buffer, the
// recall key, the step locator, paging and damaged pages. Each test queues answers on the
// fixture's scripted prompts and handlers on a ModalScript, which drive the modal forms in the
// order they open. It then calls one browse action and checks the resulting response in the
// context, the prompts shown and the rows left in the table. The Framework fixture adds
// overwritePage, which spoils one page of the database file so that later browses must read past
// the damage. Windows started through the window entry points each get a thread context of their
// own, apart from the fixture's context_.
class Framework : public RecordsTest {
 protected:
  // Closes the database and overwrites with garbage the page that `pageQuery` names.
  void overwritePage(const char* pageQuery) {
    // The slots and databases are closed before the file is edited, so nothing still holds it open
    // and later reads meet the damaged bytes on disk.
    context_.releaseSlots();
    tables::Databases::closeAll();
    const QString file = home_.path(QStringLiteral("data/kinovar.db"));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db, pageQuery, -1, &query, nullptr);
    const bool found = sqlite3_step(query) == SQLITE_ROW;
    // The page number comes from the query's first column; when no row matches it stays 0 and the
    // assertion below stops before any write.
    const qint64 page = found ? sqlite3_column_int64(query, 0) : 0;
    sqlite3_finalize(query);
    sqlite3_close(db);
    // This assertion runs only after finalize and close, so the handle is released even when it
    // fails and returns early.
    ASSERT_TRUE(found) << pageQuery;
    QFile damaged(file);
    ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
    // SQLite numbers pages from 1 and this assumes 4096-byte pages, so page 3, for example, starts
    // at byte (3 - 1) * 4096 = 8192.
    ASSERT_TRUE(damaged.seek((page - 1) * 4096));
    damaged.write(QByteArray(4096, '\x5a'));
  }
};

// Reads the description from the table's record buffer, not from a stored row, so it shows
// whatever a window last loaded or kept there.
QString storedDescription(tables::TableAccess& t) { return t.record().text(t.field(u"JTD:JUMPTESTDESCRIPTION")); }

TEST_F(Framework, ViewRequestOffersNoInsertChangeOrDelete) {
  addDescription(QStringLiteral("Squat jumps"));
  context_.request = Request::View;
  BrowseWindow browse(jumpTestDescriptionBrowse());
  EXPECT_EQ(context_.request, Request::None);  // taken over by the window
  // In view mode the window offers none of the editing buttons.
  for (const char* name : {"Insert", "Change", "Delete"}) EXPECT_FALSE(browse.findChild<QPushButton*>(QString::fromLatin1(name))) << name;
  ModalScript script;  // any form that opened would fail the test
  // Calling the actions directly must still open no form, so the block covers more than hidden
  // buttons.
  browse.insertRecord();
  browse.changeRecord();
  browse.deleteRecord();
  EXPECT_EQ(script.opened(), 0);
}

TEST_F(Framework, DeleteAsksFirstAndOpensNoWindow) {
  struct Case {
    PromptButton answer;
    Response response;
    qint64 left;
  };
  // Answering No cancels and keeps the one record; answering Yes completes the delete and leaves
  // none.
  for (const Case& c : {Case{ButtonNo, Response::Cancelled, 1}, Case{ButtonYes, Response::Completed, 0}}) {
    addDescription(QStringLiteral("Rebound jumps"));
    BrowseWindow browse(jumpTestDescriptionBrowse());
    const size_t before = prompts_.shown().size();
    prompts_.then(c.answer);
    ModalScript script;
    browse.deleteRecord();
    EXPECT_EQ(script.opened(), 0);
    EXPECT_EQ(context_.response, c.response);
    // The stored count and the model's row count are both checked, so the list must drop the row
    // in the same step as the table.
    EXPECT_EQ(count("JumpTestDescr"), c.left);
    ASSERT_EQ(prompts_.shown().size(), before + 1);
    EXPECT_EQ(prompts_.shown().back().title, QStringLiteral("Confirm Delete"));
    EXPECT_EQ(browse.model().rowCount(), int(c.left));
    // After the No case the leftover record is deleted, so the next case again starts from exactly
    // one record.
    if (c.left) {
      prompts_.then(ButtonYes);
      browse.deleteRecord();
    }
  }
}

// No record is added, so the list is empty: every action that needs a current row is disabled, and
// only Insert stays enabled.
TEST_F(Framework, EmptyListDisablesChangeDeleteAndSelect) {
  context_.request = Request::Select;
  BrowseWindow picker(jumpTestDescriptionBrowse());
  for (const char* name : {"Change", "Delete", "Select"}) {
    auto* button = picker.findChild<QPushButton*>(QString::fromLatin1(name));
    ASSERT_TRUE(button) << name;
    EXPECT_FALSE(button->isEnabled()) << name;
  }
  EXPECT_TRUE(picker.findChild<QPushButton*>(QStringLiteral("Insert"))->isEnabled());
}

// Row 1 is "Squat", because "Counter-movement" sorts before it in the description order.
TEST_F(Framework, PickerSelectLeavesTheChoiceAndCloseRestoresTheBuffer) {
  addDescription(QStringLiteral("Counter-movement"));
  addDescription(QStringLiteral("Squat"));
  tables::TableAccess& jtd = table("JumpTestDescr");
  for (const bool select : {true, false}) {
    jtd.record().clear();
    // The buffer is seeded with a known text, so closing without a choice must put this text back.
    jtd.record().setText(jtd.field(u"JTD:JUMPTESTDESCRIPTION"), QStringLiteral("before the picker"));
    context_.request = Request::Select;
    {
      // The picker lives in an inner block, so the checks below see the state left after the
      // window is destroyed.
      BrowseWindow picker(jumpTestDescriptionBrowse());
      EXPECT_FALSE(picker.findChild<QPushButton*>(QStringLiteral("Select"))->isHidden());
      picker.list()->setCurrentIndex(picker.model().index(1, 0));
      if (select) picker.selectRecord();
      else picker.closeBrowse();
    }
    EXPECT_EQ(context_.response, select ? Response::Completed : Response::Cancelled);
    EXPECT_EQ(storedDescription(jtd), select ? QStringLiteral("Squat") : QStringLiteral("before the picker"));
  }
}

TEST_F(Framework, CancelAfterAChangeAsksWhetherToSave) {
  struct Case {
    PromptButton answer;
    Response response;
    const char* stored;
  };
  // Yes saves the edit; No discards it; Cancel keeps the form open, after which the script answers
  // No and cancels again so the form still closes unsaved.
  for (const Case& c : {Case{ButtonYes, Response::Completed, "Drop jumps 40 cm"},
                        Case{ButtonNo, Response::Cancelled, "Drop jumps"},
                        Case{ButtonCancel, Response::Cancelled, "Drop jumps"}}) {
    // The table is emptied first, so each case starts from the one record "Drop jumps".
    removeAll("JumpTestDescr");
    addDescription(QStringLiteral("Drop jumps"));
    BrowseWindow browse(jumpTestDescriptionBrowse());
    const size_t before = prompts_.shown().size();
    ScriptedPrompts& prompts = prompts_;
    prompts.then(c.answer);
    bool stayedOpen = false;
    ModalScript script;
    script.then([&](QWidget* form) {
      type(form, "JTD:JUMPTESTDESCRIPTION", QStringLiteral("Drop jumps 40 cm"));
      click(form, "Cancel");
      // The form stays visible only when the save question was answered Cancel.
      stayedOpen = form->isVisible();
      if (stayedOpen) {
        prompts.then(ButtonNo);
        click(form, "Cancel");
      }
    });
    browse.changeRecord();
    ASSERT_GT(prompts.shown().size(), before);
    // The question is read at the index recorded before the form opened, so prompts from earlier
    // cases are skipped.
    EXPECT_EQ(prompts.shown()[before].text, QStringLiteral("Do you want to save the changes to this record?"));
    EXPECT_EQ(prompts.shown()[before].title, QStringLiteral("Save Record"));
    EXPECT_EQ(stayedOpen, c.answer == ButtonCancel);
    EXPECT_EQ(context_.response, c.response);
    EXPECT_EQ(storedTexts("JumpTestDescr", "JTD:JUMPTESTDESCRIPTION"), QStringList{QString::fromLatin1(c.stored)});
  }
}

// Closing a form with no edits asks nothing and reports Cancelled.
TEST_F(Framework, UnchangedFormClosesWithoutAQuestion) {
  addDescription(QStringLiteral("Squat"));
  BrowseWindow browse(jumpTestDescriptionBrowse());
  ModalScript script;
  script.then([](QWidget* form) { click(form, "Cancel"); });
  browse.changeRecord();
  EXPECT_TRUE(prompts_.shown().empty());
  EXPECT_EQ(context_.response, Response::Cancelled);
}

// A one-field form on the Group table, labelled "Description:" and bound to GRO:GROUPDESCR, used
// to run inserts through runForm.
FormLayout groupForm() {
  return FormLayout{.procedure = QStringLiteral("UpdateGroupSample"),
                  .caption = QStringLiteral("Update file"),
                  .insertTitle = QStringLiteral("Adding a Group Record"),
                  .changeTitle = QStringLiteral("Changing a Group Record"),
                  .primary = QStringLiteral("Group"),
                  .fields = {{QStringLiteral("General"), QStringLiteral("Description:"), QStringLiteral("GRO:GROUPDESCR")}}};
}

TEST_F(Framework, CancelledNewRecordOfANumberedTableLeavesTheTableAsItWas) {
  for (const char* name : {"Sprinters", "Jumpers"})
    store("Group", [&](tables::Record& r) { r.setText(r.table().field(u"GRO:GROUPDESCR"), QString::fromLatin1(name)); });
  int32_t numberWhileOpen = 0;
  ModalScript script;
  script.then([&](QWidget* form) {
    // With two groups already stored, the new record is numbered 3 while the form is still open.
    numberWhileOpen = table("Group").record().get<int32_t>(u"GRO:GROUPNO");
    EXPECT_EQ(count("Group"), 3);  // numbering stored the new record at once
    type(form, "GRO:GROUPDESCR", QStringLiteral("Throwers"));
    click(form, "Cancel");
  });
  // The queued No answers the save question that Cancel raises after the edit, so the numbered
  // record stored early must be taken back out.
  prompts_.then(ButtonNo);
  context_.request = Request::Insert;
  EXPECT_EQ(runForm(groupForm()), Response::Cancelled);
  EXPECT_EQ(numberWhileOpen, 3);
  EXPECT_EQ(storedTexts("Group", "GRO:GROUPDESCR"), (QStringList{QStringLiteral("Sprinters"), QStringLiteral("Jumpers")}));
  // The number is free again for the next new group.
  tables::TableAccess& groups = table("Group");
  // Priming another new record gets number 3 again, which shows the cancelled insert freed it; the
  // record is then removed and the table closed.
  ASSERT_TRUE(groups.open());
  ASSERT_TRUE(groups.primeNewRecord(tables::Prompting::Interactive));
  EXPECT_EQ(groups.record().get<int32_t>(u"GRO:GROUPNO"), 3);
  groups.remove(tables::Prompting::Interactive);
  groups.close();
}

void pressRecall(QWidget* control) {
  // Ctrl with the apostrophe key is the recall key; the event is sent to the control directly, so
  // it is handled before sendEvent returns.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Apostrophe, Qt::ControlModifier, QStringLiteral("'"));
  QApplication::sendEvent(control, &press);
}

TEST_F(Framework, RecallKeyFillsAListedFieldFromTheLastSavedRecord) {
  BrowseWindow browse(jumpTestDescriptionBrowse());
  ModalScript script;
  // The first insert saves both fields; the second form checks what recall brings back.
  script.then([](QWidget* form) {
    // Nothing saved yet on this logical thread: the kept copy is blank.
    pressRecall(form->findChild<QWidget*>(QStringLiteral("JTD:JUMPTESTDESCRIPTION")));
    EXPECT_EQ(textOf(form, "JTD:JUMPTESTDESCRIPTION"), QString());
    type(form, "JTD:JUMPTESTDESCRIPTION", QStringLiteral("Series of 15 s"));
    type(form, "JTD:DETAILS", QStringLiteral("Arms on hips"));
    click(form, "OK");
  });
  script.then([](QWidget* form) {
    pressRecall(form->findChild<QWidget*>(QStringLiteral("JTD:JUMPTESTDESCRIPTION")));
    EXPECT_EQ(textOf(form, "JTD:JUMPTESTDESCRIPTION"), QStringLiteral("Series of 15 s"));
    // The OK button is not a listed control: the key does nothing there.
    pressRecall(form->findChild<QWidget*>(QStringLiteral("OK")));
    EXPECT_EQ(textOf(form, "JTD:DETAILS"), QString());
    // The description is overwritten, so the two saved rows differ and their order can be checked.
    type(form, "JTD:JUMPTESTDESCRIPTION", QStringLiteral("Series of 30 s"));
    click(form, "OK");
  });
  browse.insertRecord();
  browse.insertRecord();
  EXPECT_EQ(storedTexts("JumpTestDescr", "JTD:JUMPTESTDESCRIPTION"),
            (QStringList{QStringLiteral("Series of 15 s"), QStringLiteral("Series of 30 s")}));
}

TEST_F(Framework, SecondWriteOfARecordChangedInAnotherRegisterWindowIsReported) {
  addDescription(QStringLiteral("Drop jumps"));
  // Two register windows, each on a logical thread of its own, as the main menu starts them.
  provideRegisterWindows();
  auto* firstBrowse = qobject_cast<BrowseWindow*>(WindowEntryPoints::start(QStringLiteral("BrowseJumpTestDescription")));
  auto* secondBrowse = qobject_cast<BrowseWindow*>(WindowEntryPoints::start(QStringLiteral("BrowseJumpTestDescription")));
  ASSERT_TRUE(firstBrowse && secondBrowse);
  ThreadContext& first = firstBrowse->context();
  ThreadContext& second = secondBrowse->context();
  ASSERT_NE(&first, &second);
  ASSERT_NE(&first, &context_);
  bool reported = false, keptOpen = false;
  ModalScript script;
  // The first handler drives the first window's form. The second window's change opens a form
  // inside it, and that form takes the next handler and saves "Drop jumps 30 cm" first.
  script.then([&](QWidget* form) {
    type(form, "JTD:JUMPTESTDESCRIPTION", QStringLiteral("Drop jumps 40 cm"));
    secondBrowse->changeRecord();  // the other window saves the same record meanwhile
    // Ok answers the "Record Changed" report; No then answers the save question raised by the
    // Cancel that follows.
    prompts_.then(ButtonOk).then(ButtonNo);
    click(form, "OK");
    reported = !prompts_.shown().empty() && prompts_.shown().front().title == QStringLiteral("Record Changed");
    keptOpen = form->isVisible();
    click(form, "Cancel");
  });
  script.then([&](QWidget* form) {
    EXPECT_EQ(&ThreadContext::current(), &second);
    type(form, "JTD:JUMPTESTDESCRIPTION", QStringLiteral("Drop jumps 30 cm"));
    click(form, "OK");
  });
  firstBrowse->changeRecord();
  EXPECT_TRUE(reported);
  EXPECT_TRUE(keptOpen);
  // Each window's record buffer is its own thread's.
  EXPECT_EQ(storedDescription(table("JumpTestDescr", &second)), QStringLiteral("Drop jumps 30 cm"));
  EXPECT_EQ(storedDescription(table("JumpTestDescr", &first)), QStringLiteral("Drop jumps 40 cm"));
  // The first window's list shows the row as the second window saved it.
  EXPECT_EQ(firstBrowse->model().index(0, 0).data().toString(), QStringLiteral("Drop jumps 30 cm"));
  WindowEntryPoints::closeThreadWindows();
  // Closing the thread windows stores nothing more: only the second window's save remains.
  EXPECT_EQ(storedTexts("JumpTestDescr", "JTD:JUMPTESTDESCRIPTION"), QStringList{QStringLiteral("Drop jumps 30 cm")});
}

TEST_F(Framework, StepLocatorJumpsToTheFirstRowAtOrAfterTheTypedText) {
  for (const char* name : {"Arm swing", "Counter-movement", "Drop 20", "Drop 40", "Squat"})
    addDescription(QString::fromLatin1(name));
  struct Case {
    const char* typed;
    int row;
  };
  // The five names sort as listed at rows 0 to 4. "d" reaches "Drop 20" at row 2, "DROP 4" matches
  // without regard to case at "Drop 40" on row 3, "e" lands on "Squat", and "zz" is past every
  // row, so the last row, 4, stays current.
  for (const Case& c : {Case{"d", 2}, Case{"DROP 4", 3}, Case{"e", 4}, Case{"zz", 4}, Case{"a", 0}}) {
    BrowseWindow browse(jumpTestDescriptionBrowse());
    for (const QChar ch : QString::fromLatin1(c.typed)) {
      // Each typed character goes as its own key event with only text and no key code, so the
      // locator builds up the typed text one character at a time.
      QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(browse.list(), &key);
    }
    EXPECT_EQ(browse.list()->currentIndex().row(), c.row) << c.typed;
  }
}

// A number typed into the locator is read as the program's language types it: "12,5" with the
// comma as the decimal sign goes to the first row from 12.5 on, as "12.5" does with the point.
TEST_F(Framework, StepLocatorReadsATypedNumberAsTheLanguageWritesIt) {
  // Person numbers 5, 12, 13 and 20 fill rows 0 to 3, so 12.5 lands on 13 at row 2 and 12 lands on
  // row 1.
  for (const int person : {5, 12, 13, 20})
    store("RefLevel", [person](tables::Record& r) {
      r.set(u"REF:PERSONID", person);
      r.set(u"REF:EXERCISEID", 1);
    });
  struct Case {
    DecimalSign sign;
    const char* typed;
    int row;
  };
  for (const Case& c : {Case{DecimalSign::Comma, "12,5", 2}, Case{DecimalSign::Comma, "12", 1},
                        Case{DecimalSign::Point, "12.5", 2}, Case{DecimalSign::Point, "12,5", 2},
                        Case{DecimalSign::Comma, "1.500", 0}}) {  // 1500 or 1,5: the list does not move
    setFieldDecimalSign(c.sign);
    BrowseWindow browse(refLevelBrowse());
    for (const QChar ch : QString::fromLatin1(c.typed)) {
      QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(browse.list(), &key);
    }
    EXPECT_EQ(browse.list()->currentIndex().row(), c.row) << c.typed;
  }
  // The decimal sign is set back to the point, so later tests start from the default even when a
  // check above failed.
  setFieldDecimalSign(DecimalSign::Point);
}

// However long the list, a browse opens reading the rows of its first page alone: its columns are
// fitted to the rows it shows, not to rows further down.
TEST_F(Framework, ABrowseOpensReadingItsFirstPageOnly) {
  // Three pages of rows, so reading only the first page is seen as a count of 1 against a row
  // count of 3 * kPageRows.
  const int rows = 3 * BrowseModel::kPageRows;
  for (int i = 1; i <= rows; ++i) addPerson(QStringLiteral("Person %1").arg(i));
  BrowseWindow browse(athleteBrowse());
  EXPECT_EQ(browse.model().rowCount(), rows);
  EXPECT_EQ(browse.model().pagesRead(), 1);
}

// One index page of the list's order overwritten: the list still shows every record (in the order
// they were stored, when the key cannot be rebuilt), and a second list tells nothing again.
TEST_F(Framework, ADamagedKeyHidesNoRecordAndIsToldOnce) {
  // Zero padding gives three digits (7 becomes "007"), so text order equals the order of storing
  // and the fallback order looks the same.
  for (int i = 0; i < 300; ++i) addDescription(QStringLiteral("Description %1").arg(i, 3, 10, QLatin1Char('0')));
  // The root page of the description index is spoiled, while the table's own pages stay intact.
  overwritePage("SELECT rootpage FROM sqlite_schema WHERE name='JumpTestDescr__KeyDescription'");
  BrowseWindow first(jumpTestDescriptionBrowse());
  EXPECT_EQ(first.model().rowCount(), 300);
  EXPECT_FALSE(prompts_.shown().empty());
  const size_t told = prompts_.shown().size();
  BrowseWindow second(jumpTestDescriptionBrowse());
  EXPECT_EQ(second.model().rowCount(), 300);
  // The second browse adds no prompt; the prompt texts are printed if it does.
  EXPECT_EQ(prompts_.shown().size(), told) << prompts_.texts().join(u'\n').toStdString();
  EXPECT_EQ(count("JumpTestDescr"), 300);
}

// One page of the table's own records overwritten: the rows on it show blank, every other row
// reads as stored, the user is told once (not once per row or page), and a second list tells
// nothing again.
TEST_F(Framework, AnUnreadablePageOfRecordsShowsBlankRowsAndIsToldOnce) {
  for (int i = 0; i < 300; ++i) addDescription(QStringLiteral("Description %1").arg(i, 3, 10, QLatin1Char('0')));
  // The table's first leaf page is spoiled, taking some of its rows but not all of them.
  overwritePage("SELECT pageno FROM dbstat WHERE name='JumpTestDescr' AND pagetype='leaf' ORDER BY pageno LIMIT 1");
  const auto shownRows = [](BrowseWindow& browse) {
    int blank = 0;
    for (int row = 0; row < browse.model().rowCount(); ++row)
      if (browse.model().index(row, 0).data().toString().trimmed().isEmpty()) ++blank;
    return blank;
  };
  BrowseWindow first(jumpTestDescriptionBrowse());
  ASSERT_EQ(first.model().rowCount(), 300);
  const int blank = shownRows(first);
  // Between 1 and 299 rows are blank: the spoiled page is one of several, and its rows still
  // appear.
  EXPECT_GT(blank, 0);
  EXPECT_LT(blank, 300);
  // Exactly one prompt, titled "File Access Error" and opening with "Some records of", covers
  // every unreadable row.
  ASSERT_EQ(prompts_.shown().size(), 1u) << prompts_.texts().join(u'\n').toStdString();
  EXPECT_EQ(prompts_.shown().back().title, QStringLiteral("File Access Error"));
  EXPECT_TRUE(prompts_.texts().last().startsWith(u"Some records of")) << prompts_.texts().last().toStdString();
  BrowseWindow second(jumpTestDescriptionBrowse());
  // A second browse shows the same blank rows and tells the user nothing again.
  EXPECT_EQ(shownRows(second), blank);
  EXPECT_EQ(prompts_.shown().size(), 1u) << prompts_.texts().join(u'\n').toStdString();
}

TEST_F(Framework, HelpShowsTheWindowsTopic) {
  // An empty help page under help/ is created, so showHelp has a file to point at; the fixture's
  // helpShown_ records the path it shows.
  QDir(home_.root()).mkpath(QStringLiteral("help"));
  QFile page(home_.path(QStringLiteral("help/1070.htm")));
  ASSERT_TRUE(page.open(QIODevice::WriteOnly));
  page.close();
  BrowseWindow browse(jumpTestDescriptionBrowse());
  browse.showHelp();
  ASSERT_EQ(helpShown_.size(), 1);
  EXPECT_TRUE(helpShown_.front().endsWith(QStringLiteral("1070.htm"))) << helpShown_.front().toStdString();
}

}  // namespace
}  // namespace kinovar::registers::testing
