// What the report tests share: texts from Latin-1 literals, and the day and time of day the
// stored fixture tests carry. Defined once so the test sources can share a unity batch.
#pragma once
#include <QString>

#include <cstdint>

namespace kinovar::reports_strength_jump {

inline QString t(const char* text) { return QString::fromLatin1(text); }
inline constexpr int32_t kDay = 80000;      // the day number of the fixtures' tests
inline constexpr int32_t k9h = 9 * 360000;  // 09:00, in hundredths of a second

}  // namespace kinovar::reports_strength_jump
