// The load test window's side dialogs: the load step and displacement filter, the lower starting
// position measured with the encoder, and the person's earlier load tests on the exercise.
#pragma once
#include <QString>
#include <cstdint>
#include <vector>

class QWidget;

namespace kinovar {
class FrameReader;
namespace testkit {
class KitWindow;
}
}  // namespace kinovar

namespace kinovar::load_windows {

// "Set load step and filter": every change goes to the window's values at once (no cancel). A
// step of 0 is no step: it reads 0.5.
void SetLoadStep(float& loadStep, int32_t& displFilter, QWidget* parent = nullptr);

// The encoder followed by the lower-position dialog: the count since the extended position, in cm.
class LowerPositionMeter {
 public:
  explicit LowerPositionMeter(uint32_t ticksPerMetre) : ticksPerMetre_(ticksPerMetre) {}
  void onWord(uint16_t word);
  void atExtended() { count_ = 0; }
  double centimetres() const;
  uint16_t lastWord() const { return previous_; }

 private:
  uint32_t ticksPerMetre_;
  uint16_t previous_ = 0;
  bool started_ = false;
  int32_t count_ = 0;
};

// "Define lower starting position": reads the stream the test window started with the window's
// own reader (the window's ticks are held meanwhile), so what it leaves there follows what it
// read; "Press when in lower position" sets `lowerPos` at once.
void SetLowerPosition(float& lowerPos, uint32_t ticksPerMetre, FrameReader& reader, QWidget* parent = nullptr);

struct EarlierLift {
  int32_t date = 0;
  QString testType, side;
  double load = 0;  // external load, display unit
  float refDispl = 0;
};
struct EarlierSet {
  int32_t date = 0;
  QString side;
  double load = 0;  // external load, display unit
  float duration = 0;
};
struct EarlierLoadTests {
  std::vector<EarlierLift> lifts;
  std::vector<EarlierSet> sets;
  bool complete = true;  // false when a table could not be read
};
// The person's stored lifts (TESTDATA) and endurance sets (TRAIN1) on the exercise.
EarlierLoadTests collectEarlierLoadTests(int32_t person, int32_t exercise);

// "Earlier tests made": two tabs, "Max power tests" and "Muscle endurance tests"; modal over the
// test window.
void EarlierBasicLoadTests(const QString& personName, const QString& exerciseName, int32_t person, int32_t exercise,
                           testkit::KitWindow& window);

}  // namespace kinovar::load_windows
