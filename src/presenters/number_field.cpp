#include "presenters/number_field.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QWidget>
#include <cmath>

#include "core/decimal_rounding.h"
#include "core/typed_number.h"
#include "presenters/window_translator.h"
#include "translation/tp_str.h"

namespace kinovar {

namespace {

constexpr const char* kCaptionProperty = "fieldCaption";
// From here on a range's top is the stored number's size, not a limit of the field's own.
constexpr double kStorageCeiling = 2147483647.0;

bool whole(double value) { return std::fabs(value - std::round(value)) < 1e-9; }

QString quoted(QStringView typed) { return typed.trimmed().toString(); }

// A label's text as a name: no Alt letter, no trailing colon.
QString asCaption(QString text) {
  for (qsizetype i = 0; i < text.size(); ++i)
    if (text[i] == u'&') text.remove(i, 1);  // "&&" keeps one
  text = text.trimmed();
  while (text.endsWith(u':')) text.chop(1);
  return text.trimmed();
}

// What names a field beside it: a label (one that shows a value carries a picture and names
// nothing), or the check box or radio button that switches the field on ("Set duration").
QString namingText(const QLayoutItem* item) {
  QWidget* widget = item ? item->widget() : nullptr;
  if (const auto* label = qobject_cast<const QLabel*>(widget))
    return label->property(kPictureProperty).isValid() ? QString() : asCaption(label->text());
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
    return button->isCheckable() ? asCaption(button->text()) : QString();
  return {};
}

// The layout, `root` or one nested in it, that holds `widget` itself.
QLayout* holderOf(QLayout* root, const QWidget* widget) {
  if (!root) return nullptr;
  if (root->indexOf(widget) >= 0) return root;
  for (int i = 0; i < root->count(); ++i)
    if (QLayout* found = holderOf(root->itemAt(i)->layout(), widget)) return found;
  return nullptr;
}

// What names `widget` in the layout that holds it: its form row's label, or the nearest label (or
// switch) before it in its grid row or its box.
QString nameBeside(const QWidget* widget) {
  QWidget* parent = widget->parentWidget();
  QLayout* layout = parent ? holderOf(parent->layout(), widget) : nullptr;
  if (!layout) return {};
  if (auto* form = qobject_cast<QFormLayout*>(layout)) {
    const auto* label = qobject_cast<const QLabel*>(form->labelForField(const_cast<QWidget*>(widget)));
    return label ? asCaption(label->text()) : QString();
  }
  const int index = layout->indexOf(widget);
  if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(index, &row, &column, &rows, &columns);
    for (int c = column - 1; c >= 0; --c)
      if (const QString name = namingText(grid->itemAtPosition(row, c)); !name.isEmpty()) return name;
    return {};
  }
  if (qobject_cast<QBoxLayout*>(layout))
    for (int i = index - 1; i >= 0; --i)
      if (const QString name = namingText(layout->itemAt(i)); !name.isEmpty()) return name;
  return {};
}

QString detailOf(QStringView typed, const NumberReading& reading) {
  using Kind = NumberReading::Kind;
  switch (reading.kind) {
    case Kind::Empty: return translated("Nothing was typed.");
    case Kind::NotANumber: return translated("\"%1\" is not a number.").arg(quoted(typed));
    case Kind::Ambiguous:
      return translated("\"%1\" can mean %2 or %3: type it without a thousands separator.")
          .arg(quoted(typed), shownNumber(reading.grouped), shownNumber(reading.value));
    case Kind::Number: break;
  }
  // The decimal sign is told where it is not the language's own ("62.5" typed in German).
  if (reading.decimalRead == decimalChar(fieldDecimalSign())) return translated("\"%1\" was read as %2.").arg(quoted(typed), shownNumber(reading.value));
  if (reading.decimalRead == u',')
    return translated("\"%1\" was read as %2, the comma as the decimal sign.").arg(quoted(typed), shownNumber(reading.value));
  if (reading.decimalRead == u'.')
    return translated("\"%1\" was read as %2, the point as the decimal sign.").arg(quoted(typed), shownNumber(reading.value));
  return translated("\"%1\" was read as %2.").arg(quoted(typed), shownNumber(reading.value));
}

}  // namespace

std::optional<double> acceptedNumber(const NumberRule& rule, QStringView typed) {
  const NumberReading reading = readTypedNumber(typed);
  if (!reading.isNumber()) return std::nullopt;
  if (rule.whole && !whole(reading.value)) return std::nullopt;
  // The field holds the value to its places, rounded once: 650,04 in a field of one place is
  // 650,0 and 72,3455 in a field of three is 72,346, the figure the field shows.
  const double held = roundedToPlaces(reading.value, std::max(rule.decimals, 0));
  if (rule.ranged() && (held < *rule.low || held > *rule.high)) return std::nullopt;
  return held;
}

QString numberRefusal(const QString& caption, const NumberRule& rule, QStringView typed) {
  if (acceptedNumber(rule, typed)) return {};
  const QString name = caption.isEmpty() ? translated("This field") : caption;
  QString takes;
  // A ceiling that only the size of the stored number sets (4294967295) means nothing to the user:
  // the field is said to take a number "of 0 or more", unless what was typed passes the ceiling.
  const NumberReading reading = readTypedNumber(typed);
  const bool storageCeiling = rule.ranged() && *rule.high >= kStorageCeiling &&
                              !(reading.isNumber() && reading.value > *rule.high);
  if (storageCeiling)
    takes = (rule.whole ? translated("%1: enter a whole number of %2 or more.")
                        : translated("%1: enter a number of %2 or more."))
                .arg(name, shownNumber(*rule.low));
  else if (rule.ranged())
    takes = (rule.whole ? translated("%1: enter a whole number from %2 to %3.")
                        : translated("%1: enter a number from %2 to %3."))
                .arg(name, shownNumber(*rule.low), shownNumber(*rule.high));
  else
    takes = (rule.whole ? translated("%1: enter a whole number.") : translated("%1: enter a number.")).arg(name);
  return takes + u'\n' + howNumberWasRead(typed, reading);
}

QString howNumberWasRead(QStringView typed) { return detailOf(typed, readTypedNumber(typed)); }
QString howNumberWasRead(QStringView typed, const NumberReading& reading) { return detailOf(typed, reading); }

QString shownNumber(double value) {
  int decimals = 0;
  while (decimals < 6 && std::fabs(roundedToPlaces(value, decimals) - value) > 1e-9 * std::max(1.0, std::fabs(value)))
    ++decimals;
  return fieldNumberText(value, decimals);
}

QString fieldCaption(const QWidget* field) {
  if (!field) return {};
  const QVariant own = field->property(kCaptionProperty);
  if (own.isValid()) return own.toString();
  for (const QLabel* label : field->window()->findChildren<QLabel*>())
    if (label->buddy() == field && !asCaption(label->text()).isEmpty()) return asCaption(label->text());
  // The field, or the box it stands in within a row of its window.
  for (const QWidget* at = field; at && !at->isWindow(); at = at->parentWidget()) {
    if (const QString name = nameBeside(at); !name.isEmpty()) return name;
    if (const auto* group = qobject_cast<const QGroupBox*>(at->parentWidget()))
      if (!asCaption(group->title()).isEmpty()) return asCaption(group->title());
  }
  return asCaption(field->toolTip());
}

void setFieldCaption(QWidget* field, const QString& caption) { field->setProperty(kCaptionProperty, caption); }

}  // namespace kinovar
