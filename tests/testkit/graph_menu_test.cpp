// The "&Display graph" menu made from a window's table of graphs.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

#include <vector>

#include "testkit/graph_menu.h"
#include "testkit/window_controls.h"

namespace kinovar::testkit {
namespace {

enum class Graph { Velocity, Force, Emg, Sway };

// The item of a graph is found by the graph, not by its place: EMG first and last, and a graph the
// table leaves out has no item.
TEST(GraphMenuTest, TheItemOfAGraphIsThatGraphsWhateverTheTableOrder) {
  const std::array<GraphMenuItem<Graph>, 3> emgFirst{{{Graph::Emg, "&EMG"}, {Graph::Force, "&Force"}, {Graph::Velocity, "&Velocity"}}};
  const std::array<GraphMenuItem<Graph>, 3> emgLast{{{Graph::Velocity, "&Velocity"}, {Graph::Force, "&Force"}, {Graph::Emg, "&EMG"}}};
  for (const auto& table : {emgFirst, emgLast}) {
    QWidget window;
    QMenuBar bar(&window);
    std::vector<Graph> opened;
    const GraphMenu menu(&bar, table, &window, [&opened](Graph g) { opened.push_back(g); }, GraphMarks::None);
    ASSERT_EQ(menu.menu()->actions().size(), 3);
    EXPECT_EQ(menu.menu()->actions()[0]->text(), translated(table[0].text));  // the table's order
    for (const GraphMenuItem<Graph>& row : table) {
      QAction* item = menu.item(row.graph);
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(item->text(), translated(row.text));
      EXPECT_EQ(Graph(GraphMenu::graphOf(item)), row.graph);
      EXPECT_FALSE(item->isCheckable());
      item->trigger();
      ASSERT_FALSE(opened.empty());
      EXPECT_EQ(opened.back(), row.graph);
    }
    EXPECT_EQ(menu.item(Graph::Sway), nullptr);
  }
}

TEST(GraphMenuTest, CheckableItemsCanBeTickedForTheOpenGraphs) {
  QWidget window;
  QMenuBar bar(&window);
  const std::array<GraphMenuItem<Graph>, 2> table{{{Graph::Force, "&Force"}, {Graph::Sway, "&Sway"}}};
  const GraphMenu menu(&bar, table, &window, [](Graph) {}, GraphMarks::Checkable);
  EXPECT_EQ(menu.menu()->title(), translated("&Display graph"));
  for (QAction* item : menu.menu()->actions()) EXPECT_TRUE(item->isCheckable());
}

}  // namespace
}  // namespace kinovar::testkit
