/*
 * Reads rehab tests from the Rehab1 table and turns them into list rows. FillRehabTestList scans
 * the table by its date-time key, skips each record that fails the filters, builds one row per
 * remaining record through rehabTestOf and then sorts the rows; readRehabTest fetches a single
 * test by number, with or without its samples. RehabTest's accessors clamp the stored counts, so
 * reads of the sample array stay within its size. setParameterValue maps each result parameter to
 * one stored field and runs again whenever the parameter or the rows change.
 */
#include "reports_field_rehab/rehab_report_rows.h"

#include <algorithm>

#include "core/decimal_rounding.h"
#include "numeric/number_text.h"
#include "numeric/person_maths.h"
#include "platform/shown_text.h"
#include "registers/register_lookups.h"
#include "shell/fixed_texts.h"
#include "tables/record.h"
#include "tables/table_access.h"
#include "translation/tp_str.h"

namespace kinovar::reports_field_rehab {

using tables::Record;
using tables::TableAccess;

namespace {

// Reads the fields of the record the report uses.
RehabTest rehabTestOf(const Record& r, bool withCurve) {
  RehabTest t;
  t.testNo = r.get<int32_t>(u"REH1:TESTNO");
  t.testType = r.get<int32_t>(u"REH1:TESTTYPE");
  t.subType = r.get<int32_t>(u"REH1:SUBTYPE");
  t.person = r.get<int32_t>(u"REH1:SUBJECTIDCODE");
  t.exercise = r.get<int32_t>(u"REH1:EXERCISENO");
  t.date = r.get<int32_t>(u"REH1:DATE");
  t.time = r.get<int32_t>(u"REH1:TIME");
  t.description = r.text(r.table().field(u"REH1:TESTDESCR"));
  t.samples = r.get<int32_t>(u"REH1:SAMPLES");
  t.threshold = r.get<float>(u"REH1:THRESHOLD");
  t.shiftPoint = r.get<int32_t>(u"REH1:SHIFTPOINT");
  t.side = r.get<int16_t>(u"REH1:SIDE");
  t.externalLoad = r.get<float>(u"REH1:EXTERNALLOAD");
  t.totalLoad = r.get<float>(u"REH1:TOTALLOAD");
  t.percentBw = r.get<float>(u"REH1:PERCENTBW");
  t.bodyWeight = r.get<float>(u"REH1:BODYWEIGHT");
  t.adChannel = r.get<int16_t>(u"REH1:ADCH1");
  t.adType = r.get<int16_t>(u"REH1:AD1TYPE");
  t.setAngle = r.get<float>(u"REH1:SETANGLE");
  t.useAngle = r.get<int16_t>(u"REH1:USEANGLE1");
  t.angleDescription = r.text(r.table().field(u"REH1:ANGLEDESCR"));
  t.angleStart = r.get<float>(u"REH1:ANGLESTART");
  t.angleShift = r.get<float>(u"REH1:ANGLESHIFT");
  t.angleEnd = r.get<float>(u"REH1:ANGLEEND");
  t.maxEcc = r.get<float>(u"REH1:MAXECC");
  t.avgEcc = r.get<float>(u"REH1:AVGECC");
  t.maxCon = r.get<float>(u"REH1:MAXCON");
  t.avgCon = r.get<float>(u"REH1:AVGCON");
  t.maxEccAt = r.get<float>(u"REH1:MAXECCAT");
  t.maxConAt = r.get<float>(u"REH1:MAXCONAT");
  t.rfd = r.get<float>(u"REH1:RFD");
  if (withCurve) {
    const tables::FieldDef* data = r.table().field(u"REH1:DATA");
    // Two floats per sample, sized from the clamped count; for example, a stored SAMPLES of 700
    // reads 2 × 640 = 1280 values and one of -5 reads none.
    t.data.resize(size_t(2 * t.sampleCount()));
    for (int i = 0; i < 2 * t.sampleCount(); ++i) t.data[size_t(i)] = r.get<float>(data, i);
  }
  return t;
}

QString rowTestTypeText(const RehabTest& t) {
  if (t.testType == int32_t(RehabTestType::Isometric)) return translated("Isometric");
  // Any subtype other than kEccentricConcentric, kConcentricOnly included, shows as Con.
  return translated(t.subType == kEccentricConcentric ? shownText("Ecc-Con") : shownText("Con"));
}

}  // namespace

// Negative SAMPLES gives 0 and anything above kRehabSamples gives 640, so loops over the samples
// stay within the DATA field.
int RehabTest::sampleCount() const { return std::clamp(samples, 0, kRehabSamples); }

// Clamped to the sample count: a shift point of 900 on a 300-sample test gives 300, so alignment
// puts every sample of that test at or before x = 0.
int RehabTest::shiftSample() const { return std::clamp(shiftPoint, 0, sampleCount()); }

// Sample i's value sits at data[2(i - 1)] and its position at the next index. The size check also
// covers a test read without its curve, whose data is empty, so such a test answers 0 for every i.
float RehabTest::value(int i) const {
  return i >= 1 && i <= sampleCount() && data.size() >= size_t(2 * i) ? data[size_t(2 * (i - 1))] : 0.0f;
}

float RehabTest::position(int i) const {
  return i >= 1 && i <= sampleCount() && data.size() >= size_t(2 * i) ? data[size_t(2 * (i - 1) + 1)] : 0.0f;
}

// Each call opens and closes the table. A table that cannot be opened answers nullopt, just as a
// test number that is not found does.
std::optional<RehabTest> readRehabTest(int32_t testNo, bool withCurve) {
  TableAccess& tests = TableAccess::of(u"Rehab1");
  if (!tests.open()) return std::nullopt;
  // The record is cleared first, so TESTNO is the only field set before the key fetch.
  tests.record().clear();
  tests.record().set(u"REH1:TESTNO", testNo);
  std::optional<RehabTest> test;
  if (tests.fetch(tests.key(u"REH1:KeyTestNo"))) test = rehabTestOf(tests.record(), withCurve);
  tests.close();
  return test;
}

// Any other type, None included, has no parameters, so the window's parameter list stays empty.
std::vector<RehabParameterChoice> rehabParameters(RehabTestType type) {
  using P = RehabParameter;
  if (type == RehabTestType::Dynamic)
    return {{translated("True concentric power"), P::TrueConcentricPower},
            {translated("Peak concentric power"), P::PeakConcentricPower},
            {translated("Time to peak concentric power"), P::TimeToPeakPower}};
  if (type == RehabTestType::Isometric)
    return {{translated("Maximal force"), P::MaximalForce},
            // The misspelt text is the key of its translations.
            {translated("Rate of force developmemt (RFD)"), P::RateOfForceDevelopment},
            {translated("Time to peak force"), P::TimeToPeakForce}};
  return {};
}

// Only the two time-to-peak parameters; for the power, force and RFD parameters the highest value
// is best.
bool lowestIsBest(RehabParameter parameter) {
  return parameter == RehabParameter::TimeToPeakPower || parameter == RehabParameter::TimeToPeakForce;
}

// Peak concentric power and maximal force both read MAXCON, and the two time parameters read
// MAXCONAT. The switch lists every enumerator instead of using a default.
void setParameterValue(RehabListRow& row, RehabParameter parameter) {
  float stored = 0;
  switch (parameter) {
    case RehabParameter::TrueConcentricPower: stored = row.avgCon; break;
    case RehabParameter::PeakConcentricPower:
    case RehabParameter::MaximalForce: stored = row.maxCon; break;
    case RehabParameter::TimeToPeakPower:
    case RehabParameter::TimeToPeakForce: stored = row.maxConAt; break;
    case RehabParameter::RateOfForceDevelopment: stored = row.rfd; break;
    // None clears the text as well as the value, so the Parameter column shows nothing.
    case RehabParameter::None:
      row.value = 0;
      row.parameterText.clear();
      return;
  }
  // The stored result as the decimal it was stored for, so the list shows what the report prints.
  row.value = storedDecimal(stored);
  row.parameterText = FormatByMagnitude(row.value);
}

void sortRehabRows(std::vector<RehabListRow>& rows) {
  // The stable sort keeps the scan's date-time key order for rows that are equal in name, date and
  // time.
  std::stable_sort(rows.begin(), rows.end(), [](const RehabListRow& a, const RehabListRow& b) {
    // compare gives 0 for names that differ only in case, so "anna" and "Anna" fall through to be
    // ordered by date, then by time.
    if (const int byName = a.name.compare(b.name, Qt::CaseInsensitive)) return byName < 0;
    if (a.date != b.date) return a.date < b.date;
    return a.time < b.time;
  });
}

double rehabShownLoad(int32_t testType, float externalLoad, int16_t loadUnit) {
  return testType == int32_t(RehabTestType::Isometric) ? 0.0 : ConvertLoad(kLoadFromKilograms, externalLoad, loadUnit);
}

std::vector<RehabListRow> FillRehabTestList(const RehabListFilters& filters, RehabParameter parameter,
                                            int16_t loadUnit) {
  std::vector<RehabListRow> rows;
  // With no type or no exercise chosen, nothing is listed and the table is never opened.
  if (filters.type == RehabTestType::None || filters.exercise == 0) return rows;
  const report_selection::FilterCheck check(
      {.groupId = filters.group, .limitToPerson = filters.limitToPerson, .personId = filters.person});
  registers::RegisterLookup names;
  TableAccess& tests = TableAccess::of(u"Rehab1");
  if (!tests.open()) return rows;
  tests.scanInOrder(tests.key(u"REH1:KeyDateTime"), 0, [&](Record& r) {
    if (r.get<int32_t>(u"REH1:TESTTYPE") != int32_t(filters.type)) return true;
    if (r.get<int32_t>(u"REH1:EXERCISENO") != filters.exercise) return true;
    const int32_t person = r.get<int32_t>(u"REH1:SUBJECTIDCODE");
    if (!check.passes(person, 0)) return true;
    const int16_t side = r.get<int16_t>(u"REH1:SIDE");
    // Side is checked only while side limiting is on; then a side outside 1..3 is dropped, and
    // side 2 passes only while sides[1] (Left) is ticked.
    if (filters.limitToSide && (side < 1 || side > 3 || !filters.sides[side - 1])) return true;
    // Read without the curve: the list row needs none of the samples.
    const RehabTest t = rehabTestOf(r, false);
    RehabListRow row{.name = names.person(person),
                     .date = t.date,
                     .time = t.time,
                     .testTypeText = rowTestTypeText(t),
                     .load = rehabShownLoad(int32_t(filters.type), t.externalLoad, loadUnit),
                     .sideText = SideNames(side),
                     .side = side,
                     .testNo = t.testNo,
                     .shiftPoint = t.shiftPoint,
                     .avgCon = t.avgCon,
                     .maxCon = t.maxCon,
                     .maxConAt = t.maxConAt,
                     .rfd = t.rfd};
    // The value is set at fill time with the current parameter, so the Parameter column is filled
    // before any refresh.
    setParameterValue(row, parameter);
    rows.push_back(std::move(row));
    return true;
  });
  tests.close();
  // Sorted after the table is closed; the scan order only decides ties.
  sortRehabRows(rows);
  return rows;
}

}  // namespace kinovar::reports_field_rehab
