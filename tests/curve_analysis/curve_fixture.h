// A scratch program folder with the curve state of a fresh window, and short ways to store an
// advanced test and load it.
#pragma once
#include <gtest/gtest.h>

#include "curve_analysis/curve_cursors.h"
#include "curve_analysis/graph_parameters.h"
#include "curve_analysis/test_curves.h"
#include "support/register_fixture.h"
#include "support/stored_advanced_tests.h"

namespace kinovar::curve_analysis::testing {

using kinovar::testing::StoredAdvancedTest;

class CurveFixture : public kinovar::testing::RegisterFixture {
 protected:
  CurveFixture() {
    resetCurveCursors();
    resetGraphParameters();
    InitAdvancedGraphKinds(graphParameters());
  }

  static LoadedTest load(const StoredAdvancedTest& stored, LoadChoices choices = {}) {
    kinovar::testing::storeAdvancedTest(stored);
    choices.testNo = stored.testNo;
    LoadOutcome outcome = LoadTestCurves(choices);
    EXPECT_TRUE(outcome.test) << outcome.message.toStdString();
    return outcome.test ? std::move(*outcome.test) : LoadedTest{};
  }

  // Encoder counts that move `step(k)` counts in sample k (0-based), from `first`.
  template <class Step>
  static std::vector<uint16_t> counts(int samples, uint16_t first, Step step) {
    std::vector<uint16_t> words;
    uint16_t at = first;
    for (int k = 0; k < samples; ++k) words.push_back(at = uint16_t(at + step(k)));
    return words;
  }
};

}  // namespace kinovar::curve_analysis::testing
