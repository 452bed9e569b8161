// The import window over its whole road: a file written by the exchange writer in another
// program folder, the person question, "Synchronize Groups" paired by hand, and the rows stored.
#include <QLabel>
#include <QTableWidget>

#include "exchange/exchange_writer.h"
#include "file_windows/data_file_import.h"
#include "file_windows/import_groups.h"
#include "file_windows/file_windows.h"
#include "shell/window_entry_points.h"
#include "support/records_fixture.h"

namespace kinovar::file_windows::testing {

using namespace kinovar::testing;
namespace {

using namespace Qt::StringLiterals;

// Fixture for the import window tests; the constructor creates the export folder under the test
// home so both the file copy and the chooser's starting folder have somewhere to point.
class DataFileImportTest : public RecordsTest {
 protected:
  DataFileImportTest() { QDir(home_.root()).mkpath(u"export"_s); }
  // Clearing the chooser stops a stub from one test, which captures that test's locals, from being
  // called by a later test.
  ~DataFileImportTest() override { setImportFileChooser({}); }

  // Anna (born 07/04/1965) in Juniors and Seniors, with a jump test in each group, written to a
  // .JM5 file in another program folder; the file's copy here.
  QString sourceFile() {
    const QString copy = home_.path(u"export/Squad.JM5"_s);
    {
      // Records stored in this block go to a separate temporary home, and the exchange file is
      // copied out before the block ends.
      kinovar::testing::TempHome source;
      QDir(source.root()).mkpath(u"data"_s);
      const int32_t anna = store("ATHLETE", [](tables::Record& r) {
                             r.setText(r.table().field(u"ATH:ATHNAME"), u"Anna"_s);
                             r.set(u"ATH:BIRTH", 60000);
                             r.set(u"ATH:SEX", 2);
                           }).get<int32_t>(u"ATH:ATHID");
      std::vector<int32_t> tests;
      for (const QString& name : {u"Juniors"_s, u"Seniors"_s}) {
        const int32_t group = store("Group", [&](tables::Record& r) {
                                r.setText(r.table().field(u"GRO:GROUPDESCR"), name);
                              }).get<int32_t>(u"GRO:GROUPNO");
        store("Group2", [&](tables::Record& r) {
          r.set(u"GRO2:GROUPNO", group);
          r.set(u"GRO2:ATHID", anna);
        });
        tests.push_back(store("JumpTest1", [&](tables::Record& r) {
                          r.set(u"JUMP1:ATHID", anna);
                          r.set(u"JUMP1:GROUPNO", group);
                          // Offsetting the date by the group number gives each test a different
                          // date, e.g. 70001 for group 1 and 70002 for group 2.
                          r.set(u"JUMP1:DATE", 70000 + group);
                        }).get<int32_t>(u"JUMP1:TESTNO"));
      }
      // The extension picks the exchange kind; the dereference assumes "JM5" is a known extension.
      const exchange::WriteOutcome written =
          exchange::writeExchangeFile(*exchange::kindOfExtension(u"JM5"_s), u"export\\Squad"_s, tests);
      EXPECT_TRUE(written.complete);
      EXPECT_TRUE(QFile::copy(written.path, copy));
      context_.releaseSlots();
    }
    context_.releaseSlots();
    return copy;
  }

