#include "simulated_unit.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "link/frames.h"
#include "link/unit_commands.h"
#include "line_layout.h"

namespace kinovar::unitsim {
namespace {

constexpr size_t kOutputLimit = 64 * 1024;  // what the unit queues before it drops frames

}  // namespace

SimulatedUnit::SimulatedUnit(Options options) : options_(std::move(options)) {}

SimulatedUnit::~SimulatedUnit() { stop(); }

bool SimulatedUnit::start(std::string* error) {
  const auto fail = [&](const char* what) {
    if (error) *error = std::string(what) + ": " + std::strerror(errno);
    stop();
    return false;
  };
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0) return fail("posix_openpt");
  if (grantpt(master_) != 0 || unlockpt(master_) != 0) return fail("unlockpt");
  char name[128] = {};
  if (ptsname_r(master_, name, sizeof name) != 0) return fail("ptsname");
  path_ = name;
  slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) return fail("open pty");
  termios tio{};
  tcgetattr(slave_, &tio);
  cfmakeraw(&tio);
  tcsetattr(slave_, TCSANOW, &tio);
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  running_ = true;
  thread_ = std::thread([this] { run(); });
  return true;
}

void SimulatedUnit::stop() {
  if (running_.exchange(false)) {
    const uint64_t one = 1;
    (void)::write(wake_, &one, sizeof one);
  }
  if (thread_.joinable()) thread_.join();
  for (int* fd : {&master_, &slave_, &wake_}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
  std::lock_guard lock(mutex_);
  finished_ = true;
  changed_.notify_all();
}

void SimulatedUnit::inject(const std::vector<uint8_t>& bytes) {
  {
    std::lock_guard lock(mutex_);
    injected_.insert(injected_.end(), bytes.begin(), bytes.end());
  }
  const uint64_t one = 1;
  (void)::write(wake_, &one, sizeof one);
}

std::vector<uint8_t> SimulatedUnit::received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

void SimulatedUnit::clearReceived() {
  std::lock_guard lock(mutex_);
  received_.clear();
}

bool SimulatedUnit::waitForReceived(size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return received_.size() >= count; });
}

UnitState SimulatedUnit::state() const {
  std::lock_guard lock(mutex_);
  return state_;
}

bool SimulatedUnit::waitUntilFinished(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return finished_; });
}

