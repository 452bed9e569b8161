#include "browse_form/form_entries.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <algorithm>
#include <optional>
#include <utility>

#include "core/day_time.h"
#include "core/decimal_rounding.h"
#include "core/picture.h"
#include "core/typed_number.h"
#include "platform/prompt.h"
#include "platform/shown_text.h"
#include "presenters/number_field.h"
#include "presenters/window_translator.h"
#include "tables/dictionary.h"
#include "translation/tp_str.h"

namespace kinovar::browse_form {

namespace {

constexpr const char* kOwnNumberProperty = "ownNumberEntry";
// What was typed into a number entry before it showed the figure it holds, and that figure.
constexpr const char* kTypedProperty = "typedText";
constexpr const char* kHeldProperty = "heldText";

Picture pictureOf(const QLineEdit& entry) { return Picture::parse(entry.property(kPictureProperty).toString()); }

// The smallest and largest value of a whole-number field; none for other fields.
std::optional<std::pair<double, double>> wholeRange(const tables::FieldDef& field) {
  using tables::FieldType;
  switch (field.type) {
    case FieldType::Byte: return std::pair{0.0, 255.0};
    case FieldType::Short: return std::pair{-32768.0, 32767.0};
    case FieldType::UShort: return std::pair{0.0, 65535.0};
    case FieldType::Long: return std::pair{-2147483648.0, 2147483647.0};
    case FieldType::ULong: return std::pair{0.0, 4294967295.0};
    default: return std::nullopt;
  }
}

// What a number entry takes: whole numbers in range for a whole-number field, no negative number
// where the picture shows no minus (it would show as its magnitude), any number else.
NumberRule ruleOf(const QLineEdit& entry, const tables::FieldDef* field) {
  NumberRule rule;
  const Picture picture = pictureOf(entry);
  rule.decimals = picture.decimals();
  if (picture.kind() == Picture::Kind::Number && !picture.showsSign()) {
    rule.low = 0.0;
    rule.high = picture.largest();
  }
  const auto range = field ? wholeRange(*field) : std::nullopt;
  const bool decimalWhole = field && field->type == tables::FieldType::Decimal && field->places == 0;
  if (range) {
    rule.low = std::max(rule.low.value_or(range->first), range->first);
    rule.high = std::min(rule.high.value_or(range->second), range->second);
  }
  // An own entry of no places takes whole numbers (feet, a percentage of whole steps).
  rule.whole = range.has_value() || decimalWhole || (!field && rule.decimals == 0);
  return rule;
}

bool isNumberPicture(const QLineEdit& entry) {
  const Picture::Kind kind = pictureOf(entry).kind();
  return kind == Picture::Kind::Number || kind == Picture::Kind::Text;
}

bool numberReadable(const QLineEdit& entry, const tables::FieldDef* field) {
  return entry.text().trimmed().isEmpty() || acceptedNumber(ruleOf(entry, field), entry.text()).has_value();
}

// Whatever else is typed can make no number (core/typed_number.h).
QValidator* numberCharacters(QObject* parent) {
  return new QRegularExpressionValidator(QRegularExpression(typedNumberPattern()), parent);
}

// Shows a readable date in the entry's own picture; the entry still counts as edited, so what
// the form does when a date is accepted still happens.
void showDateInPicture(QLineEdit* entry) {
  const Picture picture = pictureOf(*entry);
  const std::optional<double> day = picture.read(entry->text());
  if (!day || *day == 0) return;
  const bool modified = entry->isModified();
  entry->setText(picture.format(*day).trimmed());
  entry->setModified(modified);
}

// Shows a typed number as the entry will hold it once the user leaves it (Tab, Enter, a click
// elsewhere): places past the picture's rounded off, the language's decimal sign. An entry shown
// and left untouched keeps its text, so a stored value keeps the places its picture does not show;
// text the field does not take stays as typed for the refusal to quote. `field`: none for an own
// entry.
void showNumberAsHeld(QLineEdit* entry, const tables::FieldDef* field) {
  if (!entry->isModified()) return;
  const Picture picture = pictureOf(*entry);
  if (picture.kind() != Picture::Kind::Number || entry->text().trimmed().isEmpty()) return;
  const std::optional<double> held = acceptedNumber(ruleOf(*entry, field), entry->text());
  if (!held) return;
  const QString shown = picture.fieldText(*held);
  if (shown == entry->text()) return;
  entry->setProperty(kTypedProperty, entry->text());
  entry->setProperty(kHeldProperty, shown);
  entry->setText(shown);
  entry->setModified(true);
}

}  // namespace

QLineEdit* makeEntry(const tables::FieldDef& field, const QString& picture) {
  auto* entry = new QLineEdit;
  entry->setProperty(kPictureProperty, picture.isEmpty() ? QStringLiteral("@n-14") : picture);
  if (field.isText()) {
    entry->setMaxLength(field.length);
    return entry;
  }
  entry->setAlignment(Qt::AlignRight);
  if (Picture::parse(picture).kind() == Picture::Kind::Date) {
    // Digits, the separators people put between day, month and year, and month names in any
    // language ("März", "Déc").
    entry->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9\\p{L}/.,\\- ]*")), entry));
    QObject::connect(entry, &QLineEdit::editingFinished, entry, [entry] { showDateInPicture(entry); });
  } else if (Picture::parse(picture).kind() == Picture::Kind::Time) {
    // Hours, minutes and seconds with the separators of a clock, and AM or PM.
    entry->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9:.\\- APMapm]*")), entry));
  } else {
    entry->setValidator(numberCharacters(entry));
    QObject::connect(entry, &QLineEdit::editingFinished, entry, [entry, at = &field] { showNumberAsHeld(entry, at); });
  }
  return entry;
}

