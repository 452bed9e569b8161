// The rows of the jump test's seven trial lists, field for field as the lists show them and as
// the parked-trial tables keep them.
#pragma once
#include <QString>
#include <cstdint>

namespace kinovar::jump_test {

enum class JumpType : int16_t {
  None = 0,
  SquatJump = 1,               // "Squat Jump (SJ)"
  CounterMovementJump = 2,     // "Counter Movement Jump (CMJ)"
  DropJump = 3,                // "Drop Jump (DJ)"
  ReboundJump = 4,             // "Rebound Jump (RJ)"
  LoadJump = 5,                // "Load Jump (LJ)"
  ArmSwingJump = 6,            // "Counter Movement Jump with arm swing (CMJas)"
  Series = 7,                  // "Series of Jumps"
};

// SENSORTYPE of the rows and the stored tests.
enum class JumpSensor : int32_t { ContactMat = 1, LightMat = 2, ForcePlatform = 3 };

// Side codes 1 both legs, 2 left, 3 right.
inline constexpr int16_t kBothLegs = 1;

// SJ, CMJ and CMJas lists.
struct SingleJumpRow {
  uint16_t trialNo = 0;  // TRIALNO…
  double hcg = 0;        // HCG…, cm
  uint16_t tf = 0;       // TF…, ms
  QString side{};        // SIDE…: the first five characters of the translated side name
  int16_t sideCode = kBothLegs;
  int32_t sensorType = 0;
  int32_t clock = 0;     // time of day, hundredths
  int32_t date = 0;      // day number
  uint8_t mark = 0;
};

struct DropJumpRow {
  uint16_t trialNo = 0;
  double dropHeight = 0;  // DROPHEIGHTDJ, cm
  double hcg = 0;
  uint16_t tc = 0;
  uint16_t tf = 0;
  double power = 0;  // POWERDJ, W/kg
  QString side{};
  int16_t sideCode = kBothLegs;
  int32_t sensorType = 0;
  int32_t clock = 0;
  int32_t date = 0;
  uint8_t mark = 0;
};

struct ReboundRow {
  uint16_t jumpNo = 0;  // JUMPNORJ: the first row is jump 0
  double time = 0;      // TIMERJ, s from the landing of jump 0
  double hcg = 0;
  uint16_t tc = 0;
  uint16_t tf = 0;
  double power = 0;  // POWERRJ, W/kg
  uint8_t mark = 0;
};

struct LoadJumpRow {
  uint16_t jumpNo = 0;
  double load = 0;  // LOADLJ, in the load unit of the moment
  double hcg = 0;
  uint16_t tf = 0;
  QString jumpType{};  // JUMPTYPELJ: the load-jump kind as its digit, "1" bw, "2" 1/2 bw, "3" other
  int32_t sensorType = 0;
  int32_t clock = 0;
  int32_t date = 0;
  uint8_t mark = 0;
};

struct SeriesRow {
  uint16_t jumpNo = 0;  // JUMPNOSER: 1, 2, 3 …
  double time = 0;      // TIMESER, s
  double hcg = 0;
  uint16_t tc = 0;
  uint16_t tf = 0;
  uint8_t mark = 0;
};

}  // namespace kinovar::jump_test
