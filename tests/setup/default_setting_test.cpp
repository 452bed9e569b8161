/*
 * Tests the default-setting window by driving its named child controls: each test builds the
 * window, clicks or edits a control it finds by object name, then checks the text stored under
 * Globals, the values in glo() and unitLink(), the prompts shown, or which entry points were
 * called. The fixture resets the shared global data and unit link before each test. After each
 * test it withdraws every entry point the test provided and clears the folder chooser, so
 * replacements set by one test do not reach the next.
 */
#include "setup/default_setting.h"
#include "setup/window_positions.h"
#include "shell/global_data.h"
#include "shell/window_entry_points.h"
#include "link/unit_link.h"
#include "platform/settings_store.h"
#include "support/register_fixture.h"
#include "support/screenshots.h"

#include <algorithm>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace kinovar::testing {
namespace {

class DefaultSettingTest : public RegisterFixture {
 protected:
  // Runs before each test body, so any glo() or unitLink() values a test sets before constructing
  // the window start from a known state.
  DefaultSettingTest() {
    resetGlobalData();
    resetUnitLink();
  }
  // Withdraws each procedure name recorded by provide(), then clears the folder chooser by passing
  // an empty function object.
  ~DefaultSettingTest() override {
    for (const char* procedure : provided_) WindowEntryPoints::withdraw(QString::fromLatin1(procedure));
    DefaultSettingWindow::setFolderChooser({});
    resetUnitLink();
  }

