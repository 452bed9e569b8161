#include "jump_test/jump_parking.h"

#include <QString>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "numeric/person_maths.h"
#include "tables/record.h"
#include "trials/trial_parking.h"
#include "trials/parked_fields.h"

namespace kinovar::jump_test {
namespace {

using tables::Record;

// The fields of each parked row and state, as their tables name them.
using trials::ParkedField;

const ParkedField<SingleJumpRow> kSingleJumpFields[] = {
    {"TRIALNO", &SingleJumpRow::trialNo},   {"HCG", &SingleJumpRow::hcg},
    {"TF", &SingleJumpRow::tf},             {"SIDE", &SingleJumpRow::side},
    {"SIDECODE", &SingleJumpRow::sideCode}, {"SENSORTYPE", &SingleJumpRow::sensorType},
    {"CLOCK", &SingleJumpRow::clock},       {"DATE", &SingleJumpRow::date},
    {"MARK", &SingleJumpRow::mark}};

const ParkedField<DropJumpRow> kDropJumpFields[] = {
    {"TRIALNO", &DropJumpRow::trialNo},     {"DROPHEIGHT", &DropJumpRow::dropHeight},
    {"HCG", &DropJumpRow::hcg},             {"TC", &DropJumpRow::tc},
    {"TF", &DropJumpRow::tf},               {"POWER", &DropJumpRow::power},
    {"SIDE", &DropJumpRow::side},           {"SIDECODE", &DropJumpRow::sideCode},
    {"SENSORTYPE", &DropJumpRow::sensorType}, {"CLOCK", &DropJumpRow::clock},
    {"DATE", &DropJumpRow::date},           {"MARK", &DropJumpRow::mark}};

const ParkedField<LoadJumpRow> kLoadJumpFields[] = {
    {"JUMPNO", &LoadJumpRow::jumpNo},         {"LOAD", &LoadJumpRow::load},
    {"HCG", &LoadJumpRow::hcg},               {"TF", &LoadJumpRow::tf},
    {"JUMPTYPE", &LoadJumpRow::jumpType},     {"SENSORTYPE", &LoadJumpRow::sensorType},
    {"CLOCK", &LoadJumpRow::clock},           {"DATE", &LoadJumpRow::date},
    {"MARK", &LoadJumpRow::mark}};

const ParkedField<ReboundRow> kReboundFields[] = {
    {"JUMPNO", &ReboundRow::jumpNo}, {"TIME", &ReboundRow::time}, {"HCG", &ReboundRow::hcg},
    {"TC", &ReboundRow::tc},         {"TF", &ReboundRow::tf},     {"POWER", &ReboundRow::power},
    {"MARK", &ReboundRow::mark}};

const ParkedField<SeriesRow> kSeriesFields[] = {
    {"JUMPNO", &SeriesRow::jumpNo}, {"TIME", &SeriesRow::time}, {"HCG", &SeriesRow::hcg},
    {"TC", &SeriesRow::tc},         {"TF", &SeriesRow::tf},     {"MARK", &SeriesRow::mark}};

// The running clock is not parked: a restored test shows its time and goes on from its rows.
const ParkedField<ReboundState> kReboundStateFields[] = {
    {"JUMPTIME", &ReboundState::jumpTime},       {"RJNOOFJUMPS", &ReboundState::noOfJumps},
    {"RJTOTTIME", &ReboundState::totTime},       {"RJAVGP", &ReboundState::avgPower},
    {"RJAVGHCG", &ReboundState::avgHcg},         {"RJSTIFFNESS", &ReboundState::stiffness},
    {"RJREADY", &ReboundState::ready},           {"RJTIME", &ReboundState::duration},
    {"RJCLOCK", &ReboundState::clock},           {"RJDATE", &ReboundState::date},
    {"RJSENSORTYPE", &ReboundState::sensorType}};

const ParkedField<SeriesState> kSeriesStateFields[] = {
    {"USEFEEDBACK", &SeriesState::useFeedback},   {"FEEDBACKPERCENT", &SeriesState::feedbackPercent},
    {"JUMPDESCR", &SeriesState::jumpDescr},       {"SERFINISHED", &SeriesState::finished},
    {"SERSTART", &SeriesState::start},            {"FEEDBACKBASE", &SeriesState::feedbackBase},
    {"FEEDBACKHEIGHT", &SeriesState::feedbackHeight}, {"SERCLOCK", &SeriesState::clock},
    {"SERDATE", &SeriesState::date},              {"SERSENSORTYPE", &SeriesState::sensorType},
    {"SERTESTDESCRIPTION", &SeriesState::testDescription}};

std::span<const ParkedField<SingleJumpRow>> fieldsOf(const SingleJumpRow&) { return kSingleJumpFields; }
std::span<const ParkedField<DropJumpRow>> fieldsOf(const DropJumpRow&) { return kDropJumpFields; }
std::span<const ParkedField<LoadJumpRow>> fieldsOf(const LoadJumpRow&) { return kLoadJumpFields; }
std::span<const ParkedField<ReboundRow>> fieldsOf(const ReboundRow&) { return kReboundFields; }
std::span<const ParkedField<SeriesRow>> fieldsOf(const SeriesRow&) { return kSeriesFields; }
std::span<const ParkedField<ReboundState>> fieldsOf(const ReboundState&) { return kReboundStateFields; }
std::span<const ParkedField<SeriesState>> fieldsOf(const SeriesState&) { return kSeriesStateFields; }

template <class Row>
void put(Record& r, const trials::ParkedFields& f, const Row& row) {
  trials::putFields(r, f, row, fieldsOf(row));
}

template <class Row>
void take(const Record& r, const trials::ParkedFields& f, Row& row) {
  trials::takeFields(r, f, row, fieldsOf(row));
}

// What a restore brings back for one list, handed over only once the restore committed.
template <class Row>
struct Restored {
  std::vector<Row> rows;
  uint16_t counter = 0;
};

// A list of one row per record, with the list's trial counter in REPNO; `extra` writes the
// table's own fields (the load jump's unit and entry).
template <class Row>
trials::ParkedList parkedList(const char* label, const char* prefix, const char* ending, const trials::TrialList<Row>& list,
                               Restored<Row>& restored, std::function<void(Record&)> extra = {}) {
  const trials::ParkedFields f{QString::fromLatin1(prefix), QString::fromLatin1(ending)};
  return trials::ParkedList{
      .table = trials::parkedTable(label),
      .rowCount = int(list.size()),
      .writeRow =
          [&list, f, extra](Record& r, int row) {
            r.set(f.prefix + QStringLiteral("REPNO"), list.counter());
            if (extra) extra(r);
            put(r, f, list[size_t(row)]);
          },
      .takeRow =
          [&restored, f](const Record& r) {
            Row row;
            take(r, f, row);
            restored.rows.push_back(row);
            restored.counter = r.get<uint16_t>(f.prefix + QStringLiteral("REPNO"));
          },
  };
}

// A set: its state in the head table, its rows by park id in the row table.
template <class Row, class State>
trials::ParkedSet parkedSet(const char* head, const char* headPrefix, const char* rows, const char* rowPrefix, const char* ending,
                             int32_t idOffset, const trials::TrialList<Row>& list, const State& state,
                             Restored<Row>& restored, std::optional<State>& restoredState) {
  const trials::ParkedFields h{QString::fromLatin1(headPrefix), {}};
  const trials::ParkedFields f{QString::fromLatin1(rowPrefix), QString::fromLatin1(ending)};
  return trials::ParkedSet{
      .head = trials::parkedTable(head),
      .rows = trials::parkedTable(rows),
      .idOffset = idOffset,
      .present = !list.empty(),
      .rowCount = int(list.size()),
      .writeHead = [&state, h](Record& r) { put(r, h, state); },
      .writeRow = [&list, f](Record& r, int row) { put(r, f, list[size_t(row)]); },
      .takeHead =
          [&restoredState, h](const Record& r) {
            State s{};
            take(r, h, s);
            restoredState = s;
          },
      .takeRow =
          [&restored, f](const Record& r) {
            Row row;
            take(r, f, row);
            restored.rows.push_back(row);
          },
  };
}

// A row parked in another language shows its side in the language in use: the parked code says
// which side, the parked text only what the list showed then.
template <class Row>
void sidesInLanguageInUse(Restored<Row>& restored, const JumpTest& test) {
  for (Row& row : restored.rows) row.side = test.sideText(row.sideCode);
}

template <class Row>
void giveBack(trials::TrialList<Row>& list, const Restored<Row>& restored) {
  for (const Row& row : restored.rows) list.add(row);
  if (!restored.rows.empty()) list.setCounter(restored.counter);
}

// Loads of a load jump parked in the other unit come back in the current one.
void inCurrentUnit(Restored<LoadJumpRow>& restored, const std::vector<int16_t>& units, double& entry,
                   float parkedEntry, int16_t currentUnit) {
  for (size_t i = 0; i < restored.rows.size(); ++i) {
    if (units[i] == currentUnit) continue;
    restored.rows[i].load = ConvertLoad(kLoadFromOtherUnit, float(restored.rows[i].load), currentUnit);
    entry = ConvertLoad(kLoadFromOtherUnit, parkedEntry, currentUnit);
  }
}

// A restored series goes on from its last row: numbering, time and the last jump's times.
void takeSeries(JumpTest& test, const SeriesState& parked) {
  test.series = parked;
  const trials::TrialList<SeriesRow>& rows = test.lists.series;
  test.series.lastJumpNo = rows.empty() ? 0 : rows.back().jumpNo;
  test.series.time = rows.empty() ? 0 : rows.back().time;
  test.timing.previousContact = rows.empty() ? 0 : rows.back().tc / 1000.0;
  test.timing.previousFlight = rows.empty() ? 0 : rows.back().tf / 1000.0;
  test.timing.release = 0;
}

// What a swap takes back of every list and set, handed over only once the restore committed.
struct RestoredJumps {
  Restored<SingleJumpRow> sj, cmj, cmjas;
  Restored<DropJumpRow> dj;
  Restored<LoadJumpRow> lj;
  Restored<ReboundRow> rj;
  Restored<SeriesRow> series;
  std::optional<ReboundState> reboundState;
  std::optional<SeriesState> seriesState;
  std::vector<int16_t> ljUnits;  // the unit each load jump was parked in
  float ljEntry = 0;             // the load entry parked with them
};

// The mat's stamps were those of the person before. A test parked running (its clock had run,
// jump 0 listed) was parked so by an earlier version's close: it comes back ended at its last row,
// so its rows are saved with their figures, never emptied by the next landing. One armed over the
// rows of a declined save (its clock at 0) comes back as it was.
void takeRebound(JumpTest& test, const ReboundState& parked) {
  test.rebound = parked;
  test.timing.release = test.timing.contact = 0;
  if (parked.ready && parked.jumpTime > 0 && !test.lists.rj.empty()) test.endReboundAtLastRow();
}

// The series' state as it is parked. Rows that are no jumps of a series of their own (a declined
// save's, listed until the next series begins on the mat) are parked stopped: parked open they would come
// back as a series that goes on from its last row (takeSeries), and the next series would be
// numbered and timed on from them and stored with them as one. Stopped, they come back to be saved
// after all or Reset.
SeriesState parkedSeriesState(const JumpTest& test) {
  SeriesState state = test.series;
  if (!test.seriesHasJumps()) state.finished = 1;
  return state;
}

// Every list and set of the jump test with its parked tables; a restore fills `back`. `series` is
// the series' state to park (parkedSeriesState()).
trials::TrialParking jumpParking(JumpTest& test, const SeriesState& series, RestoredJumps& back) {
  JumpLists& l = test.lists;
  trials::TrialParking parking;
  parking.list(parkedList("DumpSJ", "DSJ:", "SJ", l.sj, back.sj))
      .list(parkedList("DumpCMJ", "DCMJ:", "CMJ", l.cmj, back.cmj))
      .list(parkedList("DumpDJ", "DDJ:", "DJ", l.dj, back.dj));
  trials::ParkedList loadJumps = parkedList("DumpLJ", "DLJ:", "LJ", l.lj, back.lj, [&test](Record& r) {
    r.set(u"DLJ:LOADUNIT", test.loadUnit());
    r.set(u"DLJ:LJLOAD", float(test.choices.loadJumpLoad));
  });
  loadJumps.takeRow = [take = loadJumps.takeRow, &back](const Record& r) {
    take(r);
    back.ljUnits.push_back(r.get<int16_t>(u"DLJ:LOADUNIT"));
    back.ljEntry = r.get<float>(u"DLJ:LJLOAD");
  };
  parking.list(std::move(loadJumps))
      .list(parkedList("DumpCMJa", "DCMJA:", "CMJAS", l.cmjas, back.cmjas))
      .set(parkedSet("DumpRJ1", "DRJ1:", "DumpRJ2", "DRJ2:", "RJ", 0, l.rj, test.rebound, back.rj, back.reboundState))
      .set(parkedSet("DumpSER1", "DSER1:", "DumpSER2", "DSER2:", "SER", 1, l.series, series, back.series,
                     back.seriesState));
  return parking;
}

// The counters go with the rows: the next person's trials are numbered from their own.
void emptyLists(JumpLists& l) {
  for (auto* list : {&l.sj, &l.cmj, &l.cmjas}) list->reset();
  l.dj.reset();
  l.lj.reset();
  l.rj.reset();
  l.series.reset();
}

// The restored rows and states into the test, which shows them afresh.
void takeBack(JumpTest& test, RestoredJumps& back) {
  JumpLists& l = test.lists;
  for (Restored<SingleJumpRow>* single : {&back.sj, &back.cmj, &back.cmjas}) sidesInLanguageInUse(*single, test);
  sidesInLanguageInUse(back.dj, test);
  giveBack(l.sj, back.sj);
  giveBack(l.cmj, back.cmj);
  giveBack(l.cmjas, back.cmjas);
  giveBack(l.dj, back.dj);
  inCurrentUnit(back.lj, back.ljUnits, test.choices.loadJumpLoad, back.ljEntry, test.loadUnit());
  giveBack(l.lj, back.lj);
  giveBack(l.rj, back.rj);
  giveBack(l.series, back.series);
  if (back.reboundState) takeRebound(test, *back.reboundState);
  else test.rearmReboundTest();
  if (back.seriesState) takeSeries(test, *back.seriesState);
  else test.resetSeries();
  test.best = BestJumps{};  // the best heights were the previous person's
  for (JumpType type : {JumpType::SquatJump, JumpType::CounterMovementJump, JumpType::DropJump, JumpType::LoadJump,
                        JumpType::ArmSwingJump, JumpType::ReboundJump, JumpType::Series})
    test.listChanged(type);
}

}  // namespace

trials::TrialParking::Swap SwapParkedJumpTrials(JumpTest& test, int32_t chosen, bool closing) {
  using Swap = trials::TrialParking::Swap;
  if (chosen == test.listsPerson && !closing) return Swap::Restored;
  RestoredJumps back;
  const SeriesState series = parkedSeriesState(test);
  const trials::TrialParking parking = jumpParking(test, series, back);
  const Swap swap = parking.swap({test.listsPerson}, {chosen}, closing, [&l = test.lists] { emptyLists(l); });
  if (swap != Swap::Restored) return swap;
  if (chosen != 0) test.listsPerson = chosen;
  takeBack(test, back);
  return swap;
}

}  // namespace kinovar::jump_test
