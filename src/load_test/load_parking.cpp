#include "load_test/load_parking.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "core/thread_context.h"
#include "numeric/person_maths.h"
#include "tables/record.h"
#include "tables/table_access.h"
#include "trials/trial_parking.h"
#include "trials/parked_fields.h"

namespace kinovar::load_test {
namespace {

using tables::Record;

// Loads parked in the other unit come back in the current one.
float inCurrentUnit(float load, int16_t parkedUnit, int16_t currentUnit) {
  return parkedUnit == currentUnit ? load : ConvertLoad(kLoadFromOtherUnit, load, currentUnit);
}

void putLift(Record& r, const trials::ParkedFields& f, const LiftRow& row) {
  r.set(f("TRIALNO"), row.trialNo);
  r.set(f("LOAD"), row.load);
  r.setText(r.table().field(f("SIDE")), row.side);
  r.set(f("AVGP"), row.avgPower);
  r.set(f("AVGF"), row.avgForce);
  r.set(f("AVGV"), row.avgVelocity);
  r.set(f("DISPL"), row.displacement);
  r.set(f("PEAKV"), row.peakVelocity);
  r.set(f("TIMETOPEAKV"), row.timeToPeak);
  r.set(f("TIMECON"), row.timeCon);
  r.set(f("DISPLECC"), row.displEcc);
  r.set(f("TIMEECC"), row.timeEcc);
  r.set(f("SIDECODE"), row.sideCode);
  r.set(f("EXTERNALLOAD"), row.externalLoad);
  r.set(f("PERCENTBW"), row.percentBw);
  r.set(f("REFPOS"), row.refPos);
  r.set(f("DATE"), row.date);
  r.set(f("TIME"), row.time);
  r.set(f("GROUP"), row.group);
  r.set(f("MARK"), row.mark);
}

LiftRow takeLift(const Record& r, const trials::ParkedFields& f, int16_t parkedUnit, const LoadTest& test) {
  const int16_t unit = test.loadUnit();
  LiftRow row{.trialNo = r.get<uint16_t>(f("TRIALNO")),
              .load = inCurrentUnit(r.get<float>(f("LOAD")), parkedUnit, unit),
              .avgPower = r.get<float>(f("AVGP")),
              .avgForce = r.get<float>(f("AVGF")),
              .avgVelocity = r.get<float>(f("AVGV")),
              .displacement = r.get<float>(f("DISPL")),
              .peakVelocity = r.get<float>(f("PEAKV")),
              .timeToPeak = r.get<float>(f("TIMETOPEAKV")),
              .timeCon = r.get<float>(f("TIMECON")),
              .displEcc = r.get<float>(f("DISPLECC")),
              .timeEcc = r.get<float>(f("TIMEECC")),
              .sideCode = r.get<int16_t>(f("SIDECODE")),
              .externalLoad = inCurrentUnit(r.get<float>(f("EXTERNALLOAD")), parkedUnit, unit),
              .percentBw = r.get<float>(f("PERCENTBW")),
              .refPos = r.get<float>(f("REFPOS")),
              .date = r.get<int32_t>(f("DATE")),
              .time = r.get<int32_t>(f("TIME")),
              .group = r.get<int32_t>(f("GROUP")),
              .mark = r.get<uint8_t>(f("MARK"))};
  row.side = test.sideName(row.sideCode);  // in the language of today
  return row;
}

// The set's own state beside its summary: how it stands, its clock and its low-power repetitions
// in a row.
void putSetState(Record& r, const LoadTest& test) {
  const trials::ParkedFields f{QStringLiteral("DTRA1:"), {}};
  r.set(f("SETSTATE"), uint8_t(test.set.state));
  r.set(f("SETCLOCK"), test.track.totalSamples);
  r.set(f("LOWREPS"), test.set.lowReps);
}

void putSummary(Record& r, const SetSummary& s, int16_t loadUnit) {
  const trials::ParkedFields f{QStringLiteral("DTRA1:"), {}};
  r.set(f("LOADUNIT"), loadUnit);
  r.set(f("REPNOT1"), s.repNo);
  r.set(f("TOTTIMET"), s.totTime);
  r.set(f("EXTERNALLOADUSEDT"), s.externalLoadUsed);
  r.set(f("TOTAVGPOWT"), s.totAvgPower);
  r.set(f("DISPLACCT"), s.displAcc);
  r.set(f("LOADUSEDT"), s.loadUsed);
  r.set(f("SIDEUSEDT"), s.sideUsed);
  r.set(f("USEDENDURANCETIME"), s.usedEnduranceTime);
  r.set(f("USEDENDURANCEFEEDBACK"), s.usedEnduranceFeedback);
  r.set(f("USEDENDURANCETERMINATE"), s.usedEnduranceTerminate);
  r.set(f("USEDENDURANCETERMINATEREPS"), s.usedTerminateReps);
  r.set(f("USEDFEEDBACKPERCENT"), s.usedFeedbackPercent);
  r.set(f("USEDFEEDBACKBASE"), s.usedFeedbackBase);
  r.set(f("USEDFEEDBACKPOWER"), s.usedFeedbackPower);
  r.set(f("USEDENDURANCEDURATION"), s.usedEnduranceDuration);
  r.set(f("USEDTRAINTIME"), s.usedTrainTime);
  r.set(f("USEDTRAINDATE"), s.usedTrainDate);
  r.set(f("USEDLOADUNIT"), s.usedLoadUnit);
  r.set(f("USEDGROUP"), s.usedGroup);
}

SetSummary takeSummary(const Record& r, int16_t currentUnit) {
  const trials::ParkedFields f{QStringLiteral("DTRA1:"), {}};
  const auto unit = r.get<int16_t>(f("LOADUNIT"));
  return SetSummary{.repNo = r.get<uint16_t>(f("REPNOT1")),
                    .totTime = r.get<float>(f("TOTTIMET")),
                    .externalLoadUsed = inCurrentUnit(r.get<float>(f("EXTERNALLOADUSEDT")), unit, currentUnit),
                    .totAvgPower = r.get<float>(f("TOTAVGPOWT")),
                    .displAcc = r.get<float>(f("DISPLACCT")),
                    .loadUsed = inCurrentUnit(r.get<float>(f("LOADUSEDT")), unit, currentUnit),
                    .sideUsed = r.get<int16_t>(f("SIDEUSEDT")),
                    .usedEnduranceTime = r.get<uint8_t>(f("USEDENDURANCETIME")),
                    .usedEnduranceFeedback = r.get<uint8_t>(f("USEDENDURANCEFEEDBACK")),
                    .usedEnduranceTerminate = r.get<uint8_t>(f("USEDENDURANCETERMINATE")),
                    .usedTerminateReps = r.get<uint16_t>(f("USEDENDURANCETERMINATEREPS")),
                    .usedFeedbackPercent = r.get<uint16_t>(f("USEDFEEDBACKPERCENT")),
                    .usedFeedbackBase = r.get<float>(f("USEDFEEDBACKBASE")),
                    .usedFeedbackPower = r.get<float>(f("USEDFEEDBACKPOWER")),
                    .usedEnduranceDuration = r.get<uint16_t>(f("USEDENDURANCEDURATION")),
                    .usedTrainTime = r.get<int32_t>(f("USEDTRAINTIME")),
                    .usedTrainDate = r.get<int32_t>(f("USEDTRAINDATE")),
                    .usedLoadUnit = r.get<int32_t>(f("USEDLOADUNIT")),
                    .usedGroup = r.get<int32_t>(f("USEDGROUP"))};
}

void putRepetition(Record& r, const EnduranceRow& row) {
  const trials::ParkedFields f{QStringLiteral("DTRA2:"), {}};
  r.set(f("TIMET"), row.time);
  r.set(f("REPNOT"), row.repNo);
  r.set(f("AVGPT"), row.avgPower);
  r.set(f("AVGFT"), row.avgForce);
  r.set(f("AVGVT"), row.avgVelocity);
  r.set(f("DISPLT"), row.displacement);
  r.set(f("PEAKVT"), row.peakVelocity);
  r.set(f("TIMETOPEAKVT"), row.timeToPeak);
  r.set(f("TIMECONT"), row.timeCon);
  r.set(f("DISPLECCT"), row.displEcc);
  r.set(f("TIMEECCT"), row.timeEcc);
  r.set(f("MARKT"), row.mark);
  r.set(f("CLOCKT"), row.clock);
  r.set(f("DATET"), row.date);
}

EnduranceRow takeRepetition(const Record& r) {
  const trials::ParkedFields f{QStringLiteral("DTRA2:"), {}};
  return EnduranceRow{.time = r.get<float>(f("TIMET")),
                      .repNo = r.get<uint16_t>(f("REPNOT")),
                      .avgPower = r.get<float>(f("AVGPT")),
                      .avgForce = r.get<float>(f("AVGFT")),
                      .avgVelocity = r.get<double>(f("AVGVT")),
                      .displacement = r.get<float>(f("DISPLT")),
                      .peakVelocity = r.get<float>(f("PEAKVT")),
                      .timeToPeak = r.get<float>(f("TIMETOPEAKVT")),
                      .timeCon = r.get<float>(f("TIMECONT")),
                      .displEcc = r.get<float>(f("DISPLECCT")),
                      .timeEcc = r.get<float>(f("TIMEECCT")),
                      .mark = r.get<uint8_t>(f("MARKT")),
                      .clock = r.get<int32_t>(f("CLOCKT")),
                      .date = r.get<int32_t>(f("DATET"))};
}

// What a restore brings back for one lift list.
struct RestoredLifts {
  std::vector<LiftRow> rows;
  uint16_t counter = 0;
  std::optional<float> lowerPos;
};

trials::ParkedList liftList(const char* label, const char* prefix, const char* ending, const trials::TrialList<LiftRow>& list,
                             const LoadTest& test, RestoredLifts& restored) {
  const trials::ParkedFields f{QString::fromLatin1(prefix), QString::fromLatin1(ending)};
  return trials::ParkedList{
      .table = trials::parkedTable(label),
      .rowCount = int(list.size()),
      .writeRow =
          [&list, &test, f](Record& r, int row) {
            r.set(f.prefix + QStringLiteral("LOADUNIT"), test.loadUnit());
            r.set(f.prefix + QStringLiteral("LOWERPOS"), test.controls().lowerPos);
            r.set(f.prefix + QStringLiteral("REPNO"), list.counter());
            putLift(r, f, list[size_t(row)]);
          },
      .takeRow =
          [&restored, &test, f](const Record& r) {
            restored.rows.push_back(takeLift(r, f, r.get<int16_t>(f.prefix + QStringLiteral("LOADUNIT")), test));
            restored.counter = r.get<uint16_t>(f.prefix + QStringLiteral("REPNO"));
            restored.lowerPos = r.get<float>(f.prefix + QStringLiteral("LOWERPOS"));
          },
  };
}

// The percent of body weight the exercise includes now.
float bodyWeightPercentOf(int32_t exerciseId) {
  const tables::TableDef* def = tables::Dictionary::instance().table(u"MACHINE");
  if (!def || exerciseId == 0) return 0;
  tables::TableAccess exercises(*def, ThreadContext::current());
  if (!exercises.open()) return 0;
  exercises.record().set(u"MAC:MACHINEID", exerciseId);
  const bool found = exercises.fetch(exercises.key(u"MAC:MachineIdKey"));
  const float percent = found ? exercises.record().get<float>(u"MAC:BODYWEIGHTPERCENT") : 0;
  exercises.close();
  return percent;
}

// The restored rows into their list, with the list's counter; 0 when nothing was parked.
void takeLifts(trials::TrialList<LiftRow>& list, const RestoredLifts& restored, float* lowerPos) {
  for (const LiftRow& row : restored.rows) list.add(row);
  list.setCounter(restored.counter);
  if (restored.lowerPos) *lowerPos = *restored.lowerPos;
}

// How the endurance set stood when it was parked.
struct ParkedSetState {
  SetState state = SetState::Running;
  int32_t clock = 0;  // samples of 0.01 s
  uint8_t lowReps = 0;
};

// How the set stood, or nothing when the record does not say: a set the version before parked
// has neither state nor clock (both read as 0), whereas one parked running now has its clock,
// which runs from its first repetition on.
std::optional<ParkedSetState> takeSetState(const Record& r) {
  const trials::ParkedFields f{QStringLiteral("DTRA1:"), {}};
  const auto state = r.get<uint8_t>(f("SETSTATE"));
  const auto clock = r.get<int32_t>(f("SETCLOCK"));
  if (state == uint8_t(SetState::Running) && clock == 0) return std::nullopt;
  return ParkedSetState{.state = state <= uint8_t(SetState::Ended) ? SetState(state) : SetState::Terminated,
                        .clock = clock,
                        .lowReps = r.get<uint8_t>(f("LOWREPS"))};
}

// How a set the version before parked stood, from its summary and rows, judged by what ends a
// set. Its low-power repetitions in a row are the last rows below the target it was lifted
// against (a set that reached them ends at its next lift). Only the end of a set works out its average
// power, which is above 0 for a set with a load, a displacement and a time: for such a set a power
// of 0 says it was under way. A set lifted with no load works out 0 at its end too, so nothing
// tells whether it ended; it comes back ended, its rows kept, since a set that comes back running
// after it ended takes the next set's lifts. How it ended is not kept: a set timed by its
// duration, or whose last rows reached the low repetitions that end it, says "Finished!", any
// other "Terminated!" ("Test completed").
ParkedSetState olderSetState(const SetSummary& s, const std::vector<EnduranceRow>& rows) {
  ParkedSetState parked;
  if (s.usedEnduranceFeedback) {
    for (auto row = rows.rbegin(); row != rows.rend() && row->avgPower < s.usedFeedbackPower; ++row)
      parked.lowReps = uint8_t(std::min(parked.lowReps + 1, int(UINT8_MAX)));
  }
  const bool lowRepsEnded = !s.usedEnduranceTime && s.usedEnduranceTerminate && parked.lowReps >= s.usedTerminateReps;
  const bool powerTellsTheEnd = s.loadUsed != 0 && s.displAcc != 0 && s.totTime != 0;
  if (powerTellsTheEnd && s.totAvgPower == 0) return parked;
  parked.state = s.usedEnduranceTime || lowRepsEnded ? SetState::Finished : SetState::Terminated;
  return parked;
}

// What a swap takes back of the lift lists and the endurance set, handed over only once the
// restore committed.
struct RestoredLoad {
  RestoredLifts concentric, eccCon;
  SetSummary summary;
  std::optional<ParkedSetState> setState;  // none: parked by the version before
  bool setRestored = false;
  std::vector<EnduranceRow> repetitions;
};

// Both lift lists and the endurance set with their parked tables; a restore fills `back`.
trials::TrialParking loadParking(LoadTest& test, RestoredLoad& back) {
  trials::TrialParking parking;
  parking.list(liftList("DCon", "DCON:", "MPC", test.concentric, test, back.concentric))
      .list(liftList("DEccCon", "DECON:", "MPE", test.eccCon, test, back.eccCon))
      .set(trials::ParkedSet{
          .head = trials::parkedTable("DTra1"),
          .rows = trials::parkedTable("DTra2"),
          .present = !test.endurance.empty(),
          .rowCount = int(test.endurance.size()),
          .writeHead =
              [&test](Record& head) {
                putSetState(head, test);
                putSummary(head, test.set.summary, test.loadUnit());
              },
          .writeRow = [&test](Record& r, int row) { putRepetition(r, test.endurance[size_t(row)]); },
          .takeHead =
              [&](const Record& head) {
                back.summary = takeSummary(head, test.loadUnit());
                back.setState = takeSetState(head);
                back.setRestored = true;
              },
          .takeRow = [&back](const Record& r) { back.repetitions.push_back(takeRepetition(r)); },
      });
  return parking;
}

// The set goes on as it went: a running set takes repetitions on its own clock, which stood while
// it was parked (at least where its last lift closed: an earlier version kept no clock); an ended
// set says how it ended and takes none.
void takeSet(LoadTest& test, const RestoredLoad& back) {
  const ParkedSetState parked = back.setState ? *back.setState : olderSetState(back.summary, back.repetitions);
  test.set.summary = back.summary;
  test.set.state = parked.state;
  test.set.lowReps = parked.lowReps;
  test.set.status.clear();
  test.set.statusShown = false;
  test.showSetState();
  test.track.totalSamples = std::max(parked.clock, int32_t(std::lround(back.summary.totTime * 100.0)));
  test.set.usedPercentBw = bodyWeightPercentOf(test.exerciseId);
}

// The restored rows and set into the test, which figures and shows them afresh.
void takeBack(LoadTest& test, const RestoredLoad& back) {
  LoadControls controls = test.controls();
  takeLifts(test.concentric, back.concentric, &controls.lowerPos);
  takeLifts(test.eccCon, back.eccCon, &controls.lowerPos);
  test.setControls(controls);
  if (back.concentric.rows.empty() || back.eccCon.rows.empty()) {
    // A list without parked rows has no best power to propose a base from.
    EnduranceControls endurance = test.enduranceControls();
    endurance.feedbackBase = 0;
    test.setEnduranceControls(endurance);
  }
  if (back.setRestored && !back.repetitions.empty()) {
    for (const EnduranceRow& row : back.repetitions) test.endurance.add(row);
    takeSet(test, back);
  } else {
    test.ResetEnduranceSet();
  }
  if (test.hooks.chartChanged) test.hooks.chartChanged();
  test.recompute();
}

}  // namespace

trials::TrialParking::Swap SwapParkedTrials(LoadTest& test, int32_t personId, int32_t exerciseId, bool closing) {
  using Swap = trials::TrialParking::Swap;
  if (personId == test.personId && exerciseId == test.exerciseId && !closing) return Swap::Restored;
  RestoredLoad back;
  const trials::TrialParking parking = loadParking(test, back);
  const Swap swap = parking.swap({test.personId, test.exerciseId}, {personId, exerciseId}, closing, [&test] {
    test.concentric.clear();
    test.eccCon.clear();
    test.endurance.clear();
  });
  if (swap != Swap::Restored) return swap;
  if (personId != 0) test.personId = personId;
  if (exerciseId != 0) test.exerciseId = exerciseId;
  takeBack(test, back);
  return swap;
}

void PackParkedTrials() {
  trials::TrialParking parking;
  parking.list({.table = trials::parkedTable("DCon")})
      .list({.table = trials::parkedTable("DEccCon")})
      .set({.head = trials::parkedTable("DTra1"), .rows = trials::parkedTable("DTra2")});
  parking.pack();
}

}  // namespace kinovar::load_test
