// A literal of the source as a QString, byte for byte: table and field names, settings keys and
// texts kept as written. Its translated counterpart is translated() in translation/tp_str.h; one
// name each, so that files compiled in one batch never meet two helpers of the same name.
#pragma once
#include <QString>

namespace kinovar {

inline QString latin1(const char* text) { return QString::fromLatin1(text); }

}  // namespace kinovar
