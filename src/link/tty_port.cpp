// The termios port behind UnitPort.
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <utility>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "link/byte_ring.h"
#include "link/tty_device.h"
#include "link/unit_port.h"

namespace kinovar {
namespace {

speed_t speedOf(int baud) {
  switch (baud) {
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default: return B0;
  }
}

class TtyPort final : public UnitPort {
 public:
  TtyPort(int fd, size_t receiveBuffer) : fd_(fd), ring_(receiveBuffer) {
    wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    reader_ = std::thread([this] { drain(); });
  }

  ~TtyPort() override {
    stop_ = true;
    const uint64_t one = 1;
    if (wake_ >= 0) (void)::write(wake_, &one, sizeof one);
    reader_.join();
    if (wake_ >= 0) ::close(wake_);
    flock(fd_, LOCK_UN);
    ::close(fd_);
  }

  bool configure(const PortSettings& s) override {
    termios tio{};
    if (tcgetattr(fd_, &tio) != 0) return false;
    cfmakeraw(&tio);
    const speed_t speed = speedOf(s.baud);
    if (speed == B0) return false;
    cfsetispeed(&tio, speed);
    cfsetospeed(&tio, speed);
    tio.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    switch (s.dataBits) {
      case 7: tio.c_cflag |= CS7; break;
      case 8: tio.c_cflag |= CS8; break;
      default: return false;
    }
    if (s.parity == 'E') tio.c_cflag |= PARENB;
    else if (s.parity == 'O') tio.c_cflag |= PARENB | PARODD;
    else if (s.parity != 'N') return false;
    if (s.stopBits == 2) tio.c_cflag |= CSTOPB;
    else if (s.stopBits != 1) return false;
    tio.c_cflag |= CREAD | CLOCAL;
    tio.c_cc[VMIN] = 0;  // the reader thread polls; reads never block
    tio.c_cc[VTIME] = 0;
    if (tcsetattr(fd_, TCSANOW, &tio) != 0) return false;
    std::lock_guard lock(mutex_);
    settings_ = s;
    return true;
  }

  size_t write(const uint8_t* data, size_t size) override {
    const auto deadline = std::chrono::steady_clock::now() + writeTimeout();
    size_t done = 0;
    while (done < size && !lost_) {
      const ssize_t n = ::write(fd_, data + done, size - done);
      if (n > 0) {
        done += size_t(n);
        continue;
      }
      if (n < 0 && errno != EAGAIN && errno != EINTR) break;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd p{fd_, POLLOUT, 0};
      if (poll(&p, 1, int(left.count())) <= 0 || (p.revents & (POLLERR | POLLHUP))) break;
    }
    return done;
  }

  size_t bytesWaiting() override {
    std::lock_guard lock(mutex_);
    return ring_.size();
  }

  size_t read(uint8_t* data, size_t size) override {
    std::unique_lock lock(mutex_);
    arrived_.wait_for(lock, settings_.readTimeout, [&] { return ring_.size() >= size || lost_; });
    return pop(data, size, unused_);
  }

  size_t readAvailable(uint8_t* data, size_t size, std::vector<ByteArrival>* arrivals) override {
    std::lock_guard lock(mutex_);
    return pop(data, size, arrivals ? *arrivals : unused_);
  }

  bool waitForBytes(size_t count, std::chrono::milliseconds timeout) override {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, timeout, [&] { return ring_.size() >= count || lost_; }) &&
           ring_.size() >= count;
  }

  void purge() override {
    tcflush(fd_, TCIFLUSH);
    std::lock_guard lock(mutex_);
    popped_ += ring_.size();
    ring_.clear();
    stamps_.clear();
    dropped_ = 0;  // whatever overflowed would have gone with the purge
  }

  bool lost() const override { return lost_; }

  Overrun takeOverrun() override {
    std::lock_guard lock(mutex_);
    Overrun overrun{std::exchange(dropped_, 0), 0};
    if (overrun.droppedBytes > 0) overrun.waitingBefore = breakAt_ > popped_ ? breakAt_ - popped_ : 0;
    return overrun;
  }

 private:
  std::chrono::milliseconds writeTimeout() {
    std::lock_guard lock(mutex_);
    return settings_.writeTimeout;
  }

