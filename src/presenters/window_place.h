// Where a window stands on the screen: inside the screen's available area with its title bar, so it
// can always be moved and its buttons reached, whatever place and size it kept from last time and
// however small the screen is now.
#pragma once
#include <QMargins>
#include <QRect>

class QWidget;

namespace kinovar {

// The client rectangle `kept` (a window without its frame) moved, and shrunk where it must be, so
// that the window with its `frame` stands inside `available`. An empty `available` changes nothing.
// A window's frame is reckoned at least a usual title bar and border (the window system may tell
// the frame only after it has placed the window).
QRect placeInside(const QRect& kept, const QMargins& frame, const QRect& available);

// Gives `window` the client rectangle `kept` inside the available area of the screen it is on
// (placeInside, with the window's frame as far as it is known yet).
void placeWindow(QWidget* window, const QRect& kept);

// From now on, each time `window` is shown, again once the window system has put its frame around
// it, and whenever its size changes, a window whose frame reaches past its screen's available area
// is moved in, and one larger than that area made to fit (a move by the user is left alone).
void keepOnScreen(QWidget* window);

// keepOnScreen for every window and dialog of the program, given the first time each is shown;
// installed with the presenters, so no window needs to ask for it.
void keepEveryWindowOnScreen();

}  // namespace kinovar
