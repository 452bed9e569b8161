// What a window shows, and whether it shows its texts whole: no letter lost on the way from the
// language table to the control, and no mark of a capital on a first line drawn outside the control (where it is cut off:
// "Übung" seen as "Ubung"). The controls whose text sits at their top edge are looked at: labels,
// check boxes, radio buttons and group box titles.
#pragma once
#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QHash>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QStyle>
#include <QStyleOption>

namespace kinovar::testing {

// Where the highest ink of the first line of `text` lies when it is drawn into `rect` with `flags`,
// in the coordinates of `rect`.
inline int inkTop(const QFontMetrics& metrics, const QRect& rect, int flags, const QString& text) {
  const QString plain = QString(text).remove(QLatin1Char('&'));
  const QRect drawn = metrics.boundingRect(rect, flags, plain);
  const QString firstLine = plain.section(QLatin1Char('\n'), 0, 0);
  return drawn.top() + metrics.ascent() + metrics.tightBoundingRect(firstLine).top();
}

// The text of `control` and whether its first line's ink starts inside the control (null text:
// a control of another kind, or one without text).
struct ShownText {
  QString text;
  bool inside = true;
};

inline ShownText shownText(const QWidget& control) {
  const QFontMetrics metrics(control.font());
  if (const auto* label = qobject_cast<const QLabel*>(&control)) {
    if (label->text().isEmpty() || label->textFormat() == Qt::RichText || !label->pixmap().isNull()) return {};
    int flags = int(label->alignment());
    if (label->wordWrap()) flags |= Qt::TextWordWrap;
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    return {label->text(), inkTop(metrics, room, flags, label->text()) >= 0};
  }
  if (qobject_cast<const QCheckBox*>(&control) || qobject_cast<const QRadioButton*>(&control)) {
    const auto& button = static_cast<const QAbstractButton&>(control);
    if (button.text().isEmpty()) return {};
    QStyleOptionButton option;
    option.initFrom(&control);
    option.text = button.text();
    const bool check = qobject_cast<const QCheckBox*>(&control) != nullptr;
    const QRect room = control.style()->subElementRect(check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents,
                                                      &option, &control);
    return {button.text(), inkTop(metrics, room, Qt::AlignLeft | Qt::AlignVCenter, button.text()) >= 0};
  }
  if (const auto* box = qobject_cast<const QGroupBox*>(&control)) {
    if (box->title().isEmpty()) return {};
    // As the box fills it for its style (QGroupBox::initStyleOption is protected).
    QStyleOptionGroupBox option;
    option.initFrom(&control);
    option.text = box->title();
    option.textAlignment = box->alignment();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (box->isCheckable()) option.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (box->isFlat()) option.features |= QStyleOptionFrame::Flat;
    const QRect room = control.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &control);
    return {box->title(), inkTop(metrics, room, Qt::AlignHCenter | int(box->alignment()), box->title()) >= 0};
  }
  return {};
}

// The replacements of a language's catalogue (lang/texts/<code>.po, the source of its shipped table).
inline QSet<QString> catalogueTranslations(const QString& poFile) {
  QSet<QString> texts;
  QFile file(poFile);
  if (!file.open(QIODevice::ReadOnly)) return texts;
  static const QRegularExpression line(QStringLiteral(R"re(^msgstr "(.*)"$)re"));
  for (const QByteArray& raw : file.readAll().split('\n')) {
    const QRegularExpressionMatch match = line.match(QString::fromUtf8(raw));
    if (match.hasMatch()) texts.insert(match.captured(1).replace(QStringLiteral("\\\""), QStringLiteral("\"")));
  }
  return texts;
}

// Every text a window shows in its controls: labels, buttons, box titles, tabs, menus, column titles.
inline QStringList shownTexts(const QWidget& window) {
  QStringList texts{window.windowTitle()};
  for (const QLabel* label : window.findChildren<QLabel*>())
    if (label->isVisibleTo(&window) && label->textFormat() != Qt::RichText) texts << label->text();
  for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
    if (button->isVisibleTo(&window)) texts << button->text();
  for (const QGroupBox* box : window.findChildren<QGroupBox*>())
    if (box->isVisibleTo(&window)) texts << box->title();
  for (const QTabWidget* tabs : window.findChildren<QTabWidget*>())
    for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i);
  for (const QMenuBar* bar : window.findChildren<QMenuBar*>())
    for (const QAction* action : bar->actions()) texts << action->text();
  for (const QMenu* menu : window.findChildren<QMenu*>())
    for (const QAction* action : menu->actions()) texts << action->text();
  for (const QHeaderView* header : window.findChildren<QHeaderView*>()) {
    if (!header->isVisibleTo(&window) || !header->model()) continue;
    for (int i = 0; i < header->count(); ++i)
      texts << header->model()->headerData(i, header->orientation(), Qt::DisplayRole).toString();
  }
  texts.removeAll(QString());
  return texts;
}

// Each text of `window` shown cut: "<control>: <text>", with why. `translations`: the replacements
// of the loaded language, to find a text shown without its first letter.
inline QStringList textsNotWhole(const QWidget& window, const QSet<QString>& translations) {
  // The texts whose first letter is outside ASCII, by what follows it.
  QHash<QString, QString> byRest;
  for (const QString& replacement : translations)
    if (!replacement.isEmpty() && replacement.at(0).unicode() > 127) byRest.insert(replacement.mid(1), replacement);
  const auto firstLetterLost = [&byRest](const QString& text) {
    // Shown without it ("bung"), or with another in its place ("Ubung").
    if (byRest.contains(text)) return true;
    const auto found = byRest.constFind(text.mid(1));
    return found != byRest.cend() && *found != text;
  };
  QStringList cut;
  for (const QWidget* control : window.findChildren<QWidget*>()) {
    if (!control->isVisibleTo(&window)) continue;
    const ShownText shown = shownText(*control);
    if (shown.text.isEmpty()) continue;
    const QString name = control->objectName().isEmpty() ? QString::fromLatin1(control->metaObject()->className())
                                                          : control->objectName();
    if (!shown.inside) cut << name + QStringLiteral(": ") + shown.text + QStringLiteral(" (marks cut off)");
    if (firstLetterLost(QString(shown.text).remove(QLatin1Char('&'))))
      cut << name + QStringLiteral(": ") + shown.text + QStringLiteral(" (first letter lost)");
  }
  return cut;
}

}  // namespace kinovar::testing
