// What the load test window reads from the registers when a person or an exercise is chosen: the
// default linear encoder, the exercise's share of body weight and its encoder, the person's body
// weight; and the loads worked out from them (UpdateLoads).
#pragma once
#include <QString>
#include <cstdint>
#include <optional>

namespace kinovar::load_test {

// FindDefaultEncoder: the ticks per metre of the first linear encoder marked as default, in file
// order; nothing when there is none.
std::optional<uint32_t> FindDefaultEncoder();
// The ticks per metre of the sensor registered under `description`; nothing when there is none.
std::optional<uint32_t> encoderOfSensor(const QString& description);

struct ExerciseFacts {
  float bodyWeightPercent = 0;  // MAC:BODYWEIGHTPERCENT
  QString sensor;               // MAC:SENSORDESCR
  uint8_t encoderNo = 0;        // MAC:ENCODERNO: the unit's input
};
std::optional<ExerciseFacts> readExercise(int32_t id);

// ATH:BODYWEIGHT in `loadUnit` (GLO:LOADUNIT), from the decimal it was stored for; 0 when the
// person is not registered.
double bodyWeightOf(int32_t person, int16_t loadUnit);

// The load figures of the window, in the current load unit, worked out on their decimals
// (numeric/load_share.h): each kept as the 4-byte real nearest the decimal, so the total stored
// as a lift's load (TES:LOAD) reads back as the figure the window showed.
struct LoadFigures {
  float bwPercentInclude = 0;  // BWPERCENTINCLUDE: share of body weight moved with the load
  float bwPercentLoad = 0;     // BWPERCENTLOAD: that share in the load unit
  float totalLoad = 0;         // TOTALLOAD
  float bwPercent = 0;         // BWPERCENT: external load in percent of body weight
};

// UpdateLoads. A body weight of 0 gives no share and no percentage: the total is the external
// load, never the figures of the person chosen before.
LoadFigures UpdateLoads(float externalLoad, double bodyWeight, float bwPercentInclude);

}  // namespace kinovar::load_test
