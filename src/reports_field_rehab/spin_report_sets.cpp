/*
 * Reads a person's stored flywheel tests and their repetitions through table objects opened just
 * for the read, then numbers them into training days and sets. readSpinTests scans the test
 * headers by person and exercise and filters each row by date and side. When asked, it then scans
 * the repetition table once per test number. LoadSpinSets turns the tests into set rows and
 * repetition rows, and repetitionsOf picks one set's repetitions back out of those rows.
 */
#include "reports_field_rehab/spin_report_sets.h"

#include "core/thread_context.h"
#include "field_test/spin_registers.h"
#include "tables/dictionary.h"
#include "tables/table_access.h"

namespace kinovar::reports_field_rehab {
namespace {

using tables::Record;
using tables::TableAccess;

// A table object of the reading's own, so the window's buffers and positions stay put.
struct SpinReadTable {
  // The table is opened at construction. open records whether that worked, and the destructor
  // closes only a table that was opened.
  explicit SpinReadTable(QStringView label)
      : access(*tables::Dictionary::instance().table(label), ThreadContext::current()), open(access.open()) {}
  ~SpinReadTable() {
    if (open) access.close();
  }
  TableAccess access;
  bool open;
};

}  // namespace

bool readSpinTests(const field_test::SpinLogOf& of, int32_t fromDate, bool withReps,
                   std::vector<SpinStoredTest>& tests) {
  tests.clear();
  SpinReadTable headers(u"VuVeSpin1");
  if (!headers.open) return false;
  // The record buffer serves as the key. Fields not set below stay cleared.
  Record& key = headers.access.record();
  key.clear();
  key.set(u"YOSP1:PERSONID", of.person);
  key.set(u"YOSP1:EXERCISEID", of.exercise);
  // Within a date the key's duplicates come in stored order, the order the sets were made in.
  if (!headers.access.scanInOrder(headers.access.key(u"YOSP1:KeyPerExeDate"), 2, [&](Record& r) {
        // The scan is bounded by the two key fields set above; date and side are tested row by
        // row.
        if (r.get<int32_t>(u"YOSP1:DATE") >= fromDate && r.get<int16_t>(u"YOSP1:SIDE") == of.side)
          tests.push_back({.testNo = r.get<int32_t>(u"YOSP1:TESTNO"),
                           .date = r.get<int32_t>(u"YOSP1:DATE"),
                           .time = r.get<int32_t>(u"YOSP1:TIME")});
        // Returning true keeps the scan going past rows that fail the filter.
        return true;
      }))
    return false;
  // No repetition table is opened when repetitions are not wanted or no test matched.
  if (!withReps || tests.empty()) return true;
  SpinReadTable reps(u"VuVeSpin2");
  if (!reps.open) return false;
  const tables::KeyDef* byRep = reps.access.key(u"YOSP2:KeyTestNoRepNo");
  for (SpinStoredTest& test : tests) {
    // Cleared for each test, so only that test's number bounds the scan.
    reps.access.record().clear();
    reps.access.record().set(u"YOSP2:TESTNO", test.testNo);
    if (!reps.access.scanInOrder(byRep, 1, [&](Record& r) {
          test.reps.push_back({.repNo = r.get<int32_t>(u"YOSP2:REPNO"),
                               .work = r.get<float>(u"YOSP2:WORK"),
                               .time = r.get<float>(u"YOSP2:WORKTIME"),
                               .power = r.get<float>(u"YOSP2:POWER")});
          return true;
        }))
      return false;
  }
  return true;
}

SpinSets LoadSpinSets(const field_test::SpinLogOf& of, int32_t fromDate) {
  SpinSets loaded;
  // Read apart from the tests, so it is filled in even when the reading below fails.
  loaded.refLevel = field_test::readSpinRefLevel(of.person, of.exercise);
  std::vector<SpinStoredTest> tests;
  // On failure, tests keeps whatever was read before the failure, and those tests are still
  // numbered below.
  loaded.complete = readSpinTests(of, fromDate, true, tests);
  int32_t day = 0, setNo = 0, previousDate = 0;
  for (const SpinStoredTest& test : tests) {
    // Dates 10, 10, 12 give (day 1, set 1), (1, 2), (2, 1). Requiring day > 0 keeps a first test
    // dated 0 from joining a day not yet started.
    if (day > 0 && test.date == previousDate) {
      ++setNo;
    } else {
      ++day;
      setNo = 1;
    }
    previousDate = test.date;
    loaded.sets.push_back({.day = day, .setNo = setNo, .date = test.date, .testNo = test.testNo});
    // Read by day and set already, and a set's repetitions by their number: the queue's sort
    // on day, side and set leaves this order as it is.
    for (const field_test::SpinRepetition& rep : test.reps)
      if (rep.repNo >= 1) loaded.reps.push_back({.day = day, .date = test.date, .side = of.side, .setNo = setNo, .rep = rep});
  }
  return loaded;
}

// A linear pass over every loaded repetition, matching each on day and set number.
std::vector<field_test::SpinRepetition> repetitionsOf(const SpinSets& loaded, const SpinSetRow& set) {
  std::vector<field_test::SpinRepetition> reps;
  for (const SpinRepRow& row : loaded.reps)
    if (row.day == set.day && row.setNo == set.setNo) reps.push_back(row.rep);
  return reps;
}

}  // namespace kinovar::reports_field_rehab
