/*
 * Writes the jump test's lists to the JumpTest1 and JumpTest2 tables. saveTrials and saveJumpSet
 * each ask first, then do their storing inside a trials::TestSave, whose run result decides the
 * outcome. The list and the test state change only after that succeeds. storeTrials writes one
 * full record per row, while storeJumpSet inserts one header and then its jump rows under the
 * header's test number. Both read the person's copy first and fail the save when the person is
 * missing.
 */
#include "jump_test/jump_save.h"

#include <optional>

#include "platform/prompt.h"
#include "tables/table_access.h"
#include "trials/list_actions.h"
#include "trials/person_copy.h"
#include "trials/test_save.h"

namespace kinovar::jump_test {
namespace {

using tables::Record;
using tables::TableAccess;

constexpr int16_t kNoSide = 1;  // LJ, rebound and series store side code 1

// JumpTest1 holds both the single-trial records and the headers of rebound tests and series.
TableAccess& jumpTests() { return TableAccess::of(u"JumpTest1"); }

// The type's own fields of a single-jump row.
void fillTrial(Record& r, const SingleJumpRow& row) {
  r.set(u"JUMP1:DATE", row.date);
  r.set(u"JUMP1:TIME", row.clock);
  r.set(u"JUMP1:SIDE", row.sideCode);
  r.set(u"JUMP1:HCG", row.hcg);
  r.set(u"JUMP1:TF", row.tf);
  r.set(u"JUMP1:SENSORTYPE", row.sensorType);
}

void fillTrial(Record& r, const DropJumpRow& row) {
  r.set(u"JUMP1:DATE", row.date);
  r.set(u"JUMP1:TIME", row.clock);
  r.set(u"JUMP1:SIDE", row.sideCode);
  r.set(u"JUMP1:DROPHEIGHT", row.dropHeight);
  r.set(u"JUMP1:HCG", row.hcg);
  r.set(u"JUMP1:TC", row.tc);
  r.set(u"JUMP1:TF", row.tf);
  r.set(u"JUMP1:AVGPOWER", row.power);
  r.set(u"JUMP1:SENSORTYPE", row.sensorType);
}

void fillTrial(Record& r, const LoadJumpRow& row) {
  r.set(u"JUMP1:DATE", row.date);
  r.set(u"JUMP1:TIME", row.clock);
  r.set(u"JUMP1:SIDE", kNoSide);
  r.set(u"JUMP1:LJJUMPTYPE", row.jumpType.toInt());
  r.set(u"JUMP1:LOAD", row.load);  // the load unit of the moment, as the trial was made
  r.set(u"JUMP1:HCG", row.hcg);
  r.set(u"JUMP1:TF", row.tf);
  r.set(u"JUMP1:SENSORTYPE", row.sensorType);
}

std::optional<trials::PersonCopy> personOf(const JumpTest& test) { return trials::readPerson(test.person.id, test.clock().today()); }

QString personMissing() { return QStringLiteral("The person is not in the register."); }

// Stores one JumpTest1 record per row, each with the next test number.
template <class Row>
bool storeTrials(trials::TestSave& save, const JumpTest& test, JumpType type, const std::vector<Row>& rows) {
  // The person's copy is read once per save, but each row gets its age at that row's own date, so
  // trials made on different days are aged on their own day.
  const std::optional<trials::PersonCopy> person = personOf(test);
  if (!person) return save.fail(personMissing());
  return save.add(jumpTests(), int(rows.size()), [&](Record& r, int i) {
    // nextNumber is called for each row, so every trial gets its own test number.
    FillJumpHeader(r, test, person->agedOn(rows[size_t(i)].date), save.nextNumber());
    r.set(u"JUMP1:JUMPTYPE", int16_t(type));
    fillTrial(r, rows[size_t(i)]);
  });
}

template <class Row>
bool saveTrials(JumpTest& test, JumpType type, trials::TrialList<Row>& list) {
  // Declining stores nothing, leaves the list untouched and returns false.
  if (!trials::confirmSaveAll()) return false;
  trials::TestSave save(TestFamily::JumpTest1, jumpTests(), test.person.id);
  if (!save.run([&](trials::TestSave& s) { return storeTrials(s, test, type, list.rows()); })) return false;
  // The list is reset only after run succeeded, so a failed store keeps the rows and the counter.
  // listChanged then refreshes the SJ and CMJ bests and tells the window.
  list.reset();
  test.listChanged(type);
  return true;
}

// Rebound rows and series rows both reduce to these values, so one store path serves both.
struct JumpRowValues {
  uint16_t jumpNo;
  double time, hcg;
  uint16_t tc, tf;
  double power;
};

// One header and one JumpTest2 row per jump, under the header's number.
bool storeJumpSet(trials::TestSave& save, const JumpTest& test, int32_t day, const std::function<void(Record&)>& fillSet,
                  const std::vector<JumpRowValues>& jumps) {
  const std::optional<trials::PersonCopy> person = personOf(test);
  if (!person) return save.fail(personMissing());
  TableAccess& headers = jumpTests();
  // One number serves the whole set: the header and every JumpTest2 row carry it, and that is what
  // links them.
  const int32_t testNo = save.nextNumber();
  FillJumpHeader(headers.record(), test, person->agedOn(day), testNo);
  headers.record().set(u"JUMP1:SIDE", kNoSide);
  fillSet(headers.record());
  // If the header insert fails, no jump rows are tried and run gets false.
  if (!save.insert(headers)) return false;
  return save.add(TableAccess::of(u"JumpTest2"), int(jumps.size()), [&](Record& r, int i) {
    const JumpRowValues& jump = jumps[size_t(i)];
    r.set(u"JUMP2:TESTNO", testNo);
    r.set(u"JUMP2:JUMPNO", jump.jumpNo);
    r.set(u"JUMP2:JUMPTIME", jump.time);
    r.set(u"JUMP2:HCG", jump.hcg);
    r.set(u"JUMP2:TC", jump.tc);
    r.set(u"JUMP2:TF", jump.tf);
    r.set(u"JUMP2:POWER", jump.power);
  });
}

// Asks, and stores the set when the answer is Yes and it has jumps; Refused only when the store
// failed (then nothing is stored and the caller keeps its state).
SetSaved saveJumpSet(JumpTest& test, int32_t day, const std::function<void(Record&)>& fillSet,
                     const std::vector<JumpRowValues>& jumps) {
  // The question is asked even when there are no jumps, because it comes first. A Yes with an
  // empty list gives NotStored, not Refused, so the caller still rearms its test.
  if (!trials::confirmSaveTest() || jumps.empty()) return SetSaved::NotStored;
  trials::TestSave save(TestFamily::JumpTest1, jumpTests(), test.person.id);
  const bool stored = save.run([&](trials::TestSave& s) { return storeJumpSet(s, test, day, fillSet, jumps); });
  return stored ? SetSaved::Stored : SetSaved::Refused;
}

}  // namespace

void FillJumpHeader(Record& r, const JumpTest& test, const trials::PersonCopy& person, int32_t testNo) {
  // Everything set on the record before this call is lost, so callers write the jump type and the
  // trial or set fields afterwards.
  r.clear();
  r.set(u"JUMP1:TESTNO", testNo);
  r.set(u"JUMP1:ATHID", test.person.id);
  r.set(u"JUMP1:GROUPNO", test.choices.group);
  trials::writePersonCopy(r, u"JUMP1:", person);
  // Without feedback, the base and percent keep the value the clear left.
  if (test.series.useFeedback) {
    r.set(u"JUMP1:FEEDBACKBASE", test.series.feedbackBase);
    r.set(u"JUMP1:FEEDBACKPERCENT", test.series.feedbackPercent);
  }
}

bool SaveJumpList(JumpTest& test, JumpType type) {
  // The comma operator shows the message first and then yields false.
  if (test.person.id == 0) return trials::tellSelectPerson(), false;
  JumpLists& l = test.lists;
  switch (type) {
    case JumpType::SquatJump: return saveTrials(test, type, l.sj);
    case JumpType::CounterMovementJump: return saveTrials(test, type, l.cmj);
    case JumpType::ArmSwingJump: return saveTrials(test, type, l.cmjas);
    case JumpType::DropJump: return saveTrials(test, type, l.dj);
    case JumpType::LoadJump: return saveTrials(test, type, l.lj);
    // Rebound tests and series are sets, saved by SaveReboundTest and SaveSeries. Any other type
    // saves nothing here.
    default: return false;
  }
}

SetSaved SaveReboundTest(JumpTest& test) {
  if (test.person.id == 0) return trials::tellSelectPerson(), SetSaved::Refused;
  // Its figures are worked out at its end: a test saved before would store 0 beside its jumps.
  if (test.reboundStage() != ReboundStage::Ended) {
    PromptService::tell(QStringLiteral("The rebound test has not ended: it can be saved once it has ended."));
    return SetSaved::Refused;
  }
  std::vector<JumpRowValues> jumps;
  for (const ReboundRow& row : test.lists.rj.rows())
    jumps.push_back({row.jumpNo, row.time, row.hcg, row.tc, row.tf, row.power});
  const ReboundState& rj = test.rebound;
  // This runs inside the save after FillJumpHeader, so the type, date and the end's figures land
  // on a cleared header.
  const auto fill = [&rj](Record& r) {
    r.set(u"JUMP1:JUMPTYPE", int16_t(JumpType::ReboundJump));
    r.set(u"JUMP1:DATE", rj.date);
    r.set(u"JUMP1:TIME", rj.clock);
    r.set(u"JUMP1:TESTDURATION", rj.duration);  // the set duration, not the time measured
    r.set(u"JUMP1:NOOFJUMPS", rj.noOfJumps);
    r.set(u"JUMP1:AVGHCG", rj.avgHcg);
    r.set(u"JUMP1:AVGPOWER", rj.avgPower);
    r.set(u"JUMP1:STIFFNESS", rj.stiffness);
    r.set(u"JUMP1:SENSORTYPE", rj.sensorType);
  };
  const SetSaved saved = saveJumpSet(test, rj.date, fill, jumps);
  // A failed store returns before the rows are cleared or the test rearmed, so the operator can
  // try again.
  if (saved == SetSaved::Refused) return saved;
  // NotStored keeps the rows but still rearms the test, just as Stored does after clearing them.
  if (saved == SetSaved::Stored) test.lists.rj.clear();
  test.rearmReboundTest();
  return saved;
}

SetSaved SaveSeries(JumpTest& test) {
  if (test.person.id == 0) return trials::tellSelectPerson(), SetSaved::Refused;
  std::vector<JumpRowValues> jumps;
  for (const SeriesRow& row : test.lists.series.rows())
    jumps.push_back({row.jumpNo, row.time, row.hcg, row.tc, row.tf, 0.0});
  const SeriesState& ser = test.series;
  // The series has no duration of its own: the time of its last jump stands for it.
  const double duration = test.lists.series.empty() ? 0.0 : test.lists.series.back().time;
  const auto fill = [&ser, &jumps, duration](Record& r) {
    r.set(u"JUMP1:JUMPTYPE", int16_t(JumpType::Series));
    r.setText(r.table().field(u"JUMP1:JUMPDESCR"), ser.testDescription);
    r.set(u"JUMP1:DATE", ser.date);
    r.set(u"JUMP1:TIME", ser.clock);
    r.set(u"JUMP1:TESTDURATION", duration);
    // The count comes from the rows gathered above, not from the series state.
    r.set(u"JUMP1:NOOFJUMPS", uint16_t(jumps.size()));
    r.set(u"JUMP1:SENSORTYPE", ser.sensorType);
  };
  const SetSaved saved = saveJumpSet(test, ser.date, fill, jumps);
  if (saved == SetSaved::Refused) return saved;
  if (saved == SetSaved::Stored) test.lists.series.clear();
  // restartSeries runs whether the set was stored or declined.
  test.restartSeries();
  return saved;
}

}  // namespace kinovar::jump_test
