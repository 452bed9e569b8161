// The load figures a stored strength test was computed with, and the rule by which an operator's
// correction of one of them (the answer of CorrectLoad, correct_load_dialog.h) is applied. A test
// header keeps the body weight and the external load in kilograms and the share of body weight
// that counts as moved load in percent; the total load follows from the three. Every form with a
// "Correct Load" button (stored advanced tests, max power trials, training records) applies the
// answer by this one rule; what a form adjusts after the total is its own (rescaleByTotal for the
// results that grow with the load).
#pragma once
#include <cstdint>
#include <span>

namespace kinovar::stored_tests {

// The kind of correction the dialog answers with (the caller's SHORT).
enum LoadCorrectionType : int16_t {
  kNoCorrection = 0,
  kCorrectBodyWeight = 1,
  kCorrectPercentage = 2,
  kCorrectExternalLoad = 3,
};

// The dialog's answer, the two variables a form keeps while it is open and hands back to the
// dialog at every press: the type, and the new value (for body weight and external load in the
// display unit, for the percentage a percentage).
struct LoadAnswer {
  int16_t type = kNoCorrection;
  float value = 0;
};

struct LoadFigures {
  float bodyWeight = 0;
  float percentage = 0;  // of body weight counted as moved load
  float externalLoad = 0;
  float total = 0;
};

// percentage × body weight / 100 + external load, worked out on the stored decimals
// (numeric/load_share.h) and kept as the 4-byte real nearest the decimal, as the tables store it.
float totalLoad(float bodyWeight, float percentage, float externalLoad);

// What the dialog shows of stored figures (kilograms): body weight and external load in the
// display unit of `loadUnit`, the percentage as it is.
LoadFigures shownLoadFigures(const LoadFigures& stored, int32_t loadUnit);

struct LoadCorrection {
  LoadFigures figures;   // the stored figures after the answer, in kilograms
  bool applied = false;  // a figure was set and the total recomputed: the record is to be written
};

// Applies `answer` to `stored`: a new body weight or external load (converted to kilograms) of
// exactly 0 is taken as no correction, a new percentage of 0 is applied; type 0 or any other
// type changes nothing.
LoadCorrection applyLoadCorrection(const LoadFigures& stored, const LoadAnswer& answer, int32_t loadUnit);

// Each result divided by the old total and multiplied by the new one, on the decimals they were
// stored for; each kept as the real nearest its decimal. An old total of 0 (or one
// that is no number) cannot scale anything: the results stay as they are and the answer is false.
bool rescaleByTotal(std::span<float> results, float oldTotal, float newTotal);

}  // namespace kinovar::stored_tests