  // The reader thread: everything the device sends goes into the ring until the port closes or
  // the device goes away.
  void drain() {
    std::vector<uint8_t> chunk(64 * 1024);
    pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_, POLLIN, 0}};
    while (!stop_) {
      const int ready = poll(fds, wake_ >= 0 ? 2 : 1, 50);
      if (ready < 0 && errno != EINTR) break;
      if (ready <= 0) continue;
      if (fds[0].revents & POLLIN) {
        ssize_t n = 0;
        {
          // Taken from the device and stored in one step (the read never blocks): whoever sees the
          // device's queue empty finds its bytes in the ring at the next look, none still on the way.
          std::lock_guard lock(mutex_);
          n = ::read(fd_, chunk.data(), chunk.size());
          if (n > 0) store(chunk.data(), size_t(n));
        }
        if (n > 0) {
          arrived_.notify_all();
          continue;
        }
        if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
          markLost();
          return;
        }
      } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
        markLost();
        return;
      }
    }
  }

  // Under the mutex.
  void store(const uint8_t* data, size_t size) {
    const size_t taken = ring_.push(data, size);
    pushed_ += taken;
    if (taken > 0) stamps_.arrived(pushed_, ArrivalClock::now());
    if (taken < size) {  // the unit outran the program: count, never block
      if (dropped_ == 0) breakAt_ = pushed_;
      dropped_ += size - taken;
    }
  }

  size_t pop(uint8_t* data, size_t size, std::vector<ByteArrival>& arrivals) {
    const size_t n = ring_.pop(data, size);
    stamps_.take(popped_, n, arrivals);
    popped_ += n;
    return n;
  }

  void markLost() {
    {
      std::lock_guard lock(mutex_);
      lost_ = true;
    }
    arrived_.notify_all();
  }

  int fd_;
  int wake_ = -1;
  std::mutex mutex_;
  std::condition_variable arrived_;
  ByteRing ring_;
  ArrivalLog stamps_;                // when the bytes in the ring came, by counts of bytes pushed
  std::vector<ByteArrival> unused_;  // the arrivals of a read that does not ask for them
  PortSettings settings_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> lost_{false};
  // Counted over the port's life, under the mutex: bytes the ring took and gave, and the first
  // break since the last takeOverrun() as a count of bytes taken before it.
  uint64_t pushed_ = 0;
  uint64_t popped_ = 0;
  uint64_t dropped_ = 0;
  uint64_t breakAt_ = 0;
  std::thread reader_;
};

// Opens a tty for exclusive use; -1 with the reason in error. The path comes from the settings:
// only a serial line is opened, without becoming the program's controlling terminal and without
// waiting for a modem line, and what was opened is checked to be what was looked at.
int openExclusive(const std::string& path, std::string* error) {
  const auto fail = [&](const std::string& why) {
    if (error) *error = path + ": " + why;
    return -1;
  };
  if (path.empty()) return fail("no device");
  const std::optional<dev_t> device = serialDeviceAt(path);
  if (!device) return fail("not a serial port");
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail(std::strerror(errno));
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || !S_ISCHR(opened.st_mode) || opened.st_rdev != *device || !isatty(fd)) {
    ::close(fd);
    return fail("not a serial port");
  }
  // TIOCEXCL keeps other programs out (but not root); the lock also keeps out a second open of
  // the same device in this process, which is how the port probe sees the port of the link as busy.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const std::string why = errno == EWOULDBLOCK ? "in use" : std::strerror(errno);
    ::close(fd);
    return fail(why);
  }
  ioctl(fd, TIOCEXCL);
  return fd;
}

}  // namespace

std::unique_ptr<UnitPort> openTtyPort(const std::string& path, std::string* error,
                                      size_t receiveBuffer) {
  const int fd = openExclusive(path, error);
  if (fd < 0) return nullptr;
  return std::make_unique<TtyPort>(fd, receiveBuffer);
}

bool canOpenTty(const std::string& path) {
  const int fd = openExclusive(path, nullptr);
  if (fd < 0) return false;
  flock(fd, LOCK_UN);
  ::close(fd);
  return true;
}

}  // namespace kinovar
