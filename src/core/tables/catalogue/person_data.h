// The copy of a person's data that a test record takes when it is stored: the same fifteen
// fields, in the same order and types, as the person register's GENERALDATA group (44 bytes).
#pragma once
#include "core/tables/declaration.h"

namespace kinovar::tables::catalogue {

inline FieldDecl personDataGroup() {
  using namespace decl;
  return Group("GENERALDATA",
               {Short("SEX"), Long("SPORTIDCODE"), Short("RANK"), Short("MAJOREXERCISE"),
                SReal("SUBJECTHEIGHT"), Short("HEIGHTRECORDED"), Long("HEIGHTDATE"),
                SReal("BODYWEIGHT"), Short("BWRECORDED"), Long("BWDATE"), SReal("LEGLENGTH"),
                Short("LEGLENGHTRECORDED"), Long("LEGLENGHTDATE"), Short("PROFESSION"),
                Short("SHORTFORM")});
}

}  // namespace kinovar::tables::catalogue
