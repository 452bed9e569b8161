// The calendars Qt draws (a form's date picker, a date box's pop-up) name their months and
// weekdays from a locale, not from the language table: each takes the locale of the program's
// language when it is first shown, while numbers and date orders keep the desktop's locale.
#pragma once

namespace kinovar {

// Every calendar widget shown from now on speaks the language of `languageId`, while its table is
// loaded.
void showCalendarsIn(int languageId);

}  // namespace kinovar
