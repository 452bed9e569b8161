// The jump-description, reference-level and export-file-name registers.
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "registers/export_file_names.h"
#include "browse_form/browse_model.h"
#include "browse_form/browse_window.h"
#include "registers/jump_test_descriptions.h"
#include "registers/ref_levels.h"
#include "support/records_fixture.h"

namespace kinovar::registers::testing {

using namespace browse_form;
using namespace kinovar::testing;
namespace {

using Registers = RecordsTest;

// Gathers the display text of each column in row r, so a whole row can be compared as one list.
QStringList row(const BrowseWindow& browse, int r) {
  QStringList cells;
  for (int c = 0; c < browse.model().columnCount(); ++c) cells << browse.model().index(r, c).data().toString();
  return cells;
}

// Picks a combo entry by its text and fails the test if the text is missing.
void choose(QWidget* form, const char* combo, const QString& text) {
  auto* box = form->findChild<QComboBox*>(QString::fromLatin1(combo));
  ASSERT_TRUE(box) << combo;
  const int index = box->findText(text);
  ASSERT_GE(index, 0) << text.toStdString();
  box->setCurrentIndex(index);
  // setCurrentIndex does not emit activated, which Qt emits only for user choices, so it is
  // emitted here to reach the form as a real pick would.
  emit box->activated(index);
}

TEST_F(Registers, TwoJumpDescriptionsWithOneNameAreRefused) {
  addDescription(QStringLiteral("Rebound 15 s"));
  BrowseWindow browse(jumpTestDescriptionBrowse());
  bool keptOpen = false;
  ModalScript script;
  script.then([&](QWidget* form) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Adding a JumpTestDescr Record"));
    // Only letter case differs from the stored name, and it still clashes.
    type(form, "JTD:JUMPTESTDESCRIPTION", QStringLiteral("REBOUND 15 s"));  // keys ignore letter case
    click(form, "OK");
    // Saved here because the script goes on to close the form with Cancel.
    keptOpen = form->isVisible();
    // Answers No to the prompt that Cancel raises, so the form closes without storing anything.
    prompts_.then(ButtonNo);
    click(form, "Cancel");
  });
  browse.insertRecord();
  EXPECT_TRUE(keptOpen);
  ASSERT_FALSE(prompts_.shown().empty());
  // The first prompt, the one raised by OK, is the duplicate error.
  EXPECT_EQ(prompts_.shown().front().title, QStringLiteral("Duplicate Key Error"));
  EXPECT_EQ(storedTexts("JumpTestDescr", "JTD:JUMPTESTDESCRIPTION"), QStringList{QStringLiteral("Rebound 15 s")});
}

TEST_F(Registers, NewReferenceLevelsStayOpenForTheNext) {
  addPerson(QStringLiteral("Berg Anna"));
  addPerson(QStringLiteral("Moe Lars"));
  addExercise(QStringLiteral("Leg press"));
  BrowseWindow browse(refLevelBrowse());
  ModalScript script;
  script.then([&](QWidget* form) {
    choose(form, "GLO:PERSON", QStringLiteral("Moe Lars"));
    choose(form, "GLO:EXERCISE", QStringLiteral("Leg press"));
    type(form, "REF:REFLEVEL", QStringLiteral("1250.5"));
    click(form, "OK");
    EXPECT_TRUE(form->isVisible());
    // After a save the form stays open on a cleared buffer: no person, no exercise, level 0.
    const tables::Record& fresh = table("RefLevel").record();
    EXPECT_EQ(fresh.get<int32_t>(u"REF:PERSONID"), 0);
    EXPECT_EQ(fresh.get<int32_t>(u"REF:EXERCISEID"), 0);
    EXPECT_EQ(fresh.get<double>(u"REF:REFLEVEL"), 0.0);
    EXPECT_EQ(textOf(form, "REF:REFLEVEL"), QStringLiteral("0.0"));
    // The combos keep showing the last choice, but the new record holds no ids: it must be
    // chosen again before it can be saved.
    EXPECT_EQ(textOf(form, "GLO:PERSON"), QStringLiteral("Moe Lars"));
    type(form, "REF:REFLEVEL", QStringLiteral("900"));
    click(form, "OK");
    // The combos still show the earlier choices, yet OK refuses because the record holds no ids.
    EXPECT_EQ(prompts_.shown().back().text, QStringLiteral("Please choose a person and an exercise."));
    choose(form, "GLO:PERSON", QStringLiteral("Berg Anna"));
    choose(form, "GLO:EXERCISE", QStringLiteral("Leg press"));
    click(form, "OK");
    // The second level is already saved at this point, so Cancel only closes the form.
    click(form, "Cancel");
  });
  browse.insertRecord();
  EXPECT_EQ(count("RefLevel"), 2);
  ASSERT_EQ(browse.model().rowCount(), 2);
  // Listed by person id, then exercise, with the names joined in.
  EXPECT_EQ(row(browse, 0), (QStringList{QStringLiteral("Berg Anna"), QStringLiteral("Leg press"), QString(), QStringLiteral("900.0")}));
  // Large levels get a thousands separator: 1250.5 is shown as 1,250.5.
  EXPECT_EQ(row(browse, 1), (QStringList{QStringLiteral("Moe Lars"), QStringLiteral("Leg press"), QString(), QStringLiteral("1,250.5")}));
}

TEST_F(Registers, ASecondLevelForOnePersonAndExerciseIsRefused) {
  const int32_t person = addPerson(QStringLiteral("Berg Anna"));
  const int32_t exercise = addExercise(QStringLiteral("Leg press"));
  // The existing level for this pair makes the form's OK below a duplicate.
  addLevel(person, exercise, 100);
  BrowseWindow browse(refLevelBrowse());
  ModalScript script;
  script.then([&](QWidget* form) {
    choose(form, "GLO:PERSON", QStringLiteral("Berg Anna"));
    choose(form, "GLO:EXERCISE", QStringLiteral("Leg press"));
    click(form, "OK");
    EXPECT_TRUE(form->isVisible());
    prompts_.then(ButtonNo);
    click(form, "Cancel");
  });
  browse.insertRecord();
  ASSERT_FALSE(prompts_.shown().empty());
  EXPECT_EQ(prompts_.shown().front().title, QStringLiteral("Duplicate Key Error"));
  EXPECT_EQ(count("RefLevel"), 1);
}

TEST_F(Registers, OpeningALevelSelectsItsPersonAndExercise) {
  addPerson(QStringLiteral("Berg Anna"));
  const int32_t person = addPerson(QStringLiteral("Moe Lars"));
  addExercise(QStringLiteral("Bench press"));
  const int32_t exercise = addExercise(QStringLiteral("Leg press"));
  // The level belongs to the second person and the second exercise, so opening it has to find both
  // rather than take the first entries.
  addLevel(person, exercise, 80);
  BrowseWindow browse(refLevelBrowse());
  ModalScript script;
  script.then([&](QWidget* form) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Changing a RefLevel Record"));
    EXPECT_EQ(textOf(form, "GLO:PERSON"), QStringLiteral("Moe Lars"));
    EXPECT_EQ(textOf(form, "GLO:EXERCISE"), QStringLiteral("Leg press"));
    EXPECT_EQ(textOf(form, "REF:REFLEVEL"), QStringLiteral("80.0"));
    choose(form, "GLO:EXERCISE", QStringLiteral("Bench press"));
    click(form, "OK");
  });
  browse.changeRecord();
  EXPECT_EQ(context_.response, Response::Completed);
  // Changing the exercise in the form shows up in the list row after OK.
  EXPECT_EQ(row(browse, 0)[1], QStringLiteral("Bench press"));
}

