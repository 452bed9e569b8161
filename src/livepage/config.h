// The plug-in's configuration: what the host sets through the exported set-up calls before it
// opens the page, and the few choices the page keeps between pages (chosen test kind, option,
// help context, last test number). Process-wide, used on the host's GUI thread only.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kinovar::livepage {

inline constexpr int kTextSlots = 95;
inline constexpr size_t kTextBytes = 30;  // a text slot holds 31 characters with its NUL
inline constexpr size_t kNameBytes = 20;  // a channel name field holds 21 with its NUL
inline constexpr int kEmgChannels = 4;

struct EmgChannel {
  bool on = false;
  int32_t gain = 1;  // EMG value = raw x 100 / gain
  std::string name;
};

// angle = raw x a + b + c
struct AngleSensor {
  bool on = false;
  float a = 0, b = 0, c = 0;
  std::string name;
  std::string unit;
};

// The force sensor, force = (raw - b) x a, and the accelerometer, whose (raw - b) x a is an
// acceleration added to g and multiplied by the total load.
struct LinearSensor {
  bool on = false;
  float a = 0, b = 0;
  std::string name;
};

struct Encoder {
  bool on = false;
  float a = 0;  // counts per metre
  std::string name;
};

enum ForceGraph : int32_t { kForceGraphNone = 1, kForceGraphForcePower = 2 };
enum GraphMode : int32_t { kModeTime = 1, kModeVelocityDisplacement = 2, kModeVelocityAngle = 3 };
enum ForceSource : int32_t { kForceFromSensor = 1, kForceFromAccelerometer = 2 };

struct AxisSettings {
  int32_t forceGraph = kForceGraphNone;
  int32_t graphMode = kModeTime;
  int32_t forceSource = kForceFromSensor;
  int32_t emg = 0;  // 0: no EMG graph
  int32_t scaleMode = 2;
  int32_t leadIn = 0;  // samples x 10 counted before a concentric repetition's first rise
  int32_t value = 0;   // kept for the test record
};

struct GeneralSettings {
  int32_t a = 0, b = 0;  // kept for the test record
  int32_t firstTest = 0;
  std::string text1, text2;
  float bodyWeight = 0;  // kg
  float percent = 0;
  int32_t loadUnit = 1;  // 1 kg, any other value lb
  int32_t value = 0;     // kept for the test record
  double bodyWeightShare = 0;  // body weight x percent x 0.01, kg, on their decimals
};

struct Config {
  std::array<std::string, kTextSlots> texts;
  std::array<EmgChannel, kEmgChannels> emg;
  std::array<AngleSensor, 2> angle;
  LinearSensor force;
  LinearSensor accelerometer;
  Encoder encoder;
  AxisSettings axis;
  GeneralSettings general;

  int32_t lastTestNumber = 0;  // the number the latest test got; the next test takes one more
  int32_t chosenKind = 0;      // 0 none, else 1..6
  int32_t option = 1;          // 1..3
  int32_t helpContext = 33;
};

// Sensor kinds of the set-up call.
enum SensorKind : int32_t { kAngle1 = 5, kAngle2 = 6, kForce = 7, kAccelerometer = 8, kEncoder = 9 };

// The set-up calls. Each returns false and changes nothing when an argument is out of range or a
// text it needs is null; texts are cut to kTextBytes and names to kNameBytes.
void resetConfig(Config& config);
bool setText(Config& config, int32_t slot, const char* text);
bool setEmgChannel(Config& config, int32_t channel, int32_t gain, const char* name);
bool setSensor(Config& config, int32_t kind, float a, float b, float c, const char* name, const char* unit);
// Scale mode, lead-in and value are taken only with the EMG graph on; scale mode 1 then sets every
// EMG gain to 100000.
bool setAxis(Config& config, int32_t forceGraph, int32_t graphMode, int32_t forceSource, int32_t emg,
             int32_t scaleMode, int32_t leadIn, int32_t value);
bool setGeneral(Config& config, int32_t a, int32_t b, int32_t firstTest, const char* text1, const char* text2,
                float bodyWeight, float percent, int32_t loadUnit, int32_t value);

// The longest front of text that fits in maxBytes without splitting a UTF-8 character.
std::string cutUtf8(std::string_view text, size_t maxBytes);

}  // namespace kinovar::livepage