bool entryReadable(const QLineEdit& entry, const tables::FieldDef& field) {
  if (!entry.validator()) return true;  // a text entry
  if (isNumberPicture(entry)) return numberReadable(entry, &field);
  return pictureOf(entry).read(entry.text()).has_value();
}

double entryValue(const QLineEdit& entry) {
  const Picture picture = pictureOf(entry);
  // A number entry holds the figure it shows, rounded once to its picture's places as a number
  // box does; text that is no number (a lone sign) reads as 0, as an empty entry does.
  if (picture.kind() == Picture::Kind::Number)
    return acceptedNumber(NumberRule{.low = {}, .high = {}, .decimals = picture.decimals(), .whole = false}, entry.text())
        .value_or(0.0);
  return picture.read(entry.text()).value_or(0.0);
}

QString unreadableEntryMessage(const QLineEdit& entry, const tables::FieldDef& field) {
  if (pictureOf(entry).kind() == Picture::Kind::Date) {
    // The field by its name and a date in its own picture, so the order of day, month and year
    // needs no words; the 31st cannot be taken for a month.
    const QString caption = fieldCaption(&entry);
    return translated("%1: enter a date such as %2.")
        .arg(caption.isEmpty() ? translated("This field") : caption,
             pictureOf(entry).format(daytime::dayNumber(QDate(1990, 12, 31))).trimmed());
  }
  if (pictureOf(entry).kind() == Picture::Kind::Time) return translated("Enter a valid time");
  return numberRefusal(fieldCaption(&entry), ruleOf(entry, &field), entry.text());
}

void showInEntry(QLineEdit& entry, double value) {
  entry.setProperty(kTypedProperty, QVariant());
  entry.setProperty(kHeldProperty, QVariant());
  entry.setText(pictureOf(entry).fieldText(value));
}

QLineEdit* makeNumberEntry(const QString& name, const QString& picture) {
  auto* entry = new QLineEdit;
  entry->setObjectName(name);
  entry->setProperty(kPictureProperty, picture);
  entry->setProperty(kOwnNumberProperty, true);
  entry->setAlignment(Qt::AlignRight);
  entry->setValidator(numberCharacters(entry));
  QObject::connect(entry, &QLineEdit::editingFinished, entry, [entry] { showNumberAsHeld(entry, nullptr); });
  return entry;
}

int entryPlaces(const QLineEdit& entry) {
  const Picture picture = pictureOf(entry);
  return picture.kind() == Picture::Kind::Number ? picture.decimals() : 0;
}

double heldInEntry(const QLineEdit& entry, double value) {
  const Picture picture = pictureOf(entry);
  return picture.kind() == Picture::Kind::Number ? roundedToPlaces(value, picture.decimals()) : value;
}

QString typedText(const QLineEdit& entry) {
  const QVariant held = entry.property(kHeldProperty);
  return held.isValid() && held.toString() == entry.text() ? entry.property(kTypedProperty).toString() : entry.text();
}

bool isOwnNumberEntry(const QLineEdit& entry) { return entry.property(kOwnNumberProperty).toBool(); }

std::optional<double> ownEntryNumber(const QLineEdit& entry) {
  if (entry.text().trimmed().isEmpty()) return 0.0;
  return acceptedNumber(ruleOf(entry, nullptr), entry.text());
}

QString ownEntryRefusal(const QLineEdit& entry) {
  if (ownEntryNumber(entry)) return {};
  return numberRefusal(fieldCaption(&entry), ruleOf(entry, nullptr), entry.text());
}

bool tellOwnEntryRefusal(const QLineEdit& entry) {
  const QString message = ownEntryRefusal(entry);
  if (message.isEmpty()) return false;
  PromptService::tellTranslated(message, translated("Error"), PromptIcon::Exclamation);
  return true;
}

}  // namespace kinovar::browse_form
