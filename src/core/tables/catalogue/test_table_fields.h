// Field runs that several test tables share, written once so every copy keeps the same layout.
#pragma once
#include "core/tables/declaration.h"

#include <vector>

namespace kinovar::tables::catalogue {

// The copy of a person's general data that a test header takes when it is saved (44 bytes, the
// same members in the same order as the person register's own group).
inline FieldDecl personGeneralData() {
  using namespace decl;
  return Group("GENERALDATA",
               {Short("SEX"), Long("SPORTIDCODE"), Short("RANK"), Short("MAJOREXERCISE"),
                SReal("SUBJECTHEIGHT"), Short("HEIGHTRECORDED"), Long("HEIGHTDATE"), SReal("BODYWEIGHT"),
                Short("BWRECORDED"), Long("BWDATE"), SReal("LEGLENGTH"), Short("LEGLENGHTRECORDED"),
                Long("LEGLENGHTDATE"), Short("PROFESSION"), Short("SHORTFORM")});
}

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
