// The entries a record form makes for its fields: a text entry takes no more characters than its
// field holds, a number entry only what can make a number, read as the program's language types
// numbers ("62,5" in German; core/typed_number.h) and shown with its decimal sign, and a date
// entry a date as a person types it ("12/03/1998", "12.3.98", "12031998"), shown back in the
// entry's picture when the user leaves it.
#pragma once
#include <QString>
#include <optional>

class QLineEdit;

namespace kinovar::tables {
struct FieldDef;
}

namespace kinovar::browse_form {

// An entry for `field`, showing its value with `picture`.
QLineEdit* makeEntry(const tables::FieldDef& field, const QString& picture);

// Whether the entry's text reads as a value of its picture (an empty entry does) that `field`
// can hold: a whole-number field takes a whole number within its range, never one stored cut to
// another.
bool entryReadable(const QLineEdit& entry, const tables::FieldDef& field);

// The value the entry holds (0 for an empty entry or text that reads as no value).
double entryValue(const QLineEdit& entry);

// The message shown when an entry holds text that is no value of its picture, or one its field
// cannot hold: for a number, the field's name, what it takes and how the text was read.
QString unreadableEntryMessage(const QLineEdit& entry, const tables::FieldDef& field);

// Shows a value in an entry the way it reads back: a number with the language's decimal sign and
// no thousands separator, a date or time in its picture.
void showInEntry(QLineEdit& entry, double value);

// The places a number entry's picture shows (0 for an entry of another picture).
int entryPlaces(const QLineEdit& entry);

// `value` as a number entry holds it: rounded once to the places its picture shows, for a figure
// the form works out into a field (a weight typed in pounds goes into the kilograms as shown).
double heldInEntry(const QLineEdit& entry, double value);

// The text as the user typed it into a number entry that now shows the figure it holds ("72,3455"
// where it shows 72,346), for a message that quotes the typing; else the entry's text.
QString typedText(const QLineEdit& entry);

// A form's own number entry, for a figure it keeps beside its record (a weight in pounds, a
// calibration load): read and shown as the field entries are, with `picture`. A visible own
// entry that holds no number is refused by OK as a field entry is.
QLineEdit* makeNumberEntry(const QString& name, const QString& picture);
bool isOwnNumberEntry(const QLineEdit& entry);
// The number an own entry holds (0 when empty); nothing for text that reads as no number.
std::optional<double> ownEntryNumber(const QLineEdit& entry);
// The message that refuses an own entry's text; empty when it reads.
QString ownEntryRefusal(const QLineEdit& entry);
// Tells that refusal, if any, and whether there was one: for an own entry's figure taken as the
// user leaves it, which keeps its value meanwhile.
bool tellOwnEntryRefusal(const QLineEdit& entry);

}  // namespace kinovar::browse_form
