#include "link/comm_monitor.h"

#include "link/frames.h"

namespace kinovar {
namespace {

uint16_t word(std::span<const uint8_t> p, size_t offset) { return uint16_t(p[offset] | (p[offset + 1] << 8)); }

void numbered(std::vector<std::string>& titles, const char* prefix, int count) {
  for (int i = 1; i <= count; ++i) titles.push_back(prefix + std::to_string(i));
}

}  // namespace

CommMonitor::CommMonitor(MonitorKind kind, ByteSource& source) : kind_(kind), reader_({}, source) {
  switch (kind) {
    case MonitorKind::F: columns_ = 15, firstTracked_ = 1, tracked_ = 14; break;  // Encoder, EMG1..8, AD1..4, ANG1, ANG2
    case MonitorKind::G: columns_ = 25, firstTracked_ = 3, tracked_ = 22; break;  // Id, Enc1, Enc2, EMG1..8, ANG1..8, AD1..6
    case MonitorKind::CheckStation: columns_ = 19, firstTracked_ = 3, tracked_ = 16; break;  // Id, Enc1, Enc2, AD1..16
  }
  reader_.setRule(ruleFor(mode_));
}

// Continuous frames are read while two frames wait, so the one still arriving stays for the next
// tick; event frames as soon as one is whole. The check station's event frames are G's.
FrameRule CommMonitor::ruleFor(char mode) const {
  const bool events = mode == 'D';
  // A monitor shows every frame that comes whole and counts the stray bytes between them: it
  // vouches for no figure, so it reads even a continuous stream as events.
  const StreamKind stream = StreamKind::Events;
  switch (kind_) {
    case MonitorKind::F: return {FrameFormat::F, events ? 31u : 62u, 0, stream};
    case MonitorKind::G: return {FrameFormat::G, events ? 50u : 100u, 0, stream};
    case MonitorKind::CheckStation:
      return events ? FrameRule{FrameFormat::G, 50, 0, stream} : FrameRule{FrameFormat::CheckStation, 100, 0, stream};
  }
  return {};
}

void CommMonitor::setMode(char mode, FrameReader::From from) {
  mode_ = mode;
  reader_.setRule(ruleFor(mode), from);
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

int CommMonitor::tick(const std::function<void()>& onEvent) {
  const bool events = mode_ == 'D';
  return reader_.tick([&](std::span<const uint8_t> payload) {
    if (!events) return continuousFrame(payload);
    if (onEvent) onEvent();
    eventFrame(payload);
  }).frames;
}

void CommMonitor::continuousFrame(std::span<const uint8_t> payload) {
  if (kind_ == MonitorKind::F) {
    ++packages_;
  } else if (++frameCounter_ == 100) {
    frameCounter_ = 0;
    ++packages_;
  }
  Row& row = rows_[size_t(position_)];
  if (kind_ == MonitorKind::F) {
    for (int i = 0; i < columns_; ++i) row.values[size_t(i)] = word(payload, size_t(2 * i));
    encoder_ = row.values[0];
  } else {
    row.values[0] = payload[0];
    for (int i = 1; i < columns_; ++i) row.values[size_t(i)] = word(payload, size_t(1 + 2 * (i - 1)));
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

void CommMonitor::eventFrame(std::span<const uint8_t> payload) {
  const auto event = kind_ == MonitorKind::F ? decodeEventF(payload) : decodeEventG(payload);
  Row& row = rows_[size_t(position_)];
  row.time = event->seconds();
  // Channel and event land in the first two channel columns; the others keep what they held.
  row.values[size_t(firstTracked_)] = event->channel;
  row.values[size_t(firstTracked_ + 1)] = event->event;
  advance();
}

}  // namespace kinovar
