#include "livepage/serial_line.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace kinovar::livepage {
namespace {

std::chrono::milliseconds remaining(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return std::max(left, std::chrono::milliseconds(0));
}

}  // namespace

size_t SerialLine::queued() const {
  int count = 0;
  if (ioctl(fd_, FIONREAD, &count) != 0 || count < 0) return 0;
  return size_t(count);
}

// True when the descriptor is ready for `events`; false on time-out or when it is broken.
bool SerialLine::waitFor(short events, std::chrono::milliseconds timeout) {
  if (broken_) return false;
  pollfd p{fd_, events, 0};
  int ready;
  do ready = poll(&p, 1, int(timeout.count()));
  while (ready < 0 && errno == EINTR);
  if (ready < 0 || (p.revents & POLLNVAL)) broken_ = true;
  // A hung-up peer may still have bytes queued for us: those are read first.
  else if ((p.revents & (POLLERR | POLLHUP)) && !(p.revents & events)) broken_ = true;
  return ready > 0 && !broken_;
}

std::optional<uint8_t> SerialLine::readByte(std::chrono::milliseconds timeout) {
  uint8_t byte = 0;
  if (!waitFor(POLLIN, timeout)) return std::nullopt;
  const ssize_t n = ::read(fd_, &byte, 1);
  if (n == 1) return byte;
  if (n == 0 || (errno != EAGAIN && errno != EINTR)) broken_ = true;
  return std::nullopt;
}

bool SerialLine::read(std::span<uint8_t> out, Clock::time_point deadline, std::chrono::milliseconds perRead) {
  size_t got = 0;
  while (got < out.size()) {
    // Asking poll first keeps a blocking descriptor from blocking past the deadline.
    if (!waitFor(POLLIN, std::min(perRead, remaining(deadline)))) {
      if (broken_ || Clock::now() >= deadline) return false;
      continue;
    }
    const ssize_t n = ::read(fd_, out.data() + got, out.size() - got);
    if (n > 0) got += size_t(n);
    else if (n == 0 || (errno != EAGAIN && errno != EINTR)) broken_ = true;
  }
  return true;
}

// A socket whose peer has gone would raise SIGPIPE on write() and end the host: send() is told not to.
ssize_t SerialLine::writeSome(std::span<const uint8_t> bytes) {
  if (!notSocket_) {
    const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n >= 0 || errno != ENOTSOCK) return n;
    notSocket_ = true;
  }
  return ::write(fd_, bytes.data(), bytes.size());
}

bool SerialLine::write(std::span<const uint8_t> bytes, Clock::time_point deadline) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = writeSome(bytes.subspan(sent));
    if (n > 0) {
      sent += size_t(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return false;
    if (!waitFor(POLLOUT, remaining(deadline)) && Clock::now() >= deadline) return false;
    if (broken_) return false;
  }
  return true;
}

void SerialLine::purge() {
  if (isatty(fd_)) {
    tcflush(fd_, TCIOFLUSH);
    return;
  }
  // Only what is queued now: a unit that keeps sending must not hold the purge.
  uint8_t sink[512];
  for (size_t left = queued(); left > 0;) {
    const ssize_t n = ::read(fd_, sink, std::min(left, sizeof sink));
    if (n <= 0) return;
    left -= std::min(left, size_t(n));
  }
}

}  // namespace kinovar::livepage
