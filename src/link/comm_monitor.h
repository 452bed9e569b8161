// What a communication monitor keeps of the frames it reads: the last 35 frames in a ring, the
// highest and lowest value of every channel since the last reset, packages, and the bytes that came
// where a frame should have started. Plain C++ without Qt; the monitor windows show it. The frames
// come through a FrameReader, like every other window's.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "link/frame_reader.h"

namespace kinovar {

enum class MonitorKind {
  F,             // a USB unit in frame format F
  G,             // a USB unit in frame format G
  CheckStation,  // the check-station unit
};

class CommMonitor {
 public:
  static constexpr int kRows = 35;
  // The windows show the statistics of this many channels.
  static constexpr int kShownChannels = 14;
  static constexpr uint16_t kLowestAfterReset = 65500;
  static constexpr size_t kMaxColumns = 25;

  struct Row {
    double time = 0;  // seconds; only event frames set it
    std::array<uint16_t, kMaxColumns> values{};
  };

  explicit CommMonitor(MonitorKind kind, ByteSource& source = unitLinkSource());

  MonitorKind kind() const { return kind_; }
  // The list's column titles, "Time Elapse" first.
  std::vector<std::string> columnTitles() const;
  // Value columns of a row (the time not counted).
  int columnCount() const { return columns_; }

  // 'C' continuous frames, 'D' event frames. A mode change takes effect at the purge that follows
  // the stream-off: nothing of the old mode is read as the new one.
  char mode() const { return mode_; }
  void setMode(char mode, FrameReader::From from = FrameReader::From::Now);

  // One timer tick: reads the frames queued until fewer bytes than two frames (continuous) or one
  // frame (events) are waiting. onEvent is called once for each event frame. Returns the frames read.
  int tick(const std::function<void()>& onEvent = {});

  // Every highest value 0, every lowest 65500, differences and packages 0.
  void resetStats();
  void resetComErrors() { comErrorsBase_ = errorsSeen(); }

  const Row& row(int index) const { return rows_[size_t(index)]; }
  int ringPosition() const { return position_; }  // 0-based: the row the next frame overwrites
  int trackedChannels() const { return tracked_; }
  uint16_t highest(int channel) const { return highest_[size_t(channel)]; }
  uint16_t lowest(int channel) const { return lowest_[size_t(channel)]; }
  uint16_t difference(int channel) const { return difference_[size_t(channel)]; }
  uint32_t packages() const { return packages_; }
  // Bytes that came where a frame should have started, and frames the line cut short.
  int64_t comErrors() const { return errorsSeen() - comErrorsBase_; }
  uint16_t encoder() const { return encoder_; }  // the first encoder counter of the last frame

 private:
  FrameRule ruleFor(char mode) const;
  int64_t errorsSeen() const { return int64_t(reader_.droppedBytes() + reader_.damagedFrames()); }
  void continuousFrame(std::span<const uint8_t> payload);
  void eventFrame(std::span<const uint8_t> payload);
  void advance() { position_ = (position_ + 1) % kRows; }

  MonitorKind kind_;
  int columns_ = 0;
  int firstTracked_ = 0;  // the value column of the first tracked channel
  int tracked_ = 0;
  char mode_ = 'C';
  FrameReader reader_;
  std::array<Row, kRows> rows_{};
  int position_ = 0;
  std::array<uint16_t, 30> highest_{};
  std::array<uint16_t, 30> lowest_{};
  std::array<uint16_t, 30> difference_{};
  uint32_t frameCounter_ = 0;
  uint32_t packages_ = 0;
  int64_t comErrorsBase_ = 0;
  uint16_t encoder_ = 0;
};

}  // namespace kinovar
