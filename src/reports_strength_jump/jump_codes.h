// The stored jump type codes (JUMP1:JUMPTYPE) the jump report files share.
#pragma once
#include <cstdint>

namespace kinovar::reports_strength_jump {

enum JumpTypeCode : int16_t { SJ = 1, CMJ = 2, DJ = 3, RJ = 4, LJ = 5, CMJas = 6, SeriesOfJumps = 7 };

}  // namespace kinovar::reports_strength_jump
