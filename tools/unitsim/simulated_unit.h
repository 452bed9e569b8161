// The simulated measuring unit: a pseudo-terminal that answers the unit's command protocol and
// plays a script. The program reaches it by the pty's path (settings "Link/UsbDevice" or
// "Link/ComPort<k>"); tests use it in-process.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "line_layout.h"
#include "unit_script.h"

namespace kinovar::unitsim {

enum class Personality {
  Usb,     // models 2 to 6: byte commands, frame formats F and G
  Serial,  // model 1: text commands ended by CR, a lone LF ends the mode
};

// What the unit has been told so far.
struct UnitState {
  char stream = 'I';          // 'C' continuous, 'D' events, 'I' off
  char format = 'F';          // 'F' or 'G'
  uint8_t rateDivisor = 9;    // frames per second = 1000 / (n + 1)
  uint8_t analogue1 = 0;      // sensor kind on analogue input 1 (2 force, 5 accelerometer)
  uint8_t analogue2 = 0;
  uint8_t encoderInput = 0;   // 0-based
  int hellos = 0;             // 'J' 'K' seen
  std::string serialMode;     // serial unit: "MUSCLE", "PLATFORM", ...; empty when idle
};

// Where a program loader plugs in: after ('N', 'O') every byte goes to it until it lets go.
class ProgramLoader {
 public:
  virtual ~ProgramLoader() = default;
  // Handles one byte from the host; appends any answer to reply. False when the loader is left.
  virtual bool onByte(uint8_t byte, std::vector<uint8_t>& reply) = 0;
};

// A unit that answers wrongly: it never sends after a start command, or sends only bytes that are
// never a frame's start byte.
enum class Fault { None, Silent, Garbage };

struct Options {
  Personality personality = Personality::Usb;
  bool checkStation = false;  // format G sends check-station frames
  uint8_t unitId = 1;
  // Virtual time: frames are sent as fast as the pty takes them, and one pass of the script ends
  // the stream. Otherwise frames follow the wall clock and the script plays on.
  bool fast = false;
  // Without `fast`: script seconds per wall-clock second (tests play a long session quicker).
  double speed = 1.0;
  // Without `fast`: one pass of the script at its pace, then the stream ends (waitUntilFinished).
  bool onePass = false;
  UnitScript script;
  // Seconds the unit sends a person at rest before the script's time 0, on every stream it
  // starts: on a continuous line frames of the script's time 0 with the stairs clear (all at once
  // in fast mode, as the script's frames), on an event line that long without an event, at the
  // wall clock's pace even in fast mode (an event line's quiet is counted in the bytes' arrival).
  double restFirst = 0;
  // The person waits for release() before the script: a test sets its window up (a person, a
  // plate) or sees its family armed on the rest before the first movement, as an operator does
  // before the first trial. The rest is sent meanwhile, and on a continuous line after a rest the
  // script's first frame too, still at rest (a reader keeps a frame until the next comes, so the
  // rest is read whole); without a rest the unit sends nothing until then. An event line held rests
  // until release() instead of restFirst: the test holds it as long as its family needs, and the
  // script's times run from the release.
  bool held = false;
  // With held, on a continuous line: the rest itself waits for releaseRest(). A test whose choices
  // change what the family's quiet watches (a type of more pads) makes them before the rest comes,
  // as an operator chooses before the person rests.
  bool restHeld = false;
  Fault fault = Fault::None;
  std::shared_ptr<ProgramLoader> loader;  // none: ('N', 'O') is accepted and ignored
};

class SimulatedUnit {
 public:
  explicit SimulatedUnit(Options options);
  ~SimulatedUnit();
  SimulatedUnit(const SimulatedUnit&) = delete;
  SimulatedUnit& operator=(const SimulatedUnit&) = delete;

  // Opens the pseudo-terminal and starts answering; false with a reason in error.
  bool start(std::string* error = nullptr);
  // The device path the program opens.
  const std::string& devicePath() const { return path_; }
  // Closes the pseudo-terminal: to the program the unit has vanished.
  void stop();
  // Sends these bytes as they stand, after what the unit has queued so far: noise on the line, a
  // frame cut short, a frame of the tests' own making.
  void inject(const std::vector<uint8_t>& bytes);
  // With Options::held: the person begins the script now (a fast unit sends its whole pass).
  void release();
  bool released() const { return released_; }
  // With Options::restHeld: the person rests now (then waits for release() as held).
  void releaseRest();

  // Every byte the program wrote, in order.
  std::vector<uint8_t> received() const;
  void clearReceived();
  bool waitForReceived(size_t count, std::chrono::milliseconds timeout) const;

  UnitState state() const;
  uint64_t framesSent() const { return framesSent_; }
  uint64_t framesDropped() const { return framesDropped_; }
  // Of framesSent(), the frames of the rest before the script (Options::restFirst).
  uint64_t restFramesSent() const { return restFramesSent_; }
  // Fast mode, or one pass: whether the pass of the script has been written out completely (to the pty).
  bool waitUntilFinished(std::chrono::milliseconds timeout) const;
  // The same, and the program's end of the line has taken every byte of it (into its port).
  bool waitUntilRead(std::chrono::milliseconds timeout) const;

 private:
  void run();
  void onByte(uint8_t byte);
  void onUsbByte(uint8_t byte);
  void onSerialByte(uint8_t byte);
  void startStream(char stream);
  void produce();
  LineLayout layout() const;
  double frameRate() const;
  size_t emitFrame(double t);  // appends one continuous frame; returns its size
  void emitEvent(const ScriptEvent& event, double t);
  uint64_t restFrames() const;  // of a continuous line (Options::restFirst)
  // Within an event line's rest, played at the wall clock's pace (Options::restFirst): the unit's
  // loop looks at the clock again shortly.
  bool restingOnEvents(const UnitState& state) const;
  bool held() const { return options_.held && !released_; }
  double sinceStreamStart() const;  // wall-clock seconds
  // Wall-clock seconds from the stream's start to an event line's script time 0.
  double eventScriptStart() const;
  size_t lineRoom() const;
  std::optional<size_t> lineWaiting() const;
  void flush();

  Options options_;
  std::string path_;
  int master_ = -1;
  int slave_ = -1;  // held open so the pty never hangs up while the program reopens it
  int wake_ = -1;
  std::thread thread_;
  std::atomic<bool> running_{false};

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<uint8_t> received_;
  std::vector<uint8_t> injected_;
  UnitState state_;
  bool finished_ = false;

  // Owned by the unit's thread.
  int pendingCommand_ = 0;  // USB command bytes expected: the command code being assembled
  int commandStage_ = 0;
  std::string serialLine_;
  bool inLoader_ = false;
  std::vector<uint8_t> output_;
  std::chrono::steady_clock::time_point streamStart_;
  uint64_t frameIndex_ = 0;  // counts the rest's frames (restFrames()) before the script's
  size_t nextEvent_ = 0;
  uint64_t pass_ = 0;
  bool passProduced_ = false;  // fast mode: the pass is in output_, maybe not yet written out
  FaultyLine line_;  // the script's faults on the way to the program
  std::atomic<uint64_t> framesSent_{0};
  std::atomic<uint64_t> framesDropped_{0};
  std::atomic<uint64_t> restFramesSent_{0};
  std::atomic<bool> released_{false};
  std::atomic<bool> restReleased_{false};
  std::atomic<std::chrono::steady_clock::rep> releasedAt_{0};
};

}  // namespace kinovar::unitsim