  // A missing label gives a readable placeholder that fails the comparison instead of
  // dereferencing null.
  static QString label(QWidget* window, const char* name) {
    auto* l = window->findChild<QLabel*>(QString::fromLatin1(name));
    return l ? l->text() : u"<no label>"_s;
  }
};

// Dora is stored first with Anna's birth value and sex, so the import asks whether they are one
// person; Veterans becomes local group 1.
TEST_F(DataFileImportTest, ImportsAFileWithTheUsersAnswersAndGroupPairs) {
  const QString file = sourceFile();
  store("ATHLETE", [](tables::Record& r) {
    r.setText(r.table().field(u"ATH:ATHNAME"), u"Dora"_s);
    r.set(u"ATH:BIRTH", 60000);
    r.set(u"ATH:SEX", 2);
  });
  store("Group", [](tables::Record& r) { r.setText(r.table().field(u"GRO:GROUPDESCR"), u"Veterans"_s); });
  context_.releaseSlots();
  // The answer is queued before the import runs, because the question is asked while the import is
  // under way.
  prompts_.then(ButtonNo);  // Anna is not Dora
  // Each step queued on the script handles the next modal window that opens, in order.
  ModalScript windows;
  windows.then([](QWidget* groups) {
    EXPECT_EQ(groups->windowTitle(), u"Synchronize Groups"_s);
    auto* existing = groups->findChild<QTableWidget*>(u"LIST1"_s);
    auto* imported = groups->findChild<QTableWidget*>(u"LIST2"_s);
    auto* equal = groups->findChild<QPushButton*>(u"BUTTONEQUAL"_s);
    ASSERT_TRUE(existing && imported && equal);
    EXPECT_EQ(imported->rowCount(), 2);
    // Pairing stays disabled until a row is selected in both lists.
    EXPECT_FALSE(equal->isEnabled());
    existing->selectRow(0);  // Veterans
    imported->selectRow(0);  // Juniors
    EXPECT_TRUE(equal->isEnabled());
    click(groups, "BUTTONEQUAL");
    // LIST3 lists the pairs made so far, with the existing group's name in column 1.
    EXPECT_EQ(groups->findChild<QTableWidget*>(u"LIST3"_s)->item(0, 1)->text(), u"Veterans"_s);
    click(groups, "BUTTONDONE");
  });

  {
    DataFileImportWindow window(nullptr);
    type(&window, "IMPORTFILENAME", file);
    click(&window, "BUTTONSTARTIMPORT");

    // No script step is still pending, so the groups window did open and its step ran.
    EXPECT_EQ(windows.pending(), 0);
    EXPECT_EQ(label(&window, "INFOSTRING"), u"Finished!"_s);
    EXPECT_EQ(label(&window, "RECORDSIMPORTED"), u"2"_s);
    // Pairs are (file group, local group): Juniors maps to Veterans (1), and Seniors, left
    // unpaired, is stored as new group 2.
    EXPECT_EQ(exchange::groupXrefQueue(), (std::vector<exchange::GroupXref>{{1, 1}, {2, 2}}));
  }
  ASSERT_EQ(prompts_.shown().size(), 1u);
  EXPECT_EQ(prompts_.shown()[0].title, u"Question"_s);
  // The existing person comes first, then the one from the file.
  EXPECT_EQ(prompts_.shown()[0].text, u"Are these two subjects actually the same person?\n\nDora Birth: 07/04/1965"
                                      "\n\nand\n\nAnna Birth: 07/04/1965"_s);
  EXPECT_EQ(storedTexts("ATHLETE", "ATH:ATHNAME"), (QStringList{u"Dora"_s, u"Anna"_s}));
  EXPECT_EQ(storedTexts("Group", "GRO:GROUPDESCR"), (QStringList{u"Veterans"_s, u"Seniors"_s}));
  tables::TableAccess& tests = table("JumpTest1");
  ASSERT_TRUE(tests.open());
  QStringList stored;
  tests.setOrder(nullptr);
  while (tests.next())
    stored << u"%1:%2:%3"_s.arg(tests.record().get<int>(u"JUMP1:TESTNO"))
                  .arg(tests.record().get<int>(u"JUMP1:ATHID"))
                  .arg(tests.record().get<int>(u"JUMP1:GROUPNO"));
  tests.close();
  // Entries read TESTNO:ATHID:GROUPNO; answering No stored Anna as athlete 2, and each test was
  // moved to its local group.
  EXPECT_EQ(stored, (QStringList{u"1:2:1"_s, u"2:2:2"_s}));
  // Closing the window leaves no working copy and no pairs behind.
  EXPECT_FALSE(QFile::exists(exchange::importWorkingCopy()));
  EXPECT_TRUE(exchange::groupXrefQueue().empty());
}

// The stub records the filter string and returns a path, which should end up in the file name
// field.
TEST_F(DataFileImportTest, ChooserOffersTheTwelveKindsInOrderAndTheMenuReachesTheWindow) {
  QString offered;
  setImportFileChooser([&](QWidget*, const QString& title, const QString& folder, const QString& filter) {
    EXPECT_EQ(title, u"Choose a File"_s);
    EXPECT_TRUE(folder.endsWith(u"/export"_s));
    offered = filter;
    return u"/somewhere/Tests.MP5"_s;
  });
  DataFileImportWindow window(nullptr);
  click(&window, "LOOKUPFILE");
  EXPECT_EQ(textOf(&window, "IMPORTFILENAME"), u"/somewhere/Tests.MP5"_s);
  // Filters are joined by ";;", so splitting on it yields one entry per kind.
  const QStringList masks = offered.split(u";;"_s);
  ASSERT_EQ(masks.size(), 12);
  EXPECT_EQ(masks[0], u"Max power tests (*.MP5 *.mp5)"_s);
  EXPECT_EQ(masks[3], u"Jump tests (*.JM5 *.jm5)"_s);
  EXPECT_EQ(masks[11], u"Obsolete Advanced tests (*.AV5 *.av5)"_s);
  // Registering the file windows makes the import window reachable by its entry point name.
  provideFileWindows();
  EXPECT_TRUE(WindowEntryPoints::provided(u"DataFileImport"_s));
}

TEST_F(DataFileImportTest, AnUnknownKindIsToldAndNothingIsRead) {
  DataFileImportWindow window(nullptr);
  // With an empty file name the start button does nothing, not even a prompt.
  click(&window, "BUTTONSTARTIMPORT");  // no file chosen: nothing happens
  EXPECT_TRUE(prompts_.shown().empty());
  // The mixed-case "Mp5" extension is rejected with a message that names the file, and the status
  // text stays at its initial prompt.
  type(&window, "IMPORTFILENAME", home_.path(u"export/Data.Mp5"_s));
  click(&window, "BUTTONSTARTIMPORT");
  ASSERT_EQ(prompts_.shown().size(), 1u);
  EXPECT_TRUE(prompts_.shown()[0].text.startsWith(u"Data.Mp5 is not an exchange file"_s));
  EXPECT_EQ(label(&window, "INFOSTRING"), u"Select file to import data from"_s);
}

// Every file group matches an existing group by name, so the window pairs them itself and shows
// nothing.
TEST_F(DataFileImportTest, GroupWindowClosesByItselfWhenEveryFileGroupIsPaired) {
  ModalScript none;  // any window that opens fails the test
  ImportGroups({{4, u"Seniors"_s}, {2, u"Juniors"_s}}, {{1, u"Juniors"_s}, {2, u"Seniors"_s}}, nullptr);
  EXPECT_EQ(none.opened(), 0);
  // Pairs come out sorted by file group number, whatever the order of the input list.
  EXPECT_EQ(exchange::groupXrefQueue(), (std::vector<exchange::GroupXref>{{2, 1}, {4, 2}}));
  // The queue is shared, so it is emptied here to keep it out of other tests.
  exchange::groupXrefQueue().clear();
}

}  // namespace
}  // namespace kinovar::file_windows::testing
