#include "multichannel_test/rehab_selection.h"

#include "multichannel_test/rehab_test.h"
#include "core/decimal_rounding.h"
#include "numeric/load_share.h"
#include "numeric/person_maths.h"
#include "platform/shown_text.h"
#include "translation/tp_str.h"

namespace kinovar::multichannel_test {
namespace {

}  // namespace

RehabLoads rehabLoads(double bodyWeight, float percentBw, float externalLoad) {
  const LoadShare loads = loadShare(storedDecimal(externalLoad), bodyWeight, storedDecimal(percentBw));
  return {.percentBw = percentBw, .bodyWeightShare = loads.share, .total = keptReal(loads.total)};
}

RehabSelection::RehabSelection(RehabTest& test, trials::ProgramSettings settings)
    : test_(test), settings_(std::move(settings)) {}

void RehabSelection::ApplyRehabSelection() {
  test_.takeChoices();
  const int32_t person = test_.header.person;
  const int32_t exercise = test_.header.exercise;
  if (person != 0 && hooks.bodyWeight) bodyWeight_ = hooks.bodyWeight(person, settings_.loadUnit());
  if (exercise != 0 && hooks.bodyWeightPercent) {
    if (const std::optional<float> percent = hooks.bodyWeightPercent(exercise)) percentBw_ = *percent;
  }
  test_.header.percentBw = percentBw_;
  if (!selectionComplete()) {
    const QString missing = missingChoice();
    // With person and type chosen and no exercise of the type registered, the line says where to
    // register one: the list alone cannot be chosen from.
    const bool noneToChoose = test_.header.person != 0 && test_.choices.type != RehabType::None && hooks.noExercises &&
                              !hooks.noExercises().isEmpty();
    return notReady(noneToChoose ? missing : translated(shownText("Select person, test type and exercise")), missing);
  }
  RehabSensorState state = hooks.sensors();
  const RehabCheck failed = firstFailedRehabCheck(state);
  if (failed == RehabCheck::Passed) return selectionReady();
  tellRehabCheck(failed);
  notReady(rehabCheckLine(failed));
}

// Otherwise a selection refused once would stay refused, and every trial be dropped, until person,
// exercise or test type were chosen again. The choice's own check has told its box.
void RehabSelection::recheckSelection() {
  test_.takeChoices();
  if (!selectionComplete()) return;
  RehabSensorState state = hooks.sensors();
  const RehabCheck failed = firstFailedRehabCheck(state);
  if (failed != RehabCheck::Passed) return notReady(rehabCheckLine(failed));
  if (!test_.choices.ready) selectionReady();
}

RehabStartCheck RehabSelection::checkStart(bool personShown, bool exerciseShown) {
  test_.takeChoices();
  if (test_.header.person == 0 || !personShown) {
    say(translated(shownText("Select person")));
    return RehabStartCheck::Refused;
  }
  if (test_.header.exercise == 0 || !exerciseShown) {
    say(translated(shownText("Select exercise")));
    return RehabStartCheck::Refused;
  }
  RehabSensorState state = hooks.sensors();
  if (!rehabForceSwitchedOn(state)) {
    notReady(rehabCheckLine(RehabCheck::ForceOff));
    return RehabStartCheck::Refused;
  }
  if (!CheckRehabChannel1Sensor(state) || !CheckRehabChannel2Sensor(state) || !CheckRehabAngleSensor(state))
    return RehabStartCheck::SensorRefused;
  // The checks of a start are those of the selection for this type: the trial will be stored.
  if (!test_.choices.ready) selectionReady();
  return RehabStartCheck::Go;
}

bool RehabSelection::selectionComplete() const {
  return test_.header.person != 0 && test_.header.exercise != 0 && test_.choices.type != RehabType::None;
}

QString RehabSelection::missingChoice() const {
  if (test_.header.person == 0) return translated(shownText("Select person"));
  if (test_.choices.type == RehabType::None) return translated(shownText("Select test type"));
  if (hooks.noExercises) {
    const QString registerOne = hooks.noExercises();
    if (!registerOne.isEmpty()) return registerOne;
  }
  return translated(shownText("Select exercise"));
}

// Person, exercise, test type and the sensors it needs are chosen and checked: trials are stored
// from now on, into the list of this person, exercise and type.
void RehabSelection::selectionReady() {
  say(translated(shownText("Ready")));
  ComputeRehabLoads();
  test_.choices.ready = true;
  if (hooks.listWaiting) hooks.listWaiting();
}

void RehabSelection::notReady(const char* line, const QString& reason) { notReady(translated(line), reason); }

void RehabSelection::notReady(const QString& line, const QString& reason) {
  test_.choices.ready = false;
  notReadyLine_ = line;
  notReadyReason_ = reason.isEmpty() ? line : reason;
  say(notReadyLine_);
}

void RehabSelection::ComputeRehabLoads() {
  test_.takeChoices();
  loads_ = rehabLoads(bodyWeight_, percentBw_, hooks.externalLoad ? hooks.externalLoad() : 0.0F);
  test_.choices.totalLoad = keptKilograms(storedDecimal(loads_.total), settings_.loadUnit());
  if (hooks.loadsChanged) hooks.loadsChanged();
}

void RehabSelection::trialNotStored() { say(translated(shownText("Trial not stored:")) + u' ' + notReadyReason_); }

QString RehabSelection::status() const {
  return test_.choices.ready ? translated(shownText("Ready")) : notReadyLine_;
}

void RehabSelection::say(const QString& text) {
  if (test_.hooks.info) test_.hooks.info(text);
}

}  // namespace kinovar::multichannel_test
