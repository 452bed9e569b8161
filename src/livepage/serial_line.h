// The serial line to the measuring unit on a descriptor the host opened and keeps: a tty, or any
// stream (a socket in tests). Never opened or closed here. Every wait is bounded.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <sys/types.h>

namespace kinovar::livepage {

using Clock = std::chrono::steady_clock;

class SerialLine {
 public:
  explicit SerialLine(int fd) : fd_(fd) {}

  // Bytes received and not read yet.
  size_t queued() const;
  // One byte, waiting at most `timeout` for it.
  std::optional<uint8_t> readByte(std::chrono::milliseconds timeout);
  // Fills `out`, waiting for the bytes until the deadline, each wait at most `perRead`.
  bool read(std::span<uint8_t> out, Clock::time_point deadline, std::chrono::milliseconds perRead);
  bool write(std::span<const uint8_t> bytes, Clock::time_point deadline);
  // Discards both queues of a tty; of another descriptor, what waits to be read.
  void purge();
  // The descriptor failed or the other end hung up: waiting for bytes is pointless.
  bool broken() const { return broken_; }

 private:
  bool waitFor(short events, std::chrono::milliseconds timeout);
  ssize_t writeSome(std::span<const uint8_t> bytes);

  int fd_;
  bool broken_ = false;
  bool notSocket_ = false;
};

}  // namespace kinovar::livepage
