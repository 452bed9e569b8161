/*
 * Saves flywheel sets and keeps their per-day history log. SaveSpinSet writes a VuVeSpin1 header
 * and one VuVeSpin2 row per repetition under one test number inside a TestSave run. It then writes
 * the day's VuVeSpin3 log record from the best repetition by the chosen measure. RebuildSpinLog
 * refills an empty log for a person, exercise and side from the stored tests, and
 * DeleteSpinLogRecords empties it. Both write through inSpinLogTransaction, which rolls back and
 * tells the cause on any failure; readSpinLog lists log days up to a limit.
 */
#include "field_test/spin_save.h"

#include "core/thread_context.h"
#include "platform/prompt.h"
#include "tables/dictionary.h"
#include "tables/table_access.h"
#include "trials/test_save.h"

namespace kinovar::field_test {
namespace {

using tables::Prompting;
using tables::Record;
using tables::TableAccess;

// The values of one log entry; work, workTime and power come from one repetition, and time from
// the test it belongs to.
struct LogValues {
  int32_t time = 0;
  float work = 0;
  float workTime = 0;
  float power = 0;
};

// Power compares powers; every other measure compares work.
float measureOf(const LogValues& values, SpinMeasure measure) {
  return measure == SpinMeasure::Power ? values.power : values.work;
}

// Person, exercise and side are the key fields that every log lookup and scan starts from.
void setLogKey(Record& r, const SpinLogOf& log) {
  r.set(u"YOSP3:PERSONID", log.person);
  r.set(u"YOSP3:EXERCISEID", log.exercise);
  r.set(u"YOSP3:SIDE", log.side);
}

void fillLog(Record& r, const SpinLogOf& log, int32_t date, const LogValues& values) {
  setLogKey(r, log);
  r.set(u"YOSP3:DATE", date);
  r.set(u"YOSP3:TIME", values.time);
  r.set(u"YOSP3:WORK", values.work);
  r.set(u"YOSP3:WORKTIME", values.workTime);
  r.set(u"YOSP3:POWER", values.power);
}

// The day's log record: added when there is none, replaced only by a strictly better one.
bool writeDayRecord(trials::TestSave& save, const SpinLogOf& log, int32_t date, const LogValues& best,
                    SpinMeasure measure) {
  TableAccess& days = TableAccess::of(u"VuVeSpin3");
  if (!days.open()) return save.fail(days.errorText());
  Record& r = days.record();
  // The record is cleared, then key and date are set, so the fetch below looks up exactly that
  // day's record.
  r.clear();
  setLogKey(r, log);
  r.set(u"YOSP3:DATE", date);
  bool stored = true;
  if (days.fetch(days.key(u"YOSP3:KeyPersExeDatSide"))) {
    // Only work and power are read back, since measureOf compares nothing else.
    const LogValues kept{.work = r.get<float>(u"YOSP3:WORK"), .power = r.get<float>(u"YOSP3:POWER")};
    // The comparison is strict, so an equal result keeps the record stored earlier that day.
    if (measureOf(best, measure) > measureOf(kept, measure)) {
      fillLog(r, log, date, best);
      // When the update fails, stored takes the result of save.fail, which also records the
      // table's error.
      stored = days.update(Prompting::Silent) || save.fail(days.errorText());
    }
  } else {
    // Cleared again so the new record is built from empty fields plus the log values.
    r.clear();
    fillLog(r, log, date, best);
    stored = save.insert(days);
  }
  // The table is closed on both paths before the result is returned.
  days.close();
  return stored;
}

bool storeSet(trials::TestSave& save, const SpinSetOf& set, const trials::TestClock& clock, bool& noBest) {
  // One number for the header and every repetition row, linking them as a set.
  const int32_t testNo = save.nextNumber();
  const auto [today, now] = clock.stamp();
  if (!save.add(TableAccess::of(u"VuVeSpin1"), 1, [&](Record& r, int) {
        r.set(u"YOSP1:TESTNO", testNo);
        r.set(u"YOSP1:PERSONID", set.person.id);
        r.set(u"YOSP1:EXERCISEID", set.exercise.id);
        r.set(u"YOSP1:STDEXEID", set.exercise.standardId);
        r.set(u"YOSP1:GROUPNO", set.group);
        r.set(u"YOSP1:SIDE", set.side);
        r.set(u"YOSP1:TIME", now);
        r.set(u"YOSP1:DATE", today);
        r.setBytes(r.table().field(u"YOSP1:GENERALDATA"), set.person.generalData);
      }))
    return false;
  // The callback is called with i from 0 to rows.size() - 1, one VuVeSpin2 record per repetition
  // in list order.
  if (!save.add(TableAccess::of(u"VuVeSpin2"), int(set.rows.size()), [&](Record& r, int i) {
        const SpinRepetition& row = set.rows[size_t(i)];
        r.set(u"YOSP2:TESTNO", testNo);
        r.set(u"YOSP2:REPNO", row.repNo);
        r.set(u"YOSP2:WORK", row.work);
        r.set(u"YOSP2:WORKTIME", row.time);
        r.set(u"YOSP2:POWER", row.power);
      }))
    return false;
  const std::optional<size_t> best = bestRepetition(set.rows, set.measure);
  // noBest tells the caller that no repetition's measure was above 0.
  noBest = !best;
  // Without a repetition above 0 the log takes the last one, as it always has.
  const SpinRepetition& logged = set.rows[best.value_or(set.rows.size() - 1)];
  return writeDayRecord(save, {set.person.id, set.exercise.id, set.side}, today,
                        {.time = now, .work = logged.work, .workTime = logged.time, .power = logged.power},
                        set.measure);
}

// A table object of the current context, opened for one use.
struct OpenTable {
  // open holds the result of open(); the destructor closes only a table that opened, so every
  // early return leaves the table closed.
  explicit OpenTable(QStringView label) : access(TableAccess::of(label)), open(access.open()) {}
  ~OpenTable() {
    if (open) access.close();
  }
  TableAccess& access;
  bool open;
};

struct RebuiltDay {
  int32_t date = 0;
  LogValues best;
};

// The best repetition of each date of the person's tests of that exercise and side, from `fromDate`.
bool collectBestDays(const SpinLogOf& log, int32_t fromDate, SpinMeasure measure, std::vector<RebuiltDay>& days) {
  OpenTable tests(u"VuVeSpin1");
  OpenTable reps(u"VuVeSpin2");
  if (!tests.open || !reps.open) return false;
  struct Test {
    int32_t testNo, date, time;
  };
  std::vector<Test> found;
  Record& t = tests.access.record();
  t.clear();
  t.set(u"YOSP1:PERSONID", log.person);
  t.set(u"YOSP1:EXERCISEID", log.exercise);
  // Only person and exercise (two key fields) bound the scan; date and side are checked per
  // record. The key is ordered by date after person and exercise, so tests of one date come one
  // after another.
  if (!tests.access.scanInOrder(tests.access.key(u"YOSP1:KeyPerExeDateSide"), 2, [&](Record& r) {
        if (r.get<int32_t>(u"YOSP1:DATE") >= fromDate && r.get<int16_t>(u"YOSP1:SIDE") == log.side)
          found.push_back({r.get<int32_t>(u"YOSP1:TESTNO"), r.get<int32_t>(u"YOSP1:DATE"), r.get<int32_t>(u"YOSP1:TIME")});
        return true;
      }))
    return false;
  for (const Test& test : found) {
    // A new day starts whenever the date changes, which relies on the date order of the scan
    // above. The day keeps the time of its first test.
    if (days.empty() || days.back().date != test.date) days.push_back({test.date, {.time = test.time}});
    LogValues& best = days.back().best;
    Record& r = reps.access.record();
    r.clear();
    r.set(u"YOSP2:TESTNO", test.testNo);
    // Scans only the rows of this test number (one key field), in repetition order.
    const bool read = reps.access.scanInOrder(reps.access.key(u"YOSP2:KeyTestNoRepNo"), 1, [&](Record& row) {
      const LogValues values{.work = row.get<float>(u"YOSP2:WORK"),
                             .workTime = row.get<float>(u"YOSP2:WORKTIME"),
                             .power = row.get<float>(u"YOSP2:POWER")};
      // Rows numbered below 1 are ignored. best starts at 0, so only values above 0 count, and
      // among equal values the first is kept.
      if (row.get<int32_t>(u"YOSP2:REPNO") >= 1 && measureOf(values, measure) > measureOf(best, measure))
        best = {best.time, values.work, values.workTime, values.power};
      return true;
    });
    if (!read) return false;
  }
  // Days whose best is not above 0 are dropped, so the rebuilt log has no zero entries.
  std::erase_if(days, [&](const RebuiltDay& day) { return !(measureOf(day.best, measure) > 0); });
  return true;
}

void tellLogFailure(const QString& reason) {
  PromptService::tell(QStringLiteral("The history log was not changed.") + QLatin1Char('\n') + reason,
                      QStringLiteral("Kinovar"), PromptIcon::Hand);
}

}  // namespace

// Returns true, after telling "Log not empty!", when any log record exists for the person,
// exercise and side. A log table that fails to open returns false without a message.
bool refuseFilledSpinLog(const SpinLogOf& log) {
  OpenTable days(u"VuVeSpin3");
  if (!days.open) return false;
  Record& r = days.access.record();
  r.clear();
  setLogKey(r, log);
  bool any = false;
  days.access.scanInOrder(days.access.key(u"YOSP3:KeyPerExeSide"), 3, [&](Record&) {
    any = true;
    // Returning false ends the scan at the first match.
    return false;
  });
  if (any) PromptService::tell(QStringLiteral("Log not empty!"), QString(), PromptIcon::None);
  return any;
}

SpinLogResult inSpinLogTransaction(const std::function<bool(TableAccess&)>& write) {
  OpenTable days(u"VuVeSpin3");
  TableAccess& log = days.access;
  if (!days.open) {
    tellLogFailure(log.errorText());
    return SpinLogResult::Failed;
  }
  if (!log.beginTransaction(Prompting::Silent)) {
    tellLogFailure(log.errorText());
    return SpinLogResult::Failed;
  }
  if (!write(log) || !log.commit()) {
    // The cause is read before the rollback, so the message gives the error of the write or the
    // commit.
    const QString reason = log.errorText();
    log.rollback();
    tellLogFailure(reason);
    return SpinLogResult::Failed;
  }
  return SpinLogResult::Done;
}

// Returns the index of the first row with the highest measure above 0, or nothing when none is
// above 0. For example, powers 0, 120, 150, 150 give index 2, and all zeros give nothing.
std::optional<size_t> bestRepetition(const std::vector<SpinRepetition>& rows, SpinMeasure measure) {
  std::optional<size_t> best;
  float value = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (measureOf(rows[i], measure) > value) {
      value = measureOf(rows[i], measure);
      best = i;
    }
  }
  return best;
}

