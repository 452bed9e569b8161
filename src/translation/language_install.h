// The language tables the program ships (lang\deu.tps ... lang\swe.tps, made at build time from
// lang/texts/*.po) and their installation into the program folder at start.
#pragma once
#include <QString>
#include <vector>

#include "platform/shipped_files.h"

namespace kinovar {

// The shipped tables, compiled into the program.
const std::vector<ShippedFile>& shippedLanguageTables();

// The stamp a language table carries in SQLite's user_version (0 when the file is missing, is no
// database or holds no language table), and whether it holds any record.
struct LanguageTableState {
  int stamp = 0;
  bool hasRecords = false;
};
LanguageTableState languageTableState(const QString& path);
LanguageTableState languageTableState(const ShippedFile& file);

// Writes each shipped table whose installed copy is missing, holds no records (a table opened
// while missing was created empty) or carries another stamp (a table of another build). The copy
// is written beside the table and renamed over it, so a table is never left half written. False
// with a reason when a table cannot be written.
bool installLanguageTables(const std::vector<ShippedFile>& tables, QString* error);
bool installLanguageTables(QString* error = nullptr);

}  // namespace kinovar
