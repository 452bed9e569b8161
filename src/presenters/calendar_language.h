// The calendars Qt draws (a form's date picker, a date box's pop-up) name their months and
// weekdays from a locale, not from the language table: each takes the locale of the program's
// language when it is first shown, while numbers and date orders keep the desktop's locale.
#pragma once
#include <QLocale>

namespace kinovar {

// The locale of a LanguageId (1 German, 2 Italian, 3 French, 4 Norwegian Bokmål, 5 Swedish); for 0
// and any other value English, the desktop's own when it is English.
QLocale languageLocale(int languageId);

// Every calendar widget shown from now on speaks the language of `languageId`, while its table is
// loaded.
void showCalendarsIn(int languageId);

}  // namespace kinovar
