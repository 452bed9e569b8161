#include "testkit/window_frame.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QVBoxLayout>

#include "charts/result_chart.h"
#include "testkit/window_controls.h"
#include "translation/window_translator.h"
#include "widgets/chart_region.h"

namespace kinovar::testkit {

WindowFrame buildWindowFrame(QDialog& window, QWidget* choices, const char* chartRegion) {
  WindowFrame frame;
  auto* outer = new QVBoxLayout(&window);
  frame.menus = new QMenuBar(&window);
  frame.options = frame.menus->addMenu(tr_("&Options"));
  outer->setMenuBar(frame.menus);
  auto* top = new QHBoxLayout;
  top->addWidget(choices);
  ChartRegion* region = nullptr;
  if (chartRegion) {
    region = named(new ChartRegion(kTestChartRegion), chartRegion);
    region->setMinimumSize(360, 240);
    top->addWidget(region, 1);
  }
  outer->addLayout(top, 1);
  frame.body = new QVBoxLayout;
  frame.body->setContentsMargins(0, 0, 0, 0);
  outer->addLayout(frame.body, 1);
  frame.status = named(new QLabel, "STATUSLINE");
  frame.status->setFrameShape(QFrame::StyledPanel);
  outer->addWidget(frame.status);
  if (region) frame.chart = std::make_unique<charts::ResultChart>(region);
  TranslateWhenShown(&window);
  return frame;
}

}  // namespace kinovar::testkit
