// A jump test with a chosen person in a scratch program folder, a clock that stands still unless a
// test moves it, and short ways to play mat events.
#pragma once
#include "link/unit_link.h"
#include "support/register_fixture.h"
#include "jump_test/jump_test.h"
#include "support/test_program_settings.h"

namespace kinovar::jump_test::testing {

using namespace trials;
using namespace kinovar::testing;

inline constexpr int32_t kDay = 81234;          // the day every row is made on
inline constexpr int32_t kNoon = 12 * 360000;   // hundredths since midnight

class JumpFixture : public kinovar::testing::RegisterFixture {
 protected:
  JumpFixture() {
    resetUnitLink();
    unitLink().kvType = int32_t(UnitModel::Q73);
    jumps.person.id = person(QStringLiteral("Jumper, Jo"));
    jumps.person.complete = true;
    jumps.person.sex = 1;
    jumps.person.age = 25;
  }
  ~JumpFixture() override { resetUnitLink(); }

  // USB ticks: 14400 a second.
  static uint32_t usb(double seconds) { return uint32_t(seconds * 14400 + 0.5); }

  void choose(JumpType type) { jumps.chooseJumpType(type); }
  void release(uint32_t stamp) { jumps.onMatEvent(MatEvent::Release, stamp); }
  void contact(uint32_t stamp) { jumps.onMatEvent(MatEvent::Contact, stamp); }
  // A take-off at `takeOff` and the landing `flightTicks` later.
  void jump(uint32_t takeOff, uint32_t flightTicks) {
    release(takeOff);
    contact(takeOff + flightTicks);
  }

  int32_t time = kNoon;
  TestProgramSettings program;
  JumpTest jumps{TestClock{.today = [] { return kDay; }, .now = [this] { return time; }}, program.settings()};
};

}  // namespace kinovar::jump_test::testing
