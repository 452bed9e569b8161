/*
 * Applies the host's set-up calls to a Config. Each setter checks its range and any text it needs,
 * and stores the values with texts and names cut to byte limits by cutUtf8. It reports success as
 * a bool. resetConfig puts every field back to the member defaults declared in Config. setGeneral
 * also works out the body-weight share and restarts the test numbering. setAxis can overwrite the
 * EMG gains, so it interacts with setEmgChannel depending on which is called last.
 */
#include "livepage/config.h"

#include "numeric/load_share.h"

namespace kinovar::livepage {

void resetConfig(Config& config) { config = Config{}; }

// When the text is longer than maxBytes, text[maxBytes] exists and is the first byte that would be
// dropped. The loop backs up from there while that byte is a continuation byte, so the kept front
// ends just before a lead byte. Example: "ab" followed by the two-byte character C3 A9, with
// maxBytes 3: text[3] is A9, so end becomes 2, and "ab" is kept.
std::string cutUtf8(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  size_t end = maxBytes;
  // Back up over continuation bytes (10xxxxxx) so the cut falls before a character's lead byte.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end));
}

bool setText(Config& config, int32_t slot, const char* text) {
  // Slots are 0-based, so valid values are 0..94.
  if (slot < 0 || slot >= kTextSlots || !text) return false;
  config.texts[size_t(slot)] = cutUtf8(text, kTextBytes);
  return true;
}

bool setEmgChannel(Config& config, int32_t channel, int32_t gain, const char* name) {
  // The host numbers channels 1..4; they are stored at index channel - 1. The gain is not checked
  // here, and emgValue returns 0 for a gain of 0.
  if (channel < 1 || channel > kEmgChannels || !name) return false;
  config.emg[size_t(channel - 1)] = EmgChannel{true, gain, cutUtf8(name, kNameBytes)};
  return true;
}

// The name is needed for every kind, the unit only for the two angle sensors. Each kind keeps only
// the coefficients it has: c is dropped for force and accelerometer, and b and c for the encoder.
bool setSensor(Config& config, int32_t kind, float a, float b, float c, const char* name, const char* unit) {
  if (!name) return false;
  switch (kind) {
    case kAngle1:
    case kAngle2:
      if (!unit) return false;
      // The unit is cut to kTextBytes, not kNameBytes.
      config.angle[kind == kAngle1 ? 0 : 1] = AngleSensor{true, a, b, c, cutUtf8(name, kNameBytes), cutUtf8(unit, kTextBytes)};
      return true;
    case kForce: config.force = LinearSensor{true, a, b, cutUtf8(name, kNameBytes)}; return true;
    case kAccelerometer: config.accelerometer = LinearSensor{true, a, b, cutUtf8(name, kNameBytes)}; return true;
    case kEncoder: config.encoder = Encoder{true, a, cutUtf8(name, kNameBytes)}; return true;
    // An unknown kind changes nothing.
    default: return false;
  }
}

// No argument is range-checked, so this call always reports success.
bool setAxis(Config& config, int32_t forceGraph, int32_t graphMode, int32_t forceSource, int32_t emg,
             int32_t scaleMode, int32_t leadIn, int32_t value) {
  AxisSettings& axis = config.axis;
  axis.forceGraph = forceGraph;
  axis.graphMode = graphMode;
  axis.forceSource = forceSource;
  axis.emg = emg;
  if (emg != 0) {
    axis.scaleMode = scaleMode;
    axis.leadIn = leadIn;
    axis.value = value;
    // Gain 100000 makes emgValue give raw x 100 / 100000, i.e. raw / 1000. It replaces any gains
    // set earlier by setEmgChannel.
    if (scaleMode == 1)
      for (EmgChannel& channel : config.emg) channel.gain = 100000;
  }
  return true;
}

bool setGeneral(Config& config, int32_t a, int32_t b, int32_t firstTest, const char* text1, const char* text2,
                float bodyWeight, float percent, int32_t loadUnit, int32_t value) {
  // Both texts are checked before any field is written, so a null text leaves all general settings
  // as they were.
  if (!text1 || !text2) return false;
  GeneralSettings& general = config.general;
  general.a = a;
  general.b = b;
  general.firstTest = firstTest;
  general.text1 = cutUtf8(text1, kTextBytes);
  general.text2 = cutUtf8(text2, kTextBytes);
  general.bodyWeight = bodyWeight;
  general.percent = percent;
  general.loadUnit = loadUnit;
  general.value = value;
  // Worked out on the decimals the host typed, by the program's one road for it: 75 % of 40.6 kg is
  // 30.45 kg, not the 30.4499989 of the two floats' binary values.
  general.bodyWeightShare = loadShare(0.0F, bodyWeight, percent).share;
  // Each call sets this again, so calling setGeneral a second time restarts the numbering from
  // firstTest.
  config.lastTestNumber = firstTest;
  return true;
}

}  // namespace kinovar::livepage
