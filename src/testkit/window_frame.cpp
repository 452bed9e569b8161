#include "testkit/window_frame.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QVBoxLayout>

#include "charts/result_chart.h"
#include "testkit/window_controls.h"
#include "translation/window_translator.h"
#include "widgets/chart_region.h"

namespace kinovar::testkit {

WindowFrame buildWindowFrame(QDialog& window, QWidget* choices, const char* chartRegion) {
  WindowFrame frame;
  frame.body = new QVBoxLayout(&window);
  frame.menus = new QMenuBar(&window);
  frame.options = frame.menus->addMenu(tr_("&Options"));
  frame.body->setMenuBar(frame.menus);
  auto* top = new QHBoxLayout;
  top->addWidget(choices);
  auto* region = named(new ChartRegion(kTestChartRegion), chartRegion);
  region->setMinimumSize(360, 240);
  top->addWidget(region, 1);
  frame.body->addLayout(top, 1);
  frame.chart = std::make_unique<charts::ResultChart>(region);
  TranslateWhenShown(&window);
  return frame;
}

}  // namespace kinovar::testkit
