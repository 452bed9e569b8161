// One import of an exchange file into the database: the tests the database does not hold yet,
// with the persons, exercises, groups, memberships and reference levels they refer to, numbered
// after the database's own, every reference rewritten to the numbers actually stored.
//
// The chosen file is never touched: it is copied to a working copy in data/ and read from
// there, whole, once. Every question is asked before anything is written; the copy is one
// transaction, each test a savepoint of it, so a test that cannot be written whole is left out
// with the new persons, groups and pairs made for it, and a killed process stores nothing.
#pragma once
#include "exchange/exchange_kind.h"
#include "exchange/group_pairing.h"
#include "tables/record.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace kinovar::exchange {

// What the run asks the user and tells as it goes; the import window answers with message
// boxes and the group synchronisation window, tests with a script.
class ImportDialogue {
 public:
  virtual ~ImportDialogue() = default;
  // The file person and the database person (same birth date and sex) are one person.
  virtual bool samePerson(const tables::Record& database, const tables::Record& file) = 0;
  // The file exercise and the database exercise (same type and share of body weight) are one.
  virtual bool sameExercise(const tables::Record& database, const tables::Record& file) = 0;
  // Pairs file groups with database groups into groupXrefQueue() (emptied before).
  virtual void synchroniseGroups(std::vector<GroupRow> database, std::vector<GroupRow> file) = 0;
  // The progress line (untranslated) and the counters.
  virtual void info(const QString& line) { (void)line; }
  virtual void duplicatesFound(int count) { (void)count; }
  virtual void imported(int count) { (void)count; }
};

// One row of PersonPairQueue or ExercisePairQueue.
struct IdPair {
  int32_t file = 0;
  int32_t database = 0;
};

struct ImportOutcome {
  enum class Ended {
    NotStarted,       // no exchange kind: nothing read
    NotRead,          // the file could not be copied or is not an exchange file of its kind
    AllDuplicates,    // every test of the file is in the database already
    Copied,           // the copy ran (some tests may be listed as left out)
    NotStored,        // the copy could not be stored: nothing of it is in the database
  };
  Ended ended = Ended::NotStarted;
  int duplicates = 0;
  int imported = 0;
  // A message for the user when the run could not go on (names the file).
  QString message;
  // Tests left out, and tests that came in without their group, one line each.
  QStringList listed;
};

// The working copy's file: data/ImpTst.Tmp in the program folder.
QString importWorkingCopy();
// Removes the working copy; a missing file is no error.
void removeImportWorkingCopy();

class ExchangeImport {
 public:
  explicit ExchangeImport(ImportDialogue& dialogue) : dialogue_(dialogue) {}

  // Imports `chosenFile` (its kind from its extension). The pair queues are rebuilt and
  // groupXrefQueue() emptied on every run.
  ImportOutcome run(const QString& chosenFile);

  const std::vector<IdPair>& personPairs() const { return personPairs_; }
  const std::vector<IdPair>& exercisePairs() const { return exercisePairs_; }

 private:
  friend class ImportRun;
  ImportDialogue& dialogue_;
  std::vector<IdPair> personPairs_;
  std::vector<IdPair> exercisePairs_;
};

}  // namespace kinovar::exchange
