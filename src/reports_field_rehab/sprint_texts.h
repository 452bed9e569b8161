// The sprint report files' shorthand for their fixed Latin-1 texts, as written and translated.
// Called qualified (sprint_text::latin): the library's sources share compiler runs, and other
// report files may keep helpers of these names.
#pragma once
#include <QString>

#include "translation/tp_str.h"

namespace kinovar::reports_field_rehab::sprint_text {

inline QString latin(const char* text) { return QString::fromLatin1(text); }
inline QString translated(const char* text) { return TranslateString(QString::fromLatin1(text)); }

}  // namespace kinovar::reports_field_rehab::sprint_text
