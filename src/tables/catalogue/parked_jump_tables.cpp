/*
 * Declares the Module-database tables that hold the jump test's parked lists, one or two tables
 * per jump kind. The squat, counter-movement and arm-swing tables share one layout through
 * singleJumpTable and differ only in the field names passed to it. Drop and loaded jumps are
 * declared in full as single tables keyed by person. Repeated jumps and series are split into a
 * header table (DUMPID, PERSONID, DUMPGROUP) and a row table keyed by DUMPID. None of these tables
 * declares a child relation or a list check.
 */
#include "tables/catalogue/catalogue.h"

namespace kinovar::tables::catalogue {

using namespace decl;

namespace {

// One row of the SJ, CMJ or CMJas list.
FieldDecl singleJumpRow(const char* const (&names)[9]) {
  // The field types are fixed in this order: trial number, an 8-byte Real, a UShort, a 5-character
  // String, a Short, three Longs and a mark Byte. That makes 2+8+2+5+2+12+1 = 32 bytes, and with
  // PERSONID and REPNO it gives the 38 of singleJumpTable.
  return Group("DUMPQUEUE", {UShort(names[0]), Real(names[1]), UShort(names[2]), String(names[3], 5), Short(names[4]),
                             Long(names[5]), Long(names[6]), Long(names[7]), Byte(names[8])});
}

// Each name array must list its names in singleJumpRow's type order; index 3 becomes the
// 5-character side text and index 8 the mark Byte.
constexpr const char* kSquatJump[9] = {"TRIALNOSJ",    "HCGSJ",   "TFSJ",   "SIDESJ", "SIDECODESJ",
                                       "SENSORTYPESJ", "CLOCKSJ", "DATESJ", "MARKSJ"};
// Same order as kSquatJump, with the CMJ suffix.
constexpr const char* kCounterMovementJump[9] = {"TRIALNOCMJ",    "HCGCMJ",   "TFCMJ",   "SIDECMJ", "SIDECODECMJ",
                                                 "SENSORTYPECMJ", "CLOCKCMJ", "DATECMJ", "MARKCMJ"};
// Same order again, with the CMJAS suffix.
constexpr const char* kArmSwingJump[9] = {"TRIALNOCMJAS",    "HCGCMJAS",   "TFCMJAS",   "SIDECMJAS", "SIDECODECMJAS",
                                          "SENSORTYPECMJAS", "CLOCKCMJAS", "DATECMJAS", "MARKCMJAS"};

// The array parameter takes exactly nine names, so a list of any other length does not compile.
TableDecl singleJumpTable(const char* label, const char* prefix, const char* file, const char* const (&names)[9]) {
  // KEYPERSON is not unique, so a person may hold several parked rows in one table.
  return TableDecl{
      .label = label,
      .prefix = prefix,
      .file = file,
      .database = Database::Module,
      .recordSize = 38,
      .fields = {Long("PERSONID"), UShort("REPNO"), singleJumpRow(names)},
      .keys = {Key("KEYPERSON", {"PERSONID"})},
  };
}

}  // namespace

// The jump test's unsaved lists, parked per person while the window tests another person or is
// closed, and brought back when that person is chosen again.
std::vector<TableDecl> parkedJumpTables() {
  // Declares nine tables. The explicit ones also match their sizes: DumpDJ is 6 + 50 = 56, DumpLJ
  // 12 + 39 = 51, DumpRJ1 8 + 59 = 67, DumpRJ2 4 + 31 = 35, DumpSER1 8 + 112 = 120 and DumpSER2 4
  // + 23 = 27. Only the two header tables carry a unique key, on DUMPID. Their row tables share
  // that key unmarked as unique, so many rows can join one header.
  return {
      singleJumpTable("DumpSJ", "DSJ:", R"(data\DumpSJ.tps)", kSquatJump),
      singleJumpTable("DumpCMJ", "DCMJ:", R"(data\DumpCMJ.tps)", kCounterMovementJump),
      singleJumpTable("DumpCMJa", "DCMJA:", R"(data\DumpCMJa.tps)", kArmSwingJump),
      TableDecl{
          .label = "DumpDJ",
          .prefix = "DDJ:",
          .file = R"(data\DumpDJ.tps)",
          .database = Database::Module,
          .recordSize = 56,
          .fields = {Long("PERSONID"), UShort("REPNO"),
                     Group("DUMPQUEUE", {UShort("TRIALNODJ"), Real("DROPHEIGHTDJ"), Real("HCGDJ"), UShort("TCDJ"),
                                         UShort("TFDJ"), Real("POWERDJ"), String("SIDEDJ", 5), Short("SIDECODEDJ"),
                                         Long("SENSORTYPEDJ"), Long("CLOCKDJ"), Long("DATEDJ"), Byte("MARKDJ")})},
          .keys = {Key("KEYPERSON", {"PERSONID"})},
      },
      TableDecl{
          .label = "DumpLJ",
          .prefix = "DLJ:",
          .file = R"(data\DumpLJ.tps)",
          .database = Database::Module,
          .recordSize = 51,
          .fields = {Long("PERSONID"),
                     Short("LOADUNIT"),  // the load unit when parked: loads come back in the current one
                     SReal("LJLOAD"), UShort("REPNO"),
                     Group("DUMPQUEUE", {UShort("JUMPNOLJ"), Real("LOADLJ"), Real("HCGLJ"), UShort("TFLJ"),
                                         String("JUMPTYPELJ", 6), Long("SENSORTYPELJ"), Long("CLOCKLJ"),
                                         Long("DATELJ"), Byte("MARKLJ")})},
          .keys = {Key("KEYPERSON", {"PERSONID"})},
      },
      TableDecl{
          .label = "DumpRJ1",
          .prefix = "DRJ1:",
          .file = R"(data\DumpRJ1.tps)",
          .database = Database::Module,
          .recordSize = 67,
          .fields = {Long("DUMPID"), Long("PERSONID"),
                     Group("DUMPGROUP", {SReal("JUMPTIME"), UShort("RJNOOFJUMPS"), Real("RJTOTTIME"), Real("RJAVGP"),
                                         Real("RJAVGHCG"), Real("RJSTIFFNESS"), Byte("RJREADY"), Real("RJTIME"),
                                         Long("RJCLOCK"), Long("RJDATE"), Long("RJSENSORTYPE")})},
          // The park id links the test to its jumps; no two parked tests share one.
          .keys = {Key("KEYPERSON", {"PERSONID"}), Key("KEYDUMPID", {"DUMPID"}).unique()},
      },
      TableDecl{
          .label = "DumpRJ2",
          .prefix = "DRJ2:",
          .file = R"(data\DumpRJ2.tps)",
          .database = Database::Module,
          .recordSize = 35,
          .fields = {Long("DUMPID"),
                     Group("DUMPQUEUE", {UShort("JUMPNORJ"), Real("TIMERJ"), Real("HCGRJ"), UShort("TCRJ"),
                                         UShort("TFRJ"), Real("POWERRJ"), Byte("MARKRJ")})},
          .keys = {Key("KEYDUMPID", {"DUMPID"})},
      },
      TableDecl{
          .label = "DumpSER1",
          .prefix = "DSER1:",
          .file = R"(data\DumpSER1.tps)",
          .database = Database::Module,
          .recordSize = 120,
          .fields = {Long("DUMPID"), Long("PERSONID"),
                     Group("DUMPGROUP", {Short("USEFEEDBACK"), Long("FEEDBACKPERCENT"), String("JUMPDESCR", 40),
                                         Long("SERFINISHED"), Short("SERSTART"), SReal("FEEDBACKBASE"),
                                         SReal("FEEDBACKHEIGHT"), Long("SERCLOCK"), Long("SERDATE"),
                                         Long("SERSENSORTYPE"), String("SERTESTDESCRIPTION", 40)})},
          .keys = {Key("KEYPERSON", {"PERSONID"}), Key("KEYDUMPID", {"DUMPID"}).unique()},
      },
      TableDecl{
          .label = "DumpSER2",
          .prefix = "DSER2:",
          .file = R"(data\DumpSER2.tps)",
          .database = Database::Module,
          .recordSize = 27,
          .fields = {Long("DUMPID"),
                     Group("DUMPQUEUE", {UShort("JUMPNOSER"), Real("TIMESER"), Real("HCGSER"), UShort("TCSER"),
                                         UShort("TFSER"), Byte("MARKSER")})},
          .keys = {Key("KEYDUMPID", {"DUMPID"})},
      },
  };
}

}  // namespace kinovar::tables::catalogue
