// Report work tables (emptied and filled by a report selection window, read by its reports on
// the same context) and the curve scratch tables of a running test. They live in the scratch
// database, which start-up deletes.
#include "core/tables/catalogue/catalogue.h"

namespace kinovar::tables::catalogue {

using namespace decl;

std::vector<TableDecl> reportTables() {
  return {
      TableDecl{
          .label = "StairRep1",
          .prefix = "STRREP1:",
          .file = R"(data\StairRep1.rep)",
          .database = Database::Scratch,
          .recordSize = 114,
          .fields = {Long("TESTNO"), String("NAME", 30), Long("DATE"), Long("TIME"),
                     String("COMMENTS", 40), Short("SUPPORT"), String("TESTTYPE", 20),
                     Short("NOOFSTEPS"), Short("STEPHIGHT"), Short("STEPDEPTH"), SReal("TOTALTIME")},
          .keys = {Key("KeyTestNo", {"TESTNO"}).unique().primary().emptyOut().numbered(1),
                   Key("KeyPersonId", {"NAME"}).emptyOut()},
          .children = {Child("StairRep3", "STRREP3:KeyTestNo", {{"STRREP1:TESTNO", "STRREP3:TESTNO"}},
                             Action::None, Action::None),
                       Child("StairRep2", "STRREP2:KeyTestNo", {{"STRREP1:TESTNO", "STRREP2:TESTNO"}},
                             Action::None, Action::None)},
          .checks = {ListCheck("TESTTYPE", "STRREP1:TestType", {"1", "2", "3"},
                               "'Normal','Half','Crutches'")},
      },
      TableDecl{
          .label = "StairRep2",
          .prefix = "STRREP2:",
          .file = R"(data\StairRep2.rep)",
          .database = Database::Scratch,
          .recordSize = 16,
          .fields = {Long("TESTNO"), SReal("APL"), SReal("APR"), SReal("APB")},
          .keys = {Key("KeyTestNo", {"TESTNO"})},
      },
      TableDecl{
          .label = "StairRep3",
          .prefix = "STRREP3:",
          .file = R"(data\StairRep3.rep)",
          .database = Database::Scratch,
          .recordSize = 26,
          .fields = {Long("TESTNO"), Long("STEPNO"), String("SIDE", 10), SReal("STEPTIME"),
                     SReal("POWER")},
          .keys = {Key("KeyTestNo", {"TESTNO"})},
      },
  };
}

}  // namespace kinovar::tables::catalogue
