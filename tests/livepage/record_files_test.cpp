// The record files byte for byte against bytes made apart from the writer (a Python script with
// the struct formats of the layouts), the records of each kind, and the files' failure cases.
#include "livepage/record_files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "livepage_records.inc"

namespace kinovar::livepage {
namespace {

namespace fs = std::filesystem;

// The reference bytes are compared with records built from this config, so a value changed here
// has to change with them. EMG channels 1 and 3 are on and 2 and 4 are left off, which is why the
// channel lists below hold only Emg1 and Emg3.
Config fixtureConfig() {
  Config c;
  setText(c, 24, "Velocity");
  setText(c, 26, "Force");
  setText(c, 27, "Power");
  setText(c, kOffChannelNameSlot, "Off");
  setEmgChannel(c, 1, 1001, "Biceps brachii long head");
  setEmgChannel(c, 3, 1003, "Triceps");
  setSensor(c, kAngle1, 0.25f, -2.5f, 1.5f, "Knee", "deg");
  setSensor(c, kForce, 0.5f, 12, 0, "Load cell", "");
  setSensor(c, kEncoder, 10000, 0, 0, "Encoder", "");
  setAxis(c, kForceGraphForcePower, kModeTime, kForceFromSensor, 1, 2, 200, 11);
  setGeneral(c, 7, 8, 100, "", "", 100, 50, 1, 9);
  c.option = 2;
  return c;
}

// Each field is a fixed multiple or offset of k, so a value tells which sample it came from; for k
// = 4 the force is 1004 and emg[0] is 104. emg[1], emg[3] and angle[1] are not set here.
Sample fixtureSample(int k) {
  Sample s;
  s.velocity = float(k * 0.5);
  s.displacement = float(k * 0.25);
  s.force = float(1000.0 + k);
  s.power = float(2.0 * k);
  s.angle[0] = float(k * 0.125);
  s.emg[0] = float(k + 100.0);
  s.emg[2] = float(k + 300.0);
  return s;
}

const TestFigures kFigures{10, 50, RecordTime{2026, 12, 14, 15, 4, 5, 67}};

// Only kind, test number and sample count are given; every other RecordWrite field keeps the
// struct's default.
RecordWrite concentric(int32_t test, int samples) {
  return RecordWrite{.kind = kConcentric, .testNumber = test, .samples = samples};
}

std::vector<uint8_t> bytes(const unsigned char* data, size_t size) { return {data, data + size}; }

// k runs on across both repetitions: the first build sees samples k = 0 to 149, the second a
// history of 250 whose newest 100 are k = 150 to 249. Each batch is joined to the last in the
// order the files would hold them.
TEST(RecordFiles, TwoRepetitionsAreTheReferenceBytes) {
  const Config config = fixtureConfig();
  History history(kTimeHistory);
  RecordBuilder builder;
  RecordBatch all;
  int k = 0;
  for (const auto& [test, samples] : {std::pair{101, 150}, std::pair{102, 100}}) {
    for (int i = 0; i < samples; ++i) history.append(fixtureSample(k++));
    const RecordBatch batch = builder.build(concentric(test, samples), history, config, kFigures);
    all.tests.insert(all.tests.end(), batch.tests.begin(), batch.tests.end());
    all.curves.insert(all.curves.end(), batch.curves.begin(), batch.curves.end());
  }
  EXPECT_EQ(all.tests, bytes(kTestFileBytes, sizeof kTestFileBytes));
  // Checked first so the loop below cannot read past the end of kCurveFileBytes.
  ASSERT_EQ(all.curves.size(), sizeof kCurveFileBytes);
  // Record by record, so a difference names the record.
  for (size_t r = 0; r < all.curves.size() / kCurveRecordSize; ++r) {
    const auto at = std::ptrdiff_t(r * kCurveRecordSize);
    EXPECT_TRUE(std::equal(all.curves.begin() + at, all.curves.begin() + at + std::ptrdiff_t(kCurveRecordSize),
                           kCurveFileBytes + at))
        << "curve record " << r;
  }
}

TEST(RecordFiles, ChannelsOfEachRecordSet) {
  Config config = fixtureConfig();
  using C = Channel;
  EXPECT_EQ(recordChannels(RecordSet::Repetition, config),
            (std::vector{C::Velocity, C::Displacement, C::Force, C::Power, C::Angle1, C::Emg1, C::Emg3}));
  EXPECT_EQ(recordChannels(RecordSet::IsoMax, config), (std::vector{C::Force, C::Angle1, C::Emg1, C::Emg3}));
  // With no force graph the Iso60 list loses Force and Power but keeps the movement, angle and EMG
  // channels.
  config.axis.forceGraph = kForceGraphNone;
  EXPECT_EQ(recordChannels(RecordSet::Iso60, config),
            (std::vector{C::Velocity, C::Displacement, C::Angle1, C::Emg1, C::Emg3}));
}

// Force is 1000 + k, so the recording's first sample (k = 1000) has force 2000 and the 50 samples
// before it must not appear. Every tenth of 2001 samples from index 0 gives indexes 0 to 2000, so
// 201 values, value i being 2000 + 10i; 20.01 is 2001 samples at 0.01 s each.
TEST(RecordFiles, Iso60KeepsEveryTenthSampleFromTheFirst) {
  History history(kTimeHistory);
  for (int k = 0; k < 50; ++k) history.append(fixtureSample(k));  // before the recording
  for (int k = 0; k < 2001; ++k) history.append(fixtureSample(1000 + k));
  const RecordWrite write{.kind = kIso60, .records = RecordSet::Iso60, .samples = 2001};
  const std::vector<float> values = recordValues(write, history, Channel::Force);
  ASSERT_EQ(values.size(), 201u);
  for (size_t i = 0; i < values.size(); ++i) ASSERT_FLOAT_EQ(values[i], float(2000 + 10 * i)) << i;
  EXPECT_FLOAT_EQ(recordDuration(write, fixtureConfig()), 20.01f);
}

class RecordFilesOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder per process, so runs at once do not share files, and anything left from an earlier
    // run is removed first. The data subfolder must exist, as NoDataFolderOpensNothing shows open
    // failing without it.
    folder = fs::temp_directory_path() / ("livepage_records_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "data");
  }
  void TearDown() override { fs::remove_all(folder); }
  size_t sizeOf(const char* name) const { return size_t(fs::file_size(folder / name)); }

