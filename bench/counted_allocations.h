// Counts every allocation of a benchmark program, so a benchmark can show that a loop makes none:
// read `allocations` before and after. Included by one source of the program only, since it
// replaces the program's operator new.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace kinovar::bench {
inline std::atomic<uint64_t> allocations{0};
}  // namespace kinovar::bench

void* operator new(size_t size) {
  kinovar::bench::allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
