// The copy step of an import: the tests left after the checks, each with its rows, its new
// person, exercise, group, membership, reference level and EMG calibration project, in one transaction of the database
// and one savepoint per test.
#pragma once
#include "exchange/exchange_import.h"
#include "exchange/import_contents.h"
#include "exchange/own_table.h"

#include <map>
#include <memory>
#include <optional>

namespace kinovar::exchange {

class ImportCopy {
 public:
  ImportCopy(const ExchangeKind& kind, const ImportContents& contents, std::vector<IdPair>& personPairs,
             std::vector<IdPair>& exercisePairs, ImportDialogue& dialogue);

  // Copies the header rows `tests` (positions in the file's header twin, in storage order).
  void run(const std::vector<size_t>& tests, ImportOutcome& outcome);

  // "Test 12: <why>", the file's test number.
  static QString describe(const ExchangeKind& kind, const tables::Record& test, const QString& why);

 private:
  // Each step returns the reason the test cannot come in, empty when it went through.
  QString copyTest(const tables::Record& fileTest, QStringList& notes);
  // A person or exercise: its pair, else the file's record stored under a new number and paired.
  QString mapRegister(std::vector<IdPair>& pairs, const TwinRow* fileRecord, const QString& label, int32_t fileId,
                      int32_t& databaseId);
  QString mapPerson(int32_t fileId, int32_t& databaseId);
  QString mapExercise(int32_t fileId, int32_t& databaseId);
  QString importRefLevel(int32_t oldPerson, int32_t oldExercise, int32_t newPerson, int32_t newExercise);
  QString mapTestGroup(int32_t oldPerson, int32_t newPerson, int32_t& group, QStringList& notes);
  QString mapGroupAndLink(int32_t newPerson, int32_t& group, QStringList& notes);
  QString writeHeader(tables::Record test, int32_t& testNumber);
  QString writeChildren(int32_t oldTest, int32_t newTest);
  // A person or exercise number of `record` mapped by `step` and stored back, unless its field
  // cannot hold the mapped number (a packed field of five digits).
  using MapStep = QString (ImportCopy::*)(int32_t, int32_t&);
  QString mapNumber(const tables::FieldDef* field, tables::Record& record, MapStep step, int32_t& mapped);
  // The test's EMG calibration project: its pair, else the file's project stored under a new
  // number with its person and exercise mapped; a project the file lacks leaves the test without.
  QString mapProject(tables::Record& test, QStringList& notes);
  // Stores `record` as a new record of `table` numbered after the highest stored number.
  QString insertNumbered(OwnTable& table, const tables::Record& record, int32_t& number);
  OwnTable& table(const QString& label);

  const ExchangeKind& kind_;
  const ImportContents& contents_;
  std::vector<IdPair>& personPairs_;
  std::vector<IdPair>& exercisePairs_;
  std::vector<IdPair> projectPairs_;  // ProjectPairQueue: emptied with every run
  ImportDialogue& dialogue_;
  std::map<QString, std::unique_ptr<OwnTable>> tables_;
};

}  // namespace kinovar::exchange