  fs::path folder;
};

TEST_F(RecordFilesOnDisk, AppendsAfterWhatTheFilesHold) {
  // One whole record already in the test file: it must be kept, so afterwards the file holds two.
  std::ofstream(folder / kTestFileName, std::ios::binary) << std::string(kTestRecordSize, 'x');
  RecordFiles files;
  ASSERT_TRUE(files.open(folder.string()));
  const RecordBatch batch{std::vector<uint8_t>(kTestRecordSize, 1), std::vector<uint8_t>(2 * kCurveRecordSize, 2)};
  ASSERT_TRUE(files.append(batch));
  files.close();
  EXPECT_EQ(sizeOf(kTestFileName), 2 * kTestRecordSize);
  EXPECT_EQ(sizeOf(kCurveFileName), 2 * kCurveRecordSize);
}

TEST_F(RecordFilesOnDisk, NoDataFolderOpensNothing) {
  fs::remove_all(folder / "data");
  RecordFiles files;
  EXPECT_FALSE(files.open(folder.string()));
  EXPECT_FALSE(files.isOpen());
  EXPECT_FALSE(files.append(RecordBatch{{1}, {}}));
}

TEST_F(RecordFilesOnDisk, AWriteCutShortLeavesTheLastWholeRecord) {
  RecordFiles files;
  ASSERT_TRUE(files.open(folder.string()));
  const RecordBatch one{std::vector<uint8_t>(kTestRecordSize, 1), std::vector<uint8_t>(kCurveRecordSize, 2)};
  ASSERT_TRUE(files.append(one));
  // A file size limit stands for a full disk: the next test's curve records fit only in part.
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  // SIGXFSZ is ignored so that crossing the limit makes the write fail instead of ending the test
  // process.
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // The curve file already holds one record, so only one more whole record and 100 bytes fit, and
  // the write fails in the middle of the batch's three.
  small.rlim_cur = 2 * kCurveRecordSize + 100;
  setrlimit(RLIMIT_FSIZE, &small);
  const RecordBatch three{std::vector<uint8_t>(kTestRecordSize, 3), std::vector<uint8_t>(3 * kCurveRecordSize, 4)};
  const bool appended = files.append(three);
  // Limit and handler are put back before close and the size checks, so those run without them.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  files.close();
  EXPECT_FALSE(appended);
  // The file is back at the first batch's one record: none of the second batch stays, not even its
  // record that fit whole.
  EXPECT_EQ(sizeOf(kCurveFileName), kCurveRecordSize);
}

}  // namespace
}  // namespace kinovar::livepage
