/*
 * Imports an exchange file into the database. ExchangeImport::run builds a fresh ImportRun, which
 * first works out the kind from the file name. It copies the chosen file to a working copy,
 * accepts it through openForeign and reads its contents. Damaged and already stored tests are
 * dropped. Persons, exercises (when the kind asks) and groups are then matched with the user
 * through the dialogue, and the pairs are kept on ExchangeImport. ImportCopy finally copies the
 * remaining tests. outcome_ collects how the run ended, its message, the duplicate count and the
 * tests listed as left out.
 */
#include "exchange/exchange_import.h"

#include "translation/tp_str.h"
#include "exchange/import_contents.h"
#include "exchange/import_copy.h"
#include "exchange/own_table.h"
#include "platform/program_folder.h"

#include <QFile>
#include <QFileInfo>
#include <set>

namespace kinovar::exchange {

using tables::Record;

namespace {

// The duplicate fields of a test, compared exactly (reals included).
using TestIdentity = std::vector<double>;

// Each duplicate field is read as a number in order; the set compares the vectors element by
// element, so 1.0 and 1.0000001 count as different tests.
TestIdentity identityOf(const Record& test, const QStringList& fields) {
  TestIdentity identity;
  for (const QString& f : fields) identity.push_back(test.number(test.table().field(f)));
  return identity;
}

std::set<TestIdentity> storedTests(const ExchangeKind& kind) {
  std::set<TestIdentity> stored;
  OwnTable header(kind.header);
  // When the header table does not open the set stays empty, so no test counts as a duplicate.
  if (header->open())
    header->scan([&](Record& test) {
      stored.insert(identityOf(test, kind.duplicateFields));
      return true;
    });
  return stored;
}

// A database register read once, in storage order.
std::vector<Record> storedRecords(const QString& label) {
  std::vector<Record> records;
  OwnTable table(label);
  // A table that does not open gives an empty list; each scanned record is pushed as its own
  // element.
  if (table->open())
    table->scan([&](Record& r) {
      records.push_back(r);
      return true;
    });
  return records;
}

QString nameOf(const QString& chosenFile) { return QFileInfo(chosenFile).fileName(); }

}  // namespace

QString importWorkingCopy() { return ProgramFolder::resolve(QStringLiteral("data\\ImpTst.Tmp")); }

void removeImportWorkingCopy() { QFile::remove(importWorkingCopy()); }

// The steps of one run, each on the state the run keeps.
class ImportRun {
 public:
  ImportRun(ExchangeImport& import, ImportDialogue& dialogue) : import_(import), dialogue_(dialogue) {}

  ImportOutcome run(const QString& chosenFile) {
    // The cross references and the person and exercise pairs of an earlier run are cleared before
    // anything can fail.
    groupXrefQueue().clear();
    import_.personPairs_.clear();
    import_.exercisePairs_.clear();
    kind_ = kindOfFile(chosenFile);
    // A blank chosen name gives an empty message, so nothing is reported.
    if (!kind_) return refuse(ImportOutcome::Ended::NotStarted, unknownKind(chosenFile));
    if (!readFile(chosenFile)) return outcome_;
    removeDuplicates();
    // Nothing is left to copy. Only duplicates with nothing listed ends as AllDuplicates; two
    // duplicates plus one damaged test ends as NotRead.
    if (tests_.empty()) {
      if (outcome_.duplicates > 0 && outcome_.listed.isEmpty()) {
        dialogue_.info(QStringLiteral("All tests already in database"));
        outcome_.ended = ImportOutcome::Ended::AllDuplicates;
      } else {
        outcome_.ended = ImportOutcome::Ended::NotRead;
        outcome_.message = QStringLiteral("%1 holds no test to import.").arg(nameOf(chosenFile));
      }
      return outcome_;
    }
    matchPersons();
    if (kind_->exerciseCheck) matchExercises();
    matchGroups();
    dialogue_.info(QStringLiteral("Importing..."));
    ImportCopy copy(*kind_, contents_, import_.personPairs_, import_.exercisePairs_, dialogue_);
    // copy.run sets how the run ended; "Finished!" is shown only when it reports Copied.
    copy.run(tests_, outcome_);
    if (outcome_.ended == ImportOutcome::Ended::Copied) dialogue_.info(QStringLiteral("Finished!"));
    return outcome_;
  }

