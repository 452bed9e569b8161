/*
 * Builds and appends the binary records of a test, in little-endian fields written one by one
 * through Fields. RecordWriter::write takes the time from its clock and hands the batch built by
 * RecordBuilder::build to RecordFiles::append. build writes one fixed-size curve record per
 * channel listed by recordChannels, with values chosen by recordValues, plus one test record when
 * a new test starts. append writes curves and tests to two files opened for appending, cutting a
 * failed file back to its last whole record.
 */
#include "livepage/record_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "livepage/conversions.h"

namespace kinovar::livepage {
namespace {

// 20 name bytes plus the terminating NUL.
constexpr size_t kNameField = kNameBytes + 1;
constexpr int kVelocityNameSlot = 24;
constexpr int kForceNameSlot = 26;
constexpr int kPowerNameSlot = 27;
// An Iso60 curve keeps every tenth sample.
constexpr size_t kIso60Step = 10;

// Little-endian fields appended one by one: no struct layout or host byte order is involved.
class Fields {
 public:
  explicit Fields(std::vector<uint8_t>& out) : out_(out) {}
  // Only the low bytes are kept: -1 becomes FF FF, and 70000 as i16 keeps 0x1170.
  Fields& i16(int32_t v) { return bytes(uint32_t(v), 2); }
  Fields& i32(int32_t v) { return bytes(uint32_t(v), 4); }
  Fields& u8(uint8_t v) { return bytes(v, 1); }
  // The float's 32-bit pattern is copied out and written like an integer, low byte first.
  Fields& f32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bytes(bits, 4);
  }
  Fields& zeros(size_t n) {
    out_.insert(out_.end(), n, 0);
    return *this;
  }
  // A name cut to 20 bytes, its NUL, and zeros to the end of the field.
  Fields& name(const std::string& text) {
    const std::string cut = cutUtf8(text, kNameBytes);
    out_.insert(out_.end(), cut.begin(), cut.end());
    // The cut name has at most 20 bytes, so at least one zero follows. "Biceps" (6 bytes) gets 15
    // zeros, filling 21 bytes.
    return zeros(kNameField - cut.size());
  }

 private:
  Fields& bytes(uint32_t v, int n) {
    for (int i = 0; i < n; ++i) out_.push_back(uint8_t(v >> (8 * i)));
    return *this;
  }
  std::vector<uint8_t>& out_;
};

const std::string& offName(const Config& config) { return config.texts[kOffChannelNameSlot]; }

void putEmg(Fields& f, const EmgChannel& emg, const Config& config) {
  // An off channel writes flag 0, gain 0 and the off slot's text, keeping the field the same size.
  if (emg.on) f.i16(1).i32(emg.gain).name(emg.name);
  else f.i16(0).i32(0).name(offName(config));
}

void putAngle(Fields& f, const AngleSensor& angle, const Config& config) {
  // The record order is b, c, a, not the order of the formula.
  if (angle.on) f.i16(1).name(angle.name).f32(angle.b).f32(angle.c).f32(angle.a);
  else f.i16(0).name(offName(config)).f32(0).f32(0).f32(0);
}

void putLinear(Fields& f, const LinearSensor& sensor, const Config& config) {
  if (sensor.on) f.i16(1).name(sensor.name).f32(sensor.b).f32(sensor.a);
  else f.i16(0).name(offName(config)).f32(0).f32(0);
}

}  // namespace

RecordTime localRecordTime() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  RecordTime t;
  t.year = local.tm_year + 1900;
  t.month = uint8_t(local.tm_mon + 1);
  t.day = uint8_t(local.tm_mday);
  t.hour = uint8_t(local.tm_hour);
  t.minute = uint8_t(local.tm_min);
  // tm_sec can be 60 at a leap second; it is clamped to 59.
  t.second = uint8_t(std::min(local.tm_sec, 59));
  // Nanoseconds to hundredths: 734,000,000 ns gives 73.
  t.hundredths = uint8_t(now.tv_nsec / 10'000'000);
  return t;
}

