// The raw words of a stored multichannel test's channels, read from its raw curve blocks for the
// curve windows: each channel from block 1 until a block is missing or damaged (not 640 words a
// value per sample), so a later block never lands in a gap's rows; 640 samples a block, the rest in
// the last, and nothing past the header's sample count (a last load-cell block keeps the tail of
// the block before it).
#pragma once
#include <QStringView>
#include <cstdint>
#include <map>
#include <vector>

namespace kinovar::curve_analysis {

struct RawChannel {
  std::vector<uint16_t> words;  // samples x values per sample, zero where no block reached
  size_t filled = 0;            // samples the blocks filled
};

// The channels `codes` of `testNo` in `table`, a raw curve block table (its load-cell variant gives
// four words a sample, A B C D).
std::map<int16_t, RawChannel> readRawChannels(QStringView table, int32_t testNo, int32_t samples,
                                              const std::vector<int16_t>& codes);

}  // namespace kinovar::curve_analysis
