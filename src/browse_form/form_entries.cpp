#include "browse_form/form_entries.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "core/picture.h"
#include "tables/dictionary.h"
#include "translation/window_translator.h"

namespace kinovar::records {

namespace {

Picture pictureOf(const QLineEdit& entry) { return Picture::parse(entry.property(kPictureProperty).toString()); }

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
    // Digits, the separators people put between day, month and year, and month names.
    entry->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Za-z/.,\\- ]*")), entry));
    QObject::connect(entry, &QLineEdit::editingFinished, entry, [entry] { showDateInPicture(entry); });
  } else {
    entry->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-+]?[0-9,]*[.]?[0-9]*")), entry));
  }
  return entry;
}

bool entryReadable(const QLineEdit& entry) {
  if (!entry.validator()) return true;  // a text entry
  return pictureOf(entry).read(entry.text()).has_value();
}

double entryValue(const QLineEdit& entry) {
  // Text that is no number (a lone sign) reads as 0, as an empty entry does.
  return pictureOf(entry).read(entry.text()).value_or(0.0);
}

QString unreadableEntryMessage(const QLineEdit& entry) {
  return pictureOf(entry).kind() == Picture::Kind::Date ? QStringLiteral("Enter a valid date")
                                                        : QStringLiteral("Enter a valid number");
}

}  // namespace kinovar::records
