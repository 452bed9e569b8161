/*
 * Moves raw curve blocks between the table and the callers. append packs words into the DATA field
 * little-endian and inserts one record. copyFrom streams every record of a twin table into this
 * one under a new test number. forEachBlock walks one test in key order and unpacks each DATA
 * field for a visitor, and read gathers those words into curves per channel code. The field
 * handles are resolved once in the constructor, and each method opens the table and closes it
 * again before it returns.
 */
#include "tables/raw_curve_blocks.h"

#include "tables/table_access.h"

#include <QtEndian>
#include <algorithm>

namespace kinovar::tables {

RawCurveBlocks::RawCurveBlocks(TableAccess& table)
    : table_(table),
      testNo_(table.field(u"TESTNO")),
      block_(table.field(u"SUBTESTNO")),
      code_(table.field(u"DATACODE")),
      data_(table.field(u"DATA")) {
  // With 2560 DATA elements this gives 2560/640 = 4, and with 640 it gives 1. Fewer than 640
  // elements still gives 1, and without a DATA field the value stays 1.
  if (data_) valuesPerSample_ = std::max(1, data_->elements / kBlockSamples);
}

bool RawCurveBlocks::append(int32_t testNo, int32_t block, int16_t code, std::span<const uint16_t> words) {
  if (!data_ || !table_.open()) return false;
  Record& r = table_.record();
  r.clear();
  r.set(testNo_, testNo);
  r.set(block_, block);
  r.set(code_, code);
  // The buffer covers the whole field and starts zeroed, so words past n stay 0. For example, 100
  // words fill bytes 0 to 199, and any words past wordsPerBlock() are dropped.
  QByteArray packed(data_->size, '\0');
  const size_t n = std::min(words.size(), size_t(wordsPerBlock()));
  for (size_t i = 0; i < n; ++i) qToLittleEndian<uint16_t>(words[i], packed.data() + 2 * i);
  r.setBytes(data_, packed);
  const bool stored = table_.insert(Prompting::Silent);
  table_.close();
  return stored;
}

bool RawCurveBlocks::copyFrom(RawCurveBlocks& twin, int32_t testNo) {
  if (!data_ || !twin.data_ || !table_.open()) return false;
  // Its own table is closed again so that a failed twin leaves nothing open.
  if (!twin.table_.open()) {
    table_.close();
    return false;
  }
  bool stored = true;
  // Record order is the order the blocks were written in: block by block, channels in their
  // recording order. One statement reads the whole twin.
  const bool read = twin.table_.scan([&](Record& block) {
    Record& r = table_.record();
    r.clear();
    r.set(testNo_, testNo);
    r.set(block_, block.get<int32_t>(twin.block_));
    r.set(code_, block.get<int16_t>(twin.code_));
    r.setBytes(data_, block.bytes(twin.data_));
    // Returning false ends the scan at the first failed insert. The scan itself may still report
    // success, hence the combined result.
    stored = table_.insert(Prompting::Silent);
    return stored;
  });
  twin.table_.close();
  table_.close();
  return read && stored;
}

RawCurves RawCurveBlocks::read(int32_t testNo) {
  RawCurves curves;
  // The key orders a test's blocks by number, so each channel's blocks come in time order.
  forEachBlock(testNo, [&](int32_t, int16_t code, std::span<const uint16_t> words) {
    // operator[] creates an empty curve the first time a code appears.
    std::vector<uint16_t>& curve = curves[code];
    curve.insert(curve.end(), words.begin(), words.end());
    return true;
  });
  return curves;
}

bool RawCurveBlocks::forEachBlock(int32_t testNo, const BlockVisitor& each) {
  const KeyDef* key = table_.key(u"KeyTestNo");
  if (!data_ || !key || !table_.open()) return false;
  table_.record().clear();
  // Only TESTNO is set, because scanInOrder binds a single range component from this record, which
  // limits the pass to this test.
  table_.record().set(testNo_, testNo);
  std::vector<uint16_t> words;
  const bool read = table_.scanInOrder(key, 1, [&](Record& r) {
    const QByteArray packed = r.bytes(data_);
    // The buffer is reused for every block, which is why the span is valid only during the visitor
    // call. An odd trailing byte is ignored.
    words.resize(size_t(packed.size() / 2));
    for (size_t i = 0; i < words.size(); ++i) words[i] = qFromLittleEndian<uint16_t>(packed.constData() + 2 * i);
    return each(r.get<int32_t>(block_), r.get<int16_t>(code_), words);
  });
  table_.close();
  return read;
}

bool RawCurveBlocks::clear() {
  if (!table_.open()) return false;
  const bool emptied = table_.removeAll(Prompting::Silent);
  table_.close();
  return emptied;
}

}  // namespace kinovar::tables
