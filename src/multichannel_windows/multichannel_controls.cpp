/*
 * Builds the widgets the multichannel test windows share, and holds the scale and EMG rules they
 * apply alike. The factory functions create named entries, boxes, lists, buttons and menus, and
 * connect their signals to the callbacks passed in. buildEmgTab assembles the EMG tab from these
 * and stores pointers to the window's four EMG scale floats in the returned EmgTab;
 * applyEmgScaleRule and showEmgMode later write through those pointers, so the floats must outlive
 * the tab. connectChannelControls captures the window's angle set-ups, controls and muscle names
 * by reference. emgSetupOf and showEmgSetup move a set-up between the tab's controls and
 * registers::EmgSetup.
 */
#include "multichannel_windows/multichannel_controls.h"

#include <algorithm>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRect>
#include <QSpinBox>
#include <QVBoxLayout>

#include "charts/live_graph_calls.h"
#include "multichannel_windows/advanced_choices.h"
#include "platform/shown_text.h"
#include "testkit/test_window.h"
#include "presenters/number_field.h"
#include "testkit/window_controls.h"
#include "widgets/number_box.h"

namespace kinovar::multichannel_windows {


QLineEdit* lineEntry(const QString& name, int length) {
  auto* line = new QLineEdit;
  line->setObjectName(name);
  line->setMaxLength(length);
  return line;
}

QCheckBox* checkBox(const QString& name, const QString& text) {
  auto* box = new QCheckBox(text);
  box->setObjectName(name);
  return box;
}

QComboBox* sensorList(const QString& name) {
  auto* list = new QComboBox;
  list->setObjectName(name);
  // Keeps the list at least 20 characters wide, whatever its items are.
  list->setMinimumContentsLength(20);
  return list;
}

QGroupBox* titledGroup(const char* name, const QString& title) { return testkit::named(new QGroupBox(title), name); }

QLabel* largeFigure(const char* name, int lines) {
  QLabel* label = testkit::messageLine(name, lines);
  QFont big = label->font();
  // The figure is 4 points larger than the label's own font, and bold.
  big.setPointSize(big.pointSize() + 4);
  big.setBold(true);
  label->setFont(big);
  return label;
}

QPushButton* startStopButton(QObject* owner, std::function<void()> press) {
  QPushButton* startStop = testkit::button("BUTTONSTARTSTOP", "START", owner, std::move(press));
  startStop->setMinimumHeight(48);
  QFont bold = startStop->font();
  bold.setPointSize(bold.pointSize() + 4);
  bold.setBold(true);
  startStop->setFont(bold);
  return startStop;
}

EmgMenu addEmgMenu(QMenuBar* menus, const char* name, QObject* owner, std::function<void()> save,
                   std::function<void()> recall, std::function<void(int)> chooseMode) {
  EmgMenu emg;
  emg.menu = menus->addMenu(translated("&EMG options"));
  emg.menu->setObjectName(QString::fromLatin1(name));
  emg.menu->addAction(translated("&Save current EMG Setup to file"), owner, std::move(save));
  emg.menu->addAction(translated("&Recall EMG Setup from file"), owner, std::move(recall));
  // The items call chooseMode with 1 (millivolts) or 2 (per cent). They are checkable but not
  // grouped, so showEmgMode does the ticking.
  emg.millivolts = emg.menu->addAction(translated("Display as &Arbitrary[mV]"), owner, [chooseMode] { chooseMode(1); });
  emg.percent = emg.menu->addAction(translated("Display as &Normalized[%]"), owner, [chooseMode] { chooseMode(2); });
  for (QAction* a : {emg.millivolts, emg.percent}) a->setCheckable(true);
  return emg;
}

std::array<QAction*, 3> oneOfThree(QMenu* menu, std::array<const char*, 3> texts, std::function<void(int)> choose) {
  std::array<QAction*, 3> items{};
  for (int i = 0; i < 3; ++i) {
    QAction* a = menu->addAction(translated(texts[size_t(i)]));
    a->setCheckable(true);
    // The item at index i calls choose with i + 1. The items are not grouped, so keeping exactly
    // one ticked is left to `choose`.
    QObject::connect(a, &QAction::triggered, menu, [choose, i] { choose(i + 1); });
    items[size_t(i)] = a;
  }
  return items;
}

void fillSensorList(QComboBox* list, int32_t type, const QString& chosen) {
  // Blocking signals keeps clear() and the refill from firing the list's change handlers.
  const QSignalBlocker quiet(list);
  list->clear();
  QStringList descriptions = sensorDescriptions(type);
  // For example, if the register holds A and B and C is chosen, the list becomes A, B, C with C
  // selected.
  if (!chosen.isEmpty() && !descriptions.contains(chosen, Qt::CaseInsensitive)) descriptions << chosen;
  list->addItems(descriptions);
  // An empty `chosen` leaves no item selected (index -1).
  list->setCurrentIndex(chosen.isEmpty() ? -1 : int(descriptions.indexOf(chosen)));
  testkit::showEmptyListHint(list, testkit::EmptyListHint::Sensor, type);
}

NumberBox* scaleEntry(QObject* owner, const char* name, float* value, std::function<void()> apply) {
  // The range is ±1e6 with two decimals. With keyboard tracking off, the value is taken only on
  // editingFinished, not on each keystroke.
  NumberBox* box = testkit::spin(name, -1e6, 1e6, 1, 2);
  box->setKeyboardTracking(false);
  // The lambda writes through `value`, so the float must outlive the box.
  QObject::connect(box, &QAbstractSpinBox::editingFinished, owner, [box, value, apply = std::move(apply)] {
    *value = float(box->value());
    apply();
  });
  return box;
}

// x2 and y2 are exclusive, hence the - 1. A rectangle that is invalid or does not meet the window
// is returned as it is. Example: a window spanning x 0..799, a width of 400 and a screen spanning
// 0..1919 give 800 + 400 <= 1920, so left becomes 800.
charts::GraphRect besideWindow(const charts::GraphRect& wanted, const QRect& window, const QRect& screen) {
  const QRect place(QPoint(wanted.x1, wanted.y1), QPoint(wanted.x2 - 1, wanted.y2 - 1));
  if (!place.isValid() || !place.intersects(window)) return wanted;
  const int width = place.width(), height = place.height();
  int left = screen.right() + 1 - width;  // no room beside: the screen's right edge
  if (window.right() + 1 + width <= screen.right() + 1) left = window.right() + 1;
  else if (window.left() - width >= screen.left()) left = window.left() - width;
  // For example, on a screen spanning y 0..1079 a graph 300 high wanted at 900 moves up to 780.
  // The std::max keeps the upper bound at or above screen.top(), so std::clamp's precondition
  // holds for a graph taller than the screen.
  const int top = std::clamp(place.top(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - height));
  return {left, top, left + width, top + height};
}

// The upper end is raised only once: lower 0, upper 0.1 and span 0.2 give 0.3, while lower 10,
// upper 0 and span 5 give 5. The entry is updated with its signals blocked.
void raiseUpperEnd(float lower, float& upper, float span, NumberBox* entry) {
  if (lower + span <= upper) return;
  upper += span;
  const QSignalBlocker quiet(entry);
  entry->setValue(upper);
}

// Takes the translation's first `length` characters, 30 by default.
QString graphText(const char* text, int length) { return translated(text).left(length); }

void showButtonColour(QPushButton* button, uint32_t bgr) {
  // The low byte is red, the next byte green and the third byte blue. When the button already
  // shows the colour, its palette is left as it is.
  const QColor colour(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
  if (button->palette().color(QPalette::ButtonText) == colour) return;
  QPalette palette = button->palette();
  palette.setColor(QPalette::ButtonText, colour);
  button->setPalette(palette);
}

// Channels 1 to 4 go in the first grid and channels 5 to 8 in fiveToEight, each in row (n - 1) %
// 4; channel 5 therefore sits in row 0 of the second grid. The columns are the Use box, the muscle
// name (at most 20 characters) and the reference (0..65535).
EmgTab buildEmgTab(QObject* owner, const std::array<float*, 4>& scales, std::function<void()> normalise,
                   std::function<void()> applyScale) {
  EmgTab t;
  t.scales = scales;
  t.tab = new QWidget;
  auto* layout = new QVBoxLayout(t.tab);
  auto* first = new QGridLayout;
  t.fiveToEight = titledGroup("GROUPEMG_V4");
  auto* second = new QGridLayout(t.fiveToEight);
  for (int n = 1; n <= 8; ++n) {
    EmgChannelControls& c = t.channels[size_t(n - 1)];
    c.use = checkBox(QStringLiteral("USEEMG_%1").arg(n), translated("Use EMG CH%1").arg(n));
    c.muscle = lineEntry(QStringLiteral("EMGDESCR_%1").arg(n), 20);
    c.reference = testkit::intSpin("", 0, 65535, 0);
    c.reference->setObjectName(QStringLiteral("EMGMAX_%1").arg(n));
    setFieldCaption(c.reference, translated("Maximum of EMG CH%1").arg(n));
    QGridLayout* grid = n <= 4 ? first : second;
    const int row = (n - 1) % 4;
    grid->addWidget(c.use, row, 0);
    grid->addWidget(c.muscle, row, 1);
    grid->addWidget(c.reference, row, 2);
  }
  layout->addLayout(first);
  layout->addWidget(t.fiveToEight);
  auto* normalisation = titledGroup("GROUPNORMALIZATION", translated("Normalization (optional)"));
  auto* n = new QHBoxLayout(normalisation);
  n->addWidget(testkit::button("BUTTONNORMALIZE", "Normalize selected", owner, std::move(normalise)));
  n->addWidget(t.instruction = testkit::figure("EMGINSTRUCTION"), 1);
  layout->addWidget(normalisation);
  // Builds a Min/Max group whose two entries write into the given floats and call applyScale; the
  // new entries are returned through lowBox and highBox. Each scaleEntry takes its own copy of
  // applyScale.
  const auto scaleGroup = [&](const char* name, const char* title, const char* low, float* lowValue, const char* high,
                              float* highValue, NumberBox*& lowBox, NumberBox*& highBox) {
    QGroupBox* box = titledGroup(name, translated(title));
    auto* g = new QGridLayout(box);
    g->addWidget(new QLabel(translated("Y-axis Min:")), 0, 0);
    g->addWidget(lowBox = scaleEntry(owner, low, lowValue, applyScale), 0, 1);
    g->addWidget(new QLabel(translated("Y-axis Max:")), 1, 0);
    g->addWidget(highBox = scaleEntry(owner, high, highValue, applyScale), 1, 1);
    return box;
  };
  t.millivoltScale = scaleGroup("GROUPEMGSCALEMV", shownText("EMG scale [mV]"), "YMINEMG1", scales[0], "YMAXEMG1", scales[1],
                                t.yMinMillivolts, t.yMaxMillivolts);
  t.percentScale = scaleGroup("GROUPEMGSCALEPRC", shownText("EMG scale [%]"), "YMINEMG2", scales[2], "YMAXEMG2", scales[3],
                              t.yMinPercent, t.yMaxPercent);
  layout->addWidget(t.millivoltScale);
  layout->addWidget(t.percentScale);
  layout->addStretch(1);
  return t;
}

void applyEmgScaleRule(const EmgTab& tab, bool millivolts) {
  constexpr float kMillivoltSpan = 0.2F, kPercentSpan = 100;
  // Millivolt mode uses scales 0 and 1; per-cent mode uses scales 2 and 3.
  float& lower = *tab.scales[millivolts ? 0 : 2];
  float& upper = *tab.scales[millivolts ? 1 : 3];
  raiseUpperEnd(lower, upper, millivolts ? kMillivoltSpan : kPercentSpan, millivolts ? tab.yMaxMillivolts : tab.yMaxPercent);
  if (charts::EMGsStatus()) charts::EMGsScaleY(lower, upper);
}

void showEmgMode(const EmgTab& tab, QAction* millivoltItem, QAction* percentItem, bool millivolts) {
  millivoltItem->setChecked(millivolts);
  percentItem->setChecked(!millivolts);
  tab.millivoltScale->setVisible(millivolts);
  tab.percentScale->setVisible(!millivolts);
  // The graph is given the mode only when it is open, but the rule is applied in any case, so the
  // entries are corrected even with the graph closed.
  if (charts::EMGsStatus()) charts::EMGsSetMode(millivolts ? 1 : 2);
  applyEmgScaleRule(tab, millivolts);
}

void connectChannelControls(QObject* owner, std::array<AngleControls, 2>& angles, std::array<AngleSetup, 2>& angleSetup,
                            std::array<EmgChannelControls, 8>& emg, std::array<QString, 8>& muscles,
                            const ChannelReactions& react) {
  for (int n = 1; n <= 2; ++n) {
    AngleControls& c = angles[size_t(n - 1)];
    AngleSetup& s = angleSetup[size_t(n - 1)];
    // Each lambda updates the setting before it calls the reaction. The lambdas keep references to
    // s, c and muscles, so those arrays must outlive `owner`; each lambda holds its own copy of
    // `react`.
    QObject::connect(c.use, &QCheckBox::toggled, owner, [&s, react](bool on) {
      s.use = on;
      react.useChanged();
    });
    QObject::connect(c.sensor, &QComboBox::activated, owner, [&s, &c, n, react] {
      s.sensor = c.sensor->currentText();
      react.angleSensorChosen(n);
    });
    QObject::connect(c.joint, &QLineEdit::textChanged, owner, [&s, react](const QString& text) {
      s.joint = text;
      react.textChanged();
    });
    QObject::connect(c.target, &NumberBox::valueChanged, owner, [react] { react.textChanged(); });
  }
  for (size_t i = 0; i < 8; ++i) {
    EmgChannelControls& c = emg[i];
    QObject::connect(c.use, &QCheckBox::toggled, owner, [react] { react.useChanged(); });
    QObject::connect(c.muscle, &QLineEdit::textChanged, owner, [&muscles, i, react](const QString& text) {
      muscles[i] = text;
      react.textChanged();
    });
    // i is the 0-based channel index.
    QObject::connect(c.reference, &QSpinBox::valueChanged, owner, [i, react](int value) { react.referenceChanged(i, value); });
  }
}

registers::EmgSetup emgSetupOf(const std::array<EmgChannelControls, 8>& channels) {
  registers::EmgSetup setup;
  for (size_t i = 0; i < 8; ++i)
    setup[i] = {channels[i].use->isChecked(), channels[i].muscle->text(), uint16_t(channels[i].reference->value())};
  return setup;
}

void showEmgSetup(std::array<EmgChannelControls, 8>& channels, const registers::EmgSetup& setup) {
  for (size_t i = 0; i < 8; ++i) {
    channels[i].use->setChecked(setup[i].used);
    channels[i].muscle->setText(setup[i].muscle);
    channels[i].reference->setValue(setup[i].maximum);
  }
}

bool recallEmgSetupInto(testkit::LiveTestWindow& window, int32_t person, std::array<EmgChannelControls, 8>& channels) {
  // The set-up is seeded from the current controls. When nothing is chosen, the function returns
  // false and the controls are left unchanged.
  registers::EmgSetup setup = emgSetupOf(channels);
  {
    // The ticks are held only while the picker runs; the hold ends at the closing brace, before
    // the set-up is shown.
    const testkit::LiveTestWindow::TickHold hold = window.holdTicks();
    if (!registers::RecallEmgSetup(person, setup, &window)) return false;
  }
  showEmgSetup(channels, setup);
  return true;
}

}  // namespace kinovar::multichannel_windows
