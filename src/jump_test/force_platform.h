// Jumps on the four-cell force platform: every frame gives the vertical force; once the person
// stood still ("Jump now") 1000 samples at 0.01 s are recorded and analysed by the impulse method,
// and an accepted jump becomes a row of the SJ, CMJ or CMJas list of the jump test. No window: the
// jump test window feeds frames through ReadPlatformFrames, runs the START/STOP and "Zero plate"
// buttons, and connects the hooks to its live force graph and its redisplay.
#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "link/frame_reader.h"
#include "jump_test/jump_test.h"

namespace kinovar::jump_test {

// The cell words A, B, C, D of one frame.
using CellWords = std::array<uint16_t, 4>;

// The platform sensor's calibration, from the default force-platform sensor.
struct PlatformCells {
  std::array<float, 4> offset{};
  std::array<float, 4> gain{};
};

// LoadPlatformSensor: the cells of the first default force-platform sensor (type 6) in the
// register; nothing when none is registered.
std::optional<PlatformCells> LoadPlatformSensor();

enum class PlatformJumpKind : int32_t { Undefined = 0, Squat = 1, CounterMovement = 2 };

struct PlatformResult {
  PlatformJumpKind kind = PlatformJumpKind::Undefined;
  float flightTime = 0;  // ms
  float height = 0;      // cm
};

// AnalyseForcePlatformJump: the take-off is where the force, after rising above 1.15 BW, first
// falls to 0.2 BW; a line through the four samples before it gives the sample N where the force
// reaches zero, and the net impulse of samples 1..N the take-off velocity. No result when the body
// weight is below 100 N, no take-off is found, it lies within the first four samples, or N falls
// outside the samples recorded.
std::optional<PlatformResult> AnalyseForcePlatformJump(std::span<const float> samples, float bodyWeight);

struct PlatformHooks {
  std::function<void()> openGraph;           // START: the live force graph opens (or stays open)
  std::function<void(float)> graphUpdate;    // each recorded force, N
  std::function<void()> stateChanged;        // force, status, START/STOP
};

class ForcePlatform {
 public:
  static constexpr int kRecorded = 1000;  // samples after "Jump now"
  static constexpr int kRing = 100;       // samples of the standing check

  explicit ForcePlatform(JumpTest& jumps) : jumps_(jumps) {}

  PlatformCells cells;
  PlatformHooks hooks;

  // One frame's cell words.
  void onCells(const CellWords& words);
  // START: records from the next frame; STOP (and after 1000 samples): analyses what was recorded.
  void StartStopPlatformJump();
  // The person changed during a jump under way (from START on): it ends without a row, since it
  // was measured for the person before, and `why` goes to the status line; START measures the next.
  void endJumpUnderWay(const char* why);
  // The offsets become the cell words of the frame read last.
  void ZeroPlate();
  // Frames were lost before the next one (a gap that lost none changes nothing): a jump under way
  // (from START on) would be integrated over too few samples, so it is dropped, and the status
  // line says so until the next START, which measures the next.
  void streamGap(const StreamGap& gap);

  bool recording() const { return recording_; }
  float force() const { return force_; }
  float bodyWeight() const { return bodyWeight_; }
  const QString& status() const { return status_; }
  const std::optional<PlatformResult>& lastResult() const { return result_; }

 private:
  void checkStanding();
  void analyse();
  void setStatus(const char* text);

  JumpTest& jumps_;
  std::array<float, kRecorded + 1> samples_{};  // positions 1 .. 1000 (0 unused)
  int counter_ = 1;
  std::array<float, kRing> ring_{};
  int ringIndex_ = 0;
  bool recording_ = false;
  bool standing_ = false;
  float bodyWeight_ = 0;
  float force_ = 0;
  CellWords lastWords_{};
  QString status_;
  std::optional<PlatformResult> result_;
};

// ReadPlatformFrames: one timer tick by the platform's rule (link/frame_rules.h); each frame's cell
// words go to the platform.
ReadTick ReadPlatformFrames(ForcePlatform& platform, FrameReader& reader);

}  // namespace kinovar::jump_test
