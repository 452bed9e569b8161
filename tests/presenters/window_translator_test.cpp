/*
 * Tests translating a window's interface texts against a translation table that the fixture fills.
 * TranslateWindow makes one pass over a window's title, menus, actions, toolbar, buttons, tabs,
 * table headers and tips. It leaves texts that show data alone, and it stops at child windows.
 * TranslateWhenShown puts off that same pass until the window is first shown.
 * InstallPromptTranslation hooks message boxes so their captions and texts are looked up as well.
 * Every English entry maps to "<text> de", and that maps to "twice", so any expectation of "de"
 * also proves the text was looked up only once.
 */
#include "presenters/window_translator.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "translation/tp_str.h"
#include "platform/prompt.h"
#include "translation/prompt_translation.h"

namespace kinovar {
namespace {

// Fills the process-wide TPStr table before each test and resets it afterwards, so no test sees
// another test's entries.
class WindowTranslatorTest : public ::testing::Test {
 protected:
  WindowTranslatorTest() {
    // Called here and again in the destructor, so every test starts and ends with the table in the
    // same initialised state.
    tp.TPStrInit(0);
    // Every English text maps to a German one, and every German one to a third text, so a text
    // translated twice shows up.
    for (const char* text : {"Persons", "Start", "Mark all", "Both sides", "Name", "Test",
                             "Settings", "Exit", "Close the program", "Print", "Save the test",
                             "Person", "Date", "Results", "Graph", "Show the graph", "Notes",
                             "Type the person's name", "Start the test", "Kinovar is not connected"}) {
      tp.AddTranslation(text, QString(text) + " de");
      tp.AddTranslation(QString(text) + " de", "twice");
    }
    // Only the upper-case picture has an entry. The window test expects a lower-case "@s20"
    // property to come out as "@S30", while "@n6" has no entry and is expected unchanged.
    tp.AddTranslation("@S20", "@S30");
  }
  ~WindowTranslatorTest() override { tp.TPStrInit(0); }

