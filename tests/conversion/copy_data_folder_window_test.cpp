// The "Copy database" window driven through its buttons, with another installation's data
// folder made in a second scratch program folder.
#include "conversion/copy_data_folder_window.h"
#include "conversion_fixture.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

namespace kinovar::conversion {
namespace {

using tables::Record;

class CopyDataFolderWindowTest : public testing::ConversionTest {
 protected:
  CopyDataFolderWindowTest() {
    // The other installation: two persons in the oldest person register.
    QDir(other_.path()).mkpath(QStringLiteral("data"));
    ProgramFolder::select(other_.path());
    for (int id : {7, 12}) put("ATHLETEOLD", [id](Record& r) { r.set(u"ATHO:ATHID", id); });
    leave();
    ProgramFolder::select(home_.root());
    // This installation: one person of its own.
    put("ATHLETE", [](Record& r) { r.set(u"ATH:ATHID", 99); });
    leave();
    CopyDataFolderWindow::setFileChooser([this](QWidget*, const QString& title, const QString& filter) {
      asked_ << title << filter;
      return chosen_;
    });
  }
  ~CopyDataFolderWindowTest() override { CopyDataFolderWindow::setFileChooser({}); }

  void leave() {
    context_.releaseSlots();
    tables::Databases::closeAll();
  }
  void click(const char* button) { window_.findChild<QPushButton*>(QString::fromLatin1(button))->click(); }
  QString otherFile(const char* name) const { return other_.filePath(QStringLiteral("data/") + QLatin1StringView(name)); }
  std::vector<int> personIds() {
    std::vector<int> ids;
    for (const Record& r : all("ATHLETE")) ids.push_back(r.get<int>(u"ATH:ATHID"));
    return ids;
  }

  QTemporaryDir other_;
  QString chosen_;
  QStringList asked_;
  CopyDataFolderWindow window_;
};

TEST_F(CopyDataFolderWindowTest, CopiesTheOtherDataFolderAndConvertsIt) {
  chosen_ = otherFile("kinovar.db");
  click("BUTTONSELECT");
  EXPECT_EQ(window_.sourcePath(), chosen_);
  EXPECT_EQ(asked_.value(0), QStringLiteral("Find directory"));
  prompts_.then(ButtonOk);

  click("BUTTONCOPY");

  EXPECT_EQ(window_.statusText(), QStringLiteral("Finished"));
  ASSERT_EQ(prompts_.shown().size(), 1u);
  EXPECT_TRUE(prompts_.shown()[0].text.startsWith(QStringLiteral("Current data will be overwritten!")));
  EXPECT_EQ(personIds(), (std::vector<int>{7, 12}));
}

TEST_F(CopyDataFolderWindowTest, RefusesWhatNamesNoDataFile) {
  for (const QString& path : {QString(), QStringLiteral("C:\\kinv32\\data"), other_.path(),
                              other_.filePath(QStringLiteral("nowhere/ATH.TPS"))}) {
    SCOPED_TRACE(path.toStdString());
    const size_t before = prompts_.shown().size();
    window_.setSourcePath(path);
    click("BUTTONCOPY");
    ASSERT_EQ(prompts_.shown().size(), before + 1);
    EXPECT_EQ(prompts_.shown().back().text, QStringLiteral("Select a valid data source"));
  }
  EXPECT_EQ(personIds(), std::vector<int>{99});
}

TEST_F(CopyDataFolderWindowTest, StopsWithoutCopyingOnItsOwnFolderOrOnCancel) {
  struct Case {
    QString source;
    std::vector<PromptButton> answers;
    const char* status;
  };
  for (const Case& c : {Case{home_.path(QStringLiteral("data/kinovar.db")), {}, "Source = Destination"},
                        Case{otherFile("kinovar.db"), {ButtonCancel}, "Cancelled"}}) {
    SCOPED_TRACE(c.status);
    const size_t before = prompts_.shown().size();
    for (PromptButton answer : c.answers) prompts_.then(answer);
    window_.setSourcePath(c.source);
    click("BUTTONCOPY");
    EXPECT_EQ(window_.statusText(), QLatin1StringView(c.status));
    EXPECT_EQ(prompts_.shown().size(), before + c.answers.size());
    EXPECT_EQ(personIds(), std::vector<int>{99});
  }
}

TEST_F(CopyDataFolderWindowTest, AFailedCopyIsReportedAndKeepsTheCurrentData) {
  ASSERT_TRUE(QFile::link(other_.filePath(QStringLiteral("gone")), otherFile("broken.tps")));
  window_.setSourcePath(otherFile("kinovar.db"));
  prompts_.then(ButtonOk);

  click("BUTTONCOPY");

  EXPECT_NE(window_.statusText(), QStringLiteral("Finished"));
  ASSERT_EQ(prompts_.shown().size(), 2u);
  EXPECT_TRUE(prompts_.shown()[1].text.contains(QStringLiteral("broken.tps")));
  EXPECT_EQ(personIds(), std::vector<int>{99});
}

}  // namespace
}  // namespace kinovar::conversion
