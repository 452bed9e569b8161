// Where a run of bytes holds the sync value, sixteen bytes compared at once: the frame reader's
// one look at a frame for staying in step. Plain C++ without Qt.
#pragma once
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "link/frames.h"

namespace kinovar {

// Which of sixteen bytes hold 0xE9, as the low sixteen bits: one byte at a time, on any machine.
inline uint64_t syncsOfSixteenBytewise(const uint8_t* bytes) {
  uint64_t bits = 0;
  for (size_t i = 0; i < 16; ++i) bits |= uint64_t(bytes[i] == kUnitSyncByte) << i;
  return bits;
}

// The same, sixteen compared at once where the machine can (any alignment).
inline uint64_t syncsOfSixteen(const uint8_t* bytes) {
#if defined(__SSE2__)
  const __m128i loaded = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  return uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(loaded, _mm_set1_epi8(char(kUnitSyncByte)))));
#else
  return syncsOfSixteenBytewise(bytes);
#endif
}

// Which of `Size` bytes (16 to 64) hold 0xE9, as the bits of one number: sixteen bytes looked at
// by `sixteen`, the last sixteen overlapping the ones before.
template <size_t Size, uint64_t (*sixteen)(const uint8_t*) = syncsOfSixteen>
inline uint64_t syncPattern(const uint8_t* bytes) {
  static_assert(Size >= 16 && Size <= 64);
  uint64_t pattern = 0;
  size_t from = 0;
  for (; from + 16 <= Size; from += 16) pattern |= sixteen(bytes + from) << from;
  if constexpr (Size % 16 != 0) pattern |= sixteen(bytes + Size - 16) << (Size - 16);
  return pattern;
}

}  // namespace kinovar
