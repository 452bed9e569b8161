/*
 * Adds the graph menu and its items; each item stores its graph number as data, which graphOf
 * reads back.
 */
#include "testkit/graph_menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "testkit/window_controls.h"

namespace kinovar::testkit {

QMenu* GraphMenu::addMenu(QMenuBar* menus) { return menus->addMenu(translated("&Display graph")); }

void GraphMenu::addItem(int graph, const char* text, QObject* owner, std::function<void()> open, GraphMarks marks) {
  QAction* item = menu_->addAction(translated(text), owner, std::move(open));
  item->setData(graph);
  item->setCheckable(marks == GraphMarks::Checkable);
}

QAction* GraphMenu::itemOf(int graph) const {
  for (QAction* item : menu_->actions())
    if (graphOf(item) == graph) return item;
  return nullptr;
}

int GraphMenu::graphOf(const QAction* item) { return item->data().toInt(); }

}  // namespace kinovar::testkit
