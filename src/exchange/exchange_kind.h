// What one kind of exchange file holds, as data: the writer and the import both read it, so a
// kind is added by describing it here and nowhere else.
//
// Tables are named by their database labels; each travels in the file as its twin ("ATHLETE"
// as "AthleteEXP"), with the same columns and keys.
#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace kinovar::exchange {

// How the import writes a test header: as it stands with the next test number (Add), or through
// the table layer's insert with its field rules (Insert). Both number it after the highest
// stored test number.
enum class HeaderWrite { Add, Insert };

// One table of the file and its twin's name there.
struct ExchangeTable {
  QString table;  // database label: "ATHLETE"
  QString twin;   // name in the file: "AthleteEXP"
};

// A table of rows that belong to one test header (the jumps of a jump test). Every row of a
// test is copied, whatever its further key values: a squat jump numbered 0 and a curve block
// numbered 0 are the test's data like any other row.
struct ChildTable {
  QString table;  // "JumpTest2"
  QString key;    // its key that begins with the test number: "JUMP2:KeyTestNo"
  HeaderWrite write = HeaderWrite::Insert;
};

struct ExchangeKind {
  QString extension{};    // "JM5", as written; the import also takes it in lower case
  QString chooserText{};  // "Jump tests"
  QString header{};       // the test header table: "JumpTest1"
  HeaderWrite headerWrite = HeaderWrite::Insert;
  QString testNumberField{};  // "JUMP1:TESTNO"
  QString testKey{};          // the header's unique key of the test number: "JUMP1:KeyTestNo"
  QString personField{};      // "JUMP1:ATHID"
  QString exerciseField{};    // empty: the kind's tests name no exercise (a packed decimal is read as its integer)
  QString groupField{};       // "JUMP1:GROUPNO"
  // Fields that are all equal when a test of the file is already in the database.
  QStringList duplicateFields{};
  std::vector<ChildTable> children{};
  // Every table of the file, in the order the writer creates them: the tests, their rows, then
  // what they refer to.
  std::vector<ExchangeTable> tables{};
  // File exercises are matched with the database's (by standard exercise or by asking).
  bool exerciseCheck = false;
  // The file carries the reference level of each test's person and exercise.
  bool referenceLevels = false;
  // A test without a group takes the first group of its person's memberships in the file.
  bool groupFromMembership = false;
  // The field of the test's EMG calibration project (the older kinds), empty for none; the file
  // then carries the projects the tests name, with their persons and exercises.
  QString projectField{};

  bool has(const QString& table) const;
  QString twinOf(const QString& table) const;
};

// Every kind this program reads, in the order the import's file chooser offers them. The last
// three (.IS5, .YO5, .AV5) hold tests of an older generation: only the import reads them.
const std::vector<ExchangeKind>& exchangeKinds();
// The kind of a file name: its last three characters, all upper or all lower case, among the
// kinds; null otherwise.
const ExchangeKind* kindOfFile(const QString& fileName);
const ExchangeKind* kindOfExtension(const QString& extension);

}  // namespace kinovar::exchange
