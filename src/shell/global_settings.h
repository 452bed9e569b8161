// The global settings at start: read from the settings subkey "Globals", they choose the unit
// model and bring the link up, set the load unit, load the user's language and fill the fixed
// texts. Later only the setup windows and the COM port choice change them.
#pragma once
#include <QString>

class QWidget;

namespace kinovar {

inline constexpr const char* kGlobalsKey = "Globals";

// "ENU" for English, "DEU", "ITA", "NOR"; blank (three spaces) for French, Swedish and any
// other value, so those share the reference tables without a code.
QString languageCodeFor(int languageId);
// The declared name of the language table, "lang\deu.tps" ...; empty for English and for
// values without a language.
QString languageTableFor(int languageId);

// The whole step, run once while the main frame opens; dialogs it opens take `frame` as parent.
void applyGlobalSettings(QWidget* frame);

}  // namespace kinovar
