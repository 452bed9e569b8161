/*
 * Fills the work tables of one report kind from the marked list rows. Builder::run opens the
 * kind's tables, starts a transaction on the first of them, empties each one, builds the rows and
 * commits. On any failure it rolls back and reports the first table that has an error code. Kind 1
 * merges trials into summary rows, kinds 2 and 4 into best rows, and kinds 3 and 5 fetch each test
 * again from JumpTest1 and copy its jumps from JumpTest2. Heights and times go through
 * storedDecimal and roundedToPlaces, so the ratings follow the values the reports print.
 */
#include "reports_strength_jump/jump_report_build.h"

#include <cmath>
#include <optional>

#include "core/decimal_rounding.h"
#include "numeric/decimal_mean.h"
#include "numeric/feedback_target.h"
#include "numeric/number_text.h"
#include "numeric/person_maths.h"
#include "report_selection/person_header.h"
#include "reports_strength_jump/jump_codes.h"
#include "reports_strength_jump/work_table_write.h"
#include "tables/record.h"
#include "tables/table_access.h"
#include "tables/table_messages.h"

namespace kinovar::reports_strength_jump {

namespace {

using tables::Prompting;
using tables::Record;
using tables::TableAccess;


// The rebound ratings take each height and time to 0.1 as the report shows them: the stored
// 4-byte real read as its decimal and rounded once, so a jump printed at 30.05 s (kept as
// 30.0499992) counts as 30.1 s, past the 0-30 s window, as its printed time says. A rating is
// rounded once to 0.1 as its decimal reads (a mean of 77.25 % prints 77.3).
double ratingTenths(float value) { return roundedToPlaces(storedDecimal(value), 1); }
// Rounds to one place before formatting, so the text shows the same digit the rating was rounded
// to.
QString percentText(double value) { return FormatByMagnitude(roundedToPlaces(value, 1)); }
const QString kNotAvailable = QStringLiteral("n/a");

// JumpSummaryQueue: one summary row per person, date and side.
struct SummaryRow {
  // A height column left at 0 means no trial of that type. Both the derived shares and the counts
  // test for this 0.
  int32_t personId = 0;
  QString name;
  int32_t date = 0, time = 0;
  double sj = 0, cmj = 0, cmjAs = 0, elastic = 0, ljBw = 0, ljBwPercent = 0, ljBw2 = 0, ljBw2Percent = 0, ft = 0;
  QString side;  // the side's name in the language in use, made from the stored code
  QString sensor;
};

// JumpBestQueue: one row per trial, or per best trial.
struct BestRow {
  int32_t personId = 0;
  QString name, side;
  int32_t date = 0, time = 0;
  float dropHeight = 0, load = 0, hcg = 0;
  uint16_t tc = 0, tf = 0;
  float power = 0;
};

// Gives null for types that have no summary column, and for load jumps of any kind other than 1 or
// 2. buildSummary tries a throwaway row with this to skip such trials.
double* columnOf(SummaryRow& row, const JumpListRow& trial) {
  switch (trial.jumpTypeCode) {
    case SJ: return &row.sj;
    case CMJ: return &row.cmj;
    case CMJas: return &row.cmjAs;
    case LJ: return trial.loadJumpKind == 1 ? &row.ljBw : trial.loadJumpKind == 2 ? &row.ljBw2 : nullptr;
    default: return nullptr;
  }
}

class Builder {
 public:
  explicit Builder(const JumpBuildInput& input) : in_(input) {}

