// Reads the record files back by the layouts' offsets, apart from the writer's code.
#pragma once
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kinovar::livepage::testing {

// The whole file as bytes; a file that cannot be opened gives an empty vector.
inline std::vector<uint8_t> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

template <typename T>
T at(const uint8_t* record, size_t offset) {
  T value;  // the files are little-endian, as this machine is
  // memcpy instead of a cast, as fields sit at odd offsets such as 31 and 35.
  std::memcpy(&value, record + offset, sizeof value);
  return value;
}

struct TestRecord {
  int32_t test = 0;
  int16_t kind = 0;
  int16_t option = 0;
  int32_t year = 0;
  float load = 0, totalLoad = 0;
  int16_t emgOn[4] = {};
};

struct CurveRecord {
  int32_t test = 0, repetition = 0;
  int16_t channel = 0;
  std::string name;
  float setCount = 0, duration = 0;
  std::vector<float> samples;  // all 600
};

inline std::vector<TestRecord> testRecords(const std::vector<uint8_t>& bytes) {
  std::vector<TestRecord> out;
  // Steps by the 317-byte record size; trailing bytes short of a whole record are skipped.
  for (size_t r = 0; r + 317 <= bytes.size(); r += 317) {
    const uint8_t* p = bytes.data() + r;
    TestRecord t{at<int32_t>(p, 0), at<int16_t>(p, 8), at<int16_t>(p, 22), at<int32_t>(p, 24),
                 at<float>(p, 34), at<float>(p, 38), {}};
    // The four EMG on flags lie 27 bytes apart from offset 50: 50, 77, 104 and 131.
    for (int i = 0; i < 4; ++i) t.emgOn[i] = at<int16_t>(p, 50 + 27 * size_t(i));
    out.push_back(t);
  }
  return out;
}

inline std::vector<CurveRecord> curveRecords(const std::vector<uint8_t>& bytes) {
  std::vector<CurveRecord> out;
  // 2439 is the 39-byte head plus 600 four-byte samples.
  for (size_t r = 0; r + 2439 <= bytes.size(); r += 2439) {
    const uint8_t* p = bytes.data() + r;
    CurveRecord c{at<int32_t>(p, 0), at<int32_t>(p, 4), at<int16_t>(p, 8),
                  std::string(reinterpret_cast<const char*>(p + 10)), at<float>(p, 31), at<float>(p, 35), {}};
    for (size_t i = 0; i < 600; ++i) c.samples.push_back(at<float>(p, 39 + 4 * i));
    out.push_back(c);
  }
  return out;
}

}  // namespace kinovar::livepage::testing
