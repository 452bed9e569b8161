// A person's data that may change over time (sex, sport, rank, main exercise, height, body weight
// and leg length with how and when each was recorded, profession): the person register's
// GENERALDATA group, and the copy of it that a test record takes when it is stored (44 bytes).
#pragma once
#include "tables/declaration.h"

namespace kinovar::tables::catalogue {

inline FieldDecl personGeneralData() {
  using namespace decl;
  return Group("GENERALDATA",
               {Short("SEX"), Long("SPORTIDCODE"), Short("RANK"), Short("MAJOREXERCISE"),
                SReal("SUBJECTHEIGHT"), Short("HEIGHTRECORDED"), Long("HEIGHTDATE"),
                SReal("BODYWEIGHT"), Short("BWRECORDED"), Long("BWDATE"), SReal("LEGLENGTH"),
                Short("LEGLENGHTRECORDED"), Long("LEGLENGHTDATE"), Short("PROFESSION"),
                Short("SHORTFORM")});
}

}  // namespace kinovar::tables::catalogue
