/*
 * Turns each force-velocity set in MaxPowRep1a into a training program for one of five targets,
 * then prints it. BuildBioFeedbackProgram rewrites BioFeedback1 with a header row per set and
 * BioFeedback2 with that set's loads. The loads come from bioFeedbackLoads, which scans the
 * velocity upward in kVelocityStep steps. The scan stops at the force zero that
 * BioFeedbackVelocityLimit finds, or where the load falls below the target's 1RM band.
 * BiofeedbackReport prints both tables joined on the set number.
 */
#include "reports_strength_jump/biofeedback.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/latin1.h"
#include "numeric/load_share.h"
#include "report/row_source.h"
#include "reports_strength_jump/jump_codes.h"
#include "shell/global_data.h"
#include "tables/record.h"
#include "tables/table_access.h"
#include "translation/tp_str.h"

namespace kinovar::reports_strength_jump {

using report::Align;
using report::ReportLayout;
using report::ReportOutcome;
using tables::Prompting;
using tables::Record;
using tables::TableAccess;

namespace {

// The order must match the radio captions, because target n reads entry n - 1. For example,
// Hypertrophy keeps loads at 70 to 90% of the 1RM and gives a power band of 75 to 85% of the
// fitted power.
constexpr std::array<TrainingTarget, kTrainingTargets> kTargets{{
    {"Maximal strength", 90, 100, 90, 100},
    {"Speed/strength", 20, 70, 90, 100},
    {"Hypertrophy", 70, 90, 75, 85},
    {"Speed/endurance", 30, 50, 80, 90},
    {"Muscle endurance", 30, 70, 70, 85},
}};

constexpr int kVelocitySteps = 500;  // up to 5.0 m/s
// 500 steps of 0.01 m/s make the 5.0 m/s ceiling of the scan.
constexpr double kTopVelocity = kVelocitySteps * kVelocityStep;

// Elements 0, 1 and 2 of the POWREP1A array field are read as c0, c1 and c2.
Coefficients coefficients(const Record& r, const char* field) {
  const QString label = latin1("POWREP1A:") + QLatin1StringView(field);
  return {r.get<double>(label, 0), r.get<double>(label, 1), r.get<double>(label, 2)};
}

}  // namespace

const TrainingTarget* trainingTarget(int target) {
  // Any target outside 1..5, including 0 for nothing chosen, gives nullptr.
  return target >= 1 && target <= kTrainingTargets ? &kTargets[size_t(target - 1)] : nullptr;
}

double BioFeedbackVelocityLimit(const Coefficients& force) {
  const auto [c0, c1, c2] = force;
  const double noZero = c0 > 0 ? kTopVelocity : 0.0;
  if (c2 == 0) {
    if (c1 == 0) return noZero;
    // Worked example for a line: c0 = 600, c1 = -200 gives a zero at 3.0 m/s.
    return -c0 / c1;
  }
  const double discriminant = c1 * c1 - 4 * c2 * c0;
  // The negated test also sends a NaN discriminant to the no-zero case.
  if (!(discriminant >= 0)) return noZero;
  // The roots without the cancellation of -p/2 +- sqrt(p^2/4 - q): a parabola that is nearly a
  // line (every two-test set) has a huge p, and the near root would lose most of its digits.
  const double q = -0.5 * (c1 + std::copysign(std::sqrt(discriminant), c1));
  // far and near use the identity that the two roots multiply to c0 / c2. For 600 - 200v - 10v²: q
  // = 226.49, far = -22.65 and near = 2.649.
  const double far = q / c2;
  const double near = q == 0 ? 0.0 : c0 / q;
  // Picks the root on the side where the force first reaches zero; in the example above (c2 < 0)
  // the result is 2.649.
  return c2 > 0 ? std::min(far, near) : std::max(far, near);
}

std::vector<BioFeedbackLoad> bioFeedbackLoads(const BioFeedbackSet& set, const TrainingTarget& target) {
  std::vector<BioFeedbackLoad> loads;
  // A zero 1RM would make every percentage a division by zero, so the set gets no loads.
  if (set.oneRm == 0) return loads;
  const double limit = BioFeedbackVelocityLimit(set.force);
  for (int k = 0; k <= kVelocitySteps; ++k) {
    const double v = k * kVelocityStep;  // from the step count: a running sum drifts off the band edges
    const double load = fitValue(set.load, v);
    // The check comes after the load is fitted, so the loop stops at the first velocity at or past
    // the zero-force point without keeping that load.
    if (v >= limit) break;
    const double percent = load / set.oneRm * 100.0;
    // A load below the band ends the scan, while a load above it is only skipped. The scan
    // therefore relies on the load falling as the velocity rises. With a 1RM of 100 and
    // Hypertrophy: 95 is skipped, 80 is kept, and 65 stops the scan.
    if (percent < target.oneRmLow) break;
    if (percent > target.oneRmHigh) continue;
    // The fitted force times the velocity gives the predicted power; the target scales it. For
    // example, 500 W with Hypertrophy becomes 375 to 425 W.
    const double power = fitValue(set.force, v) * v;
    loads.push_back({v, load, load - set.bodyWeightPart, percent, power * target.powerLow / 100.0,
                     power * target.powerHigh / 100.0});
  }
  return loads;
}

WorkTableOutcome BuildBioFeedbackProgram(int target) {
  const TrainingTarget* chosen = trainingTarget(target);
  // out[0] and out[1] follow the order of the names: BioFeedback1 and then BioFeedback2.
  return rewriteWorkTables({"BioFeedback1", "BioFeedback2"}, [&](std::vector<TableAccess*>& out) {
    // An unknown target counts as success with both tables left empty.
    if (!chosen) return true;
    TableAccess& sets = TableAccess::of(u"MaxPowRep1a");
    if (!sets.open()) return false;
    const QString targetText = translated(chosen->text);
    bool ok = true;
    // Each MaxPowRep1a row is visited in set-number order. Returning false from the callback stops
    // the scan, and ok records which insert failed.
    const bool read = sets.scanInOrder(sets.key(u"POWREP1A:KeySetNo"), 0, [&](Record& r) {
      const int32_t setNo = r.get<int32_t>(u"POWREP1A:SETNO");
      Record& head = out[0]->record();
      // Clearing first keeps fields of the previous set out of this header row.
      head.clear();
      head.set(u"BIO1:SETNO", setNo);
      head.setText(out[0]->field(u"BIO1:TARGET"), targetText);
      for (const char* name : {"TESTTYPE", "SIDE", "NAME", "MACHINE"})
        head.setText(out[0]->field(latin1("BIO1:") + QLatin1StringView(name)), r.text(sets.field(latin1("POWREP1A:") + QLatin1StringView(name))));
      head.set(u"BIO1:DATE", r.get<int32_t>(u"POWREP1A:DATE"));
      head.set(u"BIO1:ATHLETEID", r.get<int32_t>(u"POWREP1A:ATHLETEID"));
      head.set(u"BIO1:MACHINEID", r.get<int32_t>(u"POWREP1A:MACHINEID"));
      head.set(u"BIO1:ONERM", r.get<float>(u"POWREP1A:ONERM1"));
      head.set(u"BIO1:ONERMEXTERNAL", r.get<float>(u"POWREP1A:ONERM1EXTERNAL"));
      // The header row goes in before its loads. A failed insert stops the whole scan.
      if (!(ok = out[0]->insert(Prompting::Silent))) return false;
      const BioFeedbackSet set{coefficients(r, "LOADCOEFFS"), coefficients(r, "FORCECOEFFS"),
                               r.get<double>(u"POWREP1A:ONERM1"),  // the decimal stored, as the header prints it
                               loadShare(0.0F, r.get<float>(u"POWREP1A:BW"), r.get<float>(u"POWREP1A:PERCENTBW")).share};
      for (const BioFeedbackLoad& load : bioFeedbackLoads(set, *chosen)) {
        Record& row = out[1]->record();
        row.clear();
        row.set(u"BIO2:SETNO", setNo);
        row.set(u"BIO2:EXTLOAD", load.externalLoad);
        row.set(u"BIO2:LOAD", load.load);
        row.set(u"BIO2:ONERMPERCENT", load.oneRmPercent);
        row.set(u"BIO2:POWERLO", load.powerLow);
        row.set(u"BIO2:POWERHI", load.powerHigh);
        if (!(ok = out[1]->insert(Prompting::Silent))) return false;
      }
      return true;
    });
    // Closes on every path. The build succeeds only if the scan finished and every insert worked.
    sets.close();
    return read && ok;
  });
}

ReportLayout bioFeedbackLayout(const QString& loadUnitText) {
  using namespace report;
  ReportLayout layout;
  layout.title = latin1("Biofeedback training program");
  layout.pageHeader = band(12, {text({0, 0, 180, 8}, layout.title).withFont(boldFont(14))});
  const auto unit = [](double x, double y) { return field({x, y, 10, 5}, latin1("LOC:LOADUNIT"), latin1("@s5")); };
  const auto heading = [](const QRectF& rect, const char* title) {
    return text(rect, latin1(title)).withFont(boldFont(8)).aligned(Align::Right);
  };
  // The 46-high header also carries the column captions at y 33 and the rule at y 40, so each set
  // reprints them.
  Band header = band(46, {text({0, 0, 30, 5}, latin1("Name:")), field({31, 0, 70, 5}, latin1("BIO1:NAME"), latin1("@s30")),
                          text({110, 0, 15, 5}, latin1("Date:")), field({126, 0, 25, 5}, latin1("BIO1:DATE"), latin1("@D6")),
                          text({0, 5, 30, 5}, latin1("Exercise:")), field({31, 5, 70, 5}, latin1("BIO1:MACHINE"), latin1("@s30")),
                          text({0, 10, 30, 5}, latin1("Side:")), field({31, 10, 50, 5}, latin1("BIO1:SIDE"), latin1("@s20")),
                          text({0, 15, 30, 5}, latin1("Test type:")), field({31, 15, 50, 5}, latin1("BIO1:TESTTYPE"), latin1("@s20")),
                          text({0, 20, 30, 5}, latin1("Target:")), field({31, 20, 70, 5}, latin1("BIO1:TARGET"), latin1("@s30")),
                          text({0, 25, 30, 5}, latin1("1RM:")), field({31, 25, 15, 5}, latin1("BIO1:ONERM"), latin1("@n5.1")),
                          unit(47, 25), text({80, 25, 45, 5}, latin1("1RM, External load:")),
                          field({126, 25, 15, 5}, latin1("BIO1:ONERMEXTERNAL"), latin1("@n-6.1")), unit(142, 25),
                          heading({0, 33, 20, 5}, "% of 1RM"), heading({22, 33, 30, 5}, "Total load"),
                          heading({54, 33, 32, 5}, "External load"),
                          text({95, 33, 70, 5}, latin1("Biofeedback power range")).withFont(boldFont(8)).aligned(Align::Center),
                          line(0, 40, 180, 40)});
  // Groups change with BIO1:SETNO; the second band prints a centred "--o--" after each set's
  // loads.
  layout.groups.push_back(group(latin1("BIO1:SETNO"), header, band(8, {text({0, 1, 180, 5}, latin1("--o--")).aligned(Align::Center)})));
  // The external load can fall below 0 when the body weight counts into the load.
  layout.detail = band(5, {field({0, 0, 20, 5}, latin1("BIO2:ONERMPERCENT"), latin1("@n5.1")),
                           field({22, 0, 18, 5}, latin1("BIO2:LOAD"), latin1("@n5.1")), unit(41, 0),
                           field({54, 0, 20, 5}, latin1("BIO2:EXTLOAD"), latin1("@n-5.1")), unit(75, 0),
                           field({95, 0, 25, 5}, latin1("BIO2:POWERLO"), latin1("@n8.2")), text({121, 0, 5, 5}, latin1("W")),
                           field({130, 0, 25, 5}, latin1("BIO2:POWERHI"), latin1("@n8.2")), text({156, 0, 5, 5}, latin1("W"))});
  // Fills LOC:LOADUNIT, which every unit field beside a load prints.
  layout.variables.insert(latin1("LOC:LOADUNIT"), loadUnitText);
  return layout;
}

ReportOutcome BiofeedbackReport(QWidget* parent) {
  using namespace report;
  // BioFeedback1 is read by set number, and BioFeedback2 rows are joined on BIO2:SETNO.
  auto rows = std::make_unique<TableRows>(
      TableOrder{latin1("BioFeedback1"), latin1("BIO1:KeySetNo")},
      std::vector<JoinedTable>{{latin1("BioFeedback2"), latin1("BIO2:KeySetNo"), {{latin1("BIO1:SETNO"), latin1("BIO2:SETNO")}}, true}});
  return ReportRun(latin1("BiofeedbackReport"), bioFeedbackLayout(glo().loadUnitText), std::move(rows)).run(parent);
}

}  // namespace kinovar::reports_strength_jump
