/*
 * Makes the named, translated controls that test windows are built from: number boxes, figure and
 * message labels, radio groups, buttons, load rows and a drawn new-person button. It also sizes
 * lists and tables so they show a set number of rows. An empty pick-list is given a placeholder
 * line and a longer tool tip naming the kind to register and the menu entry for it. The hint keeps
 * the list's own tool tip in a dynamic property, so later calls can restore it. A button owned by
 * a KitWindow sends its click through KitWindow::act instead of running the action directly.
 */
#include "testkit/window_controls.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QHeaderView>
#include <QSpinBox>
#include <QStyle>
#include <QTableView>
#include <algorithm>

#include "lists/drop_list_fillers.h"
#include "platform/shown_text.h"
#include "registers/exercise_kinds.h"
#include "registers/sensor_types.h"
#include "shell/global_data.h"
#include "shell/menu_definition.h"
#include "testkit/kit_window.h"
#include "testkit/person_choice.h"
#include "translation/tp_str.h"
#include "widgets/number_box.h"

namespace kinovar::testkit {

// The box starts at whatever value NumberBox gives it; only its range, step and shown decimals are
// set here.
NumberBox* spin(const char* name, double low, double high, double step, int decimals) {
  auto* box = named(new NumberBox, name);
  box->setRange(low, high);
  box->setSingleStep(step);
  box->setDecimals(decimals);
  return box;
}

// The range is set before the value, so a value outside low..high is clamped by QSpinBox to the
// nearer end.
QSpinBox* intSpin(const char* name, int low, int high, int value) {
  auto* box = named(new WholeNumberBox, name);
  box->setRange(low, high);
  box->setValue(value);
  return box;
}

void showRowsWhole(QListWidget* list, int rows) {
  // Polishing first makes frameWidth and the size hints follow the current style before they are
  // measured.
  list->ensurePolished();
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  const int frame = 2 * list->frameWidth();
  // The row height comes from the first row; an empty list falls back to the font height plus 4
  // pixels. Example: rows of 20, 5 rows and a frame of 1 give 20*5+2 = 102 pixels.
  const int row = list->count() > 0 ? list->sizeHintForRow(0) : list->fontMetrics().height() + 4;
  list->setFixedHeight(row * rows + frame);
  // The width only grows, so refilling with shorter entries never narrows the list.
  list->setMinimumWidth(std::max(list->minimumWidth(), list->sizeHintForColumn(0) + frame + 4));
}

namespace {

// The kind's name as its register's form lists it, translated: one type ("Isometric", "Fitts Pad"),
// the two types an encoder exercise may have, or empty for any.
QString hintKindName(EmptyListHint hint, int kind) {
  // A sensor type of 0 or below means any type and gives an empty name.
  if (hint == EmptyListHint::Sensor) return kind > 0 ? translated(registers::sensorTypeName(kind)) : QString();
  const QStringList& kinds = registers::exerciseKindTexts();
  // An encoder exercise names both of the first two kind texts, joined by a translated "or".
  if (kind == exercise_kind::kEncoder)
    return translated("%1 or %2").arg(TranslateString(kinds[0]), TranslateString(kinds[1]));
  // Kinds are numbered from 1, so kind 3 reads kinds[2]; kAll and out-of-range kinds give an empty
  // name.
  return kind >= 1 && kind <= kinds.size() && kind != exercise_kind::kAll ? TranslateString(kinds[kind - 1]) : QString();
}

// A line short enough for the list: the kind's own name where it is one short word or two.
QString emptyListLine(EmptyListHint hint, int kind) {
  // Only a sensor type above 0, or an exercise kind from kFlywheel through kForcePlatform, is
  // named; any other kind falls back to the plain word "Sensor" or "Exercise".
  const bool oneType = hint == EmptyListHint::Sensor
                           ? kind > 0
                           : kind >= exercise_kind::kFlywheel && kind <= exercise_kind::kForcePlatform;
  const QString what = oneType ? hintKindName(hint, kind)
                               : translated(hint == EmptyListHint::Sensor ? shownText("Sensor") : shownText("Exercise"));
  return translated("%1: none registered").arg(what);
}

}  // namespace

QString emptyListHintText(EmptyListHint hint, int kind) {
  const QString kindName = hintKindName(hint, kind);
  const bool sensor = hint == EmptyListHint::Sensor;
  const QString where = shownMenuPath(sensor ? "SENSORREGISTRATION" : "FILEEXCERSISEDESCRIPTION");
  // Without a kind name, the sentence names only what to register and where.
  if (kindName.isEmpty())
    return (sensor ? translated("Close this test, then register a sensor: %1")
                   : translated("Close this test, then register an exercise: %1")).arg(where);
  return (sensor ? translated("Close this test, then register a sensor of the type %1: %2")
                 : translated("Close this test, then register an exercise of the type %1: %2"))
      .arg(kindName, where);
}

void showEmptyListHint(QComboBox* list, EmptyListHint hint, int kind) {
  // A filled list gets an empty line, which clears any placeholder left by an earlier call.
  const bool empty = list->count() == 0;
  const QString line = empty ? emptyListLine(hint, kind) : QString();
  // An editable list shows its entry's placeholder, not the list's.
  if (QLineEdit* entry = list->lineEdit()) entry->setPlaceholderText(line);
  else list->setPlaceholderText(line);
  // The list's own tip (what it is for) comes back once it has entries.
  static const char* const ownTip = "toolTipWhenFilled";
  // The own tip is saved only on the first call; without this check, a second call on an empty
  // list would save the hint as the list's own tip.
  if (!list->property(ownTip).isValid()) list->setProperty(ownTip, list->toolTip());
  list->setToolTip(empty ? emptyListHintText(hint, kind) : list->property(ownTip).toString());
  if (!empty) return;
  // Wide enough for the line in the longest language, beside the arrow and the frame.
  const int room = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                   2 * list->style()->pixelMetric(QStyle::PM_ComboBoxFrameWidth) + 16;
  // Like the row sizing above, the width only grows, so the widest hint seen so far is kept.
  list->setMinimumWidth(std::max(list->minimumWidth(), list->fontMetrics().horizontalAdvance(line) + room));
}

QLabel* figure(const char* name) { return named(new QLabel, name); }

namespace {

// Its size comes from its font and its number of lines, never from the text it shows.
class MessageLine : public QLabel {
 public:
  // Fewer than 1 line counts as 1; wrapping is on only when the room holds more than one line.
  explicit MessageLine(int lines) : lines_(std::max(1, lines)) {
    setWordWrap(lines_ > 1);
    // Ignored across, so no text widens the window; Fixed down, so the height is always
    // sizeHint's.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override {
    // The frame and the margins around the text, whatever they are in this style and font.
    const int around = height() - contentsRect().height();
    // Example: 2 lines with a line spacing of 17 and 2 pixels around them give a height of 36; the
    // width of 0 asks for nothing.
    return {0, lines_ * fontMetrics().lineSpacing() + around};
  }
  QSize minimumSizeHint() const override { return sizeHint(); }
  // A wrapping QLabel would otherwise ask for a height that depends on its text and width.
  bool hasHeightForWidth() const override { return false; }

