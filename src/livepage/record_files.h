// The two record files the page appends its results to, in the host's current folder:
// data/advtest.dat, one 317-byte test record per test, and data/advreps.dat, one 2439-byte curve
// record per repetition and channel. Both are packed little-endian, reals as 32-bit floats, texts
// NUL-terminated in fixed 21-byte fields (zero after the NUL), written field by field.
//
// The names are the lower-case spelling the program uses for its own files (data\AdvTest.Dat ->
// data/advtest.dat), so a host and the program agree on one file each.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "livepage/config.h"
#include "livepage/history.h"
#include "livepage/test_kinds.h"

namespace kinovar::livepage {

inline constexpr size_t kTestRecordSize = 317;
inline constexpr size_t kCurveRecordSize = 2439;
inline constexpr size_t kCurveSamples = 600;
inline constexpr const char* kTestFileName = "data/advtest.dat";
inline constexpr const char* kCurveFileName = "data/advreps.dat";
inline constexpr int kOffChannelNameSlot = 31;

// When a test was recorded, as the test record keeps it.
struct RecordTime {
  int32_t year = 0;
  uint8_t month = 0, day = 0;
  uint8_t hour = 0, minute = 0, second = 0, hundredths = 0;
};
using RecordClock = std::function<RecordTime()>;
// The local time now.
RecordTime localRecordTime();

// What a test record holds beyond the configuration.
struct TestFigures {
  float externalLoad = 0;  // the load bar, in the configured unit
  float totalLoadKg = 0;
  RecordTime time;
};

// The channels written for a record set, in their order in the file.
std::vector<Channel> recordChannels(RecordSet records, const Config& config);
// The name a curve record gives a channel, cut to 20 bytes.
std::string channelName(Channel channel, const Config& config);

std::array<uint8_t, kTestRecordSize> encodeTestRecord(const RecordWrite& write, const Config& config,
                                                      const TestFigures& figures);

// The records of one finished test, built whole before anything is written.
struct RecordBatch {
  std::vector<uint8_t> tests;   // 0 or 1 test record
  std::vector<uint8_t> curves;  // one curve record per channel
};

// Builds curve records. A record's samples past the repetition's length keep what the previous
// record held there (zeros in the first), as files written so far have them; that carry-over is
// the writer's state, kept for the whole process.
class RecordBuilder {
 public:
  RecordBatch build(const RecordWrite& write, const History& history, const Config& config,
                    const TestFigures& figures);

 private:
  void appendCurve(std::vector<uint8_t>& out, const RecordWrite& write, Channel channel, const Config& config,
                   const std::vector<float>& values);

  std::array<float, kCurveSamples> samples_{};
};

// The values a record holds of a channel: the last n samples of the history (n <= 600), or for
// Iso60 every tenth sample of the recording beginning with its first.
std::vector<float> recordValues(const RecordWrite& write, const History& history, Channel channel);
// The duration a curve record gives: n x 0.01 s, less the lead-in (L / 10 samples) for a
// concentric repetition.
float recordDuration(const RecordWrite& write, const Config& config);

// The two files, open for appending while a page is open. Each test is appended with one write per
// file; a write that fails part way cuts the file back to its last whole record, so a reader never
// meets half a record.
class RecordFiles {
 public:
  RecordFiles() = default;
  ~RecordFiles() { close(); }
  RecordFiles(const RecordFiles&) = delete;
  RecordFiles& operator=(const RecordFiles&) = delete;

  // Opens both files in `folder` (the host's current folder when empty), creating them; false
  // (and nothing open) when either cannot be opened.
  bool open(const std::string& folder = {});
  bool isOpen() const { return testFd_ >= 0; }
  // Appends the curve records, then the test record. False when a write failed.
  bool append(const RecordBatch& batch);
  void close();

 private:
  static bool appendAll(int fd, const std::vector<uint8_t>& bytes, size_t recordSize);

  int testFd_ = -1;
  int curveFd_ = -1;
};

}  // namespace kinovar::livepage

namespace kinovar::livepage {

// The page's record writer: the open files, the builder's carry-over and the clock that dates
// each test (replaceable in tests).
class RecordWriter {
 public:
  bool open(const std::string& folder = {}) { return files_.open(folder); }
  void close() { files_.close(); }
  bool isOpen() const { return files_.isOpen(); }
  void setClock(RecordClock clock) { clock_ = std::move(clock); }
  // Builds the test's records whole and appends them; false when they could not be written.
  bool write(const RecordWrite& write, const History& history, const Config& config, float externalLoad,
             float totalLoadKg);

 private:
  RecordFiles files_;
  RecordBuilder builder_;
  RecordClock clock_ = localRecordTime;
};

}  // namespace kinovar::livepage
