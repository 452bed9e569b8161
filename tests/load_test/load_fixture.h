// A load test with a person and an exercise chosen, loads in kilograms, a clock that stands still,
// and short ways to feed encoder steps frame by frame.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "link/unit_link.h"
#include "platform/prompt.h"
#include "load_test/load_test.h"
#include "support/test_program_settings.h"

namespace kinovar::load_test::testing {

using namespace trials;

class LoadFixture : public ::testing::Test {
 protected:
  LoadFixture() {
    resetUnitLink();
    unitLink().kvType = int32_t(UnitModel::Q73);
    program.loadUnit = 1;
    load.personId = 3;
    load.exerciseId = 5;
    load.hooks.position = [this](double h) { positions.push_back(h); };
    controls.testType = LoadTestType::Concentric;
    controls.ticksPerMetre = 5000;
    controls.totalLoad = 60;
    controls.externalLoad = 60;
    apply();
  }
  ~LoadFixture() override { resetUnitLink(); }

  void apply() { load.setControls(controls); }
  // One frame per step: the encoder word moves by each step in turn (and wraps like the unit's).
  void steps(std::initializer_list<int> deltas) {
    for (int d : deltas) frame(d);
  }
  void repeat(int frames, int delta) {
    for (int i = 0; i < frames; ++i) frame(delta);
  }
  void frame(int delta) {
    word = uint16_t(word + delta);
    load.onFrame(word);
  }
  // The reference lift from rest: 50, 100 and 50 counts a frame for ten frames each, then still.
  void referenceLift() {
    repeat(10, 50);
    repeat(10, 100);
    repeat(10, 50);
    frame(0);
  }

  uint16_t word = 0;
  int32_t time = 12 * 360000;
  LoadControls controls;
  kinovar::testing::TestProgramSettings program;
  LoadTest load{TestClock{.today = [] { return 81234; }, .now = [this] { return time; }}, program.settings()};
  std::vector<double> positions;
  ScriptedPrompts prompts;
};

}  // namespace kinovar::load_test::testing
