#include "link/comm_monitor.h"

#include <span>

#include "link/frames.h"

namespace kinovar {
namespace {

uint16_t word(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

void numbered(std::vector<std::string>& titles, const char* prefix, int count) {
  for (int i = 1; i <= count; ++i) titles.push_back(prefix + std::to_string(i));
}

}  // namespace

CommMonitor::CommMonitor(MonitorKind kind) : kind_(kind) {
  switch (kind) {
    case MonitorKind::F:  // Encoder, EMG1..8, AD1..4, ANG1, ANG2
      columns_ = 15, firstTracked_ = 1, tracked_ = 14;
      continuousPayload_ = eventPayload_ = kPayloadF;
      continuousThreshold_ = 62, eventThreshold_ = 31;
      break;
    case MonitorKind::G:  // Id, Enc1, Enc2, EMG1..8, ANG1..8, AD1..6
      columns_ = 25, firstTracked_ = 3, tracked_ = 22;
      continuousPayload_ = eventPayload_ = kPayloadG;
      continuousThreshold_ = 100, eventThreshold_ = 50;
      break;
    case MonitorKind::CheckStation:  // Id, Enc1, Enc2, AD1..16
      columns_ = 19, firstTracked_ = 3, tracked_ = 16;
      continuousPayload_ = kPayloadCheckStation;
      eventPayload_ = kPayloadG;
      continuousThreshold_ = 100, eventThreshold_ = 50;
      break;
  }
}

std::vector<std::string> CommMonitor::columnTitles() const {
  std::vector<std::string> titles{"Time Elapse"};
  if (kind_ == MonitorKind::F) {
    titles.push_back("Encoder");
    numbered(titles, "EMG", 8);
    numbered(titles, "AD", 4);
    numbered(titles, "ANG", 2);
    return titles;
  }
  titles.insert(titles.end(), {"Id", "Enc1", "Enc2"});
  if (kind_ == MonitorKind::CheckStation) {
    numbered(titles, "AD", 16);
  } else {
    numbered(titles, "EMG", 8);
    numbered(titles, "ANG", 8);
    numbered(titles, "AD", 6);
  }
  return titles;
}

void CommMonitor::resetStats() {
  highest_.fill(0);
  lowest_.fill(kLowestAfterReset);
  difference_.fill(0);
  packages_ = 0;
}

int CommMonitor::tick(Source& source, const std::function<void()>& onEvent) {
  const bool events = mode_ == 'D';
  const size_t payload = events ? eventPayload_ : continuousPayload_;
  const size_t threshold = events ? eventThreshold_ : continuousThreshold_;
  std::array<uint8_t, kPayloadG> buffer{};
  int frames = 0;
  while (source.waiting() >= threshold) {
    uint8_t sync = 0;
    if (source.read(&sync, 1) != 1) break;
    if (sync != kUnitSyncByte) {
      ++comErrors_;
      continue;
    }
    if (events && onEvent) onEvent();
    if (source.read(buffer.data(), payload) != payload) break;
    if (events) eventFrame(buffer.data());
    else continuousFrame(buffer.data());
    ++frames;
  }
  return frames;
}

void CommMonitor::continuousFrame(const uint8_t* payload) {
  if (kind_ == MonitorKind::F) {
    ++packages_;
  } else if (++frameCounter_ == 100) {
    frameCounter_ = 0;
    ++packages_;
  }
  Row& row = rows_[size_t(position_)];
  if (kind_ == MonitorKind::F) {
    for (int i = 0; i < columns_; ++i) row.values[size_t(i)] = word(payload + 2 * i);
    encoder_ = row.values[0];
  } else {
    row.values[0] = payload[0];
    for (int i = 1; i < columns_; ++i) row.values[size_t(i)] = word(payload + 1 + 2 * (i - 1));
    encoder_ = row.values[1];
  }
  for (int c = 0; c < tracked_; ++c) {
    const uint16_t value = row.values[size_t(firstTracked_ + c)];
    if (value > highest_[size_t(c)]) highest_[size_t(c)] = value;
    if (value < lowest_[size_t(c)]) lowest_[size_t(c)] = value;
  }
  for (int c = 0; c < tracked_; ++c)
    difference_[size_t(c)] = uint16_t(highest_[size_t(c)] - lowest_[size_t(c)]);
  advance();
}

void CommMonitor::eventFrame(const uint8_t* payload) {
  const std::span<const uint8_t> bytes(payload, eventPayload_);
  const auto event = kind_ == MonitorKind::F ? decodeEventF(bytes) : decodeEventG(bytes);
  Row& row = rows_[size_t(position_)];
  row.time = event->seconds();
  // Channel and event land in the first two channel columns; the others keep what they held.
  row.values[size_t(firstTracked_)] = event->channel;
  row.values[size_t(firstTracked_ + 1)] = event->event;
  advance();
}

}  // namespace kinovar