bool SimulatedUnit::waitUntilRead(std::chrono::milliseconds timeout) const {
  if (!waitUntilFinished(timeout)) return false;
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const std::optional<size_t> waiting = lineWaiting();
    if (!waiting) return false;
    if (*waiting == 0) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void SimulatedUnit::run() {
  std::vector<uint8_t> input(4096);
  while (running_) {
    const UnitState now = state();
    const bool streaming = options_.personality == Personality::Usb ? now.stream != 'I'
                                                                     : !now.serialMode.empty();
    int timeout = 50;
    // A held unit waits for release(), which wakes it; a rest on an event line for the clock.
    if (streaming && !(held() && !restingOnEvents(now)))
      timeout = options_.fast && !restingOnEvents(now) ? (output_.size() < kOutputLimit ? 0 : 50) : 1;
    // While the line's input queue is full, its room is looked at again shortly: no event tells
    // the unit that the program has read.
    const bool lineFull = !output_.empty() && lineRoom() == 0;
    if (lineFull) timeout = std::min(timeout, 1);
    pollfd fds[2] = {{master_, short(POLLIN | (output_.empty() || lineFull ? 0 : POLLOUT)), 0}, {wake_, POLLIN, 0}};
    if (poll(fds, 2, timeout) < 0 && errno != EINTR) break;
    if (fds[0].revents & POLLIN) {
      const ssize_t n = ::read(master_, input.data(), input.size());
      if (n > 0) {
        // The bytes take effect before they count as received, so whoever waits for them sees the
        // unit's state after them.
        for (ssize_t i = 0; i < n; ++i) onByte(input[size_t(i)]);
        {
          std::lock_guard lock(mutex_);
          received_.insert(received_.end(), input.begin(), input.begin() + n);
        }
        changed_.notify_all();
      }
    }
    if (fds[1].revents & POLLIN) {
      uint64_t wakes = 0;
      (void)::read(wake_, &wakes, sizeof wakes);
    }
    if (streaming) produce();
    {
      std::lock_guard lock(mutex_);
      output_.insert(output_.end(), injected_.begin(), injected_.end());
      injected_.clear();
    }
    flush();
    if (passProduced_ && output_.empty()) {
      passProduced_ = false;
      {
        std::lock_guard lock(mutex_);
        finished_ = true;
      }
      changed_.notify_all();
    }
  }
}

void SimulatedUnit::onByte(uint8_t byte) {
  if (inLoader_) {
    std::vector<uint8_t> reply;
    inLoader_ = options_.loader->onByte(byte, reply);
    output_.insert(output_.end(), reply.begin(), reply.end());
    return;
  }
  if (options_.personality == Personality::Usb) onUsbByte(byte);
  else onSerialByte(byte);
}

// Every USB command is a code byte, a fixed second byte, and for most an argument byte. A byte
// that does not fit the command being assembled starts over as a new command.
void SimulatedUnit::onUsbByte(uint8_t byte) {
  struct Shape {
    uint8_t code;
    uint8_t second;  // 0: the argument follows the code directly
    bool argument;
  };
  static constexpr Shape kShapes[] = {
      {'A', 'B', true}, {'H', 'I', true}, {'J', 'K', false}, {'m', 'n', true}, {'N', 0, true},
      {'Q', 'R', true}, {'S', 'T', false}, {'U', 'V', true}, {'W', 'X', true},
  };
  const Shape* shape = nullptr;
  for (const Shape& s : kShapes)
    if (s.code == pendingCommand_) shape = &s;

  if (!shape) {
    for (const Shape& s : kShapes)
      if (s.code == byte) {
        pendingCommand_ = byte;
        commandStage_ = s.second ? 1 : 2;
      }
    return;  // anything else is not a command: the unit ignores it
  }
  if (commandStage_ == 1) {
    if (byte != shape->second) {
      pendingCommand_ = 0;
      onUsbByte(byte);
      return;
    }
    commandStage_ = 2;
    if (shape->argument) return;
  }
  const uint8_t code = uint8_t(pendingCommand_);
  pendingCommand_ = 0;
  std::lock_guard lock(mutex_);
  switch (code) {
    case 'A':
      if (byte == 'C' || byte == 'D' || byte == 'I') {
        state_.stream = char(byte);
        streamStart_ = std::chrono::steady_clock::now();
        frameIndex_ = nextEvent_ = pass_ = 0;
        finished_ = passProduced_ = false;
      }
      break;
    case 'H': state_.rateDivisor = byte; break;
    case 'J': ++state_.hellos; break;
    case 'm':
      if (byte == 'F' || byte == 'G') state_.format = char(byte);
      break;
    case 'N':
      if (byte == 'O' && options_.loader) inLoader_ = true;
      break;
    case 'Q': state_.encoderInput = byte; break;
    case 'U': state_.analogue1 = byte; break;
    case 'W': state_.analogue2 = byte; break;
    default: break;  // 'S' 'T' ends a download: nothing to do outside the loader
  }
}

void SimulatedUnit::onSerialByte(uint8_t byte) {
  if (byte == kLineFeed) {  // ends the current mode
    serialLine_.clear();
    std::lock_guard lock(mutex_);
    state_.serialMode.clear();
    return;
  }
  if (byte != kCarriageReturn) {
    if (serialLine_.size() < 32) serialLine_.push_back(char(byte));
    return;
  }
  const std::string text = serialLine_;
  serialLine_.clear();
  for (std::string_view mode : {comtext::Muscle, comtext::Platform, comtext::Vuve, comtext::Jump,
                                comtext::Sprint, comtext::Stair}) {
    if (text == mode) {
      std::lock_guard lock(mutex_);
      state_.serialMode = text;
      streamStart_ = std::chrono::steady_clock::now();
      frameIndex_ = nextEvent_ = pass_ = 0;
      finished_ = passProduced_ = false;
    }
  }
  // "500", "3" and anything else: accepted without effect.
}

LineLayout SimulatedUnit::layout() const {
  return lineLayout(options_.personality, state_, options_.checkStation, options_.unitId);
}

double SimulatedUnit::frameRate() const { return unitsim::frameRate(layout()); }

void SimulatedUnit::produce() {
  std::unique_lock lock(mutex_);
  // The stream may have been stopped by the bytes just read.
  if (options_.personality == Personality::Usb ? state_.stream == 'I' : state_.serialMode.empty()) return;
  const bool events = sendsEvents(layout());
  const double now = options_.speed *
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - streamStart_).count();
  const UnitScript& script = options_.script;
  const bool fast = options_.fast;
  const bool onePass = fast || options_.onePass;
  bool done = false;

  if (options_.fault == Fault::Silent) return;
  if (!events) {
    const double rate = frameRate();
    const uint64_t rest = restFrames();
    while (output_.size() < kOutputLimit) {
      // The script's time of the frame; the rest's frames come before its time 0.
      const double t = (double(frameIndex_) - double(rest)) / rate;
      if (onePass && t >= script.duration()) {
        done = true;
        break;
      }
      if (!fast && double(frameIndex_) / rate > now) break;
      // Held: the rest and then the script's first frame, still at rest; nothing without a rest,
      // nor before releaseRest() when the rest is held too.
      if (held() && frameIndex_ >= (rest > 0 ? rest + 1 : 0)) break;
      if (held() && options_.restHeld && !restReleased_) break;
      if (frameIndex_ < rest) {
        appendRestFrame(output_, layout(), script);
        ++framesSent_;
        ++restFramesSent_;
      } else {
        emitFrame(t);
      }
      ++frameIndex_;
    }
    // A program that does not read: the unit's own buffer is full and frames fall on the floor.
    if (!fast && output_.size() >= kOutputLimit)
      for (; double(frameIndex_) / rate <= now; ++frameIndex_) ++framesDropped_;
  } else {
    const auto& list = script.events();
    // The rest before the first pass: wall-clock seconds without an event.
    if (restingOnEvents(state_)) return;
    const double sinceRest = (now / options_.speed - eventScriptStart()) * options_.speed;
    while (output_.size() < kOutputLimit) {
      if (nextEvent_ >= list.size()) {
        if (!onePass && script.loops() && !list.empty()) {
          ++pass_;
          nextEvent_ = 0;
          continue;
        }
        done = onePass;
        break;
      }
      const double t = double(pass_) * script.duration() + list[nextEvent_].time;
      if (!fast && t > sinceRest) break;
      emitEvent(list[nextEvent_], t);
      ++nextEvent_;
    }
  }
  // Finished once the pass has also left the unit's own buffer (run() sees it flushed).
  if (done) passProduced_ = true;
}

