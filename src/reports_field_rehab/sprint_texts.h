// The sprint report files' shorthand for their fixed Latin-1 texts, as written and translated.
#pragma once
#include <QString>

#include "translation/tp_str.h"

namespace kinovar::reports_field_rehab {

inline QString latin(const char* text) { return QString::fromLatin1(text); }
inline QString translated(const char* text) { return TranslateString(QString::fromLatin1(text)); }

}  // namespace kinovar::reports_field_rehab