 private:
  ImportOutcome refuse(ImportOutcome::Ended ended, const QString& message) {
    outcome_.ended = ended;
    outcome_.message = message;
    return outcome_;
  }

  static QString unknownKind(const QString& chosenFile) {
    // A blank name comes from a cancelled chooser.
    if (chosenFile.trimmed().isEmpty()) return {};  // a cancelled chooser: nothing to do
    return translated("%1 is not an exchange file: its name must end in one of the exchange "
                      "kinds (such as .JM5 or .jm5).")
        .arg(nameOf(chosenFile));
  }

  // The kind of the working copy when its name says another: its tables are another kind's.
  const ExchangeKind* actualKind() const {
    // Every other kind is tried on the working copy; the first one that accepts it and holds its
    // own header twin is named.
    for (const ExchangeKind& other : exchangeKinds()) {
      ExchangeFile probe;
      if (&other != kind_ && probe.openForeign(importWorkingCopy(), other) == ExchangeFile::Verdict::Accepted &&
          probe.hasTwin(other.twinOf(other.header)))
        return &other;
    }
    return nullptr;
  }

  // The working copy made afresh (one a killed run left is replaced), checked and read whole.
  bool readFile(const QString& chosenFile) {
    // A working copy left behind is removed first, since QFile::copy does not overwrite an
    // existing file.
    removeImportWorkingCopy();
    if (!QFile::copy(chosenFile, importWorkingCopy())) {
      refuse(ImportOutcome::Ended::NotRead, QStringLiteral("The file %1 could not be read.").arg(chosenFile));
      return false;
    }
    ExchangeFile file;
    const QString twin = kind_->twinOf(kind_->header);
    const QString holdsNone =
        translated("%1 holds no %2 (no table %3)").arg(nameOf(chosenFile), kind_->chooserText, twin);
    // Checks run in order: the file must be an exchange file of this kind, hold the header twin,
    // and read whole. The first failure sets the message.
    if (file.openForeign(importWorkingCopy(), *kind_) != ExchangeFile::Verdict::Accepted) {
      const ExchangeKind* other = actualKind();
      refuse(ImportOutcome::Ended::NotRead,
             other ? holdsNone + translated(": it is a file of %1.").arg(other->chooserText)
                   : translated("%1 is not an exchange file.").arg(nameOf(chosenFile)));
    } else if (!file.hasTwin(twin)) {
      refuse(ImportOutcome::Ended::NotRead, holdsNone + u'.');
    } else if (!contents_.read(file, *kind_)) {
      refuse(ImportOutcome::Ended::NotRead, QStringLiteral("%1 could not be read: %2").arg(nameOf(chosenFile), file.errorText()));
    }
    // The working copy is removed on every path once it was made; success is a run with no message
    // set.
    file.close();
    removeImportWorkingCopy();
    return outcome_.message.isEmpty();
  }

  void removeDuplicates() {
    dialogue_.info(QStringLiteral("Checking for duplicate Tests"));
    const std::set<TestIdentity> stored = storedTests(*kind_);
    const auto& tests = contents_.of(kind_->header);
    for (size_t i = 0; i < tests.size(); ++i) {
      // Damaged tests are listed as left out, stored ones counted with a running total, and the
      // rest kept by row index.
      if (tests[i].damaged) {
        outcome_.listed << ImportCopy::describe(*kind_, tests[i].record, QStringLiteral("a value of it is damaged"));
      } else if (stored.contains(identityOf(tests[i].record, kind_->duplicateFields))) {
        dialogue_.duplicatesFound(++outcome_.duplicates);
      } else {
        tests_.push_back(i);
      }
    }
  }

