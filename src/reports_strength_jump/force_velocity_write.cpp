// ForceVelocityAnalysis: the tests of each set read by number, fitted, and written with the
// set's descriptive fields (from its last test) into MaxPowRep1a and MaxPowRep1b.
#include <array>
#include <optional>

#include "core/decimal_rounding.h"
#include "numeric/load_share.h"
#include "numeric/person_maths.h"
#include "reports_strength_jump/force_velocity.h"
#include "reports_strength_jump/work_table_write.h"
#include "shell/fixed_texts.h"
#include "shell/global_data.h"
#include "tables/record.h"
#include "tables/table_access.h"

namespace kinovar::reports_strength_jump {

namespace {

using tables::Prompting;
using tables::Record;
using tables::TableAccess;

// The exercise's name, or its standard exercise's when it has one (an id above 1).
QString exerciseName(int32_t machineId) {
  // Gives an empty name when MACHINE cannot be opened or has no row for the id. In that case
  // standardId stays 0.
  TableAccess& machines = TableAccess::of(u"MACHINE");
  QString name;
  int32_t standardId = 0;
  if (machines.open()) {
    if (readByKey(machines, "MAC:MACHINEID", "MAC:MachineIdKey", machineId)) {
      name = machines.record().text(machines.field(u"MAC:MACHINE"));
      standardId = machines.record().get<int32_t>(u"MAC:STDMACHINEID");
    }
    machines.close();
  }
  // Ids of 1 or below keep the exercise's own name. If the standard lookup fails, that name is
  // kept as well.
  if (standardId <= 1) return name;
  TableAccess& standard = TableAccess::of(u"STDMachine");
  if (standard.open()) {
    if (readByKey(standard, "STDMAC1:STDMACHINEID", "STDMAC1:KeySTDMachineId", standardId))
      name = standard.record().text(standard.field(u"STDMAC1:MACHINE"));
    standard.close();
  }
  return name;
}

QString personName(int32_t personId) {
  TableAccess& persons = TableAccess::of(u"ATHLETE");
  QString name;
  if (persons.open()) {
    // An id with no ATHLETE row gives an empty name.
    if (readByKey(persons, "ATH:ATHID", "ATH:AthIdCodeKey", personId)) name = persons.record().text(persons.field(u"ATH:ATHNAME"));
    persons.close();
  }
  return name;
}

double bodyWeightPart(const Record& test) {
  // Takes the share of the body weight counted into the lift from the test's TES:BODYWEIGHT and
  // TES:PERCENTBW.
  return loadShare(0.0F, test.get<float>(u"TES:BODYWEIGHT"), test.get<float>(u"TES:PERCENTBW")).share;
}

bool addTestRow(TableAccess& rep, int32_t setNo, const Record& test, int16_t loadUnit) {
  Record& r = rep.record();
  r.clear();
  r.set(u"POWREP1B:SETNO", setNo);
  const float load = test.get<float>(u"TES:LOAD");
  // TES:LOAD is stored in kilograms and written in the display unit.
  r.set(u"POWREP1B:LOAD", keptReal(ConvertLoad(kLoadFromKilograms, load, loadUnit)));
  r.set(u"POWREP1B:EXTERNALLOAD",
        keptReal(ConvertLoad(kLoadFromKilograms, storedDecimal(load) - bodyWeightPart(test), loadUnit)));
  r.set(u"POWREP1B:TIME", test.get<int32_t>(u"TES:TIME"));
  // Pairs of MaxPowRep1b suffix and TESTDATA suffix. These are forces, powers, velocities,
  // displacements and times, so they are copied without any unit conversion.
  static constexpr std::array<std::pair<const char*, const char*>, 12> kCopied{{
      {"POWER", "AVGP"}, {"FORCE", "AVGF"}, {"DISPLACEMENT", "DISPLACEMENT"}, {"VELOCITY", "AVGV"},
      {"PEAKVEL", "PEAKVEL"}, {"TTOPEAKVEL", "TIMETOPEAKVEL"}, {"TIMECON", "TIMECON"}, {"TIMEECC", "TIMEECC"},
      {"DISPLECC", "DISPLECC"}, {"POWERECC", "AVGPECC"}, {"VELECC", "AVGVECC"}, {"FORCEECC", "AVGFECC"}}};
  for (const auto& [to, from] : kCopied)
    r.set(rep.field(QStringLiteral("POWREP1B:") + QLatin1StringView(to)),
          test.get<float>(QStringLiteral("TES:") + QLatin1StringView(from)));
  // A false return makes ForceVelocityAnalysis stop writing.
  return rep.insert(Prompting::Silent);
}

void setCoefficients(Record& r, const char* field, const Coefficients& c, double scale = 1.0) {
  const QString label = QStringLiteral("POWREP1A:") + QLatin1StringView(field);
  // Writes elements 0 to 2 of the array field, each multiplied by scale.
  for (int i = 0; i < 3; ++i) r.set(label, c[size_t(i)] * scale, i);
}

bool addSetRow(TableAccess& rep, int32_t setNo, const Record& last, const ForceVelocityFit& fit, int16_t loadUnit) {
  Record& r = rep.record();
  r.clear();
  r.set(u"POWREP1A:SETNO", setNo);
  // The type and side codes of the set's last test are stored as their display names.
  r.setText(rep.field(u"POWREP1A:TESTTYPE"), LoadTestTypeNames(last.get<int16_t>(u"TES:TESTTYPE")));
  r.setText(rep.field(u"POWREP1A:SIDE"), SideNames(last.get<int16_t>(u"TES:SIDE")));
  r.set(u"POWREP1A:DATE", last.get<int32_t>(u"TES:DATE"));
  const int32_t personId = last.get<int32_t>(u"TES:ATHLETEID");
  r.set(u"POWREP1A:ATHLETEID", personId);
  r.setText(rep.field(u"POWREP1A:NAME"), personName(personId));
  const int32_t machineId = last.get<int32_t>(u"TES:MACHINEID");
  r.set(u"POWREP1A:MACHINEID", machineId);
  r.setText(rep.field(u"POWREP1A:MACHINE"), exerciseName(machineId));
  r.set(u"POWREP1A:PERCENTBW", last.get<float>(u"TES:PERCENTBW"));

  // Loads go into the display unit; forces, powers, velocities and ratios stay as they are.
  // A fit's load coefficients scale with the load: one kilogram in the display unit.
  const double unit = ConvertLoad(kLoadFromKilograms, 1.0, loadUnit);
  const double bw = last.get<double>(u"TES:BODYWEIGHT");
  const double bwl = bodyWeightPart(last);
  r.set(u"POWREP1A:BW", keptReal(ConvertLoad(kLoadFromKilograms, bw, loadUnit)));
  setCoefficients(r, "FORCECOEFFS", fit.force);
  r.set(u"POWREP1A:FORCECORRELCOEFF", fit.forceR);
  setCoefficients(r, "LOADCOEFFS", fit.load, unit);
  r.set(u"POWREP1A:LOADCORRELCOEFF", fit.loadR);
  setCoefficients(r, "FORCECOEFFS2", fit.force2);
  r.set(u"POWREP1A:FORCECORRELCOEFF2", fit.force2R);
  setCoefficients(r, "LOADCOEFFS2", fit.load2, unit);
  r.set(u"POWREP1A:LOADCORRELCOEFF2", fit.load2R);
  // The second velocity fits are the same fits again: the extension moves only force and load.
  setCoefficients(r, "VELLOADCOEFF", fit.velocityLoad);
  setCoefficients(r, "VELLOADCOEFF2", fit.velocityLoad);
  setCoefficients(r, "VELEXTLOADCOEFF", fit.velocityExternalLoad);
  setCoefficients(r, "VELEXTLOADCOEFF2", fit.velocityExternalLoad);
  r.set(u"POWREP1A:STRSPEED", fit.strSpeed);
  // Each load field gets an EXTERNAL twin, which is the load less the body-weight part. An
  // unfitted set writes 0 there rather than a negative body-weight figure.
  const auto loadFields = [&](const char* name, double kg) {
    const QString field = QStringLiteral("POWREP1A:") + QLatin1StringView(name);
    r.set(field, keptReal(ConvertLoad(kLoadFromKilograms, kg, loadUnit)));
    r.set(field + QStringLiteral("EXTERNAL"), fit.fitted ? keptReal(ConvertLoad(kLoadFromKilograms, kg - bwl, loadUnit)) : 0.0F);
  };
  loadFields("ONERM1", fit.oneRm1);
  loadFields("ONERM2", fit.oneRm2);
  loadFields("MAXPOW1LOAD", fit.maxPower1Load);
  loadFields("MAXPOW2LOAD", fit.maxPower2Load);
  // These ratios divide kilogram figures by the unconverted TES:BODYWEIGHT.
  r.set(u"POWREP1A:ONERM1BW", ratioOrZero(fit.oneRm1, bw));
  r.set(u"POWREP1A:ONERM2BW", ratioOrZero(fit.oneRm2, bw));
  r.set(u"POWREP1A:MAXPOW1", fit.maxPower1);
  r.set(u"POWREP1A:MAXPOW2", fit.maxPower2);
  r.set(u"POWREP1A:MAXPOW1BW", ratioOrZero(fit.maxPower1, bw));
  r.set(u"POWREP1A:MAXPOW2BW", ratioOrZero(fit.maxPower2, bw));
  // Takes the coefficients by value, so the fit itself stays in kilograms.
  const auto scaled = [unit](Coefficients c) {
    for (double& v : c) v *= unit;
    return c;
  };
  // Force equations stay in newtons, while load equations show the display unit, matching the
  // stored coefficients.
  r.setText(rep.field(u"POWREP1A:EQUF1"), equationText(fit.force));
  r.setText(rep.field(u"POWREP1A:EQUF2"), equationText(fit.force2));
  r.setText(rep.field(u"POWREP1A:EQUL1"), equationText(scaled(fit.load)));
  r.setText(rep.field(u"POWREP1A:EQUL2"), equationText(scaled(fit.load2)));
  return rep.insert(Prompting::Silent);
}

}  // namespace

PowerBuildResult ForceVelocityAnalysis(const ForceVelocitySetQueue& queue) {
  PowerBuildResult result;
  const int16_t loadUnit = glo().loadUnit;
  // The lambda fills result.gone while rewriteWorkTables sets the outcome part of result.
  static_cast<WorkTableOutcome&>(result) = rewriteWorkTables({"MaxPowRep1a", "MaxPowRep1b"}, [&](std::vector<TableAccess*>& out) {
    TableAccess& tests = TableAccess::of(u"TESTDATA");
    if (!tests.open()) return false;
    bool ok = true;
    size_t i = 0;
    int32_t written = 0;  // set numbers stay without gaps when a set loses its tests
    while (ok && i < queue.size()) {
      const int32_t setNo = queue[i].setNo;
      std::vector<ForceVelocityTest> points;
      std::optional<Record> last;
      // A set's tests must be consecutive in the queue, since the inner loop ends at the first
      // different setNo.
      for (; i < queue.size() && queue[i].setNo == setNo; ++i) {
        // A test that can no longer be read is listed in gone and left out of the fit.
        if (!readByKey(tests, "TES:TESTNO", "TES:KeyTestNo", queue[i].testNo)) {
          result.gone.push_back(queue[i].testNo);
          continue;
        }
        const Record& t = tests.record();
        // The fits take each lift's figures as the decimals stored and listed.
        const double load = t.get<double>(u"TES:LOAD");
        points.push_back({t.get<double>(u"TES:AVGV"), t.get<double>(u"TES:AVGF"), load, load - bodyWeightPart(t)});
        // Copies the record, because the next read overwrites tests.record().
        last = t;
        // Test rows take the number the set will receive. If set 2 loses every test, written stays
        // 1 and set 3's rows are written as set 2.
        if (!(ok = addTestRow(*out[1], written + 1, t, loadUnit))) break;
      }
      // A set with no readable test gets no set row and uses up no number. On a failed insert the
      // outer loop ends here.
      if (!ok || !last) continue;
      ++written;
      // An unfitted analysis still writes a set row, with the fit fields left at 0.
      ok = addSetRow(*out[0], written, *last, AnalyseForceVelocitySet(points), loadUnit);
    }
    tests.close();
    return ok;
  });
  return result;
}

}  // namespace kinovar::reports_strength_jump
