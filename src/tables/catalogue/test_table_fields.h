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

// Every side field stores 1 for both sides, 2 for left, 3 for right.
inline CheckDecl sideCheck(const char* field, const char* shownAs) {
  return decl::ListCheck(field, shownAs, {"1", "2", "3"}, "'Both','Left','Right'");
}

}  // namespace kinovar::tables::catalogue