  // EXPECT_NE records a failure that names the missing control but does not stop the test; the
  // pointer is returned as found.
  template <class W>
  W* control(QWidget& window, const char* name) {
    W* w = window.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // The name is recorded first so the destructor can withdraw it. The wrapper ignores the parent
  // widget it is given, runs the body, and reports true.
  void provide(const char* procedure, std::function<void()> run) {
    provided_.push_back(procedure);
    WindowEntryPoints::provide(QString::fromLatin1(procedure), [run](QWidget*) {
      run();
      return true;
    });
  }
  static QString global(const char* name) {
    return SettingsStore::readText(QStringLiteral("Globals"), QString::fromLatin1(name), QStringLiteral("<none>"));
  }

  // Holds the literal pointers passed to provide(); they are only read again in the destructor.
  std::vector<const char*> provided_;
};

TEST_F(DefaultSettingTest, TheLanguagesAreNamedNotOnlyPictured) {
  DefaultSettingWindow window;
  // RADIO1 to RADIO6 are expected to carry these names in order, so RADIO(i+1) shows names[i].
  const char* const names[] = {"English", "Deutsch", "Italiano", "Fran\u00e7ais", "Norsk", "Svenska"};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(control<QRadioButton>(window, qPrintable(QStringLiteral("LANGUAGEID:RADIO%1").arg(i + 1)))->text(),
              QString::fromUtf8(names[i]));
  // A picture of the window for a person to look at, in the build folder.
  window.show();
  EXPECT_TRUE(window.grab().save(kinovar::testing::screenshotPath("setup_window.png")));
}

// A click alone stores the choice at once, with no confirm step: RADIO2 writes "2" and sets "lb",
// and RADIO1 writes "1" and sets "kg".
TEST_F(DefaultSettingTest, PoundsAreStoredAtOnce) {
  DefaultSettingWindow window;
  control<QRadioButton>(window, "GLO:LOADUNIT:RADIO2")->click();
  EXPECT_EQ(global("LoadUnit"), QStringLiteral("2"));
  EXPECT_EQ(glo().loadUnit, 2);
  EXPECT_EQ(glo().loadUnitText, QStringLiteral("lb"));
  control<QRadioButton>(window, "GLO:LOADUNIT:RADIO1")->click();
  EXPECT_EQ(global("LoadUnit"), QStringLiteral("1"));
  EXPECT_EQ(glo().loadUnitText, QStringLiteral("kg"));
}

TEST_F(DefaultSettingTest, ALanguageChangeIsAskedForAndStoredForTheNextStart) {
  // Radio numbering is the language id plus one, so id 1 checks RADIO2 and French, id 3, is
  // RADIO4.
  glo().languageId = 1;  // German in use
  DefaultSettingWindow window;
  auto* german = control<QRadioButton>(window, "LANGUAGEID:RADIO2");
  auto* french = control<QRadioButton>(window, "LANGUAGEID:RADIO4");
  EXPECT_TRUE(german->isChecked());

  // Clicking the language already in use must not ask anything.
  german->click();  // the language in use: nothing asked
  EXPECT_TRUE(prompts.shown().empty());

  // The queued Cancel answers the question, so nothing is stored and the check mark goes back to
  // German.
  prompts.then(ButtonCancel);
  french->click();
  ASSERT_EQ(prompts.shown().size(), 1u);
  EXPECT_EQ(prompts.shown()[0].text, QStringLiteral("Do you want to change language?"));
  EXPECT_EQ(prompts.shown()[0].defaultButton, ButtonCancel);
  EXPECT_EQ(global("LanguageId"), QStringLiteral("<none>"));
  EXPECT_TRUE(german->isChecked());  // the option shows the language still in use

  // Two queued OKs answer the question and the restart notice. Prompt 0 came from the cancelled
  // try, so this attempt adds prompts 1 and 2, for three in all.
  prompts.then(ButtonOk).then(ButtonOk);
  french->click();
  ASSERT_EQ(prompts.shown().size(), 3u);
  EXPECT_EQ(prompts.shown()[2].text, QStringLiteral("Restart application for the change to take effect"));
  EXPECT_EQ(global("LanguageId"), QStringLiteral("3"));
  EXPECT_EQ(glo().languageId, 3);
}

// With model 1 the port button shows. The provided SelectKVType changes the model to 5, and after
// the model button is clicked the window is expected to hide the port button.
TEST_F(DefaultSettingTest, ThePortButtonFollowsTheModel) {
  unitLink().kvType = 1;
  provide("SelectKVType", [] { unitLink().kvType = 5; });
  DefaultSettingWindow window;
  auto* port = control<QPushButton>(window, "BUTTONSELECTCOMPORT");
  EXPECT_FALSE(port->isHidden());
  control<QPushButton>(window, "BUTTONSELECTMODEL")->click();
  EXPECT_TRUE(port->isHidden());
}

// Each button must call its own procedure, and the clicks must register in button order.
TEST_F(DefaultSettingTest, TheOtherWindowsAreCalledFromTheirButtons) {
  QStringList called;
  for (const char* procedure : {"SelectComPort", "AskCopyDataFolder", "BrowseExportFileName"})
    provide(procedure, [&called, procedure] { called << QString::fromLatin1(procedure); });
  DefaultSettingWindow window;
  for (const char* name : {"BUTTONSELECTCOMPORT", "BUTTONCHECKFILES", "BUTTONCONFIGUREFILENAMES"})
    control<QPushButton>(window, name)->click();
  EXPECT_EQ(called, (QStringList{"SelectComPort", "AskCopyDataFolder", "BrowseExportFileName"}));
}

TEST_F(DefaultSettingTest, TheExportFolderIsWrittenBackEvenWhenTheDialogIsCancelled) {
  glo().exportPath = QStringLiteral("/data/exports");
  QString answer = QStringLiteral("/srv/new");
  QString asked;
  // The chooser gets the window title and the current folder. It captures answer by reference, so
  // changing answer later changes what the next click returns.
  DefaultSettingWindow::setFolderChooser([&](QWidget*, const QString& title, const QString& folder) {
    asked = title + u'|' + folder;
    return answer;
  });
  DefaultSettingWindow window;
  auto* path = control<QLineEdit>(window, "GLO:EXPORTPATH");
  // An empty answer means the dialog was cancelled; the current folder "/data/exports" must still
  // be written to the store.
  answer.clear();  // cancelled
  control<QPushButton>(window, "BUTTONSELECTPATH")->click();
  EXPECT_EQ(asked, QStringLiteral("Select export path|/data/exports"));
  EXPECT_EQ(global("ExportPath"), QStringLiteral("/data/exports"));
  answer = QStringLiteral("/srv/new");
  control<QPushButton>(window, "BUTTONSELECTPATH")->click();
  EXPECT_EQ(global("ExportPath"), QStringLiteral("/srv/new"));
  EXPECT_EQ(path->text(), QStringLiteral("/srv/new"));
}

// The folder can be typed as well as chosen: the entry is labelled, and a folder typed is kept when
// the entry is left.
TEST_F(DefaultSettingTest, TheExportFolderCanBeTyped) {
  glo().exportPath = QStringLiteral("/data/exports");
  DefaultSettingWindow window;
  auto* path = control<QLineEdit>(window, "GLO:EXPORTPATH");
  EXPECT_FALSE(path->isReadOnly());
  const auto labels = window.findChildren<QLabel*>();
  EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [path](QLabel* l) { return l->buddy() == path; }));
  // The surrounding spaces must be trimmed before the folder is kept; editingFinished is emitted
  // by hand to stand for leaving the entry.
  path->setText(QStringLiteral(" /srv/typed "));
  emit path->editingFinished();
  EXPECT_EQ(glo().exportPath, QStringLiteral("/srv/typed"));
  EXPECT_EQ(global("ExportPath"), QStringLiteral("/srv/typed"));
}

