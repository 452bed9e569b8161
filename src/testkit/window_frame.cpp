/*
 * Builds the layout shared by test dialogs: a vertical layout with a menu bar holding an Options
 * menu. A tabbed window adds a tab widget; a plain window adds a top row of choices beside an
 * optional chart region, an empty body layout for its own controls, and a framed status line. Both
 * builders also hook the window's translation to its showing.
 */
#include "testkit/window_frame.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "charts/result_chart.h"
#include "testkit/window_controls.h"
#include "presenters/window_translator.h"
#include "widgets/chart_region.h"

namespace kinovar::testkit {

MenuFrame buildMenuFrame(QDialog& window) {
  MenuFrame frame;
  frame.layout = new QVBoxLayout(&window);
  frame.menus = new QMenuBar(&window);
  frame.options = frame.menus->addMenu(translated("&Options"));
  // As the layout's menu bar, the bar sits above everything the layout holds.
  frame.layout->setMenuBar(frame.menus);
  return frame;
}

TabbedFrame buildTabbedFrame(QDialog& window) {
  const MenuFrame menuFrame = buildMenuFrame(window);
  TabbedFrame frame{.menus = menuFrame.menus, .options = menuFrame.options};
  frame.tabs = named(new QTabWidget, "SHEET1");
  menuFrame.layout->addWidget(frame.tabs);
  TranslateWhenShown(&window);
  return frame;
}

WindowFrame buildWindowFrame(QDialog& window, QWidget* choices, const char* chartRegion, int statusLines) {
  const MenuFrame menuFrame = buildMenuFrame(window);
  WindowFrame frame;
  frame.menus = menuFrame.menus;
  frame.options = menuFrame.options;
  QVBoxLayout* outer = menuFrame.layout;
  auto* top = new QHBoxLayout;
  // The choices take the spare width only when there is no chart to take it.
  top->addWidget(choices, chartRegion ? 0 : 1);
  ChartRegion* region = nullptr;
  if (chartRegion) {
    region = named(new ChartRegion(kTestChartRegion), chartRegion);
    // Narrow enough to leave the longer languages' choices beside it on a 1024 pixel screen.
    region->setMinimumSize(330, 240);
    top->addWidget(region, 1);
  }
  // With a chart, the top row shares the spare height with the body; without one, the body takes
  // it all.
  outer->addLayout(top, chartRegion ? 1 : 0);
  frame.body = new QVBoxLayout;
  frame.body->setContentsMargins(0, 0, 0, 0);
  outer->addLayout(frame.body, 1);
  frame.status = messageLine("STATUSLINE", statusLines);
  frame.status->setFrameShape(QFrame::StyledPanel);
  outer->addWidget(frame.status);
  // The chart is made only after its region sits in the layout.
  if (region) frame.chart = std::make_unique<charts::ResultChart>(region);
  TranslateWhenShown(&window);
  return frame;
}

}  // namespace kinovar::testkit