  // A reference to the shared singleton: the fixture does not own it, which is why the destructor
  // has to reset it.
  TPStr& tp = TPStr::instance();
};

// A single TranslateWindow call on a main window that holds one of each kind of control, checked
// control by control below.
TEST_F(WindowTranslatorTest, TranslatesEveryTextOfAWindowOnceAndLeavesDataAlone) {
  QMainWindow window;
  window.setWindowTitle("Persons");
  QMenu* menu = window.menuBar()->addMenu("Settings");
  QAction* exit = menu->addAction("Exit");
  exit->setStatusTip("Close the program");
  // The toolbar title "Tools" has no entry and is not checked.
  QToolBar* toolbar = window.addToolBar("Tools");
  QAction* print = toolbar->addAction("Print");
  print->setToolTip("Save the test");

  auto* central = new QWidget;
  auto* layout = new QVBoxLayout(central);
  auto* start = new QPushButton("Start");
  start->setToolTip("Start the test");
  auto* untranslated = new QPushButton("Stop   ");  // not in the table: kept, without its blanks
  auto* mark = new QCheckBox("Mark all");
  auto* group = new QGroupBox("Both sides");
  auto* prompt = new QLabel("Name");
  // The picture property marks this label as showing a stored value: its text stays, and only the
  // picture itself is translated.
  auto* value = new QLabel("Test");  // shows a stored value
  value->setProperty(kPictureProperty, "@s20");
  auto* entry = new QLineEdit("Person");
  entry->setProperty(kPictureProperty, "@s20");
  entry->setStatusTip("Type the person's name");
  auto* spin = new QSpinBox;
  spin->setProperty(kPictureProperty, "@n6");
  // Expected: the non-editable drop list keeps both its item and its tooltip, while the editable
  // combo below gets its tooltip translated.
  auto* dropList = new QComboBox;
  dropList->addItem("Date");
  dropList->setToolTip("Date");
  auto* combo = new QComboBox;
  combo->setEditable(true);
  combo->setToolTip("Date");
  auto* table = new QTableWidget(0, 2);
  // The trailing blanks on "Date  " are dropped before the lookup, which gives "Date de".
  table->setHorizontalHeaderLabels({"Person", "Date  "});
  auto* tabs = new QTabWidget;
  tabs->addTab(new QWidget, "Results");
  tabs->addTab(new QWidget, "Graph");
  tabs->setTabToolTip(1, "Show the graph");
  // The text edit's content counts as data; only its tooltip is expected translated.
  auto* notes = new QTextEdit("Notes");
  notes->setToolTip("Notes");
  auto* toolButton = new QToolButton;
  // The tool button shares the print action, so its text follows the action's single translation
  // and never becomes "twice".
  toolButton->setDefaultAction(print);
  for (QWidget* w : std::initializer_list<QWidget*>{start, untranslated, mark, group, prompt, value, entry, spin,
                                                    dropList, combo, table, tabs, notes, toolButton})
    layout->addWidget(w);
  window.setCentralWidget(central);
  // A dialog parented to the window is a top-level window of its own, so the pass must stop at it
  // and leave its title "Persons".
  auto* dialog = new QDialog(&window);  // a window of its own
  dialog->setWindowTitle("Persons");

  TranslateWindow(&window);

  EXPECT_EQ(window.windowTitle(), "Persons de");
  EXPECT_EQ(menu->title(), "Settings de");
  EXPECT_EQ(exit->text(), "Exit de");
  EXPECT_EQ(exit->statusTip(), "Close the program de");
  EXPECT_EQ(print->text(), "Print de");
  EXPECT_EQ(print->toolTip(), "Save the test de");
  EXPECT_EQ(toolButton->text(), "Print de");
  EXPECT_EQ(start->text(), "Start de");
  EXPECT_EQ(start->toolTip(), "Start the test de");
  EXPECT_EQ(untranslated->text(), "Stop");
  EXPECT_EQ(mark->text(), "Mark all de");
  EXPECT_EQ(group->title(), "Both sides de");
  EXPECT_EQ(prompt->text(), "Name de");
  EXPECT_EQ(value->text(), "Test");
  EXPECT_EQ(value->property(kPictureProperty).toString(), "@S30");
  EXPECT_EQ(entry->text(), "Person");
  EXPECT_EQ(entry->property(kPictureProperty).toString(), "@S30");
  EXPECT_EQ(entry->statusTip(), "Type the person's name de");
  EXPECT_EQ(spin->property(kPictureProperty).toString(), "@n6");
  EXPECT_EQ(dropList->itemText(0), "Date");
  EXPECT_EQ(dropList->toolTip(), "Date");
  EXPECT_EQ(combo->toolTip(), "Date de");
  EXPECT_EQ(table->horizontalHeaderItem(0)->text(), "Person de");
  EXPECT_EQ(table->horizontalHeaderItem(1)->text(), "Date de");
  EXPECT_EQ(tabs->tabText(0), "Results de");
  EXPECT_EQ(tabs->tabText(1), "Graph de");
  EXPECT_EQ(tabs->tabToolTip(1), "Show the graph de");
  EXPECT_EQ(notes->toPlainText(), "Notes");
  EXPECT_EQ(notes->toolTip(), "Notes de");
  EXPECT_EQ(dialog->windowTitle(), "Persons");
}

// TranslateWhenShown puts the pass off until the first show, and asking twice must still give only
// one pass.
TEST_F(WindowTranslatorTest, TranslatesAWindowWhenItIsFirstShown) {
  QDialog dialog;
  dialog.setWindowTitle("Persons");
  auto* button = new QPushButton("Start", &dialog);
  TranslateWhenShown(&dialog);
  TranslateWhenShown(&dialog);  // asked twice, still translated once
  // Nothing changes before the dialog is shown.
  EXPECT_EQ(button->text(), "Start");

  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Persons de");
  EXPECT_EQ(button->text(), "Start de");

  // Texts set after the event loop started are the window's own business.
  button->setText("Print");
  // Hiding and showing again must not run the pass again; if it did, the new "Print" would become
  // "Print de".
  dialog.hide();
  dialog.show();
  EXPECT_EQ(button->text(), "Print");
  EXPECT_EQ(dialog.windowTitle(), "Persons de");
}

// After TPStrKill has released the table, TranslateWindow must leave every text in English.
TEST_F(WindowTranslatorTest, AWindowOpenedAfterTheReleaseStaysEnglish) {
  tp.TPStrKill();
  QWidget window;
  window.setWindowTitle("Persons");
  auto* button = new QPushButton("Start", &window);
  TranslateWindow(&window);
  EXPECT_EQ(window.windowTitle(), "Persons");
  EXPECT_EQ(button->text(), "Start");
}

// A caption is found either without its ampersand ("&OK" gives "Ok" through the "OK" entry) or as
// written ("&Yes" gives "&Ja"). With neither entry ("&No") it comes back unchanged, and plain text
// is looked up as it is.
TEST_F(WindowTranslatorTest, PromptCaptionsAreSoughtUnderTheirMessageBoxNames) {
  tp.AddTranslation("OK", "Ok");
  tp.AddTranslation("Cancel", "Abbrechen");
  tp.AddTranslation("&Yes", "&Ja");
  const std::pair<QString, QString> cases[] = {
      {"&OK", "Ok"}, {"&Cancel", "Abbrechen"}, {"&Yes", "&Ja"}, {"&No", "&No"},
      {"Kinovar is not connected", "Kinovar is not connected de"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(TranslatePromptText(text), expected);
}

// Shows real message boxes through PromptService after installing the hook, and reads back what
// each box displayed.
TEST_F(WindowTranslatorTest, MessageBoxesTranslateCaptionsAndOnlyTheTextsMeantToBe) {
  tp.AddTranslation("OK", "Ok");
  InstallPromptTranslation();
  struct Shown {
    QString title, text;
    QStringList captions;
  };
  // The zero-delay timer fires inside the modal loop that ask() runs. It finds the visible message
  // box among the top-level widgets, records its title, text and button captions, then clicks the
  // first button so ask() can return.
  auto showAndRead = [](PromptRequest request) {
    Shown shown;
    // Capturing `shown` by reference works because ask() returns only after this timer has run and
    // closed the box.
    QTimer::singleShot(0, [&] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (!box || !box->isVisible()) continue;
        shown = {box->windowTitle(), box->text(), {}};
        for (QAbstractButton* button : box->buttons()) shown.captions << button->text();
        box->buttons().first()->click();
      }
    });
    PromptService::ask(request);
    return shown;
  };
  const Shown message = showAndRead({"Start", "Kinovar is not connected", PromptIcon::Exclamation, ButtonOk, ButtonOk});
  PromptRequest errorRequest{"Start", "Kinovar is not connected", PromptIcon::Hand, ButtonOk, ButtonOk};
  // With translateTexts off, the title and text stay English, yet the expectations show the button
  // caption is still translated to "Ok".
  errorRequest.translateTexts = false;
  const Shown error = showAndRead(errorRequest);
  // Clears the installed translator so that later tests see untranslated prompts.
  PromptService::setTranslator({});

  EXPECT_EQ(message.title, "Start de");
  EXPECT_EQ(message.text, "Kinovar is not connected de");
  EXPECT_EQ(message.captions, QStringList{"Ok"});
  EXPECT_EQ(error.title, "Start");
  EXPECT_EQ(error.text, "Kinovar is not connected");
  EXPECT_EQ(error.captions, QStringList{"Ok"});
}

}  // namespace
}  // namespace kinovar
