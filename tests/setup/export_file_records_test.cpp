/*
 * Tests AddMissingExportFileRecords, which returns how many blank records it added to
 * ExcersiseExportFile. The fixture helpers write and read that table directly, keyed by exercise
 * number. The tests check that only exercises without a record get one, that existing names
 * survive, that a second call adds nothing, and that no prompt appears.
 */
#include "setup/export_file_records.h"
#include "support/register_fixture.h"

#include <set>

namespace kinovar::testing {
namespace {

class ExportFileRecords : public RegisterFixture {
 protected:
  // The stored records as exercise number -> first file name.
  std::map<int, QString> records() {
    // Scans every record into a map from EXPFILE:ID to the first file name, then closes the table.
    std::map<int, QString> stored;
    tables::TableAccess& files = table("ExcersiseExportFile");
    files.scan([&](tables::Record& r) {
      stored[r.get<int>(u"EXPFILE:ID")] = r.text(files.field(u"EXPFILE:FILENAME1"));
      return true;
    });
    files.close();
    return stored;
  }
  void fileRecord(int exercise, const QString& name) {
    tables::TableAccess& files = table("ExcersiseExportFile");
    // The record buffer is cleared first so no field from an earlier read is carried into the
    // insert.
    files.record().clear();
    ASSERT_TRUE(files.insert(tables::Prompting::Silent));
    files.record().set(files.field(u"EXPFILE:ID"), exercise);
    files.record().setText(files.field(u"EXPFILE:FILENAME1"), name);
    ASSERT_TRUE(files.update(tables::Prompting::Interactive));
    files.close();
  }
};

TEST_F(ExportFileRecords, EveryExerciseGetsABlankRecordByItsNumber) {
  for (int i = 1; i <= 5; ++i) exercise(QStringLiteral("Exercise %1").arg(i), 1);
  fileRecord(1, QStringLiteral("one.txt"));
  fileRecord(2, QStringLiteral("two.txt"));
  fileRecord(4, QStringLiteral("four.txt"));
  // A record read earlier on this thread leaves its names in the thread's buffer.
  tables::TableAccess& files = table("ExcersiseExportFile");
  // Fetching exercise 4 leaves "four.txt" in the buffer; records added later for 3 and 5 must
  // still come out blank.
  files.record().set(files.field(u"EXPFILE:ID"), 4);
  ASSERT_TRUE(files.fetch(files.key(u"EXPFILE:KeyId")));

  // Five exercises and records for 1, 2 and 4 mean two are missing, 3 and 5.
  EXPECT_EQ(AddMissingExportFileRecords(), 2);
  EXPECT_EQ(records(), (std::map<int, QString>{
                           {1, "one.txt"}, {2, "two.txt"}, {3, ""}, {4, "four.txt"}, {5, ""}}));
  EXPECT_EQ(AddMissingExportFileRecords(), 0);
  EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(ExportFileRecords, EqualCountsDoNotHideANewExercise) {
  // After "gone" is deleted and "New" is added there are two exercises and two records. Equal
  // counts must not be taken to mean nothing is missing.
  const int gone = exercise(QStringLiteral("Deleted later"), 1);
  const int first = exercise(QStringLiteral("Kept"), 1);
  fileRecord(first, QStringLiteral("kept.txt"));
  fileRecord(gone, QStringLiteral("gone.txt"));
  tables::TableAccess& machines = table("MACHINE");
  machines.record().set(machines.field(u"MAC:MACHINEID"), gone);
  ASSERT_TRUE(machines.fetch(machines.key(u"MAC:MachineIdKey")));
  ASSERT_TRUE(machines.remove(tables::Prompting::Interactive));
  const int added = exercise(QStringLiteral("New"), 1);
  // Guards the case: if the new exercise reused the deleted number, its record would already
  // exist.
  ASSERT_NE(added, gone);

  EXPECT_EQ(AddMissingExportFileRecords(), 1);
  // The record of the deleted exercise stays: nothing is lost.
  EXPECT_EQ(records(), (std::map<int, QString>{{first, "kept.txt"}, {gone, "gone.txt"}, {added, ""}}));
}

}  // namespace
}  // namespace kinovar::testing
