// The rehab test's selection rule: a finished trial is stored only while a person, a test type, an
// exercise and the sensors that type needs are chosen and checked (the selection is "ready",
// RehabChoices::ready). Until then the information line says what is missing, and so does every
// trial dropped meanwhile. A choice of person, exercise or type runs the checks with their boxes
// (ApplyRehabSelection); a sensor or channel choice runs them again without boxes
// (recheckSelection), so the choice that completes the selection makes it ready and one that breaks
// it takes "Ready" away; the isometric START runs the checks of its channels. The selection that
// becomes ready works out the loads (ComputeRehabLoads) and has the window list the trials waiting
// for its type, person and exercise.
//
// The window hands over what it holds through hooks that are read when the selection runs: the
// person, exercise and type through the test's (RehabTest::takeChoices, so a control or road that
// changes a choice needs no copy refreshed by hand), the sensors and the external load through its
// own; the selection writes the readiness, the loads and the exercise's body-weight share into the
// test.
// Widget-free; runs on the window's thread.
#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "multichannel_test/rehab_sensors.h"
#include "trials/program_settings.h"

namespace kinovar::multichannel_test {

class RehabTest;

// The loads the window shows, in the load unit.
struct RehabLoads {
  float percentBw = 0;         // the exercise's share of body weight, per cent
  double bodyWeightShare = 0;  // that share of the person's body weight
  float total = 0;             // the external load and the share
};

// Worked out on the decimals (numeric/load_share.h); `bodyWeight` is the decimal in the load unit
// (load_test::bodyWeightOf). A body weight of 0 (a person without one) gives no share.
RehabLoads rehabLoads(double bodyWeight, float percentBw, float externalLoad);

struct RehabSelectionHooks {
  // The registers: the person's body weight in the load unit (0 when it holds none) and the
  // exercise's share of it in per cent (nothing when it does not hold the exercise).
  std::function<double(int32_t person, int16_t loadUnit)> bodyWeight;
  std::function<std::optional<float>(int32_t exercise)> bodyWeightPercent;
  // The sensors as the window's settings name them now, and the external load (load unit).
  std::function<RehabSensorState()> sensors;
  std::function<float()> externalLoad;
  // The loads were worked out anew (loads()): the window shows them.
  std::function<void()> loadsChanged;
  // The selection became ready: the window lists the trials waiting for its type, person and
  // exercise.
  std::function<void()> listWaiting;
  // While the exercise list holds no exercise of the type chosen: where to register one
  // (translated); empty while it holds some. Null: the list is taken to hold some.
  std::function<QString()> noExercises;
};

// What the isometric START's checks found.
enum class RehabStartCheck {
  Go,             // the selection is ready (made so when it was not): start
  Refused,        // no person, no exercise or no force sensor switched on: the line says which
  SensorRefused,  // a channel's sensor is missing: its box said so
};

class RehabSelection {
 public:
  RehabSelection(RehabTest& test, trials::ProgramSettings settings);

  RehabSelectionHooks hooks;

  // A person, an exercise or a test type was chosen: the registers' facts of person and exercise
  // are read, then the checks run, each failure told in its box.
  void ApplyRehabSelection();
  // A sensor or channel was chosen: the checks again, without boxes. Nothing while the person,
  // exercise or type is still missing.
  void recheckSelection();
  // The isometric START (STOP is never checked). `personShown` and `exerciseShown`: the lists show
  // a person and an exercise, not only an id left from before.
  RehabStartCheck checkStart(bool personShown, bool exerciseShown);
  // The selection is not ready: the information line says `line` (an English text of the
  // catalogue), and a trial dropped meanwhile says `reason` (translated; the line when empty).
  void notReady(const char* line, const QString& reason = {});
  // The loads from the facts read last and the external load; loadsChanged.
  void ComputeRehabLoads();

  // A finished trial was dropped because the selection is not ready: the line says what is
  // missing, the first choice or sensor only ("Trial not stored: Select exercise").
  void trialNotStored();
  // "Ready", or what the selection misses; translated.
  QString status() const;
  const RehabLoads& loads() const { return loads_; }

 private:
  bool selectionComplete() const;
  // The first of person, test type and exercise that is not chosen (where to register an
  // exercise, while the list holds none of the type); translated.
  QString missingChoice() const;
  void notReady(const QString& line, const QString& reason);
  void selectionReady();
  void say(const QString& text);

  RehabTest& test_;
  trials::ProgramSettings settings_;
  // The facts of the person and exercise read last: a choice made blank keeps them.
  double bodyWeight_ = 0;  // load unit
  float percentBw_ = 0;
  RehabLoads loads_;
  QString notReadyLine_;    // what the information line says while the selection is not ready, translated
  QString notReadyReason_;  // what a trial dropped meanwhile says is missing, translated
};

}  // namespace kinovar::multichannel_test