  // Builds the kind's tables in one pass and reports the outcome in result_. Only None gives no
  // labels, and it returns result_ without opening anything.
  JumpBuildResult run() {
    const std::vector<const char*> labels = tablesOfKind();
    if (labels.empty()) return result_;
    for (const char* label : labels) {
      TableAccess& t = TableAccess::of(QString::fromLatin1(label));
      if (!t.open()) return fail(t);
      opened_.push_back(&t);
    }
    TableAccess& first = *opened_.front();
    // The transaction is begun on the first opened table only.
    if (!first.beginTransaction(Prompting::Silent)) return closeAll(fail(first));
    bool ok = true;
    // `ok &&` stops the emptying at the first table that fails, and then build is not run.
    for (TableAccess* t : opened_) ok = ok && emptyWorkTable(*t);
    if (ok) ok = build();
    // A commit that fails is treated like a failed build. The error text comes from the first
    // table that has a nonzero error code, or from the first table when none has one.
    if (!ok || !first.commit()) {
      first.rollback();
      for (TableAccess* t : opened_)
        if (t->errorCode() != 0) return closeAll(fail(*t));
      return closeAll(fail(first));
    }
    result_.written = true;
    return closeAll(result_);
  }

 private:
  // The order matters: for kinds 3 and 5, opened_[0] must be JumpRep3a and opened_[1] JumpRep3b,
  // as addRebound, addSeries and copyJump index them that way.
  std::vector<const char*> tablesOfKind() const {
    switch (in_.kind) {
      case JumpReportKind::SingleJumps: return {"JumpRep1"};
      case JumpReportKind::DropJumps:
      case JumpReportKind::LoadJumps: return {"JumpRep2"};
      case JumpReportKind::ReboundJumps:
      case JumpReportKind::Series: return {"JumpRep3a", "JumpRep3b"};
      case JumpReportKind::None: break;
    }
    return {};
  }

  JumpBuildResult fail(const TableAccess& t) {
    result_.written = false;
    result_.error = t.errorText();
    return result_;
  }
  JumpBuildResult closeAll(JumpBuildResult result) {
    for (TableAccess* t : opened_) t->close();
    opened_.clear();
    return result;
  }

  bool build() {
    switch (in_.kind) {
      case JumpReportKind::SingleJumps: return buildSummary();
      case JumpReportKind::DropJumps: return buildBest(false);
      case JumpReportKind::LoadJumps: return buildBest(true);
      case JumpReportKind::ReboundJumps:
      case JumpReportKind::Series: return buildTests();
      case JumpReportKind::None: break;
    }
    return true;
  }

  // ---- kind 1 ---------------------------------------------------------------------------------

