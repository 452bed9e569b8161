/*
 * Builds the tab strip and the Setup and Log rows that the flywheel windows share. Each builder
 * returns the widgets its caller keeps, and the caller places them in its own grid.
 */
#include "field_windows/spin_tabs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "testkit/window_controls.h"

namespace kinovar::field_windows {

using testkit::named;

SpinTabs buildSpinTabs(QWidget* setupTab, QWidget* logTab) {
  SpinTabs built;
  built.tabs = named(new QTabWidget, "SHEET1");
  // Every tab's title whole in every language: the tab row widens the column rather than scroll.
  built.tabs->setUsesScrollButtons(false);
  built.picture = named(new QLabel, "IMAGE1");
  // A fixed size, so that a picture is scaled to one frame. Word wrap lets the no-picture text
  // show in full.
  built.picture->setFixedSize(200, 160);
  built.picture->setAlignment(Qt::AlignCenter);
  built.picture->setWordWrap(true);
  built.tabs->addTab(built.picture, translated("Exercise"));
  built.tabs->addTab(setupTab, translated("Setup"));
  built.tabs->addTab(logTab, translated("Log"));
  auto* report = new QWidget;
  auto* reportLayout = new QVBoxLayout(report);
  // Both print buttons get the same treatment: disabled, with a tooltip that says why.
  for (QPushButton* print : {named(new QPushButton(translated("Print Log file")), "BUTTON7"),
                             named(new QPushButton(translated("Print training sessions")), "BUTTON8")}) {
    print->setEnabled(false);
    print->setToolTip(translated("Not available: there is no printout of the log or the training sessions"));
    reportLayout->addWidget(print);
  }
  reportLayout->addStretch(1);
  built.tabs->addTab(report, translated("Report"));
  return built;
}

SpinColours addSpinDisplayRows(QGridLayout* grid, int row, QButtonGroup*& measures, int checked, QWidget* owner) {
  // Both colour boxes take values 1 to 15. The bar starts at 1 and the background at 7.
  SpinColours colours{.bar = testkit::intSpin("COL1", 1, 15, 1), .background = testkit::intSpin("BG1", 1, 15, 7)};
  // The radio row spans both columns and fills `measures`. It fills rows `row` to `row + 2`, so
  // the caller's next row is `row + 3`.
  grid->addWidget(testkit::radios("POWERWORK", "Operate on", {"Power", "Work"}, measures, owner, Qt::Horizontal), row, 0,
                  1, 2);
  // `checked` must be the id of one of the buttons just made, or button() finds none to check.
  measures->button(checked)->setChecked(true);
  grid->addWidget(new QLabel(translated("Bar graph color:")), row + 1, 0);
  grid->addWidget(colours.bar, row + 1, 1);
  grid->addWidget(new QLabel(translated("Background color:")), row + 2, 0);
  grid->addWidget(colours.background, row + 2, 1);
  return colours;
}

QCheckBox* addFirstAsReference(QGridLayout* grid, int row, int columns) {
  auto* box = named(new QCheckBox(translated("Show reference level on graph")), "FIRSTASREF");
  // Spans `columns` so the box lines up with the rows above it, whatever the tab's width.
  grid->addWidget(box, row, 0, 1, columns);
  return box;
}

}  // namespace kinovar::field_windows
