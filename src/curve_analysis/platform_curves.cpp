/*
 * Loads a stored force-platform test and derives its curves. readPlatformHeader checks the
 * header's sample rate and sample count, and collects the cell calibration, the platform size and
 * the angle and EMG channels present. LoadPlatformTest then builds the time column, turns the
 * load-cell words into forces, the centre of pressure and its sway path, and adds the angle and
 * EMG curves. It builds every column's extremes last. SmoothPlatformCurve rewrites one column by
 * kind and rebuilds only that column's extremes, so it can also be called after loading.
 */
#include "curve_analysis/platform_curves.h"

#include <cmath>

#include "core/picture.h"
#include "curve_analysis/curve_smoothing.h"
#include "curve_analysis/raw_channels.h"
#include "curve_analysis/test_curves.h"
#include "platform/shown_text.h"
#include "tables/table_access.h"
#include "translation/tp_str.h"

namespace kinovar::curve_analysis {

using tables::TableAccess;

// A column's position in this list is the index of its entry in extremes.
std::array<const std::vector<float>*, 25> PlatformSampleQueue::columns() const {
  return {&time,     &swayX,    &swayZ,    &swayPath, &force,    &cell[0],  &cell[1],
          &cell[2],  &cell[3],  &acceleration,        &angle[0], &angle[1], &angularVelocity[0],
          &angularVelocity[1],  &velocity, &position, &power,    &emg[0],   &emg[1],
          &emg[2],   &emg[3],   &emg[4],   &emg[5],   &emg[6],   &emg[7]};
}

// Slots are pushed in ascending channel order with each channel at most once, so at most one slot
// matches.
int PlatformTest::angleSlotOf(int channel) const {
  for (size_t k = 0; k < angles.size(); ++k)
    if (angles[k].channel == channel) return int(k);
  return -1;
}

// Example: cells of 100, 100, 300 and 300 N (force 800) on a platform with dimX 400 give X = (600
// - 200) * 200 / 800 = 100 mm and Z = (400 - 400) * dimZ / 2 / 800 = 0. cellCurves calls this only
// above kCentreOfPressureForce, so the divisor there is positive.
CentreOfPressure centreOfPressure(const std::array<float, 4>& f, float force, int16_t dimX, int16_t dimZ) {
  return {((f[2] + f[3]) - f[0] - f[1]) * (float(dimX) / 2) / force,
          ((f[1] + f[2]) - f[0] - f[3]) * (float(dimZ) / 2) / force};
}

std::vector<float> swayPathOf(const std::vector<float>& x, const std::vector<float>& z) {
  std::vector<float> path(x.size(), 0.0f);
  double sum = 0;
  // The sum runs in double and each running total is stored as float. Positions (0, 0), (3, 4),
  // (3, 4) give 0, 5, 5; a single row gives 0, and empty input gives an empty path.
  for (size_t i = 1; i < x.size(); ++i) {
    sum += std::hypot(double(x[i]) - x[i - 1], double(z[i]) - z[i - 1]);
    path[i] = float(sum);
  }
  return path;
}

namespace {

constexpr int16_t kCellCode = 11;
constexpr std::array<int16_t, 2> kAngleCodes{5, 6};
constexpr std::array<int16_t, 8> kEmgCodes{7, 8, 9, 10, 17, 18, 19, 20};

// The text's %1 takes the test number and, when a value is given, %2 takes that value shown as a
// whole number.
QString platformRefusal(const char* text, int32_t testNo, std::optional<double> value = std::nullopt) {
  const QString message = translated(text).arg(testNo);
  return value ? message.arg(shownWhole(*value)) : message;
}

// Every '#' becomes k, so label("ANG#G", 2) is "FPLT1:ANG2G"; a pattern without '#' ignores k.
QString label(const char* pattern, int k = 0) {
  return QStringLiteral("FPLT1:") + QString::fromLatin1(pattern).replace(u'#', QString::number(k));
}

// The header's figures and channels; a message when the header cannot describe curves.
QString readPlatformHeader(int32_t testNo, PlatformTest& test) {
  TableAccess& header = TableAccess::of(u"ForcePlatformTest1");
  // Returns before any close, since the table did not open.
  if (!header.open()) return platformRefusal(shownText("Test %1 cannot be read."), testNo);
  tables::Record& r = header.record();
  r.clear();
  r.set(header.field(u"FPLT1:TESTNO"), testNo);
  const bool found = header.fetch(header.key(u"KeyTestNo"));
  // Fields are read as doubles; element selects an entry of an array field such as FPO or EMGMAX.
  const auto number = [&](const QString& field, int element = 0) { return r.get<double>(header.field(field), element); };
  QString message;
  if (!found) {
    message = platformRefusal(shownText("Test %1 is not stored."), testNo);
  } else {
    // The rate and the count are checked as doubles, so an out-of-range stored value is refused
    // before the int32 casts below.
    const double rate = number(label("SAMPLERATE"));
    const double samples = number(label("SAMPLES"));
    if (rate < 1 || rate > kHighestSampleRate)
      message = platformRefusal(shownText("Test %1 cannot be shown: its sample rate %2 is not 1 to 10000 per second."),
                                testNo, rate);
    else if (samples < 0 || samples > kMostSamples)
      message = platformRefusal(shownText("Test %1 cannot be shown: its sample count %2 is not 0 to 4000000."),
                                testNo, samples);
    // Filled even when a check failed; LoadPlatformTest discards the test whenever the message is
    // not empty.
    test.testNo = testNo;
    test.sampleRate = int32_t(rate);
    test.samples = int32_t(samples);
  }
  if (message.isEmpty()) {
    test.weight = float(number(label("WEIGHT")));
    for (int c = 0; c < 4; ++c) {
      test.cellOffset[size_t(c)] = float(number(label("FPO"), c));
      test.cellZero[size_t(c)] = float(number(label("FPZ"), c));
      test.cellGain[size_t(c)] = float(number(label("FPG"), c));
    }
    test.dimX = int16_t(number(label("DIMX")));
    test.dimZ = int16_t(number(label("DIMZ")));
    // With k ascending, the channels whose flag is 1 take slots in channel order.
    for (int k = 1; k <= 2; ++k)
      if (number(label("ANGLE#", k)) == 1)
        test.angles.push_back({k, r.text(header.field(label("ANGLE#DESCR", k))), float(number(label("ANG#G", k))),
                               float(number(label("ANG#O1", k))), float(number(label("ANG#O2", k)))});
    for (int k = 1; k <= 8; ++k)
      if (number(label("EMG#", k)) == 1)
        test.emg.push_back({k, int32_t(number(label("EMGMAX"), k - 1)), r.text(header.field(label("EMG#DESCR", k)))});
  }
  // Closed on every path after a successful open, refusals included.
  header.close();
  return message;
}

// Forces, centre of pressure (smoothed) and sway path from the load cells.
void cellCurves(PlatformTest& test, const RawChannel& cells) {
  PlatformSampleQueue& q = test.curves;
  const size_t n = size_t(test.samples);
  for (auto& column : q.cell) column.assign(n, 0.0f);
  q.force.assign(n, 0.0f);
  q.swayX.assign(n, 0.0f);
  q.swayZ.assign(n, 0.0f);
  // Rows before the first load above the threshold start from a centre of 0.
  CentreOfPressure centre;
  for (size_t i = 0; i < n; ++i) {
    std::array<float, 4> f{};
    for (size_t c = 0; c < 4; ++c) {
      // The cell words are interleaved four to a row in cell order, so cell c of row i is word 4i
      // + c. The channel must therefore hold at least 4 * samples words.
      const float raw = float(cells.words[4 * i + c]);
      f[c] = (raw - test.cellOffset[c] - test.cellZero[c]) * test.cellGain[c];
      q.cell[c][i] = f[c];
    }
    const float force = f[0] + f[1] + f[2] + f[3];
    q.force[i] = force;
    // At or below the threshold, the row keeps the last computed centre.
    if (force > kCentreOfPressureForce) centre = centreOfPressure(f, force, test.dimX, test.dimZ);
    q.swayX[i] = centre.x;
    q.swayZ[i] = centre.z;
  }
  // X and then Z are smoothed with a zero reference, and only then is the sway path built, so the
  // path measures the smoothed positions.
  SmoothPlatformCurve(11, test, false);
  SmoothPlatformCurve(11, test, true);
  q.swayPath = swayPathOf(q.swayX, q.swayZ);
}

void angleAndEmgCurves(PlatformTest& test, std::map<int16_t, RawChannel>& raw) {
  PlatformSampleQueue& q = test.curves;
  for (size_t slot = 0; slot < test.angles.size(); ++slot) {
    const AngleSlot& angle = test.angles[slot];
    // If the read returned no channel for this code, operator[] inserts a default RawChannel. Rows
    // from filled up to samples keep the value 0.
    const RawChannel& words = raw[kAngleCodes[size_t(angle.channel - 1)]];
    std::vector<float>& values = q.angle[slot];
    values.assign(size_t(test.samples), 0.0f);
    for (size_t i = 0; i < words.filled; ++i)
      values[i] = (float(words.words[i]) - angle.sensorOffset - angle.calibrationOffset) * angle.gain;
    // The angle is smoothed in place first (kind 5 or 6), so the angular velocity (kind 15 or 16)
    // is derived from the smoothed angle.
    SmoothPlatformCurve(angle.channel == 2 ? 6 : 5, test);
    SmoothPlatformCurve(angle.channel == 2 ? 16 : 15, test);
  }
  for (size_t slot = 0; slot < test.emg.size(); ++slot) {
    const RawChannel& words = raw[kEmgCodes[size_t(test.emg[slot].channel - 1)]];
    // EMG keeps the raw, unscaled words, and the column length is the channel's word count.
    q.emg[slot].assign(words.words.begin(), words.words.end());
  }
}

}  // namespace

PlatformLoadOutcome LoadPlatformTest(int32_t testNo) {
  PlatformLoadOutcome outcome;
  PlatformTest test;
  outcome.message = readPlatformHeader(testNo, test);
  if (!outcome.message.isEmpty()) return outcome;
  // Each angle present offers its channel as an X axis mode.
  for (const AngleSlot& angle : test.angles) (angle.channel == 1 ? outcome.xAxis.jointAngle1 : outcome.xAxis.jointAngle2) = true;

  const size_t n = size_t(test.samples);
  PlatformSampleQueue& q = test.curves;
  q.time.resize(n);
  // Row k is (k + 1) / rate, computed in double before the float store; at 100 per second, row 0
  // is 0.01 s.
  for (size_t k = 0; k < n; ++k) q.time[k] = float(double(k + 1) / test.sampleRate);
  // These columns start as n zeros, so they have the time column's length.
  for (std::vector<float>* calculated : {&q.acceleration, &q.velocity, &q.position, &q.power}) calculated->assign(n, 0.0f);

  std::map<int16_t, RawChannel> cells = readRawChannels(u"ForcePlatformTest2", testNo, test.samples, {kCellCode});
  cellCurves(test, cells[kCellCode]);
  std::vector<int16_t> codes;
  for (const AngleSlot& angle : test.angles) codes.push_back(kAngleCodes[size_t(angle.channel - 1)]);
  for (const EmgSlot& emg : test.emg) codes.push_back(kEmgCodes[size_t(emg.channel - 1)]);
  // A single read fetches every angle and EMG code present; when none is present, the list is
  // empty.
  std::map<int16_t, RawChannel> raw = readRawChannels(u"ForcePlatformTest3", testNo, test.samples, codes);
  angleAndEmgCurves(test, raw);
  // The extremes of every column are built only after all columns are filled.
  reduceColumns(test.curves);
  outcome.test = std::move(test);
  return outcome;
}

void SmoothPlatformCurve(int kind, PlatformTest& test, bool swayZ, SwayReference reference) {
  PlatformSampleQueue& q = test.curves;
  const float dt = test.sampleInterval();
  std::vector<float>* written = nullptr;
  switch (kind) {
    case 5:
    case 6:
    case 15:
    case 16: {
      // kind % 10 - 4 maps 5 and 15 to channel 1, and 6 and 16 to channel 2. A channel the test
      // lacks changes nothing.
      const int slot = test.angleSlotOf(kind % 10 - 4);
      if (slot < 0) return;
      const bool derivative = kind > 10;
      written = derivative ? &q.angularVelocity[size_t(slot)] : &q.angle[size_t(slot)];
      *written = smoothSeries(q.angle[size_t(slot)], 16,
                              derivative ? SmoothingInput::Derivative : SmoothingInput::Values, dt);
      break;
    }
    case 11: {
      written = swayZ ? &q.swayZ : &q.swayX;
      const float shift = swayZ ? reference.z : reference.x;
      // The column is shifted by the reference, smoothed and written back, so a non-zero reference
      // leaves the stored centre of pressure shifted.
      std::vector<float> shifted(*written);
      for (float& v : shifted) v -= shift;
      *written = smoothSeriesOfOrder(shifted, 4, 2, SmoothingInput::Values, dt);
      break;
    }
    default:
      // Any other kind leaves the test untouched, extremes included.
      return;
  }
  // Only the rewritten column's extremes are rebuilt.
  reduceColumn(q, *written);
}

}  // namespace kinovar::curve_analysis
