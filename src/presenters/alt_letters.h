// Alt letters of a window's buttons. A window's own texts, and even more their translations, can
// give two buttons the same letter ("&Change" and "&Close"), and then Alt+C presses neither; so
// each window's buttons get distinct letters once its texts are final.
#pragma once
#include <QChar>
#include <QString>

class QWidget;

namespace kinovar {

// The letter after the single '&' of a caption, upper case; a null QChar when there is none.
QChar altLetter(const QString& caption);

// Makes the Alt letters of the shown push buttons of `window` distinct, also from the menus of its
// menu bar: a button keeps its letter while it is free, otherwise it takes the first free letter
// of its caption (or none when every one is taken). A button without a letter gets none.
void GiveDistinctAltLetters(QWidget* window);

}  // namespace kinovar
