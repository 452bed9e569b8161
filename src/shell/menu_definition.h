// The main frame's menu as data: one row per item, in the order it stands, so the frame builds
// it in one loop and tests read what each item does.
#pragma once
#include <QString>
#include <vector>

namespace kinovar {

enum class MenuAction {
  Menu,          // a menu on the bar, or a submenu
  Separator,
  Call,          // the window is called directly on the frame's logical thread
  Thread,        // the window starts on a logical thread of its own
  Exit,          // closes the frame
  HelpContents,  // the help file's table of contents
};

struct MenuItem {
  int control;            // the item's number; 0 for a separator
  int parent;             // the menu it stands in; 0 for the menu bar
  const char* label;      // its use label without "?", the action's (or menu's) objectName
  const char* text;       // as shown, with its '&' shortcut
  const char* message;    // the status-bar text while the item is highlighted, or nullptr
  MenuAction action;
  const char* procedure;  // the window it opens, or nullptr
  bool hidden = false;
};

const std::vector<MenuItem>& mainMenu();
// The row of a control number, or nullptr.
const MenuItem* menuItem(int control);
// The way to the item of a use label as the user reads it in the menu: its menus' texts and its
// own, translated, without their shortcut marks ("File > Exercises > General Exercise
// Description"); empty for a label the menu lacks.
QString shownMenuPath(const char* label);

// The service item that its key chords show and hide.
inline constexpr int kServiceItem = -58;

}  // namespace kinovar