  bool buildSummary() {
    std::vector<SummaryRow> queue;
    for (const JumpListRow& trial : in_.rows) {
      if (!trial.mark) continue;
      SummaryRow probe;
      if (!columnOf(probe, trial)) continue;
      const bool loadJump = trial.jumpTypeCode == LJ;
      const QString& side = trial.side;
      bool matched = false;
      // The height is read as the decimal it was stored for, before any comparison or division.
      const double hcg = storedDecimal(trial.hcg);
      // With bestTrialOnly, a trial joins a row with the same person and date. Other types must
      // also match the side, but a load jump joins a row of any side.
      if (in_.bestTrialOnly) {
        for (SummaryRow& row : queue) {
          if (row.personId != trial.personId || row.date != trial.date) continue;
          if (!loadJump && row.side != side) continue;
          matched = true;
          double* value = columnOf(row, trial);
          // Only a higher height replaces the column value. For example, SJ 30.0 followed by SJ
          // 32.5 leaves sj at 32.5, and that trial's time and sensor, since the trial is not a
          // load jump.
          if (*value < hcg) {
            *value = hcg;
            if (!loadJump) {
              row.time = trial.time;
              row.sensor = trial.sensor;
            }
            break;
          }
        }
      }
      // Without bestTrialOnly every trial opens its own row, so each row then holds a single
      // height column.
      if (matched) continue;
      SummaryRow row;
      row.personId = trial.personId;
      row.name = trial.name;
      row.date = trial.date;
      row.time = trial.time;
      row.side = side;
      row.sensor = trial.sensor;
      *columnOf(row, trial) = hcg;
      queue.push_back(row);
    }
    for (SummaryRow& row : queue) {
      if (row.sj != 0 && row.cmj != 0) {
        // Elastic and FT need both the SJ and the CMJ height. For example, SJ 30 and CMJ 36 give
        // (36 − 30) × 100 / 36 = 16.67.
        row.elastic = (row.cmj - row.sj) * 100.0 / row.cmj;
        row.ft = fastTwitchShare(row);
      }
      if (row.sj != 0) {
        // Load-jump shares are taken against SJ: for example, ljBw 24 with SJ 30 gives 80.
        if (row.ljBw != 0) row.ljBwPercent = row.ljBw * 100.0 / row.sj;
        if (row.ljBw2 != 0) row.ljBw2Percent = row.ljBw2 * 100.0 / row.sj;
      }
    }
    TableAccess& rep = *opened_.front();
    JumpSummaryCounts& n = result_.counts;
    // The counts are reset here, then each row adds one for every column it fills.
    n = {};
    for (const SummaryRow& row : queue) {
      Record& r = rep.record();
      report_selection::copyPersonHeader(r, {.name = row.name, .date = row.date, .time = row.time});
      r.setText(rep.field(u"JMPR1:SIDE"), row.side);
      r.set(u"JMPR1:HCGSJ", row.sj);
      r.set(u"JMPR1:HCGCMJ", row.cmj);
      r.set(u"JMPR1:HCGCMJAS", row.cmjAs);
      r.set(u"JMPR1:ELASTIC", row.elastic);
      r.set(u"JMPR1:HCGLJBW", row.ljBw);
      r.set(u"JMPR1:BWPERCENT", row.ljBwPercent);
      r.set(u"JMPR1:HCGLJBW2", row.ljBw2);
      r.set(u"JMPR1:BW2PERCENT", row.ljBw2Percent);
      r.set(u"JMPR1:FT", row.ft);
      r.setText(rep.field(u"JMPR1:SENSORTYPE"), row.sensor);
      n.sj += row.sj != 0;
      n.cmj += row.cmj != 0;
      n.cmjAs += row.cmjAs != 0;
      n.ljBw += row.ljBw != 0;
      n.ljBw2 += row.ljBw2 != 0;
      n.ft += row.ft != 0;
      // A failed insert returns false, which makes run roll the whole transaction back.
      if (!rep.insert(Prompting::Silent)) return false;
    }
    return true;
  }

  // The estimate from the person's first listed test. No age factor (-1), like a missing age or
  // sex, gives 0: never a share printed without its sign, nor counted into the average.
  double fastTwitchShare(const SummaryRow& row) const {
    // Facts are kept in read order, so the first entry for the person belongs to the first of
    // their listed tests.
    for (const PersonFactsRow& facts : in_.facts) {
      if (facts.personId != row.personId) continue;
      if (facts.age == 0 || facts.sex == 0) return 0;
      const float ft = EstimateFTPercent(facts.sex, facts.trainingFlag, facts.age, float(row.sj), float(row.cmj));
      return ft < 0 ? 0 : ft;
    }
    return 0;
  }

  // ---- kinds 2 and 4 --------------------------------------------------------------------------

