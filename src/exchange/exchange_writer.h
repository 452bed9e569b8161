// The one writer of every exchange file: the tests of one kind, with the persons, exercises,
// groups, memberships and reference levels they refer to, into export/<name>.<KIND>.
#pragma once
#include "exchange/exchange_kind.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace kinovar::exchange {

// The file of an exchange name (GLO:EXCHANGENAME, "export\<name>"): <program folder>/export/
// <name>.<KIND>. Empty when the name is blank or would leave the export folder.
QString exchangeFilePath(const QString& exchangeName, const ExchangeKind& kind);

struct WriteOutcome {
  QString path;
  // Every table created and every record of every test written.
  bool complete = false;
  // What is missing from the file, one line each (tests or records not found, failed writes).
  QStringList problems;
  // The user cancelled (core/work_progress.h): the file is as it was before, or gone when it was
  // new.
  bool cancelled = false;
  // Nothing could be written (the file could not be made, or its transaction not committed: a
  // full disk): the file is as it was before, or gone when it was new.
  bool unchanged = false;
};

// A person's reference level for an exercise that a file takes whatever tests it holds.
struct LevelOf {
  int32_t person = 0;
  int32_t exercise = 0;
};

// Writes the tests (by test number, in the order given) into a file of `kind`; the file's tables
// of that kind are made anew, other tables in it stay. The tables and records go in one
// transaction: a cancelled export changes nothing, and neither does one whose file or tables
// cannot be made or whose transaction cannot be committed (a full disk), whose problem ("Error
// creating <table>: <code>, <text>") the caller tells in one message. A record not found or not
// written is noted among the problems and the rest is written all the same. Persons, exercises, groups, memberships and reference levels
// are written once, however many tests name them. `levels` are copied first, where stored, for a
// kind with reference levels, so the file has them even without a test.
WriteOutcome writeExchangeFile(const ExchangeKind& kind, const QString& exchangeName,
                               const std::vector<int32_t>& testNumbers, const std::vector<LevelOf>& levels = {});

}  // namespace kinovar::exchange
