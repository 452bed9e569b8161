// Where the program's dialogs and message boxes stand: over the window the user is working in,
// owned by it, so that closing them leaves that window in front; and wide enough to show their
// titles whole.
#pragma once

class QString;
class QWidget;

namespace kinovar {

// The program's main window, the owner of last resort.
void setMainWindow(QWidget* window);

// The window a dialog or message box belongs to and opens over: the window the user is working
// in (the active one), else the topmost modal window, else `caller`, else the main window; null
// when none of them is shown.
QWidget* dialogOwner(QWidget* caller = nullptr);

// The width a window needs to show `title` whole beside the frame's buttons.
int titleBarWidth(const QString& title);

// Makes `window` at least as wide as its title needs beside the frame's buttons. Called when the
// window is shown, after its title was translated.
void fitTitle(QWidget* window);

}  // namespace kinovar
