// Writes small language tables for the tests, in the layout the program reads.
#pragma once
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

namespace kinovar::testing {

// One record; a null QVariant writes NULL, a QByteArray a BLOB.
using LanguageRow = std::pair<QVariant, QVariant>;

// Creates `path` with the table TP_ and the rows in order; `uniqueKey` false leaves out the key,
// as a hand-made file might.
void writeLanguageFile(const QString& path, const std::vector<LanguageRow>& rows, bool uniqueKey = true);
// Sets the stamp a table carries (SQLite's user_version).
void stampLanguageFile(const QString& path, int stamp);

}  // namespace kinovar::testing
