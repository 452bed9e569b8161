// What a number field takes and how it refuses what it cannot take: one rule and one message for
// the forms' entries and the windows' spin boxes. Text is read as the program's language types
// numbers (core/typed_number.h); a refusal names the field, says what it takes and what was typed,
// and how the text was read ("\"6500,5\" was read as 6500,5, the comma as the decimal sign").
#pragma once
#include <QString>
#include <QStringView>
#include <optional>

class QWidget;

namespace kinovar {

struct NumberReading;

// What a field takes: a range (both ends or none), the places it shows, whole numbers only.
struct NumberRule {
  std::optional<double> low;
  std::optional<double> high;
  int decimals = 2;
  bool whole = false;

  bool ranged() const { return low && high; }
};

// The value typed text gives in a field of `rule`, rounded once to the rule's places as the field
// shows it ("72,3455" in a field of three places gives 72.346): a number in its range (and whole
// where it must be); nothing for any other text, empty text included.
std::optional<double> acceptedNumber(const NumberRule& rule, QStringView typed);

// The message, translated, that refuses `typed` in the field named `caption`: what the field
// takes, then what was typed and how it was read; empty when the text is accepted.
QString numberRefusal(const QString& caption, const NumberRule& rule, QStringView typed);

// How typed text was read, translated, for a message that tells a refused value ("\"80,5\" was
// read as 80,5, the comma as the decimal sign."; "\"1.500\" can mean 1500 or 1,5: ...").
QString howNumberWasRead(QStringView typed);
QString howNumberWasRead(QStringView typed, const NumberReading& reading);

// A number as a message shows it: the language's decimal sign, the places it has (up to six).
QString shownNumber(double value);

// The name a field is known by in messages, as the window shows it (translated): the one given
// with setFieldCaption, else the label that names it (its buddy, the label of its form row or of
// the row its box stands in, the nearest label before it in its row), else the title of its group
// box, else its tool tip; without a trailing colon or an Alt letter's '&'.
QString fieldCaption(const QWidget* field);
void setFieldCaption(QWidget* field, const QString& caption);

}  // namespace kinovar