SpinSaved SaveSpinSet(const SpinSetOf& set, const trials::TestClock& clock) {
  if (set.rows.empty()) return SpinSaved::Empty;
  bool noBest = false;
  trials::TestSave save(TestFamily::VuVeSpin1, TableAccess::of(u"VuVeSpin1"), set.person.id);
  // storeSet sets noBest during the run; it is only read when the run succeeded.
  if (!save.run([&](trials::TestSave& s) { return storeSet(s, set, clock, noBest); })) return SpinSaved::Failed;
  return noBest ? SpinSaved::SavedNoBest : SpinSaved::Saved;
}

SpinLogResult RebuildSpinLog(const SpinLogOf& log, int32_t fromDate, SpinMeasure measure, int* added) {
  // added is zeroed first, so it reads 0 on every path but Done.
  if (added) *added = 0;
  // An existing log is never rebuilt over: the caller has to delete it first.
  if (refuseFilledSpinLog(log)) return SpinLogResult::LogNotEmpty;
  std::vector<RebuiltDay> days;
  if (!collectBestDays(log, fromDate, measure, days)) {
    tellLogFailure(TableAccess::of(u"VuVeSpin1").errorText());
    return SpinLogResult::Failed;
  }
  const SpinLogResult result = inSpinLogTransaction([&](TableAccess& table) {
    for (const RebuiltDay& day : days) {
      table.record().clear();
      fillLog(table.record(), log, day.date, day.best);
      if (!table.insert(Prompting::Silent)) return false;
    }
    return true;
  });
  // On Done, every collected day has been inserted, so the count is the number of days.
  if (result == SpinLogResult::Done && added) *added = int(days.size());
  return result;
}

