// Keyboard focus in the framework's windows: Tab follows the controls as the layout shows them
// (not the order the code made them in), never stops on an entry that cannot be typed into, and a
// window opens on the first control the user can type in.
#pragma once
#include <QList>

class QLayout;
class QWidget;

namespace kinovar::browse_form {

// Whether the user can type into or operate `widget` with the keyboard now: enabled, Tab reaches
// it, and it is no read-only entry. Widgets on a tab page that is not shown count as shown.
bool takesTyping(const QWidget* widget);

// The widgets of `layout` that take the focus, in the layout's order (rows top to bottom, a row left
// to right), walking into nested layouts and into the layouts of container widgets.
QList<QWidget*> focusOrderOf(const QLayout* layout);

// Makes Tab visit `widgets` in that order.
void chainFocus(const QList<QWidget*>& widgets);

// Read-only entries of `window` take the focus by a click only, so Tab passes over them.
void keepReadOnlyEntriesOffTab(QWidget* window);

}  // namespace kinovar::browse_form
