// Makers of a test window's own controls, each named after its use variable (the objectName that
// tests, settings and the translation find it by), with its texts translated.
#pragma once
#include <QString>
#include <Qt>
#include <functional>
#include <initializer_list>

#include "platform/prompt.h"
#include "translation/tp_str.h"  // translated(): every maker's texts, and the windows' own

class QButtonGroup;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QObject;
class QPushButton;
class QSpinBox;
class QTableView;
class QWidget;

namespace kinovar {
class NumberBox;
}

namespace kinovar::testkit {

class PersonChoice;

template <class Widget>
Widget* named(Widget* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// What an empty pick-list lacks, told in the list itself: its items come only from a register
// the window does not show, and a new user otherwise meets an empty list without a clue. `kind`
// is the exercise kind as FillExerciseQueue takes it, or the sensor type (SEN:SENSORTYPE; 0 any).
enum class EmptyListHint { Exercise, Sensor };
// While the list is empty it names the kind in a line that fits it ("Fitts Pad: none
// registered") and says the whole of it in its tool tip; a filled list shows neither.
void showEmptyListHint(QComboBox* list, EmptyListHint hint, int kind);
// The whole of the hint, translated: what to register and where in the menu, after closing the
// test window, which keeps the menu from being used while it is open ("Close this test, then
// register a sensor of the type Fitts Pad: File > Sensor Registration and calibration").
QString emptyListHintText(EmptyListHint hint, int kind);

// Number boxes (widgets/number_box.h): typed as the program's language types numbers, taken only
// when confirmed or left, refused with a message that names the field by the label beside it.
NumberBox* spin(const char* name, double low, double high, double step, int decimals);
QSpinBox* intSpin(const char* name, int low, int high, int value);
// A label that shows a figure the window works out.
QLabel* figure(const char* name);
// A line whose texts come and go, a window's status or message line: it keeps the room of `lines`
// lines from the start and wraps a longer text within them, so nothing it says makes its window
// wider or taller (a longer text is cut at the end of its last line).
QLabel* messageLine(const char* name, int lines);
// The window's message line ("Finished!", "Test completed"): a message line of one line (or
// `lines`) in large bold type.
QLabel* infoLine(const char* name, int lines = 1);
// A radio group: the buttons numbered 1, 2, 3 ... in a box titled `title`, none chosen yet.
QGroupBox* radios(const char* name, const char* title, std::initializer_list<const char*> texts, QButtonGroup*& group,
                  QWidget* owner, Qt::Orientation orientation = Qt::Vertical);
// A push button; owned by a kit window, its click is an operator's action (KitWindow::act()).
QPushButton* button(const char* name, const char* text, QObject* owner, std::function<void()> action);
// A row of buttons kept together at its left end, as Save and Reset stand under a result list.
QHBoxLayout* buttonRowAtLeft(std::initializer_list<QPushButton*> buttons);
// A result list shows at least `rows` rows under its titles, whatever the window's size; called
// once the list has its header.
void showAtLeastRows(QTableView* view, int rows);
// A short choice list shows `rows` rows, each whole, without scroll bars: as high as the rows and
// at least as wide as its longest entry in the language shown. Called again when it is refilled.
void showRowsWhole(QListWidget* list, int rows);
// The rows a load group shows, in the unit of the loads: "External Load:" with its entry, the
// share of body weight included ("% of bw") with the load it gives, and "Total load". The figures
// are named `percentName`, "BWPERCENTLOAD" and "TOTALLOAD"; the rows start at row 0 of `grid`.
struct LoadRows {
  QLabel* percent;
  QLabel* bodyWeightLoad;
  QLabel* total;
};
LoadRows addLoadRows(QGridLayout* grid, NumberBox* externalLoad, const char* percentName);
// The button beside the person list that registers a new person (PersonChoice::addPerson, whose
// question about the chosen group carries the window's own icon).
QPushButton* newPersonButton(const char* name, PersonChoice* persons, PromptIcon groupQuestionIcon);

}  // namespace kinovar::testkit
