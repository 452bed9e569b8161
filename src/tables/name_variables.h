// File names held in process-wide variables: the standard exercises and the sports are shipped
// once per language, so their tables take the name of the current language's file. Start-up sets
// the language code once; a table reads its name each time it is opened, so a table opened after
// the code changed opens the other language's file.
#pragma once
#include <QString>

namespace kinovar::tables {

// The three-letter code of the language ("ENU", "DEU", ...); three blanks when the language has
// no reference tables of its own. Longer text is cut to three characters.
void setLanguageCode(const QString& code);
QString LanguageCode();

// "lang\STD" and "lang\SPO" followed by the language code (trailing blanks dropped, so a blank
// code names lang\STD and lang\SPO).
QString StdFileName();
QString SportFileName();

}  // namespace kinovar::tables
