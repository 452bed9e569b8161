// The "&Display graph" menu of a live test window, made from the window's table of graphs: one
// item per row, in the table's order, each opening its graph. An item carries its graph, so the
// window finds the item of a graph by the graph, whatever the table's order.
#pragma once
#include <array>
#include <cstddef>
#include <functional>
#include <type_traits>

class QAction;
class QMenu;
class QMenuBar;
class QObject;

namespace kinovar::testkit {

template <class Graph>
struct GraphMenuItem {
  Graph graph;
  const char* text;  // untranslated
};

// Checkable items let the window tick the graphs whose windows are open when the menu is shown.
enum class GraphMarks { None, Checkable };

class GraphMenu {
 public:
  template <class Graph, std::size_t N>
  GraphMenu(QMenuBar* menus, const std::array<GraphMenuItem<Graph>, N>& items, QObject* owner,
            std::type_identity_t<std::function<void(Graph)>> open, GraphMarks marks)
      : menu_(addMenu(menus)) {
    for (const GraphMenuItem<Graph>& item : items)
      addItem(int(item.graph), item.text, owner, [open, graph = item.graph] { open(graph); }, marks);
  }

  QMenu* menu() const { return menu_; }
  // The item of `graph`; nullptr for a graph the table does not hold.
  template <class Graph>
  QAction* item(Graph graph) const {
    return itemOf(int(graph));
  }
  // The graph an item of the menu stands for.
  static int graphOf(const QAction* item);

 private:
  static QMenu* addMenu(QMenuBar* menus);
  void addItem(int graph, const char* text, QObject* owner, std::function<void()> open, GraphMarks marks);
  QAction* itemOf(int graph) const;

  QMenu* menu_;
};

}  // namespace kinovar::testkit