 private:
  int lines_;
};

}  // namespace

QLabel* messageLine(const char* name, int lines) { return named(new MessageLine(lines), name); }

QLabel* infoLine(const char* name, int lines) {
  QLabel* line = messageLine(name, lines);
  QFont big = line->font();
  big.setPointSizeF(big.pointSizeF() * 1.5);
  big.setBold(true);
  line->setFont(big);
  return line;
}

LoadRows addLoadRows(QGridLayout* grid, NumberBox* externalLoad, const char* percentName) {
  // The unit text is read once, while the rows are built.
  const QString unit = glo().loadUnitText;
  LoadRows rows{figure(percentName), figure("BWPERCENTLOAD"), figure("TOTALLOAD")};
  grid->addWidget(new QLabel(translated("External Load:")), 0, 0);
  grid->addWidget(externalLoad, 0, 1);
  grid->addWidget(new QLabel(unit), 0, 2);
  // The body-weight row has four columns: the percent figure, "% of bw", the load it gives, and
  // the unit.
  grid->addWidget(rows.percent, 1, 0);
  grid->addWidget(new QLabel(translated("% of bw")), 1, 1);
  grid->addWidget(rows.bodyWeightLoad, 1, 2);
  grid->addWidget(new QLabel(unit), 1, 3);
  grid->addWidget(new QLabel(translated("Total load")), 2, 0);
  grid->addWidget(rows.total, 2, 1);
  grid->addWidget(new QLabel(unit), 2, 2);
  return rows;
}

QGroupBox* radios(const char* name, const char* title, std::initializer_list<const char*> texts, QButtonGroup*& group,
                  QWidget* owner, Qt::Orientation orientation) {
  auto* box = named(new QGroupBox(translated(title)), name);
  auto* row = new QBoxLayout(orientation == Qt::Vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, box);
  // The group belongs to `owner`, not to the box, and is handed back through `group`.
  group = new QButtonGroup(owner);
  int id = 0;
  for (const char* text : texts) {
    auto* radio = new QRadioButton(translated(text));
    // The pre-increment numbers the buttons from 1; none is checked, so checkedId() stays -1 until
    // one is picked.
    group->addButton(radio, ++id);
    row->addWidget(radio);
  }
  return box;
}

QPushButton* button(const char* name, const char* text, QObject* owner, std::function<void()> action) {
  auto* pushed = named(new QPushButton(translated(text)), name);
  // A kit window's button is an operator's action: it takes the window's one road for them.
  if (auto* window = qobject_cast<KitWindow*>(owner)) {
    // The connection's context is `owner`, so the click is dropped once the window is destroyed.
    QObject::connect(pushed, &QPushButton::clicked, owner, [window, action = std::move(action)] { window->act(action); });
    return pushed;
  }
  // Any other owner runs the action directly on each click.
  QObject::connect(pushed, &QPushButton::clicked, owner, std::move(action));
  return pushed;
}

QHBoxLayout* buttonRowAtLeft(std::initializer_list<QPushButton*> buttons) {
  auto* row = new QHBoxLayout;
  for (QPushButton* b : buttons) row->addWidget(b);
  // The stretch after the buttons takes the spare width, which holds them at the left.
  row->addStretch(1);
  return row;
}

void showAtLeastRows(QTableView* view, int rows) {
  // The height uses the default row height, not the rows present, so an empty table keeps the same
  // minimum.
  const int body = rows * view->verticalHeader()->defaultSectionSize();
  const int titles = view->horizontalHeader()->sizeHint().height();
  // Room for a horizontal scroll bar is kept even when none is shown.
  const int scrollBar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  view->setMinimumHeight(body + titles + scrollBar + 2 * view->frameWidth());
}

namespace {

// A person with a plus beside it, drawn rather than loaded so the button never shows blank.
QIcon newPersonIcon() {
  QIcon icon;
  // Three sizes let QIcon choose a sharp picture for each use.
  for (int size : {16, 24, 32}) {
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Shapes are drawn on a 16-unit grid and scaled, so a size of 32 doubles each one.
    painter.scale(size / 16.0, size / 16.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 90, 160));
    painter.drawEllipse(QRectF(3, 1, 6, 6));                     // head
    painter.drawRoundedRect(QRectF(1, 8, 10, 7), 3, 3);          // shoulders
    painter.setBrush(QColor(30, 140, 60));
    painter.drawRect(QRectF(12, 6, 2, 8));                       // plus, upright
    painter.drawRect(QRectF(9, 9, 8, 2));                        // plus, across
    icon.addPixmap(picture);
  }
  return icon;
}

}  // namespace

QPushButton* newPersonButton(const char* name, PersonChoice* persons, PromptIcon groupQuestionIcon) {
  // The button has no text, only the icon below; `persons` is its owner, so its clicks end with
  // the person list.
  QPushButton* pushed =
      button(name, "", persons, [persons, groupQuestionIcon] { persons->addPerson(groupQuestionIcon); });
  pushed->setToolTip(translated("Register a new person"));
  pushed->setIcon(newPersonIcon());
  return pushed;
}

}  // namespace kinovar::testkit
