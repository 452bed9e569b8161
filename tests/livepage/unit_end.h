// The unit's end of a serial line for the plug-in's tests: a socket pair (the host's descriptor
// and the unit's), and packets built from raw words.
#pragma once
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <vector>

namespace kinovar::livepage::testing {

using Bytes = std::vector<uint8_t>;

struct RawWords {
  int16_t encoder = 0;
  std::array<int16_t, 4> emg{};
  int16_t angle1 = 0, angle2 = 0, force = 0, accelerometer = 0;
};

inline Bytes packet(const RawWords& w, uint8_t startByte = 0xE9) {
  Bytes p{startByte};
  const auto put = [&](int16_t v) {
    p.push_back(uint8_t(uint16_t(v) & 0xFF));
    p.push_back(uint8_t(uint16_t(v) >> 8));
  };
  put(w.encoder);
  for (int16_t e : w.emg) put(e);
  for (int16_t v : {w.angle1, w.angle2, w.force, w.accelerometer}) put(v);
  return p;
}

inline Bytes encoderPackets(std::initializer_list<int16_t> counters) {
  Bytes all;
  for (int16_t c : counters) {
    const Bytes p = packet(RawWords{.encoder = c});
    all.insert(all.end(), p.begin(), p.end());
  }
  return all;
}

class UnitEnd {
 public:
  UnitEnd() {
    int fds[2];
    ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds);
    host = fds[0];
    unit = fds[1];
    const int big = 1 << 20;  // room for the long sync cases
    ::setsockopt(unit, SOL_SOCKET, SO_SNDBUF, &big, sizeof big);
  }
  ~UnitEnd() {
    if (host >= 0) ::close(host);
    if (unit >= 0) ::close(unit);
  }
  UnitEnd(const UnitEnd&) = delete;
  UnitEnd& operator=(const UnitEnd&) = delete;

  void send(const Bytes& bytes) const {
    for (size_t at = 0; at < bytes.size();) {
      const ssize_t n = ::write(unit, bytes.data() + at, bytes.size() - at);
      if (n <= 0) return;
      at += size_t(n);
    }
  }
  // What the host wrote to the unit so far.
  Bytes received() const {
    Bytes all(4096);
    const ssize_t n = ::recv(unit, all.data(), all.size(), MSG_DONTWAIT);
    all.resize(n > 0 ? size_t(n) : 0);
    return all;
  }

  int host = -1;
  int unit = -1;
};

}  // namespace kinovar::livepage::testing
