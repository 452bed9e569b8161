// The program's own help window: a help page shown on Qt's text browser, for a machine where no
// web browser takes the page. Its links lead to the other pages of the help folder; one window
// serves the whole program and shows each page asked for in turn.
#pragma once
#include <functional>

class QString;
class QWidget;

namespace kinovar {

// Shows the help page at `path` (a file of the help folder) in the help window, opening the
// window or bringing it to the front over the window the user works in (`dialogOwner()`, a modal
// one included), which owns it from then on; returns the window.
QWidget* showHelpWindow(const QString& path);

// Has the help viewer (platform/help_viewer.h) open pages in the desktop's browser, and in the
// help window where no browser takes them.
void installHelpWindow();

// Makes F1 in `window` call `show` (the window's help, as its Help button or menu item shows it).
void showHelpOnF1(QWidget* window, std::function<void()> show);

}  // namespace kinovar
