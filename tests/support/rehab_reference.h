// The rehab scripts' trials as tests/reference/rehab_reference.py worked them out with numpy and
// scipy (kConcentric, kEccentricConcentric, kIsometric), for the tests of the rehab logic and of
// its window.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kinovar::testing {

struct RehabReferenceTrial {
  int32_t samples;
  int32_t shiftPoint;
  std::array<double, 7> results;  // MAXECC, AVGECC, MAXCON, AVGCON, MAXECCAT, MAXCONAT, RFD
  double angleStart, angleEnd;
  std::vector<double> values;
  std::vector<double> positions;
};

struct RehabReferenceCase {
  const char* script;
  size_t frames;
  std::vector<RehabReferenceTrial> trials;
};

#include "reference/rehab_reference.inc"

}  // namespace kinovar::testing
