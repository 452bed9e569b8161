// Field runs that several test tables share, written once so every copy keeps the same layout.
#pragma once
#include "tables/catalogue/person_data.h"
#include "tables/declaration.h"

#include <vector>

namespace kinovar::tables::catalogue {

// A raw curve block: 640 consecutive samples of one channel (or, with four values per sample, of
// the four load cells side by side), numbered by block within the test.
inline std::vector<FieldDecl> rawCurveBlock(int valuesPerSample) {
  using namespace decl;
  return {Long("TESTNO"), Long("SUBTESTNO"), Short("DATACODE"), UShort("DATA").dim(640, valuesPerSample)};
}

// The rehab test's record: the stored test (Rehab1) and the trial waiting in the window's list
// (Rehab1D) have the same fields in the same order, so a trial is saved by a copy field by field.
inline std::vector<FieldDecl> rehabTestFields() {
  using namespace decl;
  return {Long("TESTNO"), Long("TESTTYPE"), Long("SUBTYPE"), Long("GROUPNO"),
          Long("SUBJECTIDCODE"), Long("AGE"), Long("EXERCISENO"), Long("STDMACHINEID"),
          Short("SAMPLERATE"), Long("TIME"), Long("DATE"), String("TESTDESCR", 40),
          Long("SAMPLES"), SReal("THRESHOLD"), Long("SHIFTPOINT"), Short("SIDE"),
          SReal("EXTERNALLOAD"), SReal("TOTALLOAD"), SReal("PERCENTBW"), Short("ADCH1"),
          Short("AD1TYPE"), SReal("SETANGLE"), Short("USEANGLE1"), String("ANGLEDESCR", 20),
          SReal("ANGLESTART"), SReal("ANGLESHIFT"), SReal("ANGLEEND"), SReal("MAXECC"),
          SReal("AVGECC"), SReal("MAXCON"), SReal("AVGCON"), SReal("MAXECCAT"),
          SReal("MAXCONAT"), SReal("RFD"), SReal("DATA").dim(640, 2), personGeneralData()};
}

// Every side field stores 1 for both sides, 2 for left, 3 for right.
inline CheckDecl sideCheck(const char* field, const char* shownAs) {
  return decl::ListCheck(field, shownAs, {"1", "2", "3"}, "'Both','Left','Right'");
}

}  // namespace kinovar::tables::catalogue
