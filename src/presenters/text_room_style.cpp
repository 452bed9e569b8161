#include "presenters/text_room_style.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QStyleFactory>
#include <QStyleOption>

namespace kinovar {

namespace {

// The capitals with marks above them that the program's six languages write.
constexpr char16_t kMarkedCapitals[] = u"ÀÁÂÄÅÇÈÉÊËÎÏÔÖØÙÛÜÆÑ";

// The room a label took from this style, so that a new font replaces it rather than adds to it.
constexpr const char* kLabelRoomProperty = "kinovarAccentRoom";

int roomOf(const QWidget* widget) { return accentRoom(widget ? widget->font() : QApplication::font()); }

void giveLabelRoom(QLabel* label) {
  const int room = accentRoom(label->font());
  const int had = label->property(kLabelRoomProperty).toInt();
  if (room == had) return;
  QMargins margins = label->contentsMargins();
  margins.setTop(margins.top() - had + room);
  label->setContentsMargins(margins);
  label->setProperty(kLabelRoomProperty, room);
}

void takeLabelRoom(QLabel* label) {
  const int had = label->property(kLabelRoomProperty).toInt();
  if (had == 0) return;
  QMargins margins = label->contentsMargins();
  margins.setTop(margins.top() - had);
  label->setContentsMargins(margins);
  label->setProperty(kLabelRoomProperty, QVariant());
}

// A label made into a coloured sign by a style sheet lays out by its sheet.
bool takesRoom(const QLabel* label) { return label->styleSheet().isEmpty(); }

}  // namespace

int accentRoom(const QFont& font) {
  static QHash<QString, int> known;
  const QString key = font.key();
  const auto found = known.constFind(key);
  if (found != known.cend()) return *found;
  const QFontMetrics metrics(font);
  int highest = 0;
  for (const char16_t* c = kMarkedCapitals; *c; ++c)
    highest = qMax(highest, -metrics.tightBoundingRect(QString(QChar(*c))).top());
  const int room = qMax(0, highest - metrics.ascent());
  known.insert(key, room);
  return room;
}

// The desktop's style, wrapped: its own base (not the application's style, which this becomes).
TextRoomStyle::TextRoomStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

void TextRoomStyle::polish(QWidget* widget) {
  QProxyStyle::polish(widget);
  auto* label = qobject_cast<QLabel*>(widget);
  if (!label || !takesRoom(label)) return;
  giveLabelRoom(label);
  label->installEventFilter(this);
}

void TextRoomStyle::unpolish(QWidget* widget) {
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    label->removeEventFilter(this);
    takeLabelRoom(label);
  }
  QProxyStyle::unpolish(widget);
}

bool TextRoomStyle::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FontChange)
    if (auto* label = qobject_cast<QLabel*>(watched)) giveLabelRoom(label);
  return QProxyStyle::eventFilter(watched, event);
}

QSize TextRoomStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                      const QWidget* widget) const {
  QSize shown = QProxyStyle::sizeFromContents(type, option, size, widget);
  switch (type) {
    case CT_CheckBox:
    case CT_RadioButton:
      // The text is centred in the control's height: room above and below keeps it centred.
      if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option); button && !button->text.isEmpty())
        shown.rheight() += 2 * roomOf(widget);
      break;
    case CT_GroupBox:
      if (const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option); box && !box->text.isEmpty())
        shown.rheight() += roomOf(widget);
      break;
    default: break;
  }
  return shown;
}

QRect TextRoomStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                                    const QWidget* widget) const {
  QRect rect = QProxyStyle::subControlRect(control, option, sub, widget);
  if (control != CC_GroupBox) return rect;
  const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
  if (!box || box->text.isEmpty()) return rect;
  // The title moves down by the room its marks need, and the frame and its contents with it.
  const int room = roomOf(widget);
  switch (sub) {
    case SC_GroupBoxLabel:
    case SC_GroupBoxCheckBox: rect.translate(0, room); break;
    case SC_GroupBoxFrame:
    case SC_GroupBoxContents: rect.setTop(rect.top() + room); break;
    default: break;
  }
  return rect;
}

}  // namespace kinovar
