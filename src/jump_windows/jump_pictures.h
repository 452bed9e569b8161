// The pictures of the jump types in the jump test window (?IMAGE1): a simple figure of our own per
// type, drawn when asked for, under the names the window uses for them.
#pragma once
#include <QPixmap>
#include <QString>

#include "jump_test/jump_rows.h"

namespace kinovar::jump_windows {

// "SJ1.gif", "CMJ1.gif", "DJ1.gif", "RJ1.gif" or "LJ1.gif" for types 1 to 5; empty for the others.
QString jumpPictureName(jump_test::JumpType type);
// The picture of that name; a null pixmap for a name that is none of the five.
QPixmap jumpPicture(const QString& name);

}  // namespace kinovar::jump_windows
