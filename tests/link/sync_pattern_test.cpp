// Where a run of bytes holds the sync value, sixteen at a time, against a plain loop over the bytes:
// every size the pattern takes, every alignment of the bytes, few to all of them 0xE9.
#include "link/sync_pattern.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

namespace kinovar {
namespace {

uint64_t plainPattern(const uint8_t* bytes, size_t size) {
  uint64_t pattern = 0;
  for (size_t i = 0; i < size; ++i)
    if (bytes[i] == kUnitSyncByte) pattern |= uint64_t(1) << i;
  return pattern;
}

// How many patterns of one size (at every offset from an aligned buffer, at seven densities of
// 0xE9) differ from the plain loop, looked at sixteen bytes at once and one byte at a time.
template <size_t Size>
std::pair<int, int> differences(std::mt19937& rng) {
  constexpr int kDensities[] = {0, 1, 8, 64, 128, 255, 256};  // in 256ths of the bytes
  int wide = 0, bytewise = 0;
  std::vector<uint8_t> buffer(64 + Size);
  for (const int density : kDensities) {
    for (size_t offset = 0; offset < 64; ++offset) {
      for (int round = 0; round < 4; ++round) {
        for (uint8_t& b : buffer) b = int(rng() % 256) < density ? kUnitSyncByte : uint8_t(rng() % 200);
        const uint8_t* bytes = buffer.data() + offset;
        const uint64_t want = plainPattern(bytes, Size);
        wide += syncPattern<Size>(bytes) != want;
        bytewise += syncPattern<Size, syncsOfSixteenBytewise>(bytes) != want;
      }
    }
  }
  return {wide, bytewise};
}

template <size_t... Sizes>
void expectEverySizeAgrees(std::index_sequence<Sizes...>) {
  std::mt19937 rng(4021);
  const auto check = [&]<size_t Size>() {
    const std::pair<int, int> differ = differences<Size + 16>(rng);
    EXPECT_EQ(differ.first, 0) << "sixteen at once, " << Size + 16 << " bytes";
    EXPECT_EQ(differ.second, 0) << "byte by byte, " << Size + 16 << " bytes";
  };
  (check.template operator()<Sizes>(), ...);
}

TEST(SyncPattern, FindsEverySyncByteAsAPlainLoopDoesForEverySizeAlignmentAndDensity) {
  expectEverySizeAgrees(std::make_index_sequence<64 - 16 + 1>());
}

}  // namespace
}  // namespace kinovar
