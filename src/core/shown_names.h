// Month and weekday names as the user reads them, in the program's language: every date a picture
// writes (core/picture.h), the dates typed back and the status line take them from here, so one
// line never mixes an English month with translated words. The translation layer gives the
// lookup when a language is loaded; without one the names are English.
#pragma once
#include <QString>
#include <QStringView>

namespace kinovar::daytime {

// Translates an English name ("December", "Tuesday"); null leaves the names English.
using NameLookup = QString (*)(const QString& english);
void setNameLookup(NameLookup lookup);

// The English name of a weekday, 0 Sunday .. 6 Saturday; empty outside.
QString weekdayName(int weekday);

QString shownMonthName(int month);
// The shown name's first three letters, or as many more as tell the month from every other one
// (French "Juin" and "Juil"), so a date written with it names one month.
QString shownMonthAbbreviation(int month);
QString shownWeekdayName(int weekday);
QString shownWeekdayAbbreviation(int weekday);
// What the language writes right after a day's number that a month's name follows: the point of
// German and Norwegian ("17. Dezember"); nothing in English and the other languages.
QString shownDayMark();

// The month a typed name stands for: the beginning of its English or shown name (three letters
// or more) or its shown abbreviation, in any case; 0 for none.
int monthOfName(QStringView name);
// Whether a typed word is a weekday's name or abbreviation, English or shown.
bool isWeekdayName(QStringView name);

}  // namespace kinovar::daytime
