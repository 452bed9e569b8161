// Raw curve blocks: the raw samples of a multichannel test, cut into blocks of 640 consecutive
// samples, one record per block and channel code, in the tables of the layout rawCurveBlock
// (catalogue/test_table_fields.h): TESTNO, SUBTESTNO (the block number, from 1), DATACODE (the
// channel), DATA (640 unsigned 16-bit words, or 640 × 4 for the four load cells side by side,
// packed little-endian as the record lays them out).
//
// A running test appends its blocks to a temporary twin (TESTNO 0, in the scratch database); a
// save copies them under the new test number into the permanent table inside the save's
// transaction; curve windows and exports read a test's curve per channel code.
//
//   RawCurveBlocks twin(TableAccess::of(u"Advanced2D"));
//   twin.append(0, block, code, samples);            // while recording
//   RawCurveBlocks(TableAccess::of(u"Advanced2")).copyFrom(twin, testNo);  // in the save
//   RawCurves curves = RawCurveBlocks(TableAccess::of(u"Advanced2")).read(testNo);
//
// Each call opens the table for its own use and closes it again, so a caller that holds the table
// open keeps it open. Failures leave their cause in the table's errorCode()/errorText() and show
// nothing: the caller reports them once.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <vector>

namespace kinovar::tables {

struct FieldDef;
class TableAccess;

inline constexpr int kBlockSamples = 640;

// A test's samples per channel code, block after block; the last block's entries after the last
// recorded sample are 0 (the test's header says how many samples were recorded).
using RawCurves = std::map<int16_t, std::vector<uint16_t>>;

class RawCurveBlocks {
 public:
  explicit RawCurveBlocks(TableAccess& table);

  TableAccess& table() { return table_; }
  // 1, or 4 for the load-cell variant.
  int valuesPerSample() const { return valuesPerSample_; }
  int wordsPerBlock() const { return kBlockSamples * valuesPerSample_; }

  // Appends one block: `words` holds up to wordsPerBlock() words in time order, the rest of the
  // block is 0.
  bool append(int32_t testNo, int32_t block, int16_t code, std::span<const uint16_t> words);
  // Copies every block of `twin` into this table under `testNo`, the other fields as they are, in
  // the order the twin holds them; inside the caller's transaction when one is open. False at the
  // first block that is not stored (the cause in table()'s error).
  bool copyFrom(RawCurveBlocks& twin, int32_t testNo);
  // Every block of `testNo`, by channel code.
  RawCurves read(int32_t testNo);
  // Every block of `testNo` in key order (block by block, a block's channels by code) with its
  // number, code and words as stored, for a reader that checks each block; `each` answers false
  // to stop. The words are valid during the call only.
  using BlockVisitor = std::function<bool(int32_t block, int16_t code, std::span<const uint16_t> words)>;
  bool forEachBlock(int32_t testNo, const BlockVisitor& each);
  // Deletes every block (the twin before a new recording).
  bool clear();

 private:
  TableAccess& table_;
  const FieldDef* testNo_;
  const FieldDef* block_;
  const FieldDef* code_;
  const FieldDef* data_;
  int valuesPerSample_ = 1;
};

}  // namespace kinovar::tables