std::vector<Channel> recordChannels(RecordSet records, const Config& config) {
  std::vector<Channel> channels;
  const bool forceGraph = config.axis.forceGraph == kForceGraphForcePower;
  // IsoMax records carry no velocity or displacement, and force only with the force graph. The
  // other sets carry velocity and displacement, plus force and power with the force graph. Angles
  // and EMG channels that are on follow in fixed order.
  if (records == RecordSet::IsoMax) {
    if (forceGraph) channels.push_back(Channel::Force);
  } else {
    channels = {Channel::Velocity, Channel::Displacement};
    if (forceGraph) channels.insert(channels.end(), {Channel::Force, Channel::Power});
  }
  if (config.angle[0].on) channels.push_back(Channel::Angle1);
  if (config.angle[1].on) channels.push_back(Channel::Angle2);
  for (int i = 0; i < kEmgChannels; ++i)
    if (config.emg[size_t(i)].on) channels.push_back(Channel(int16_t(Channel::Emg1) + i));
  return channels;
}

std::string channelName(Channel channel, const Config& config) {
  std::string name;
  switch (channel) {
    case Channel::Velocity: name = config.texts[kVelocityNameSlot]; break;
    case Channel::Displacement: name = "Displacement"; break;
    case Channel::Force: name = config.texts[kForceNameSlot]; break;
    case Channel::Power: name = config.texts[kPowerNameSlot]; break;
    case Channel::Angle1: name = config.angle[0].name; break;
    case Channel::Angle2: name = config.angle[1].name; break;
    // Every remaining channel is an EMG one: Emg1 + i maps to config.emg[i].
    default: name = config.emg[size_t(int(channel) - int(Channel::Emg1))].name; break;
  }
  return cutUtf8(name, kNameBytes);
}

std::array<uint8_t, kTestRecordSize> encodeTestRecord(const RecordWrite& write, const Config& config,
                                                      const TestFigures& figures) {
  std::vector<uint8_t> out;
  out.reserve(kTestRecordSize);
  Fields f(out);
  const GeneralSettings& general = config.general;
  const RecordTime& t = figures.time;
  // The write order here is the test record's layout; each call appends its field after the last.
  f.i32(write.testNumber).i32(general.value).i16(write.kind).i32(config.axis.value).i32(general.a).i32(general.b);
  f.i16(config.option).i32(t.year).u8(t.day).u8(t.month).u8(t.minute).u8(t.hour).u8(t.hundredths).u8(t.second);
  // Two zero bytes pad the field.
  f.f32(figures.externalLoad).f32(figures.totalLoadKg).f32(general.percent).i16(config.axis.leadIn).zeros(2);
  for (const EmgChannel& emg : config.emg) putEmg(f, emg, config);
  for (const AngleSensor& angle : config.angle) putAngle(f, angle, config);
  putLinear(f, config.force, config);
  putLinear(f, config.accelerometer, config);
  // The encoder's name falls back to the off slot's text when the encoder is off.
  f.i16(1).name(config.encoder.on ? config.encoder.name : offName(config)).f32(config.encoder.a);
  std::array<uint8_t, kTestRecordSize> record{};
  std::copy_n(out.begin(), kTestRecordSize, record.begin());
  return record;
}

std::vector<float> recordValues(const RecordWrite& write, const History& history, Channel channel) {
  // A negative sample count counts as none.
  const size_t n = size_t(std::max(write.samples, 0));
  if (write.records != RecordSet::Iso60)
    return history.last(channel, std::min(n, kCurveSamples), size_t(write.endOffset));
  // Samples 1, 11, 21 ... of the recording: the oldest is n - 1 places before the newest.
  std::vector<float> values;
  // With n = 35 and endOffset 0, k takes 0, 10, 20 and 30, reading fromNewest(34), (24), (14) and
  // (4): oldest first. The loop stops at kCurveSamples values.
  for (size_t k = 0; k < n && values.size() < kCurveSamples; k += kIso60Step)
    values.push_back(history.fromNewest(size_t(write.endOffset) + n - 1 - k).value(channel));
  return values;
}

