// What the jump report files share: the stored jump type codes (JUMP1:JUMPTYPE) and the
// shorthand for a fixed Latin-1 text.
#pragma once
#include <QString>
#include <cstdint>

namespace kinovar::reports_strength_jump {

enum JumpTypeCode : int16_t { SJ = 1, CMJ = 2, DJ = 3, RJ = 4, LJ = 5, CMJas = 6, SeriesOfJumps = 7 };

inline QString s(const char* text) { return QString::fromLatin1(text); }

}  // namespace kinovar::reports_strength_jump
