// The room a list's column needs for the widest value its display picture shows, so browses, the
// lists inside forms and the windows' marked lists size a column alike.
#pragma once
#include <QString>

class QFontMetrics;

namespace kinovar {

// A number's digits, a date's or time's longest text, a text's characters (up to 25 of them, at the
// font's average width), and the cell's margins. A column without a picture needs none.
int pictureRoom(const QString& picture, const QFontMetrics& metrics);

}  // namespace kinovar
