// The entries a record form makes for its fields: a text entry takes no more characters than its
// field holds, a number entry only what can make a number, and a date entry a date as a person
// types it ("12/03/1998", "12.3.98", "12031998"), shown back in the entry's picture when the
// user leaves it.
#pragma once
#include <QString>

class QLineEdit;

namespace kinovar::tables {
struct FieldDef;
}

namespace kinovar::browse_form {

// An entry for `field`, showing its value with `picture`.
QLineEdit* makeEntry(const tables::FieldDef& field, const QString& picture);

// Whether the entry's text reads as a value of its picture (an empty entry does) that `field`
// can hold: a whole number beyond its field's range is refused, never stored cut to another.
bool entryReadable(const QLineEdit& entry, const tables::FieldDef& field);

// The value the entry holds (0 for an empty entry or text that reads as no value).
double entryValue(const QLineEdit& entry);

// The message shown when an entry holds text that is no value of its picture, or one its field
// cannot hold.
QString unreadableEntryMessage(const QLineEdit& entry, const tables::FieldDef& field);

}  // namespace kinovar::browse_form
