// The rehab report's test list without its window: the stored rehab tests (Rehab1) that pass the
// window's filters, one row each, sorted by name, date and time, with the value of the chosen
// result parameter. The window's marks are the rows' `marked` flags; every refill drops them.
#pragma once
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "report_selection/selection_filters.h"

namespace kinovar::reports_field_rehab {

inline constexpr int kRehabSamples = 640;  // REH1:DATA holds 640 samples of two values

enum class RehabTestType : int32_t { None = 0, Dynamic = 1, Isometric = 3 };
inline constexpr int32_t kConcentricOnly = 12;  // REH1:SUBTYPE
inline constexpr int32_t kEccentricConcentric = 13;

// The result parameters the comparison is made on (RehabParameterQueue).
enum class RehabParameter : int32_t {
  None = 0,
  TrueConcentricPower = 1,     // AVGCON, the highest is best
  PeakConcentricPower = 2,     // MAXCON
  TimeToPeakPower = 3,         // MAXCONAT, the shortest is best
  MaximalForce = 4,            // MAXCON
  RateOfForceDevelopment = 5,  // RFD
  TimeToPeakForce = 6,         // MAXCONAT, the shortest is best
};

struct RehabParameterChoice {
  QString text;  // translated
  RehabParameter id;
};
// The three parameters of a test type, in list order.
std::vector<RehabParameterChoice> rehabParameters(RehabTestType type);
// Whether the lowest value of the parameter is its best.
bool lowestIsBest(RehabParameter parameter);

// One stored rehab test as the report reads it (the fields of Rehab1 it uses).
struct RehabTest {
  int32_t testNo = 0;
  int32_t testType = 0;
  int32_t subType = 0;
  int32_t person = 0;
  int32_t exercise = 0;
  int32_t date = 0;
  int32_t time = 0;
  QString description;
  int32_t samples = 0;  // as stored; see sampleCount()
  float threshold = 0;
  int32_t shiftPoint = 0;
  int16_t side = 0;
  float externalLoad = 0, totalLoad = 0, percentBw = 0, bodyWeight = 0;
  int16_t adChannel = 0, adType = 0;
  float setAngle = 0;
  int16_t useAngle = 0;
  QString angleDescription;
  float angleStart = 0, angleShift = 0, angleEnd = 0;
  float maxEcc = 0, avgEcc = 0, maxCon = 0, avgCon = 0, maxEccAt = 0, maxConAt = 0, rfd = 0;
  std::vector<float> data;  // two values per sample (value, position in m), sampleCount() samples

  // The samples that may be read: SAMPLES within 0..640.
  int sampleCount() const;
  // The shift point within 0..sampleCount().
  int shiftSample() const;
  // DATA[i, 1] and DATA[i, 2] of sample i (1-based); 0 outside 1..sampleCount().
  float value(int i) const;
  float position(int i) const;
};

// Reads a stored test by number; nothing when it is no longer stored. Without `withCurve` the
// samples are left out.
std::optional<RehabTest> readRehabTest(int32_t testNo, bool withCurve = true);

struct RehabListRow {
  QString id{};      // "#k" of the k-th marked row drawn, else empty
  int idColour = 0;  // the Id cell's text colour index (on white)
  QString name{};
  int32_t date = 0;
  int32_t time = 0;
  QString testTypeText{};  // "Con", "Ecc-Con" or "Isometric"
  double load = 0;         // external load in the display unit; 0 for isometric tests
  QString parameterText{};
  QString sideText{};
  QString both{}, left{}, right{};  // the comparison texts
  double value = 0;
  int16_t side = 0;
  int32_t testNo = 0;
  int32_t shiftPoint = 0;
  bool marked = false;
  // The stored results the parameters read.
  float avgCon = 0, maxCon = 0, maxConAt = 0, rfd = 0;
};

struct RehabListFilters {
  RehabTestType type = RehabTestType::None;
  int32_t exercise = 0;                           // 0: none chosen, nothing is listed
  int32_t group = report_selection::kAllPersons;  // no group filter
  bool limitToPerson = false;
  int32_t person = 0;
  bool limitToSide = false;
  bool sides[3] = {true, true, true};  // Both, Left, Right
};

// The load a listed test shows and its curve sheet repeats: the stored external load in the
// display unit, 0 for an isometric test (whose set-up load is stored but did not move).
double rehabShownLoad(int32_t testType, float externalLoad, int16_t loadUnit);

// FillRehabTestList: the tests of the filters, unmarked, with the parameter's values.
std::vector<RehabListRow> FillRehabTestList(const RehabListFilters& filters, RehabParameter parameter,
                                            int16_t loadUnit);
// The row's value and its text for the parameter (no value while none is chosen).
void setParameterValue(RehabListRow& row, RehabParameter parameter);

// Sorts by name, then date, then time, keeping the stored order of equal rows.
void sortRehabRows(std::vector<RehabListRow>& rows);

}  // namespace kinovar::reports_field_rehab