TEST_F(Registers, ExportFileNamesAreEditedInTheList) {
  const int32_t press = addExercise(QStringLiteral("Leg press"));
  // Squat has no export row, so the list has one row even though two machines exist.
  addExercise(QStringLiteral("Squat"));  // no export record yet: not listed
  store("ExcersiseExportFile", [&](tables::Record& r) {
    r.set(u"EXPFILE:ID", press);
    r.setText(r.table().field(u"EXPFILE:FILENAME1"), QStringLiteral("press_summary"));
  });
  BrowseWindow browse(exportFileNameBrowse());
  EXPECT_FALSE(browse.findChild<QPushButton*>(QStringLiteral("Insert")));
  EXPECT_FALSE(browse.findChild<QPushButton*>(QStringLiteral("Delete")));
  ASSERT_EQ(browse.model().rowCount(), 1);
  EXPECT_EQ(row(browse, 0)[0], QStringLiteral("Leg press"));
  BrowseModel& model = browse.model();
  // The two leading columns are read-only; only the three file-name cells take edits.
  for (int c : {0, 1}) EXPECT_FALSE(model.flags(model.index(0, c)) & Qt::ItemIsEditable) << c;
  for (int c : {2, 3, 4}) EXPECT_TRUE(model.flags(model.index(0, c)) & Qt::ItemIsEditable) << c;
  // The length role carries each cell's maximum length, 50 here, which the editor later takes as
  // its maxLength.
  EXPECT_EQ(model.index(0, 3).data(BrowseModel::kLengthRole).toInt(), 50);
  // A cell edit is written straight to the store; no OK is needed.
  EXPECT_TRUE(model.setData(model.index(0, 3), QStringLiteral("press_details"), Qt::EditRole));
  // Writing to a read-only cell returns false and stores nothing.
  EXPECT_FALSE(model.setData(model.index(0, 0), QStringLiteral("Renamed"), Qt::EditRole));
  EXPECT_EQ(storedTexts("ExcersiseExportFile", "EXPFILE:FILENAME2"), QStringList{QStringLiteral("press_details")});
  EXPECT_EQ(storedTexts("ExcersiseExportFile", "EXPFILE:FILENAME1"), QStringList{QStringLiteral("press_summary")});
  // Editing file names leaves the machine names as they were.
  EXPECT_EQ(storedTexts("MACHINE", "MAC:MACHINE"), (QStringList{QStringLiteral("Leg press"), QStringLiteral("Squat")}));
  // Change opens the first file-name cell of the highlighted row in the list itself.
  browse.show();
  browse.changeRecord();
  // Change starts editing in the first file-name cell, column 2.
  EXPECT_EQ(browse.list()->currentIndex().column(), 2);
  auto* editor = browse.list()->findChild<QLineEdit*>();
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->maxLength(), 50);
  // Typing, Tab to the next cell and Enter store each cell, and the view says nothing of editors
  // it does not know.
  static QStringList warnings;
  // The handler below is a captureless lambda, so it collects messages through a static list; this
  // line clears what earlier runs left.
  warnings.clear();
  const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
    warnings << text;
  });
  editor->selectAll();
  QTest::keyClicks(editor, QStringLiteral("press_summary2"));
  QTest::keyClick(editor, Qt::Key_Tab);
  QApplication::processEvents();
  // Deletes the closed editor now, so the findChild below can only find the next cell's editor.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed editor goes
  EXPECT_EQ(browse.list()->currentIndex().column(), 3);
  auto* next = browse.list()->findChild<QLineEdit*>();
  ASSERT_TRUE(next);
  next->selectAll();
  QTest::keyClicks(next, QStringLiteral("press_details2"));
  QTest::keyClick(next, Qt::Key_Return);
  QApplication::processEvents();
  // The earlier handler is put back before the expectations, so that later messages go where they
  // went before.
  qInstallMessageHandler(previous);
  EXPECT_EQ(storedTexts("ExcersiseExportFile", "EXPFILE:FILENAME1"), QStringList{QStringLiteral("press_summary2")});
  EXPECT_EQ(storedTexts("ExcersiseExportFile", "EXPFILE:FILENAME2"), QStringList{QStringLiteral("press_details2")});
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
}

}  // namespace
}  // namespace kinovar::registers::testing
