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
// Without a unit model it asks for one. The unit link comes up apart, once the frame is painted.
void applyGlobalSettings(QWidget* frame);

// Brings the unit link up by the model: the serial unit's reset and its COM port (chosen first
// when none is stored), or the USB unit. The steps run on the link worker; a link that does not
// come up is said once its open has ended.
void bringUnitLinkUp(QWidget* frame);

}  // namespace kinovar
