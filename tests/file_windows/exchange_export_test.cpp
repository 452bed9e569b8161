// The exchange export step: the name asked afresh, the marked tests written in list order, what
// is missing told once; and the file read back by plain SQL and by the import.
#include "file_windows/exchange_export.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "exchange/import_fixture.h"
#include "file_windows/export_names.h"
#include "support/records_fixture.h"
#include "tables/raw_curve_blocks.h"

namespace kinovar::file_windows::testing {
namespace {

using namespace Qt::StringLiterals;
using kinovar::testing::ModalScript;

class ExchangeExportStep : public exchange::testing::ImportFixture {
 protected:
  // An advanced test of `person` with `blocks` raw curve blocks on each of two channels.
  int32_t advancedTest(int person, int exercise, int group, int day, int blocks) {
    const int32_t test = ++lastTest_;
    tables::TableAccess& headers = table("Advanced1");
    tables::Record& header = headers.record();
    header.clear();
    header.set(u"ADV1:TESTNO", test);
    header.set(u"ADV1:SUBJECTIDCODE", person);
    header.set(u"ADV1:EXERCISENO", exercise);
    header.set(u"ADV1:GROUPNO", group);
    header.set(u"ADV1:DATE", day);
    header.set(u"ADV1:TIME", 360000);
    header.setText(headers.field(u"ADV1:TESTDESCR"), u"Squat"_s);
    EXPECT_TRUE(headers.insert(tables::Prompting::Silent)) << headers.errorText().toStdString();
    tables::RawCurveBlocks curves(table("Advanced2"));
    for (int16_t code : {int16_t(1), int16_t(14)})
      for (int b = 1; b <= blocks; ++b) {
        const std::vector<uint16_t> words(tables::kBlockSamples, uint16_t(test * 1000 + code * 10 + b));
        EXPECT_TRUE(curves.append(test, b, code, words));
      }
    return test;
  }

  // Answers the name dialog with `name`, or cancels it when `name` is empty.
  static void nameDialog(ModalScript& script, const QString& name) {
    script.then([name](QWidget* dialog) {
      if (name.isEmpty()) {
        dialog->close();  // the close box: no name given
        return;
      }
      kinovar::testing::type(dialog, "FILENAME", name);
      kinovar::testing::click(dialog, "BUTTONOK");
    });
  }