double SimulatedUnit::sinceStreamStart() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - streamStart_).count();
}

// A unit held rests on an event line until its release, whatever its rest: the test holds it only
// as long as its family needs.
double SimulatedUnit::eventScriptStart() const {
  if (!options_.held) return options_.restFirst;
  const auto releasedAt = std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(releasedAt_));
  return std::max(0.0, std::chrono::duration<double>(releasedAt - streamStart_).count());
}

bool SimulatedUnit::restingOnEvents(const UnitState& state) const {
  return sendsEvents(lineLayout(options_.personality, state, options_.checkStation, options_.unitId)) &&
         (held() || sinceStreamStart() < eventScriptStart());
}

void SimulatedUnit::releaseRest() {
  restReleased_ = true;
  const uint64_t one = 1;
  (void)::write(wake_, &one, sizeof one);
}

void SimulatedUnit::release() {
  releasedAt_ = std::chrono::steady_clock::now().time_since_epoch().count();
  released_ = true;
  const uint64_t one = 1;
  (void)::write(wake_, &one, sizeof one);
}

// A unit that answers wrongly sends no rest either: its faults begin with the stream.
uint64_t SimulatedUnit::restFrames() const {
  return options_.fault == Fault::None ? uint64_t(std::llround(options_.restFirst * frameRate())) : 0;
}

size_t SimulatedUnit::emitFrame(double t) {
  const size_t before = output_.size();
  if (options_.fault == Fault::Garbage) {
    // Bytes 0 .. 232, never the start byte 0xE9 = 233.
    for (size_t i = 0; i < 19; ++i) output_.push_back(uint8_t((frameIndex_ * 37 + i * 11) % 233));
    ++framesSent_;
    return output_.size() - before;
  }
  if (line_.appendFrame(output_, layout(), options_.script, t)) ++framesSent_;
  return output_.size() - before;
}

void SimulatedUnit::emitEvent(const ScriptEvent& event, double t) {
  if (line_.appendEvent(output_, layout(), options_.script, event, t)) ++framesSent_;
}

// The room left in the line's input queue. A pseudo-terminal keeps what its slave's queue (about
// 4 KB) cannot take in a buffer of its own, which no look from either end sees and which is moved
// on only as the program reads; a unit that wrote past the room could not tell whether everything
// it sent had been read. Written no further, every byte sent is either in that queue or read.
size_t SimulatedUnit::lineRoom() const {
  constexpr size_t kLineQueueBytes = 2048;
  const size_t waiting = lineWaiting().value_or(0);
  return waiting >= kLineQueueBytes ? 0 : kLineQueueBytes - waiting;
}

// The bytes the program has not read yet wait in the line's input queue, which every open end of
// the line sees (the unit keeps one open). Bytes written to the line reach that queue a moment
// later, on a kernel worker; a look by poll() waits for them, where FIONREAD alone would not.
// Nothing when the line cannot be looked at.
std::optional<size_t> SimulatedUnit::lineWaiting() const {
  pollfd line{slave_, POLLIN, 0};
  if (poll(&line, 1, 0) < 0 && errno != EINTR) return std::nullopt;
  int waiting = 0;
  if (ioctl(slave_, FIONREAD, &waiting) != 0) return std::nullopt;
  return size_t(waiting);
}

void SimulatedUnit::flush() {
  while (!output_.empty()) {
    const size_t room = lineRoom();
    if (room == 0) return;  // the line is full: try again on the next round
    const ssize_t n = ::write(master_, output_.data(), std::min(room, output_.size()));
    if (n <= 0) return;  // the pty is full: try again on the next round
    output_.erase(output_.begin(), output_.begin() + n);
  }
}

}  // namespace kinovar::unitsim
