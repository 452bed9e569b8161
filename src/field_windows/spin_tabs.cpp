#include "field_windows/spin_tabs.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "testkit/window_controls.h"

namespace kinovar::field_windows {

using testkit::named;

SpinTabs buildSpinTabs(QWidget* setupTab, QWidget* logTab, QObject* owner) {
  SpinTabs built;
  built.tabs = named(new QTabWidget, "SHEET1");
  // Every tab's title whole in every language: the tab row widens the column rather than scroll.
  built.tabs->setUsesScrollButtons(false);
  built.picture = named(new QLabel, "IMAGE1");
  built.picture->setFixedSize(200, 160);
  built.picture->setAlignment(Qt::AlignCenter);
  built.tabs->addTab(built.picture, translated("Exercise"));
  built.tabs->addTab(setupTab, translated("Setup"));
  built.tabs->addTab(logTab, translated("Log"));
  auto* report = new QWidget;
  auto* reportLayout = new QVBoxLayout(report);
  reportLayout->addWidget(testkit::button("BUTTON7", "Print Log file", owner, [] {}));
  reportLayout->addWidget(testkit::button("BUTTON8", "Print training sessions", owner, [] {}));
  reportLayout->addStretch(1);
  built.tabs->addTab(report, translated("Report"));
  return built;
}

}  // namespace kinovar::field_windows
