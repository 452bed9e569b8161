#include "script_line.h"

#include <cmath>
#include <string>

#include "link/frames.h"
#include "support/unit_frames.h"

namespace kinovar::choice_rule {
namespace {

using testing::put16;
using testing::put32;

constexpr double kSerialFrameRate = 100.0;
constexpr uint8_t kUnitId = 1;

uint32_t ticks(double t, uint32_t perSecond) {
  return static_cast<uint32_t>(static_cast<uint64_t>(std::llround(t * perSecond)));
}

std::string numbered(const char* prefix, int i) { return prefix + std::to_string(i); }

}  // namespace

ScriptLine::ScriptLine(unitsim::UnitScript script, unitsim::Personality personality, const unitsim::UnitState& state)
    : script_(std::move(script)), personality_(personality), state_(state) {
  events_ = personality_ == unitsim::Personality::Usb ? state_.stream == 'D'
                                                      : state_.serialMode == "JUMP" || state_.serialMode == "SPRINT";
}

double ScriptLine::frameRate() const {
  if (personality_ == unitsim::Personality::Serial) return kSerialFrameRate;
  return 1000.0 / (double(state_.rateDivisor) + 1.0);
}

std::vector<uint8_t> ScriptLine::sentUntil(double seconds) {
  std::vector<uint8_t> out;
  if (!events_) {
    const double rate = frameRate();
    for (; double(nextFrame_) / rate <= seconds; ++nextFrame_) frame(out, double(nextFrame_) / rate);
    return out;
  }
  const auto& list = script_.events();
  for (;;) {
    if (nextEvent_ >= list.size()) {
      if (!script_.loops() || list.empty()) break;
      ++pass_;
      nextEvent_ = 0;
    }
    const double t = double(pass_) * script_.duration() + list[nextEvent_].time;
    if (t > seconds) break;
    event(out, list[nextEvent_], t);
    ++nextEvent_;
  }
  return out;
}

void ScriptLine::frame(std::vector<uint8_t>& out, double t) const {
  const auto v = [&](const std::string& channel) { return script_.value(channel, t); };
  const size_t before = out.size();
  out.push_back(kUnitSyncByte);
  if (personality_ == unitsim::Personality::Usb) {
    if (state_.format == 'F') {
      put16(out, v("encoder"));
      for (int i = 1; i <= 8; ++i) put16(out, v(numbered("emg", i)));
      for (int i = 1; i <= 4; ++i) put16(out, v(numbered("ad", i)));
      put16(out, v("ang1"));
      put16(out, v("ang2"));
    } else {
      out.push_back(kUnitId);
      put16(out, v("encoder"));
      put16(out, v("enc2"));
      for (int i = 1; i <= 8; ++i) put16(out, v(numbered("emg", i)));
      for (int i = 1; i <= 8; ++i) put16(out, v(numbered("ang", i)));
      for (int i = 1; i <= 6; ++i) put16(out, v(numbered("ad", i)));
    }
  } else if (state_.serialMode == "STAIR") {
    out.push_back(v("left") ? 1 : 0);
    out.push_back(v("right") ? 1 : 0);
    out.resize(before + 1 + kPayloadCom, 0);
  } else if (state_.serialMode == "PLATFORM") {
    for (int i = 1; i <= 4; ++i) put16(out, v(numbered("emg", i)));
    put16(out, v("ang1"));
    for (const char* cell : {"ad4", "ad1", "ad2", "ad3"}) put16(out, v(cell));
  } else {  // "MUSCLE", "VUVE"
    put16(out, v("encoder"));
    for (int i = 1; i <= 4; ++i) put16(out, v(numbered("emg", i)));
    for (const char* channel : {"ang1", "ang2", "ad1", "ad2"}) put16(out, v(channel));
  }
}

void ScriptLine::event(std::vector<uint8_t>& out, const unitsim::ScriptEvent& e, double t) const {
  using unitsim::EventKind;
  const size_t before = out.size();
  if (personality_ == unitsim::Personality::Usb) {
    if (e.kind == EventKind::Velocity) return;  // the USB unit has no velocity meter
    out.push_back(kUnitSyncByte);
    const uint8_t channel = e.kind == EventKind::Photocell ? 1 : 0;
    const uint8_t what = e.kind == EventKind::Release ? 1 : 0;
    if (state_.format == 'G') out.push_back(kUnitId);
    out.push_back(channel);
    out.push_back(what);
    put32(out, ticks(t, kUsbTicksPerSecond));
    out.resize(before + 1 + (state_.format == 'G' ? kPayloadG : kPayloadF), 0);
    return;
  }
  const uint8_t codes[] = {1, 2, 3, 4};  // contact, release, photocell, velocity
  out.push_back(kUnitSyncByte);
  out.push_back(codes[int(e.kind)]);
  put32(out, ticks(t, kComTicksPerSecond));
  put16(out, e.count);
  out.resize(before + 1 + kPayloadCom, 0);
}

}  // namespace kinovar::choice_rule
