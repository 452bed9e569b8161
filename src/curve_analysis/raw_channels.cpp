/*
 * Reads one test's raw curve blocks and copies each requested channel's words into a zero-filled
 * buffer of samples times values per sample. forEachBlock delivers each block with its number and
 * channel code. A Progress record per code accepts blocks only in unbroken order from 1, so the
 * first out-of-order or wrongly sized block stops that channel for the rest of the walk.
 */
#include "curve_analysis/raw_channels.h"

#include <algorithm>
#include <span>

#include "tables/raw_curve_blocks.h"
#include "tables/table_access.h"

namespace kinovar::curve_analysis {

std::map<int16_t, RawChannel> readRawChannels(QStringView table, int32_t testNo, int32_t samples,
                                              const std::vector<int16_t>& codes) {
  tables::RawCurveBlocks blocks(tables::TableAccess::of(table));
  const size_t perSample = size_t(blocks.valuesPerSample());
  struct Progress {
    int32_t nextBlock = 1;
    bool ended = false;
  };
  std::map<int16_t, RawChannel> channels;
  std::map<int16_t, Progress> progress;
  // Every requested code gets its zeroed buffer before the early return, so each code is present
  // in the result even with zero samples.
  for (int16_t code : codes) channels[code].words.assign(size_t(samples) * perSample, 0);
  if (codes.empty() || samples == 0) return channels;
  const size_t blockWords = size_t(blocks.wordsPerBlock());
  blocks.forEachBlock(testNo, [&](int32_t block, int16_t code, std::span<const uint16_t> words) {
    const auto it = channels.find(code);
    // Codes that were not requested are skipped.
    if (it == channels.end()) return true;
    Progress& at = progress[code];
    if (at.ended) return true;
    if (block != at.nextBlock || words.size() != blockWords) {
      at.ended = true;
      return true;
    }
    RawChannel& channel = it->second;
    const size_t first = size_t(block - 1) * tables::kBlockSamples;
    if (first < size_t(samples)) {
      // The last block may pass the sample count: with 1000 samples, block 2 starts at row 640 and
      // copies only 360 samples.
      const size_t count = std::min(size_t(tables::kBlockSamples), size_t(samples) - first);
      std::copy_n(words.begin(), count * perSample, channel.words.begin() + int64_t(first * perSample));
      // filled ends at the row after the last sample copied.
      channel.filled = first + count;
    }
    ++at.nextBlock;
    return true;
  });
  return channels;
}

}  // namespace kinovar::curve_analysis