float recordDuration(const RecordWrite& write, const Config& config) {
  int samples = write.samples;
  // A concentric test drops leadIn / 10 samples by integer division: leadIn 250 removes 25.
  if (write.kind == kConcentric) samples -= config.axis.leadIn / 10;
  return float(samples * kSampleSeconds);
}

RecordBatch RecordBuilder::build(const RecordWrite& write, const History& history, const Config& config,
                                 const TestFigures& figures) {
  RecordBatch batch;
  for (Channel channel : recordChannels(write.records, config))
    appendCurve(batch.curves, write, channel, config, recordValues(write, history, channel));
  // Curve records are written on every call; a test record only when a new test begins.
  if (write.newTest) {
    const auto test = encodeTestRecord(write, config, figures);
    batch.tests.assign(test.begin(), test.end());
  }
  return batch;
}

void RecordBuilder::appendCurve(std::vector<uint8_t>& out, const RecordWrite& write, Channel channel,
                                const Config& config, const std::vector<float>& values) {
  // At most kCurveSamples values go into the member buffer, which is written whole, so every curve
  // record has the same size.
  std::copy_n(values.begin(), std::min(values.size(), kCurveSamples), samples_.begin());
  Fields f(out);
  f.i32(write.testNumber).i32(write.repetition).i16(int16_t(channel)).name(channelName(channel, config));
  f.f32(write.setSampleCount).f32(recordDuration(write, config));
  for (float v : samples_) f.f32(v);
}

bool RecordFiles::open(const std::string& folder) {
  // Closes any earlier pair first. An empty folder gives paths relative to the working directory.
  close();
  const std::string base = folder.empty() ? std::string() : folder + "/";
  const auto openOne = [](const std::string& path) {
    // O_APPEND puts every write at the file's end. New files get mode 0644.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  };
  testFd_ = openOne(base + kTestFileName);
  curveFd_ = openOne(base + kCurveFileName);
  // If either file fails to open, both are closed, so the pair is only ever open together.
  if (testFd_ < 0 || curveFd_ < 0) {
    close();
    return false;
  }
  return true;
}

bool RecordFiles::appendAll(int fd, const std::vector<uint8_t>& bytes, size_t recordSize) {
  if (bytes.empty()) return true;
  // The size before writing is the point to cut back to if the write fails.
  struct stat before {};
  if (fstat(fd, &before) != 0) return false;
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n > 0) {
      written += size_t(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // A full disk or a failing device: the file ends at its last whole record again.
    const off_t whole = before.st_size - before.st_size % off_t(recordSize);
    (void)ftruncate(fd, whole);
    return false;
  }
  // Unbuffered: once write() returns, a crash of the host loses nothing of this test.
  return true;
}

bool RecordFiles::append(const RecordBatch& batch) {
  if (!isOpen()) return false;
  // The test file is written even when the curve file failed. The result is true only when both
  // succeed.
  const bool curves = appendAll(curveFd_, batch.curves, kCurveRecordSize);
  return appendAll(testFd_, batch.tests, kTestRecordSize) && curves;
}

void RecordFiles::close() {
  // Safe to repeat: each descriptor is closed once and then set to -1.
  for (int* fd : {&testFd_, &curveFd_}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

}  // namespace kinovar::livepage

namespace kinovar::livepage {

bool RecordWriter::write(const RecordWrite& write, const History& history, const Config& config,
                         float externalLoad, float totalLoadKg) {
  // The clock stamps the record time, such as localRecordTime's local wall time.
  const TestFigures figures{externalLoad, totalLoadKg, clock_()};
  return files_.append(builder_.build(write, history, config, figures));
}

}  // namespace kinovar::livepage
