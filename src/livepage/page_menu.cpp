/*
 * Builds the page's menu bar from a fixed table of menus and items. Each title is the host's text
 * slot when that slot is non-empty, and the built-in English text otherwise. Every action passes
 * its command number to the caller's callback and is stored in the returned map under that number.
 */
#include "livepage/page_menu.h"

#include <QAction>
#include <QMenuBar>
#include <QWidget>

namespace kinovar::livepage {
namespace {

// One menu entry: its command number, host text slot, fallback text and an optional one-letter
// shortcut.
struct Item {
  int command;
  int slot;  // the host's text, when it gave one
  const char* text;
  const char* key = nullptr;
};

struct Menu {
  int slot;
  const char* title;
  std::vector<Item> items;
};

// The table is built once, on the first call. Menu titles use slots 90..94 and items use slots
// 0..20, so config.texts must reach slot 94.
const std::vector<Menu>& pageMenus() {
  static const std::vector<Menu> menus = {
      {90, "&File",
       {{kSave, 0, "&Save"}, {kSaveAs, 1, "Save &As"}, {kSaveMetafile, 2, "Save As &Metafile"}, {kLoad, 3, "&Load"},
        {kPrintPage, 4, "Print current &page"}, {kPrintGraph, 5, "Print selected &graph"},
        {kPrinterSetup, 6, "Printer &setup..."}, {kPrintOptions, 7, "Printing &Options..."}}},
      {91, "&Edit", {{kCopyGraph, 8, "&Copy Graph"}, {kCopyPage, 9, "Copy &Page"}}},
      {92, "&Graphs", {{kGraphParameters, 10, "&Parameters..."}, {kFillPage, 11, "&Fill Page"},
                       {kDeleteGraph, 12, "&Delete Graph"}}},
      {93, "&Options", {{kShowSelectors, 13, "&Show Selectors"}, {kHighlightGraph, 14, "&Highlight Selected Graph"}}},
      {94, "&Tests",
       {{700, 15, "&Concentric", "C"}, {701, 16, "&Eccentric-Concentric", "E"}, {702, 17, "&Muscle Endurance", "M"},
        {703, 18, "&Iso60", "I"}, {704, 19, "IsoMa&x", "X"}, {705, 20, "&Free - 6 Seconds", "F"}}},
  };
  return menus;
}

}  // namespace

PageMenu buildPageMenu(QWidget* page, const Config& config, const std::function<void(int)>& triggered) {
  const auto textOf = [&](int slot, const char* fallback) {
    const std::string& given = config.texts[size_t(slot)];
    return given.empty() ? QString::fromUtf8(fallback) : QString::fromStdString(given);
  };
  PageMenu menu;
  menu.bar = new QMenuBar(page);
  menu.bar->setObjectName(QStringLiteral("PageMenu"));
  for (const Menu& m : pageMenus()) {
    QMenu* sub = menu.bar->addMenu(textOf(m.slot, m.title));
    for (const Item& item : m.items) {
      QAction* action = sub->addAction(textOf(item.slot, item.text));
      // Tests items (700..705), Show Selectors and Highlight Selected Graph are checkable; the
      // other commands are plain actions.
      const bool test = item.command >= kFirstTest && item.command <= kLastTest;
      action->setObjectName(QStringLiteral("%1%2").arg(test ? "test" : "command").arg(item.command));
      action->setCheckable(test || item.command == kShowSelectors || item.command == kHighlightGraph);
      if (item.key) {
        action->setShortcut(QKeySequence(QString::fromLatin1(item.key)));
        // The page has no text fields: a plain letter anywhere on it chooses the test.
        action->setShortcutContext(Qt::WindowShortcut);
        page->addAction(action);
      }
      // The callback is copied into each lambda, so the caller's function object need not outlive
      // this call. Using the page as context drops the connection when the page is destroyed.
      QObject::connect(action, &QAction::triggered, page, [triggered, c = item.command] { triggered(c); });
      // Keyed by command number, so a repeated number would replace the earlier action; the table
      // has none.
      menu.actions[item.command] = action;
    }
  }
  return menu;
}

}  // namespace kinovar::livepage