SpinLogResult DeleteSpinLogRecords(const SpinLogOf& log) {
  return inSpinLogTransaction([&](TableAccess& table) {
    // The row ids are collected first and then each is fetched and removed; the first failure ends
    // the write and the transaction rolls back.
    std::vector<int64_t> rows;
    table.record().clear();
    setLogKey(table.record(), log);
    if (!table.rowsInOrder(table.key(u"YOSP3:KeyPerExeSide"), 3, rows)) return false;
    for (const int64_t row : rows)
      if (!table.fetchRow(row) || !table.remove(Prompting::Silent)) return false;
    return true;
  });
}

// Uses a table object of its own on the current thread context rather than the shared one. A
// missing table definition, person 0 or exercise 0 returns an empty list.
std::vector<SpinLogDay> readSpinLog(const SpinLogOf& log, size_t limit, bool* more) {
  std::vector<SpinLogDay> days;
  if (more) *more = false;
  const tables::TableDef* def = tables::Dictionary::instance().table(u"VuVeSpin3");
  if (!def || log.person == 0 || log.exercise == 0) return days;
  TableAccess table(*def, ThreadContext::current());
  if (!table.open()) return days;
  table.record().clear();
  setLogKey(table.record(), log);
  table.scanInOrder(table.key(u"YOSP3:KeyPerExeSide"), 3, [&](Record& r) {
    // The limit is checked before each day is added: with limit 10, ten days are read, and an
    // eleventh record sets more and stops the scan. With limit 0, nothing is returned, and more is
    // set if any record exists.
    if (days.size() == limit) {
      if (more) *more = true;
      return false;
    }
    days.push_back({r.get<int32_t>(u"YOSP3:DATE"), r.get<float>(u"YOSP3:WORK"), r.get<float>(u"YOSP3:POWER")});
    return true;
  });
  table.close();
  return days;
}

}  // namespace kinovar::field_test