  bool buildBest(bool loadJumps) {
    std::vector<BestRow> queue;
    // Load jumps are always merged, and drop jumps only with bestTrialOnly. Load jumps match on
    // person, date and load; drop jumps match on person, date, drop height and side.
    const bool merge = loadJumps || in_.bestTrialOnly;
    for (const JumpListRow& trial : in_.rows) {
      if (!trial.mark) continue;
      BestRow* same = nullptr;
      if (merge) {
        for (BestRow& row : queue) {
          const bool match = row.personId == trial.personId && row.date == trial.date &&
                             (loadJumps ? row.load == trial.load
                                        : row.dropHeight == trial.dropHeight && row.side == trial.side);
          if (match) {
            same = &row;
            break;
          }
        }
      }
      if (same) {
        // A strictly greater height is needed, so a tie keeps the earlier trial. A load jump takes
        // over only hcg and tf.
        if (trial.hcg > same->hcg) {
          same->hcg = trial.hcg;
          same->tf = trial.tf;
          if (!loadJumps) {
            same->tc = trial.tc;
            same->power = trial.power;
          }
        }
        continue;
      }
      BestRow row;
      row.personId = trial.personId;
      row.name = trial.name;
      row.date = trial.date;
      row.time = trial.time;
      row.hcg = trial.hcg;
      row.tf = trial.tf;
      if (loadJumps) {
        row.load = trial.load;
      } else {
        row.side = trial.side;
        row.dropHeight = trial.dropHeight;
        row.tc = trial.tc;
        row.power = trial.power;
      }
      queue.push_back(row);
    }
    TableAccess& rep = *opened_.front();
    // A group number goes up whenever the person or date differs from the previous queue row. For
    // example, rows of A on day 1, A on day 1 and then B on day 1 get groups 1, 1 and 2;
    // loadJumpsToText starts its "Name:" lines where this number changes.
    int32_t group = 0;
    const BestRow* before = nullptr;
    for (const BestRow& row : queue) {
      if (!before || before->personId != row.personId || before->date != row.date) ++group;
      before = &row;
      Record& r = rep.record();
      // The test number column numbers the groups.
      report_selection::copyPersonHeader(r, {group, row.name, row.date, row.time});
      r.setText(rep.field(u"JMPR2:SIDE"), row.side);
      r.set(u"JMPR2:LOAD", row.load);
      r.set(u"JMPR2:DROPHEIGHT", row.dropHeight);
      r.set(u"JMPR2:HCG", row.hcg);
      r.set(u"JMPR2:TC", row.tc);
      r.set(u"JMPR2:TF", row.tf);
      r.set(u"JMPR2:POWER", row.power);
      if (!rep.insert(Prompting::Silent)) return false;
    }
    return true;
  }

  // ---- kinds 3 and 5 --------------------------------------------------------------------------

  bool buildTests() {
    TableAccess& tests = TableAccess::of(u"JumpTest1");
    TableAccess& jumps = TableAccess::of(u"JumpTest2");
    // These are the stored test tables, opened next to the report tables and closed again on every
    // path out.
    if (!tests.open()) return false;
    if (!jumps.open()) {
      tests.close();
      return false;
    }
    bool ok = true;
    for (const JumpListRow& trial : in_.rows) {
      if (!trial.mark) continue;
      // The record is cleared and only the key field set, so the fetch looks up the test by
      // KeyTestNo alone.
      tests.record().clear();
      tests.record().set(u"JUMP1:TESTNO", trial.testNo);
      if (!tests.fetch(tests.key(u"JUMP1:KeyTestNo"))) {
        // A listed test that is no longer stored is noted in `gone` and skipped, and does not fail
        // the build.
        result_.gone.push_back(trial.testNo);
        continue;
      }
      // The first failed insert stops the loop, and the tables are still closed.
      ok = in_.kind == JumpReportKind::ReboundJumps ? addRebound(trial, tests, jumps) : addSeries(trial, tests, jumps);
      if (!ok) break;
    }
    jumps.close();
    tests.close();
    return ok;
  }

  // The test number and name come from the list row, while the date and time come from the test
  // just fetched.
  void fillTestRow(Record& r, const JumpListRow& trial, const Record& test) {
    report_selection::copyPersonHeader(
        r, {trial.testNo, trial.name, test.get<int32_t>(u"JUMP1:DATE"), test.get<int32_t>(u"JUMP1:TIME")});
    r.set(u"JMPR3A:TESTDURATION", test.get<double>(u"JUMP1:TESTDURATION"));
    r.set(u"JMPR3A:NOOFJUMPS", test.get<uint16_t>(u"JUMP1:NOOFJUMPS"));
    r.set(u"JMPR3A:AVGPOWER", test.get<double>(u"JUMP1:AVGPOWER"));
    r.set(u"JMPR3A:STIFFNESS", test.get<double>(u"JUMP1:STIFFNESS"));
  }