  void matchPersons() {
    dialogue_.info(QStringLiteral("Checking for possible duplicate Persons"));
    const std::vector<Record> stored = storedRecords(QStringLiteral("ATHLETE"));
    // Who can be the same person: equal birth date and sex.
    std::multimap<std::pair<int32_t, int32_t>, const Record*> byBirthAndSex;
    for (const Record& r : stored)
      byBirthAndSex.emplace(std::pair{r.get<int32_t>(u"ATH:BIRTH"), r.get<int32_t>(u"ATH:SEX")}, &r);
    for (const TwinRow& row : contents_.of(QStringLiteral("ATHLETE"))) {
      if (row.damaged) continue;
      const Record& file = row.record;
      const auto [from, to] =
          byBirthAndSex.equal_range({file.get<int32_t>(u"ATH:BIRTH"), file.get<int32_t>(u"ATH:SEX")});
      // Each stored person the user confirms adds a pair, so one file person may pair with
      // several.
      for (auto it = from; it != to; ++it)
        if (dialogue_.samePerson(*it->second, file))
          import_.personPairs_.push_back({file.get<int32_t>(u"ATH:ATHID"), it->second->get<int32_t>(u"ATH:ATHID")});
    }
  }

  void matchExercises() {
    dialogue_.info(QStringLiteral("Checking for possible duplicate Exercises"));
    const std::vector<Record> stored = storedRecords(QStringLiteral("MACHINE"));
    for (const TwinRow& row : contents_.of(QStringLiteral("MACHINE"))) {
      if (row.damaged) continue;
      const Record& file = row.record;
      const int32_t standard = file.get<int32_t>(u"MAC:STDMACHINEID");
      for (const Record& db : stored) {
        // An exercise derived from a standard exercise is that exercise, whatever its name.
        const bool same = standard >= 2 ? db.get<int32_t>(u"MAC:STDMACHINEID") == standard
                          : db.get<int32_t>(u"MAC:MACHINETYPE") == file.get<int32_t>(u"MAC:MACHINETYPE") &&
                                db.get<int32_t>(u"MAC:BODYWEIGHTPERCENT") == file.get<int32_t>(u"MAC:BODYWEIGHTPERCENT") &&
                                dialogue_.sameExercise(db, file);
        if (same)
          import_.exercisePairs_.push_back({file.get<int32_t>(u"MAC:MACHINEID"), db.get<int32_t>(u"MAC:MACHINEID")});
      }
    }
  }

  void matchGroups() {
    dialogue_.info(QStringLiteral("Checking for possible duplicate Groups"));
    const auto& fileGroups = contents_.of(QStringLiteral("Group"));
    // A file without groups never asks the user about groups.
    if (fileGroups.empty()) return;
    std::vector<GroupRow> database, file;
    for (const Record& r : storedRecords(QStringLiteral("Group")))
      database.push_back({r.get<int32_t>(u"GRO:GROUPNO"), r.text(r.table().field(u"GRO:GROUPDESCR"))});
    // Damaged file groups are not offered.
    for (const TwinRow& row : fileGroups)
      if (!row.damaged)
        file.push_back({row.record.get<int32_t>(u"GRO:GROUPNO"), row.record.text(row.record.table().field(u"GRO:GROUPDESCR"))});
    dialogue_.synchroniseGroups(std::move(database), std::move(file));
  }

  ExchangeImport& import_;
  ImportDialogue& dialogue_;
  const ExchangeKind* kind_ = nullptr;
  ImportContents contents_;
  std::vector<size_t> tests_;  // rows of the header twin left to copy
  ImportOutcome outcome_;
};

// A fresh ImportRun per call starts with empty contents, tests and outcome.
ImportOutcome ExchangeImport::run(const QString& chosenFile) { return ImportRun(*this, dialogue_).run(chosenFile); }

}  // namespace kinovar::exchange
