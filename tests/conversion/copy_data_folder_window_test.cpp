// The "Copy database" window driven through its buttons, with another installation's data
// folder made in a second scratch program folder.
#include "conversion/copy_data_folder_window.h"
#include "conversion_fixture.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <optional>

namespace kinovar::conversion {
namespace {

using tables::Record;

// The other installation is the one in the default program folder of a home of the test's own.
class CopyDataFolderWindowTest : public testing::ConversionTest {
 protected:
  // HOME points at a temporary folder, so the other installation is looked for only under other();
  // the destructor puts the earlier HOME back.
  CopyDataFolderWindowTest() : previousHome_(qgetenv("HOME")) {
    qputenv("HOME", fakeHome_.path().toLocal8Bit());
    // The other installation: two persons in the oldest person register.
    QDir(other()).mkpath(QStringLiteral("data"));
    // put writes to the selected program folder; leave() closes the databases before the folder
    // changes, so persons 7 and 12 stay in the other installation's file and person 99 goes into
    // home_.
    ProgramFolder::select(other());
    for (int id : {7, 12}) put("ATHLETEOLD", [id](Record& r) { r.set(u"ATHO:ATHID", id); });
    leave();
    ProgramFolder::select(home_.root());
    // This installation: one person of its own.
    put("ATHLETE", [](Record& r) { r.set(u"ATH:ATHID", 99); });
    leave();
    // The chooser records title, folder and filter in that order, so asked_ holds the title at 0
    // and the folder at 1, and it returns chosen_, empty unless a test sets it.
    CopyDataFolderWindow::setFileChooser(
        [this](QWidget*, const QString& title, const QString& folder, const QString& filter) {
          asked_ << title << folder << filter;
          return chosen_;
        });
    // Built last, once HOME and the other installation exist.
    window_.emplace();
  }
  ~CopyDataFolderWindowTest() override {
    // Clears the chooser so later tests do not reach this fixture's lambda.
    CopyDataFolderWindow::setFileChooser({});
    qputenv("HOME", previousHome_);
  }

  void leave() {
    context_.releaseSlots();
    tables::Databases::closeAll();
  }
  void click(const char* button) { window_->findChild<QPushButton*>(QString::fromLatin1(button))->click(); }
  QString other() const { return fakeHome_.filePath(QStringLiteral("Kinovar")); }
  QString otherFile(const char* name) const { return other() + QStringLiteral("/data/") + QLatin1StringView(name); }
  // 99 alone means nothing was copied; 7 and 12 mean the other data was copied and converted from
  // the oldest register.
  std::vector<int> personIds() {
    std::vector<int> ids;
    for (const Record& r : all("ATHLETE")) ids.push_back(r.get<int>(u"ATH:ATHID"));
    return ids;
  }
  QString shownText() const {
    QStringList lines;
    for (const QLabel* label : window_->findChildren<QLabel*>()) lines << label->text();
    return lines.join(u'\n');
  }