 private:
  int32_t lastTest_ = 0;
};

TEST_F(ExchangeExportStep, WritesTheMarkedTestsWithTheirPersonOnceAndNamesWhatIsMissing) {
  const int anna = person(u"Anna"_s);
  const int juniors = group(u"Juniors"_s);
  member(juniors, anna);
  const int squat = exercise(u"Squat"_s, 1);
  const int32_t first = advancedTest(anna, squat, juniors, 81000, 3);
  const int32_t second = advancedTest(anna, squat, 0, 81001, 2);
  const int32_t deleted = advancedTest(anna, squat, 0, 81002, 1);
  tables::TableAccess& headers = table("Advanced1");
  headers.record().clear();
  headers.record().set(u"ADV1:TESTNO", deleted);
  ASSERT_TRUE(headers.fetch(headers.key(u"ADV1:KeyTestNo")));
  ASSERT_TRUE(headers.remove(tables::Prompting::Silent));  // deleted after the list was filled

  {
    ModalScript script;
    nameDialog(script, u"squad"_s);
    EXPECT_TRUE(ExportAdvancedExchange({second, first}));
  }
  const QString file = exportPath(u"squad.AD5"_s);
  EXPECT_EQ(rows(file, u"AthleteEXP"_s), 1);
  EXPECT_EQ(rows(file, u"MachineEXP"_s), 1);
  EXPECT_EQ(rows(file, u"GroupEXP"_s), 1);
  EXPECT_EQ(rows(file, u"Group2EXP"_s), 1);
  EXPECT_EQ(sqlValue(file, u"SELECT group_concat(TESTNO) FROM (SELECT TESTNO FROM Advanced1EXP ORDER BY rowid)"_s),
            QVariant(u"%1,%2"_s.arg(second).arg(first)));  // in list order
  EXPECT_EQ(rows(file, u"Advanced2EXP"_s), 2 * 3 + 2 * 2);
  ASSERT_EQ(prompts.shown().size(), 1u);
  EXPECT_EQ(prompts.shown()[0].text, u"The file %1 was written."_s.arg(file));

  // The same name again with the deleted test marked: written without it, and it is named.
  {
    ModalScript script;
    nameDialog(script, u"squad"_s);
    EXPECT_FALSE(ExportAdvancedExchange({first, deleted}));
  }
  EXPECT_EQ(rows(file, u"Advanced1EXP"_s), 1);
  ASSERT_EQ(prompts.shown().size(), 2u);
  EXPECT_TRUE(prompts.shown()[1].text.contains(u"squad.AD5"_s)) << prompts.shown()[1].text.toStdString();
  EXPECT_TRUE(prompts.shown()[1].text.contains(u"Test %1 not found"_s.arg(deleted))) << prompts.shown()[1].text.toStdString();

  // A cancelled name writes nothing: the earlier file stays as it was, and no ".AD5" appears.
  QFile earlier(file);
  ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
  const QByteArray before = earlier.readAll();
  earlier.close();
  {
    ModalScript script;
    nameDialog(script, QString());
    EXPECT_FALSE(ExportAdvancedExchange({second}));
  }
  ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
  EXPECT_EQ(earlier.readAll(), before);
  EXPECT_EQ(exchangeName(), QString());
  EXPECT_FALSE(QFile::exists(exportPath(u".AD5"_s)));
  EXPECT_FALSE(QFile::exists(home.path(u".AD5"_s)));
  EXPECT_EQ(prompts.shown().size(), 2u);
}

// A full disk (the file's journal on /dev/full, which takes no byte): the earlier file stays as
// it was and the failure is told in one message, not one per table.
TEST_F(ExchangeExportStep, AFullDiskKeepsTheEarlierFileAndIsToldOnce) {
  const int anna = person(u"Anna"_s);
  const int squat = exercise(u"Squat"_s, 1);
  const int32_t test = advancedTest(anna, squat, 0, 81000, 2);
  {
    ModalScript script;
    nameDialog(script, u"squad"_s);
    ASSERT_TRUE(ExportAdvancedExchange({test}));
  }
  const QString file = exportPath(u"squad.AD5"_s);
  QFile earlier(file);
  ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
  const QByteArray before = earlier.readAll();
  earlier.close();
  const QString journal = file + u"-journal"_s;
  ASSERT_TRUE(QFile::link(u"/dev/full"_s, journal));
  {
    ModalScript script;
    nameDialog(script, u"squad"_s);
    EXPECT_FALSE(ExportAdvancedExchange({test}));
  }
  QFile::remove(journal);
  ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
  EXPECT_EQ(earlier.readAll(), before);
  ASSERT_EQ(prompts.shown().size(), 2u);  // "written", then the one failure
  const QString told = prompts.shown()[1].text;
  EXPECT_TRUE(told.startsWith(u"The exchange file was not written; an earlier file of the name is kept: "_s)) << told.toStdString();
  EXPECT_TRUE(told.contains(u"squad.AD5"_s)) << told.toStdString();
  EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files), QStringList{u"squad.AD5"_s});
}

TEST_F(ExchangeExportStep, TheFileComesInWholeThroughTheImport) {
  // Written from a program folder of its own, imported into this one, which is empty.
  const QString file = home.path(u"incoming/team.AD5"_s);
  {
    kinovar::testing::TempHome source;
    QDir(source.root()).mkpath(u"data"_s);
    const int anna = person(u"Anna"_s), bert = person(u"Bert"_s);
    const int juniors = group(u"Juniors"_s), seniors = group(u"Seniors"_s);
    member(juniors, anna);
    member(seniors, anna);
    member(juniors, bert);
    const int squat = exercise(u"Squat"_s, 1);
    const std::vector<int32_t> marked{advancedTest(anna, squat, seniors, 81000, 2),
                                      advancedTest(bert, squat, juniors, 81001, 3),
                                      advancedTest(anna, squat, 0, 81002, 1)};
    ModalScript script;
    nameDialog(script, u"team"_s);
    ASSERT_TRUE(ExportAdvancedExchange(marked)) << (prompts.shown().empty() ? std::string() : prompts.shown().back().text.toStdString());
    EXPECT_TRUE(QFile::copy(source.path(u"export/team.AD5"_s), file));
    context.releaseSlots();
    tables::Databases::closeAll();
    EXPECT_TRUE(QFile::copy(source.path(u"data/kinovar.db"_s), sourceDatabase()));
  }
  table("ATHLETE");  // the empty database made
  context.releaseSlots();
  const QString before = keepTarget();
  const exchange::ImportOutcome outcome = import(file);
  ASSERT_EQ(outcome.ended, exchange::ImportOutcome::Ended::Copied) << outcome.message.toStdString();
  EXPECT_EQ(outcome.imported, 3);
  EXPECT_EQ(independentCheck(u"AD5"_s, file, before), QString());
}

}  // namespace
}  // namespace kinovar::file_windows::testing
