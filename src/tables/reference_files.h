// The reference tables shipped in the lang folder: the standard exercises and the sports of each
// language (lang\STD and lang\SPO followed by the language code), the pictures of the standard
// exercises (lang\STDPic.tps) and the level table of the shuttle run (lang\shutdat.dat,
// shuttle_levels.h). The first start creates every one that is missing or holds no records,
// through the table layer and the tables' own declarations; a file with records is never touched.
#pragma once
#include "tables/declaration.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace kinovar::tables {

// The language codes that name reference files: one per language the settings offer a code for,
// and the blank code of the languages that have none (their files are lang\STD and lang\SPO).
const QStringList& referenceLanguageCodes();

// Creates the missing or empty reference files in the program folder. The tables STDMachine, Sport,
// STDMacPic and ShuttleData are taken from `declarations` (the whole catalogue by default). Returns false with a
// reason when a file cannot be written; a half-written file is removed, so the next start tries
// again.
bool installReferenceTables(QString* error = nullptr);
bool installReferenceTables(const std::vector<TableDecl>& declarations, QString* error);

}  // namespace kinovar::tables
