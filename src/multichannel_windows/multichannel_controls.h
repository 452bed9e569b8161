// What the advanced and force-platform test windows build alike: their entries, check boxes and
// sensor lists named after their use variables, the EMG tab of eight channels with its two scale
// groups, the scale rule of the live graphs, and the EMG set-up read from and shown in the tab.
#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "multichannel_windows/advanced_setup.h"
#include "registers/emg_setups.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QObject;
class QPushButton;
class QRect;
class QSpinBox;
class QWidget;

namespace kinovar {
class NumberBox;
}

namespace kinovar::testkit {
class LiveTestWindow;
}  // namespace kinovar::testkit

namespace kinovar::multichannel_windows {

QLineEdit* lineEntry(const QString& name, int length);
QCheckBox* checkBox(const QString& name, const QString& text);
QComboBox* sensorList(const QString& name);
QGroupBox* titledGroup(const char* name, const QString& title = QString());
// The run tab's message line: two lines unless told more (testkit::messageLine: a long text wraps within the
// window's width and never widens it) in large bold type.
QLabel* largeFigure(const char* name, int lines = 2);
// The large START/STOP button of a run tab.
QPushButton* startStopButton(QObject* owner, std::function<void()> press);
// "&EMG options" (named `name`): save and recall the EMG set-up, and show the EMG in millivolts
// (mode 1) or as a share of the reference (mode 2), the two checkable.
struct EmgMenu {
  QMenu* menu = nullptr;
  QAction* millivolts = nullptr;
  QAction* percent = nullptr;
};
EmgMenu addEmgMenu(QMenuBar* menus, const char* name, QObject* owner, std::function<void()> save,
                   std::function<void()> recall, std::function<void(int)> chooseMode);
// Check items of which exactly one is ticked; each calls `choose` with its number (1, 2, 3).
std::array<QAction*, 3> oneOfThree(QMenu* menu, std::array<const char*, 3> texts, std::function<void(int)> choose);

// The registered sensors of `type`; a sensor the register no longer holds stays chosen, so that a
// check names it as missing.
void fillSensorList(QComboBox* list, int32_t type, const QString& chosen);

// A scale entry: what is typed is the setting once the entry is left, then `apply` runs.
NumberBox* scaleEntry(QObject* owner, const char* name, float* value, std::function<void()> apply);

// The scale rule: an upper end closer to the lower than the span is raised by the span, once, and
// shown in its entry.
void raiseUpperEnd(float lower, float& upper, float span, NumberBox* entry);

// Where a live graph window opens: its stored place, unless that covers the test window (its START
// and tabs); then beside it on the right, or on the left where the right has no room, at the same
// height kept on the screen. Where neither side has room it goes to the screen's right edge.
charts::GraphRect besideWindow(const charts::GraphRect& wanted, const QRect& window, const QRect& screen);

// A text for a live graph, translated and clipped (captions and axis titles 30 characters).
QString graphText(const char* text, int length = 30);

// The START/STOP button's font colour (0x00BBGGRR).
void showButtonColour(QPushButton* button, uint32_t bgr);

struct EmgChannelControls {
  QCheckBox* use = nullptr;       // USEEMG_<n>
  QLineEdit* muscle = nullptr;    // EMGDESCR_<n>
  QSpinBox* reference = nullptr;  // EMGMAX_<n>
};

// The EMG tab: the eight channels (5 to 8 in GROUPEMG_V4), the normalisation button with its
// instruction line, and the millivolt and per-cent scale groups with their entries.
struct EmgTab {
  QWidget* tab = nullptr;
  std::array<EmgChannelControls, 8> channels{};
  QGroupBox* fiveToEight = nullptr;
  QLabel* instruction = nullptr;
  QGroupBox *millivoltScale = nullptr, *percentScale = nullptr;
  NumberBox *yMinMillivolts = nullptr, *yMaxMillivolts = nullptr, *yMinPercent = nullptr, *yMaxPercent = nullptr;
  std::array<float*, 4> scales{};  // the window's YMinEMG1, YMaxEMG1, YMinEMG2, YMaxEMG2
};
// `scales` are the window's YMinEMG1, YMaxEMG1, YMinEMG2, YMaxEMG2.
EmgTab buildEmgTab(QObject* owner, const std::array<float*, 4>& scales, std::function<void()> normalise,
                   std::function<void()> applyScale);

// The EMG scale rule of the mode shown (a span of 0.2 mV or 100 %), then the EMG graph's scale
// when it is open.
void applyEmgScaleRule(const EmgTab& tab, bool millivolts);
// The display mode's items ticked, its scale group shown, the open EMG graph told, the rule applied.
void showEmgMode(const EmgTab& tab, QAction* millivoltItem, QAction* percentItem, bool millivolts);

// A joint-angle channel's controls.
struct AngleControls {
  QCheckBox* use = nullptr;
  QGroupBox* group = nullptr;
  QComboBox* sensor = nullptr;
  QLineEdit* joint = nullptr;
  NumberBox* target = nullptr;  // "Angle should now be:"
};

// What a window does when a channel's control changes; the settings are kept up to date first.
struct ChannelReactions {
  std::function<void()> useChanged;               // an angle's or an EMG channel's Use box
  std::function<void(int n)> angleSensorChosen;   // angle n (1, 2)
  std::function<void()> textChanged;              // a joint, muscle or angle target edited
  std::function<void(size_t i, int value)> referenceChanged;  // EMG channel i's maximum
};
void connectChannelControls(QObject* owner, std::array<AngleControls, 2>& angles, std::array<AngleSetup, 2>& angleSetup,
                            std::array<EmgChannelControls, 8>& emg, std::array<QString, 8>& muscles,
                            const ChannelReactions& react);

registers::EmgSetup emgSetupOf(const std::array<EmgChannelControls, 8>& channels);
void showEmgSetup(std::array<EmgChannelControls, 8>& channels, const registers::EmgSetup& setup);
// The set-up picker over `person`'s set-ups, with the window's ticks held; a chosen set-up fills all
// eight channels. False when none was chosen.
bool recallEmgSetupInto(testkit::LiveTestWindow& window, int32_t person, std::array<EmgChannelControls, 8>& channels);

}  // namespace kinovar::multichannel_windows
