// The lines of the text exports, built one way: values clipped of trailing blanks (the leading
// blanks of right-aligned numbers stay) and joined with ";"; labels and titles translated,
// values written as they are. Numbers come from commaNumber (core/picture.h).
//
//   out.add(labelLine(u"Name:"_s, personName));                          // "Name: Berg Anna"
//   out.add(titleLine({u"Time[s]"_s, u"Force"_s}));                        // "Time[s];Force"
//   out.add(fieldLine({commaNumber(t, 8, 2), commaNumber(f, 8, 2, Sign::Shown)}));  // "    0,01;  -12,50"
#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>

namespace kinovar::file_windows {

// The text without its trailing blanks.
QString clipped(const QString& text);

// A header line: the label translated, one blank, the value clipped.
QString labelLine(const QString& label, const QString& value);

// A data line: every field clipped, joined with ";".
QString fieldLine(const QStringList& fields);

// A column title line: the titles translated (or as given, where an export writes them so),
// clipped and joined with `separator` (";", or "; " where an export says so).
enum class Titles { Translated, AsGiven };
QString titleLine(const QStringList& titles, Titles translation = Titles::Translated, QStringView separator = u";");

}  // namespace kinovar::file_windows