  // The jump (test, number) copied into JumpRep3b: its height and power as stored, each rounded
  // once where it is printed (two places in the report, one in the text export), its time with
  // the two places every reader prints; its time and height as stored, or nothing when it is not
  // stored.
  struct CopiedJump {
    float time = 0, hcg = 0;
  };
  // Fetches the jump by test and number and copies it into JumpRep3b, through opened_[1]. The
  // insert's outcome goes to `ok`, and the copied values are returned even when it failed, so
  // callers check `ok` first.
  std::optional<CopiedJump> copyJump(TableAccess& jumps, int32_t testNo, int jumpNo, bool& ok) {
    jumps.record().clear();
    jumps.record().set(u"JUMP2:TESTNO", testNo);
    jumps.record().set(u"JUMP2:JUMPNO", int16_t(jumpNo));
    if (!jumps.fetch(jumps.key(u"JUMP2:KeyTestNo"))) return std::nullopt;
    const Record& j = jumps.record();
    TableAccess& rep = *opened_[1];
    Record& r = rep.record();
    r.clear();
    r.set(u"JMPR3B:TESTNO", testNo);
    r.set(u"JMPR3B:JUMPNO", int16_t(jumpNo));
    const CopiedJump copied{j.get<float>(u"JUMP2:JUMPTIME"), j.get<float>(u"JUMP2:HCG")};
    r.set(u"JMPR3B:JUMPTIME", copied.time);
    r.set(u"JMPR3B:HCG", copied.hcg);
    r.set(u"JMPR3B:TC", j.get<uint16_t>(u"JUMP2:TC"));
    r.set(u"JMPR3B:TF", j.get<uint16_t>(u"JUMP2:TF"));
    r.set(u"JMPR3B:POWER", j.get<float>(u"JUMP2:POWER"));
    ok = rep.insert(Prompting::Silent);
    return copied;
  }

  // The greatest counter-movement jump above 1.0 cm of the same person earlier on the same day, as
  // stored.
  static std::optional<float> referenceJump(TableAccess& tests, int32_t personId, int32_t date, int32_t time) {
    Record& r = tests.record();
    r.clear();
    r.set(u"JUMP1:ATHID", personId);
    r.set(u"JUMP1:JUMPTYPE", int16_t(CMJ));
    r.set(u"JUMP1:DATE", date);
    tests.setPosition(tests.key(u"JUMP1:KeyAthId"));
    std::optional<float> best;
    while (tests.next()) {
      if (r.get<int32_t>(u"JUMP1:ATHID") != personId || r.get<int16_t>(u"JUMP1:JUMPTYPE") != CMJ ||
          r.get<int32_t>(u"JUMP1:DATE") != date)
        break;
      const float hcg = r.get<float>(u"JUMP1:HCG");
      if (r.get<int32_t>(u"JUMP1:TIME") < time && hcg > 1.0 && (!best || hcg > *best)) best = hcg;
    }
    return best;
  }

