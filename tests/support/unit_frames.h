// The unit's frames as bytes, for tests that feed a frame reader by hand: the sync byte and the
// payload of each layout of link/frames.h, little-endian, padded with zeros as the unit pads them.
#pragma once
#include <cstdint>
#include <vector>

#include "link/frames.h"

namespace kinovar::testing {

using FrameBytes = std::vector<uint8_t>;

inline void put16(FrameBytes& out, uint16_t v) {
  out.push_back(uint8_t(v & 0xFF));
  out.push_back(uint8_t(v >> 8));
}

inline void put32(FrameBytes& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

inline FrameBytes frameF(const UnitFrameF& f) {
  FrameBytes out{kUnitSyncByte};
  put16(out, f.encoder);
  for (uint16_t w : f.emg) put16(out, w);
  for (uint16_t w : f.ad) put16(out, w);
  put16(out, f.ang1);
  put16(out, f.ang2);
  return out;
}

inline FrameBytes frameG(const UnitFrameG& g) {
  FrameBytes out{kUnitSyncByte, g.id};
  put16(out, g.enc1);
  put16(out, g.enc2);
  for (uint16_t w : g.emg) put16(out, w);
  for (uint16_t w : g.ang) put16(out, w);
  for (uint16_t w : g.ad) put16(out, w);
  return out;
}

inline FrameBytes frameCom(const ComFrame& c) {
  FrameBytes out{kUnitSyncByte};
  for (uint16_t w : c.words) put16(out, w);
  return out;
}

// A USB unit's event: channel 0 the mat, 1 a photocell; event 0 contact, 1 release.
inline FrameBytes eventF(uint8_t channel, uint8_t event, uint32_t stamp) {
  FrameBytes out{kUnitSyncByte, channel, event};
  put32(out, stamp);
  out.resize(1 + kPayloadF, 0);
  return out;
}

// The serial unit's event: 1 contact, 2 release, 3 photocell, 4 velocity-meter sample.
inline FrameBytes eventCom(uint8_t event, uint32_t stamp, uint16_t velocityCount = 0) {
  FrameBytes out{kUnitSyncByte, event};
  put32(out, stamp);
  put16(out, velocityCount);
  out.resize(1 + kPayloadCom, 0);
  return out;
}

// A data frame whose only word is the encoder's, on the serial unit or a USB unit.
inline FrameBytes encoderFrame(uint16_t word, bool serial) {
  if (serial) {
    ComFrame c;
    c.words[0] = word;
    return frameCom(c);
  }
  UnitFrameF f;
  f.encoder = word;
  return frameF(f);
}

inline FrameBytes stairFrame(bool left, bool right) {
  FrameBytes out{kUnitSyncByte, uint8_t(left ? 1 : 0), uint8_t(right ? 1 : 0)};
  out.resize(1 + kPayloadCom, 0);
  return out;
}

}  // namespace kinovar::testing
