#include "browse_form/form_entries.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <optional>
#include <utility>

#include "core/picture.h"
#include "platform/shown_text.h"
#include "tables/dictionary.h"
#include "presenters/window_translator.h"

namespace kinovar::browse_form {

namespace {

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

bool fits(const QLineEdit& entry, const tables::FieldDef& field) {
  const std::optional<double> value = pictureOf(entry).read(entry.text());
  const auto range = wholeRange(field);
  return !value || !range || (*value >= range->first && *value <= range->second);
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
    entry->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-+]?[0-9,]*[.]?[0-9]*")), entry));
  }
  return entry;
}

bool entryReadable(const QLineEdit& entry, const tables::FieldDef& field) {
  if (!entry.validator()) return true;  // a text entry
  return pictureOf(entry).read(entry.text()).has_value() && fits(entry, field);
}

double entryValue(const QLineEdit& entry) {
  // Text that is no number (a lone sign) reads as 0, as an empty entry does.
  return pictureOf(entry).read(entry.text()).value_or(0.0);
}

QString unreadableEntryMessage(const QLineEdit& entry, const tables::FieldDef& field) {
  if (pictureOf(entry).kind() == Picture::Kind::Date) return QString::fromLatin1(shownText("Enter a valid date"));
  if (pictureOf(entry).kind() == Picture::Kind::Time) return QString::fromLatin1(shownText("Enter a valid time"));
  if (!fits(entry, field)) {
    const auto range = wholeRange(field);
    return QStringLiteral("Enter a number from %1 to %2").arg(qint64(range->first)).arg(qint64(range->second));
  }
  return QString::fromLatin1(shownText("Enter a valid number"));
}

}  // namespace kinovar::browse_form
