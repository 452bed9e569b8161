// Translation of whole windows, reports and browse toolbars through TPStr (message boxes:
// translation/prompt_translation.h).
//
// A window is translated once, when its event loop starts, after the window has been prepared:
// the window framework calls TranslateWhenShown(window) when it builds a window (or
// TranslateWindow(window) from its first showEvent). Texts a window sets after that point it passes
// through TranslateString itself. Nothing is ever translated back.
//
// What is translated, per kind of control:
//   push button, check box, radio button, tool button ... text, status tip, tool tip
//   group box ......................................... title, status tip, tool tip
//   label ............................................. text; a label that shows a value (it has
//                                                        the property "picture") only its picture
//   line edit, spin box, editable combo box ........... "picture" property, status tip, tool tip
//   item view (list, table, tree) ..................... status tip, tool tip, column titles
//   tab bar ........................................... tab texts and tab tool tips
//   text edit ......................................... status tip, tool tip
//   menu, action (menu bar, tool bar, context menu) ... text, status tip, tool tip
// Window title first. Drop-down lists (combo boxes that cannot be edited), progress bars, frames,
// panels, pictures and custom widgets are not translated. Dialogs that are children of the window
// are windows of their own and are translated when they are shown.
#pragma once

class QWidget;

namespace kinovar {

// The dynamic property that carries the display picture of a value-showing control
// ("@s20", "@n6.2"); see core/picture.h.
inline constexpr const char* kPictureProperty = "picture";

// The dynamic property of an item model whose column titles are translated already: a window pass
// leaves them, since a translation read as English again can be another text (Italian "Data", the
// date, would become "Dati", data).
inline constexpr const char* kTitlesTranslatedProperty = "titlesTranslated";

// Translates `window` through TPStr::instance() (nothing when it is not initialised or
// switched off).
void TranslateWindow(QWidget* window);

// Translates `window` when it is first shown, once; then, its texts being final, gives its
// buttons distinct Alt letters (alt_letters.h) and makes it wide enough for its title
// (presenters/window_owner.h). The program's windows call this when they are built.
void TranslateWhenShown(QWidget* window);

}  // namespace kinovar
