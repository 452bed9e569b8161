#include "tests_jump_load/jump_parking.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "numeric/person_maths.h"
#include "shell/global_data.h"
#include "tables/record.h"
#include "testkit/trial_parking.h"
#include "tests_jump_load/parked_fields.h"

namespace kinovar::tests_jump_load {
namespace {

using tables::Record;

void put(Record& r, const ParkedFields& f, const SingleJumpRow& row) {
  r.set(f("TRIALNO"), row.trialNo);
  r.set(f("HCG"), row.hcg);
  r.set(f("TF"), row.tf);
  r.setText(r.table().field(f("SIDE")), row.side);
  r.set(f("SIDECODE"), row.sideCode);
  r.set(f("SENSORTYPE"), row.sensorType);
  r.set(f("CLOCK"), row.clock);
  r.set(f("DATE"), row.date);
  r.set(f("MARK"), row.mark);
}

void take(const Record& r, const ParkedFields& f, SingleJumpRow& row) {
  row = SingleJumpRow{.trialNo = r.get<uint16_t>(f("TRIALNO")),
                      .hcg = r.get<double>(f("HCG")),
                      .tf = r.get<uint16_t>(f("TF")),
                      .side = r.text(r.table().field(f("SIDE"))).trimmed(),
                      .sideCode = r.get<int16_t>(f("SIDECODE")),
                      .sensorType = r.get<int32_t>(f("SENSORTYPE")),
                      .clock = r.get<int32_t>(f("CLOCK")),
                      .date = r.get<int32_t>(f("DATE")),
                      .mark = r.get<uint8_t>(f("MARK"))};
}

void put(Record& r, const ParkedFields& f, const DropJumpRow& row) {
  r.set(f("TRIALNO"), row.trialNo);
  r.set(f("DROPHEIGHT"), row.dropHeight);
  r.set(f("HCG"), row.hcg);
  r.set(f("TC"), row.tc);
  r.set(f("TF"), row.tf);
  r.set(f("POWER"), row.power);
  r.setText(r.table().field(f("SIDE")), row.side);
  r.set(f("SIDECODE"), row.sideCode);
  r.set(f("SENSORTYPE"), row.sensorType);
  r.set(f("CLOCK"), row.clock);
  r.set(f("DATE"), row.date);
  r.set(f("MARK"), row.mark);
}

void take(const Record& r, const ParkedFields& f, DropJumpRow& row) {
  row = DropJumpRow{.trialNo = r.get<uint16_t>(f("TRIALNO")),
                    .dropHeight = r.get<double>(f("DROPHEIGHT")),
                    .hcg = r.get<double>(f("HCG")),
                    .tc = r.get<uint16_t>(f("TC")),
                    .tf = r.get<uint16_t>(f("TF")),
                    .power = r.get<double>(f("POWER")),
                    .side = r.text(r.table().field(f("SIDE"))).trimmed(),
                    .sideCode = r.get<int16_t>(f("SIDECODE")),
                    .sensorType = r.get<int32_t>(f("SENSORTYPE")),
                    .clock = r.get<int32_t>(f("CLOCK")),
                    .date = r.get<int32_t>(f("DATE")),
                    .mark = r.get<uint8_t>(f("MARK"))};
}

void put(Record& r, const ParkedFields& f, const LoadJumpRow& row) {
  r.set(f("JUMPNO"), row.jumpNo);
  r.set(f("LOAD"), row.load);
  r.set(f("HCG"), row.hcg);
  r.set(f("TF"), row.tf);
  r.setText(r.table().field(f("JUMPTYPE")), row.jumpType);
  r.set(f("SENSORTYPE"), row.sensorType);
  r.set(f("CLOCK"), row.clock);
  r.set(f("DATE"), row.date);
  r.set(f("MARK"), row.mark);
}

void take(const Record& r, const ParkedFields& f, LoadJumpRow& row) {
  row = LoadJumpRow{.jumpNo = r.get<uint16_t>(f("JUMPNO")),
                    .load = r.get<double>(f("LOAD")),
                    .hcg = r.get<double>(f("HCG")),
                    .tf = r.get<uint16_t>(f("TF")),
                    .jumpType = r.text(r.table().field(f("JUMPTYPE"))).trimmed(),
                    .sensorType = r.get<int32_t>(f("SENSORTYPE")),
                    .clock = r.get<int32_t>(f("CLOCK")),
                    .date = r.get<int32_t>(f("DATE")),
                    .mark = r.get<uint8_t>(f("MARK"))};
}

void put(Record& r, const ParkedFields& f, const ReboundRow& row) {
  r.set(f("JUMPNO"), row.jumpNo);
  r.set(f("TIME"), row.time);
  r.set(f("HCG"), row.hcg);
  r.set(f("TC"), row.tc);
  r.set(f("TF"), row.tf);
  r.set(f("POWER"), row.power);
  r.set(f("MARK"), row.mark);
}

void take(const Record& r, const ParkedFields& f, ReboundRow& row) {
  row = ReboundRow{.jumpNo = r.get<uint16_t>(f("JUMPNO")),
                   .time = r.get<double>(f("TIME")),
                   .hcg = r.get<double>(f("HCG")),
                   .tc = r.get<uint16_t>(f("TC")),
                   .tf = r.get<uint16_t>(f("TF")),
                   .power = r.get<double>(f("POWER")),
                   .mark = r.get<uint8_t>(f("MARK"))};
}

void put(Record& r, const ParkedFields& f, const SeriesRow& row) {
  r.set(f("JUMPNO"), row.jumpNo);
  r.set(f("TIME"), row.time);
  r.set(f("HCG"), row.hcg);
  r.set(f("TC"), row.tc);
  r.set(f("TF"), row.tf);
  r.set(f("MARK"), row.mark);
}

void take(const Record& r, const ParkedFields& f, SeriesRow& row) {
  row = SeriesRow{.jumpNo = r.get<uint16_t>(f("JUMPNO")),
                  .time = r.get<double>(f("TIME")),
                  .hcg = r.get<double>(f("HCG")),
                  .tc = r.get<uint16_t>(f("TC")),
                  .tf = r.get<uint16_t>(f("TF")),
                  .mark = r.get<uint8_t>(f("MARK"))};
}

void putState(Record& r, const ReboundState& s) {
  const ParkedFields f{QStringLiteral("DRJ1:"), {}};
  r.set(f("JUMPTIME"), float(s.jumpTime));
  r.set(f("RJNOOFJUMPS"), s.noOfJumps);
  r.set(f("RJTOTTIME"), s.totTime);
  r.set(f("RJAVGP"), s.avgPower);
  r.set(f("RJAVGHCG"), s.avgHcg);
  r.set(f("RJSTIFFNESS"), s.stiffness);
  r.set(f("RJREADY"), s.ready);
  r.set(f("RJTIME"), s.duration);
  r.set(f("RJCLOCK"), s.clock);
  r.set(f("RJDATE"), s.date);
  r.set(f("RJSENSORTYPE"), s.sensorType);
}

// The running clock is not parked: a restored test shows its time and goes on from its rows.
void takeState(const Record& r, ReboundState& s) {
  const ParkedFields f{QStringLiteral("DRJ1:"), {}};
  s = ReboundState{.jumpTime = r.get<float>(f("JUMPTIME")),
                   .noOfJumps = r.get<uint16_t>(f("RJNOOFJUMPS")),
                   .totTime = r.get<double>(f("RJTOTTIME")),
                   .avgPower = r.get<double>(f("RJAVGP")),
                   .avgHcg = r.get<double>(f("RJAVGHCG")),
                   .stiffness = r.get<double>(f("RJSTIFFNESS")),
                   .ready = r.get<uint8_t>(f("RJREADY")),
                   .duration = r.get<double>(f("RJTIME")),
                   .clock = r.get<int32_t>(f("RJCLOCK")),
                   .date = r.get<int32_t>(f("RJDATE")),
                   .sensorType = r.get<int32_t>(f("RJSENSORTYPE"))};
}

void putState(Record& r, const SeriesState& s) {
  const ParkedFields f{QStringLiteral("DSER1:"), {}};
  r.set(f("USEFEEDBACK"), s.useFeedback);
  r.set(f("FEEDBACKPERCENT"), s.feedbackPercent);
  r.setText(r.table().field(f("JUMPDESCR")), s.jumpDescr);
  r.set(f("SERFINISHED"), s.finished);
  r.set(f("SERSTART"), s.start);
  r.set(f("FEEDBACKBASE"), s.feedbackBase);
  r.set(f("FEEDBACKHEIGHT"), float(s.feedbackHeight));
  r.set(f("SERCLOCK"), s.clock);
  r.set(f("SERDATE"), s.date);
  r.set(f("SERSENSORTYPE"), s.sensorType);
  r.setText(r.table().field(f("SERTESTDESCRIPTION")), s.testDescription);
}

void takeState(const Record& r, SeriesState& s) {
  const ParkedFields f{QStringLiteral("DSER1:"), {}};
  s.useFeedback = r.get<int16_t>(f("USEFEEDBACK"));
  s.feedbackPercent = r.get<int32_t>(f("FEEDBACKPERCENT"));
  s.jumpDescr = r.text(r.table().field(f("JUMPDESCR"))).trimmed();
  s.finished = r.get<int32_t>(f("SERFINISHED"));
  s.start = r.get<int16_t>(f("SERSTART"));
  s.feedbackBase = r.get<float>(f("FEEDBACKBASE"));
  s.feedbackHeight = r.get<float>(f("FEEDBACKHEIGHT"));
  s.clock = r.get<int32_t>(f("SERCLOCK"));
  s.date = r.get<int32_t>(f("SERDATE"));
  s.sensorType = r.get<int32_t>(f("SERSENSORTYPE"));
  s.testDescription = r.text(r.table().field(f("SERTESTDESCRIPTION"))).trimmed();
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
testkit::ParkedList parkedList(const char* label, const char* prefix, const char* ending, const TrialList<Row>& list,
                               Restored<Row>& restored, std::function<void(Record&)> extra = {}) {
  const ParkedFields f{QString::fromLatin1(prefix), QString::fromLatin1(ending)};
  return testkit::ParkedList{
      .table = parkedTable(label),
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
testkit::ParkedSet parkedSet(const char* head, const char* rows, const char* rowPrefix, const char* ending,
                             int32_t idOffset, const TrialList<Row>& list, const State& state,
                             Restored<Row>& restored, std::optional<State>& restoredState) {
  const ParkedFields f{QString::fromLatin1(rowPrefix), QString::fromLatin1(ending)};
  return testkit::ParkedSet{
      .head = parkedTable(head),
      .rows = parkedTable(rows),
      .idOffset = idOffset,
      .present = !list.empty(),
      .rowCount = int(list.size()),
      .writeHead = [&state](Record& r) { putState(r, state); },
      .writeRow = [&list, f](Record& r, int row) { put(r, f, list[size_t(row)]); },
      .takeHead =
          [&restoredState](const Record& r) {
            State s{};
            takeState(r, s);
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

template <class Row>
void giveBack(TrialList<Row>& list, const Restored<Row>& restored) {
  for (const Row& row : restored.rows) list.add(row);
  if (!restored.rows.empty()) list.setCounter(restored.counter);
}

// Loads of a load jump parked in the other unit come back in the current one.
void inCurrentUnit(Restored<LoadJumpRow>& restored, const std::vector<int16_t>& units, double& entry,
                   float parkedEntry) {
  for (size_t i = 0; i < restored.rows.size(); ++i) {
    if (units[i] == glo().loadUnit) continue;
    restored.rows[i].load = ConvertLoad(kLoadFromOtherUnit, float(restored.rows[i].load), glo().loadUnit);
    entry = ConvertLoad(kLoadFromOtherUnit, parkedEntry, glo().loadUnit);
  }
}

// A restored series goes on from its last row: numbering, time and the last jump's times.
void takeSeries(JumpTest& test, const SeriesState& parked) {
  test.series = parked;
  const TrialList<SeriesRow>& rows = test.lists.series;
  test.series.lastJumpNo = rows.empty() ? 0 : rows.back().jumpNo;
  test.series.time = rows.empty() ? 0 : rows.back().time;
  test.timing.previousContact = rows.empty() ? 0 : rows.back().tc / 1000.0;
  test.timing.previousFlight = rows.empty() ? 0 : rows.back().tf / 1000.0;
  test.timing.release = 0;
}

}  // namespace

bool ParkJumpTrials(JumpTest& test, int32_t chosen, bool closing) {
  if (chosen == test.listsPerson && !closing) return true;
  JumpLists& l = test.lists;
  Restored<SingleJumpRow> sj, cmj, cmjas;
  Restored<DropJumpRow> dj;
  Restored<LoadJumpRow> lj;
  Restored<ReboundRow> rj;
  Restored<SeriesRow> series;
  std::optional<ReboundState> reboundState;
  std::optional<SeriesState> seriesState;
  std::vector<int16_t> ljUnits;
  float ljEntry = 0;
  testkit::TrialParking parking;
  parking.list(parkedList("DumpSJ", "DSJ:", "SJ", l.sj, sj))
      .list(parkedList("DumpCMJ", "DCMJ:", "CMJ", l.cmj, cmj))
      .list(parkedList("DumpDJ", "DDJ:", "DJ", l.dj, dj));
  testkit::ParkedList loadJumps = parkedList("DumpLJ", "DLJ:", "LJ", l.lj, lj, [&test](Record& r) {
    r.set(u"DLJ:LOADUNIT", glo().loadUnit);
    r.set(u"DLJ:LJLOAD", float(test.choices.loadJumpLoad));
  });
  loadJumps.takeRow = [take = loadJumps.takeRow, &ljUnits, &ljEntry](const Record& r) {
    take(r);
    ljUnits.push_back(r.get<int16_t>(u"DLJ:LOADUNIT"));
    ljEntry = r.get<float>(u"DLJ:LJLOAD");
  };
  parking.list(std::move(loadJumps))
      .list(parkedList("DumpCMJa", "DCMJA:", "CMJAS", l.cmjas, cmjas))
      .set(parkedSet("DumpRJ1", "DumpRJ2", "DRJ2:", "RJ", 0, l.rj, test.rebound, rj, reboundState))
      .set(parkedSet("DumpSER1", "DumpSER2", "DSER2:", "SER", 1, l.series, test.series, series, seriesState));
  if (!parking.park({test.listsPerson})) return false;
  // The counters went with the rows: the next person's trials are numbered from their own.
  for (auto* list : {&l.sj, &l.cmj, &l.cmjas}) list->reset();
  l.dj.reset();
  l.lj.reset();
  l.rj.reset();
  l.series.reset();
  if (closing) return true;

  parking.restore({chosen});  // a failure is told, and the rows stay parked
  if (chosen != 0) test.listsPerson = chosen;
  giveBack(l.sj, sj);
  giveBack(l.cmj, cmj);
  giveBack(l.cmjas, cmjas);
  giveBack(l.dj, dj);
  inCurrentUnit(lj, ljUnits, test.choices.loadJumpLoad, ljEntry);
  giveBack(l.lj, lj);
  giveBack(l.rj, rj);
  giveBack(l.series, series);
  if (reboundState) test.rebound = *reboundState;
  else test.rearmReboundTest();
  if (seriesState) takeSeries(test, *seriesState);
  else test.resetSeries();
  test.best = BestJumps{};  // the best heights were the previous person's
  for (JumpType type : {JumpType::SquatJump, JumpType::CounterMovementJump, JumpType::DropJump, JumpType::LoadJump,
                        JumpType::ArmSwingJump, JumpType::ReboundJump, JumpType::Series})
    test.listChanged(type);
  return true;
}

}  // namespace kinovar::tests_jump_load