// Two exercises exist and no export-file records; opening the window must create one record for
// each, and run under the procedure name "DefaultSetting".
TEST_F(DefaultSettingTest, OpeningAddsTheMissingExportFileRecords) {
  exercise(QStringLiteral("Squat"), 1);
  exercise(QStringLiteral("Jump"), 6);
  DefaultSettingWindow window;
  tables::TableAccess& files = table("ExcersiseExportFile");
  EXPECT_EQ(files.records(), 2);
  EXPECT_EQ(context.procedureName, QStringLiteral("DefaultSetting"));
}

// For each reset button, every place name of its window is first written as "120". After the click
// each key must still exist but read as empty; the default "x" would show through if the key had
// been removed.
TEST_F(DefaultSettingTest, ResetButtonsEmptyEveryPlaceOfTheirWindows) {
  struct Case {
    const char* button;
    WindowPlaces places;
    const char* key;
    int count;
    const char* first;
    const char* last;
  };
  const Case cases[] = {
      {"BUTTON4", WindowPlaces::AdvancedTest, "AdvancedSetup", 32, "F1PosX1", "EMGsPosY2"},
      {"BUTTON5", WindowPlaces::AdvancedReport, "Advanced", 40, "WPosX1", "WPosH10"},
      {"BUTTON6", WindowPlaces::ForcePlatformTest, "ForcePlateSetup", 24, "F1PosX1", "SwayPosY2"},
      {"BUTTON7", WindowPlaces::ForcePlatformReport, "ForcePlateGraph", 40, "WPosX1", "WPosH10"},
  };
  DefaultSettingWindow window;
  for (const Case& c : cases) {
    const QString key = QString::fromLatin1(c.key);
    const QStringList names = windowPlaceNames(c.places);
    EXPECT_EQ(windowPlacesKey(c.places), key);
    ASSERT_EQ(names.size(), c.count) << c.key;
    EXPECT_EQ(names.first(), QString::fromLatin1(c.first));
    EXPECT_EQ(names.last(), QString::fromLatin1(c.last));
    for (const QString& name : names) SettingsStore::writeText(key, name, QStringLiteral("120"));
    control<QPushButton>(window, c.button)->click();
    for (const QString& name : names) {
      EXPECT_TRUE(SettingsStore::contains(key, name)) << c.key << " " << name.toStdString();
      EXPECT_EQ(SettingsStore::readText(key, name, QStringLiteral("x")), QString()) << name.toStdString();
    }
  }
  // Names run X, Y, W, H for each numbered window, so AdvancedReport's 40 names cover windows 1 to
  // 10.
  EXPECT_TRUE(windowPlaceNames(WindowPlaces::ForcePlatformTest).contains(QStringLiteral("ANG2PosX1")));
  EXPECT_EQ(windowPlaceNames(WindowPlaces::AdvancedReport).mid(0, 5),
            (QStringList{"WPosX1", "WPosY1", "WPosW1", "WPosH1", "WPosX2"}));
}

}  // namespace
}  // namespace kinovar::testing