  QByteArray previousHome_;
  QTemporaryDir fakeHome_;
  QString chosen_;
  QStringList asked_;
  std::optional<CopyDataFolderWindow> window_;
};

TEST_F(CopyDataFolderWindowTest, PointsAtTheEarlierInstallationOfThisSystem) {
  const QString data = QDir(other()).filePath(QStringLiteral("data"));
  EXPECT_EQ(window_->suggestedFolder(), data);
  EXPECT_TRUE(shownText().contains(QStringLiteral("found under '%1'").arg(data))) << shownText().toStdString();
  EXPECT_FALSE(shownText().contains(u'\\'));  // no path of another system
  click("BUTTONSELECT");
  EXPECT_EQ(asked_.value(1), data);  // the chooser opens there

  // Without an earlier installation the window names no folder.
  QTemporaryDir emptyHome;
  // A HOME with no installation: a window built now suggests no folder.
  qputenv("HOME", emptyHome.path().toLocal8Bit());
  CopyDataFolderWindow alone;
  EXPECT_EQ(alone.suggestedFolder(), QString());
  for (const QLabel* label : alone.findChildren<QLabel*>())
    EXPECT_FALSE(label->text().contains(QStringLiteral("most likely found"))) << label->text().toStdString();
}

TEST_F(CopyDataFolderWindowTest, CopiesTheOtherDataFolderAndConvertsIt) {
  chosen_ = otherFile("kinovar.db");
  click("BUTTONSELECT");
  EXPECT_EQ(window_->sourcePath(), chosen_);
  EXPECT_EQ(asked_.value(0), QStringLiteral("Find directory"));
  // Ok answers the overwrite warning, the only prompt this copy shows.
  prompts_.then(ButtonOk);

  click("BUTTONCOPY");

  EXPECT_EQ(window_->statusText(), QStringLiteral("Finished"));
  ASSERT_EQ(prompts_.shown().size(), 1u);
  EXPECT_TRUE(prompts_.shown()[0].text.startsWith(QStringLiteral("Current data will be overwritten!")));
  // Persons 7 and 12 replace 99, so the copied data went through the conversion.
  EXPECT_EQ(personIds(), (std::vector<int>{7, 12}));
}

TEST_F(CopyDataFolderWindowTest, RefusesWhatNamesNoDataFile) {
  // An empty path, a backslash path, a folder instead of a file, and a file under a missing
  // folder: each is refused with exactly one prompt.
  for (const QString& path : {QString(), QStringLiteral("C:\\kinv32\\data"), other(),
                              QDir(other()).filePath(QStringLiteral("nowhere/ATH.TPS"))}) {
    SCOPED_TRACE(path.toStdString());
    const size_t before = prompts_.shown().size();
    window_->setSourcePath(path);
    click("BUTTONCOPY");
    ASSERT_EQ(prompts_.shown().size(), before + 1);
    EXPECT_EQ(prompts_.shown().back().text, QStringLiteral("Select a valid data source"));
  }
  // None of the refused sources touched the current data.
  EXPECT_EQ(personIds(), std::vector<int>{99});
}

TEST_F(CopyDataFolderWindowTest, StopsWithoutCopyingOnItsOwnFolderOrOnCancel) {
  struct Case {
    QString source;
    std::vector<PromptButton> answers;
    const char* status;
  };
  // Its own data file stops with no prompt; the other file stops once Cancel answers the one
  // warning.
  for (const Case& c : {Case{home_.path(QStringLiteral("data/kinovar.db")), {}, "Source = Destination"},
                        Case{otherFile("kinovar.db"), {ButtonCancel}, "Cancelled"}}) {
    SCOPED_TRACE(c.status);
    const size_t before = prompts_.shown().size();
    for (PromptButton answer : c.answers) prompts_.then(answer);
    window_->setSourcePath(c.source);
    click("BUTTONCOPY");
    EXPECT_EQ(window_->statusText(), QLatin1StringView(c.status));
    EXPECT_EQ(prompts_.shown().size(), before + c.answers.size());
    EXPECT_EQ(personIds(), std::vector<int>{99});
  }
}

TEST_F(CopyDataFolderWindowTest, AFailedCopyIsReportedAndKeepsTheCurrentData) {
  // A link in the other data folder to a name that does not exist: a file the copy cannot read.
  ASSERT_TRUE(QFile::link(QDir(other()).filePath(QStringLiteral("gone")), otherFile("broken.tps")));
  window_->setSourcePath(otherFile("kinovar.db"));
  prompts_.then(ButtonOk);

  click("BUTTONCOPY");

  EXPECT_NE(window_->statusText(), QStringLiteral("Finished"));
  // Two prompts: the warning answered Ok, then the failure naming the file.
  ASSERT_EQ(prompts_.shown().size(), 2u);
  EXPECT_TRUE(prompts_.shown()[1].text.contains(QStringLiteral("broken.tps")));
  // The failed copy left person 99 as the only person.
  EXPECT_EQ(personIds(), std::vector<int>{99});
}

}  // namespace
}  // namespace kinovar::conversion