  bool addRebound(const JumpListRow& trial, TableAccess& tests, TableAccess& jumps) {
    TableAccess& rep = *opened_[0];
    Record& row = rep.record();
    fillTestRow(row, trial, tests.record());
    // Duration, jump count and AVGHCG are read from the test before referenceJump replaces the
    // JumpTest1 record.
    const double duration = tests.record().get<double>(u"JUMP1:TESTDURATION");
    const int noOfJumps = tests.record().get<uint16_t>(u"JUMP1:NOOFJUMPS");
    row.set(u"JMPR3A:AVGHCG", tests.record().get<float>(u"JUMP1:AVGHCG"));
    const Record kept = row;
    const std::optional<float> ref = referenceJump(tests, trial.personId, kept.get<int32_t>(u"JMPR3A:DATE"),
                                                    kept.get<int32_t>(u"JMPR3A:TIME"));
    constexpr std::array<int, 4> kWindows{15, 30, 45, 60};
    // The heights as listed (tenths), each mean summed exactly on them.
    std::vector<double> effortHeights;
    std::array<std::vector<double>, 4> windowHeights;
    bool ok = true;
    // Jump 0 is included here, although effort uses only jumps 1 to 3. The loop ends at the first
    // jump number that is not stored.
    for (int n = 0; n <= noOfJumps && ok; ++n) {
      const std::optional<CopiedJump> jump = copyJump(jumps, trial.testNo, n, ok);
      if (!jump) break;
      const double hcg = ratingTenths(jump->hcg), time = ratingTenths(jump->time);
      if (n >= 1 && n <= 3) effortHeights.push_back(hcg);
      for (size_t w = 0; w < kWindows.size(); ++w)
        if (time >= 0 && time <= kWindows[w]) windowHeights[w].push_back(hcg);
    }
    if (!ok) return false;
    // The report row is set back to the copy taken before the jump loop.
    row = kept;
    const tables::FieldDef* endurance = rep.field(u"JMPR3A:SPEEDENDURANCE");
    if (ref) {
      // The reference height is printed as it was shown; the ratings divide by the decimal it was
      // stored for, as the heights are read: 20.4 cm jumps against 19.2 cm rate 106.25 %, where the
      // real's binary 19.2000008 would give 106.2499958.
      const double reference = storedDecimal(*ref);
      row.setText(rep.field(u"JMPR3A:REFHCMJ"), FormatByMagnitude(roundedToPlaces(reference, 1)));
      row.setText(rep.field(u"JMPR3A:EFFORT"),
                  effortHeights.empty() ? kNotAvailable : percentText(meanOfDecimals(effortHeights) * 100.0 / reference));
      for (size_t w = 0; w < kWindows.size(); ++w) {
        // A window is rated only when the test lasted at least its seconds and it holds at least
        // one jump. For example, a 40 s test shows 15 s and 30 s, and n/a for 45 s and 60 s.
        const bool shown = duration >= kWindows[w] && !windowHeights[w].empty();
        row.setText(endurance, shown ? percentText(meanOfDecimals(windowHeights[w]) * 100.0 / reference) : kNotAvailable,
                    int(w));
      }
    } else {
      row.setText(rep.field(u"JMPR3A:REFHCMJ"), kNotAvailable);
      row.setText(rep.field(u"JMPR3A:EFFORT"), kNotAvailable);
      // Without a reference jump, all five endurance entries and the fatigue field read n/a.
      for (int e = 0; e < 5; ++e) row.setText(endurance, kNotAvailable, e);
      row.setText(rep.field(u"JMPR3A:FATIGUE"), kNotAvailable);
    }
    return rep.insert(Prompting::Silent);
  }

  bool addSeries(const JumpListRow& trial, TableAccess& tests, TableAccess& jumps) {
    TableAccess& rep = *opened_[0];
    Record& row = rep.record();
    const Record& test = tests.record();
    fillTestRow(row, trial, test);
    // The description is cut to 30 characters, as in the list.
    row.setText(rep.field(u"JMPR3A:DESCRIPTION"), test.text(tests.field(u"JUMP1:JUMPDESCR")).left(30));
    row.set(u"JMPR3A:FEEDBACKLEVEL",
            feedbackTarget(test.get<double>(u"JUMP1:FEEDBACKBASE"), test.get<double>(u"JUMP1:FEEDBACKPERCENT")));
    const int noOfJumps = test.get<uint16_t>(u"JUMP1:NOOFJUMPS");
    const Record kept = row;
    std::vector<double> heights;
    bool ok = true;
    // A series counts its jumps from 1, not from 0 as the rebound loop does.
    for (int n = 1; n <= noOfJumps && ok; ++n) {
      const std::optional<CopiedJump> jump = copyJump(jumps, trial.testNo, n, ok);
      if (!jump) break;
      heights.push_back(roundedToPlaces(storedDecimal(jump->hcg), 2));  // the heights with the places the report prints
    }
    if (!ok) return false;
    row = kept;
    // AVGHCG is the mean of the heights at two places, not the stored JUMP1:AVGHCG value that
    // rebound tests copy.
    row.set(u"JMPR3A:AVGHCG", meanOfDecimals(heights));
    return rep.insert(Prompting::Silent);
  }

  const JumpBuildInput& in_;
  JumpBuildResult result_;
  std::vector<TableAccess*> opened_;
};

}  // namespace

// A new Builder for each call starts with an empty result and no open tables.
JumpBuildResult BuildJumpReports(const JumpBuildInput& input) { return Builder(input).run(); }

}  // namespace kinovar::reports_strength_jump
