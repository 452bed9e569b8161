// The process-wide values of the program (the GLO: variables) that the start-up settings fill and
// that windows on every logical thread read without a lock. The unit model and COM port
// (GLO:KVTYPE, GLO:COMPORT) belong to the link state, unitLink(); the language code and the
// reference table names (LanguageCode, SportFileName, StdFileName) to the table layer's name
// variables (tables/name_variables.h); the person, group and exercise drop lists with their
// choices (GLO:PERSONQUEUE ... GLO:PERSON) to dropLists() (lists/drop_lists.h).
#pragma once
#include <QString>
#include <cstdint>

namespace kinovar {

// The version this program is; a different stored `Version` starts the version check.
inline constexpr const char* kProgramVersion = "8.31";

struct GlobalData {
  int16_t loadUnit = 0;       // GLO:LOADUNIT: 2 pounds, anything else kilograms
  QString loadUnitText;       // GLO:LOADUNITTEXT: "lb" or "kg"
  int32_t languageId = 0;     // LanguageId: 0 English, 1 German, 2 Italian, 3 French, 4 Norwegian, 5 Swedish
  QString exportPath;         // GLO:EXPORTPATH: folder of the automatic exports
  QString programVersion;     // GLO:PROGRAMVERSION
  QString programFolder;      // the folder every declared file name is relative to
  QString languageFile;       // the language table loaded at start, blank for English
};

GlobalData& glo();
// Every text blank and every number 0, the drop lists empty, as before the first start-up step.
void resetGlobalData();

}  // namespace kinovar
