#include "tables/catalogue/catalogue.h"

namespace kinovar::tables::catalogue {

using namespace decl;

namespace {

// One lift of the concentric list (ending MPC) or the eccentric-concentric list (ending MPE).
FieldDecl liftRow(const char* const (&names)[20]) {
  return Group("DUMPQUEUE", {UShort(names[0]), SReal(names[1]), String(names[2], 10), SReal(names[3]),
                             SReal(names[4]), SReal(names[5]), SReal(names[6]), SReal(names[7]),
                             SReal(names[8]), SReal(names[9]), SReal(names[10]), SReal(names[11]),
                             Short(names[12]), SReal(names[13]), SReal(names[14]), SReal(names[15]),
                             Long(names[16]), Long(names[17]), Long(names[18]), Byte(names[19])});
}

constexpr const char* kConcentric[20] = {
    "TRIALNOMPC", "LOADMPC", "SIDEMPC", "AVGPMPC", "AVGFMPC", "AVGVMPC", "DISPLMPC", "PEAKVMPC",
    "TIMETOPEAKVMPC", "TIMECONMPC", "DISPLECCMPC", "TIMEECCMPC", "SIDECODEMPC", "EXTERNALLOADMPC",
    "PERCENTBWMPC", "REFPOSMPC", "DATEMPC", "TIMEMPC", "GROUPMPC", "MARKMPC"};
constexpr const char* kEccentricConcentric[20] = {
    "TRIALNOMPE", "LOADMPE", "SIDEMPE", "AVGPMPE", "AVGFMPE", "AVGVMPE", "DISPLMPE", "PEAKVMPE",
    "TIMETOPEAKVMPE", "TIMECONMPE", "DISPLECCMPE", "TIMEECCMPE", "SIDECODEMPE", "EXTERNALLOADMPE",
    "PERCENTBWMPE", "REFPOSMPE", "DATEMPE", "TIMEMPE", "GROUPMPE", "MARKMPE"};

TableDecl liftTable(const char* label, const char* prefix, const char* file, const char* const (&names)[20]) {
  return TableDecl{
      .label = label,
      .prefix = prefix,
      .file = file,
      .database = Database::Module,
      .recordSize = 95,
      .fields = {Long("PERSONID"), Long("EXERCISEID"),
                 Short("LOADUNIT"),  // the load unit when parked: loads come back in the current one
                 SReal("LOWERPOS"), UShort("REPNO"), liftRow(names)},
      .keys = {Key("KEYPERSONEEXERCISE", {"PERSONID", "EXERCISEID"})},
  };
}

}  // namespace

// The load test's lists parked per person and exercise while the window changes either, and
// brought back when that person and exercise are chosen again.
std::vector<TableDecl> parkedLoadTables() {
  return {
      liftTable("DCon", "DCON:", R"(data\DCon.tps)", kConcentric),
      liftTable("DEccCon", "DECON:", R"(data\DEccCon.tps)", kEccentricConcentric),
      TableDecl{
          .label = "DTra1",
          .prefix = "DTRA1:",
          .file = R"(data\DTra1.tps)",
          .database = Database::Module,
          .recordSize = 77,
          // The set's state, its clock (hundredths of a second) and its low-power repetitions in a
          // row when parked, so it comes back running on its own time or ended as it went; 0 in a
          // set an earlier version parked, which comes back running, its clock at its last lift.
          .fields = {Long("DUMPID"), Long("PERSONID"), Long("EXERCISEID"), Short("LOADUNIT"), Byte("SETSTATE"),
                     Long("SETCLOCK"), Byte("LOWREPS"),
                     Group("DUMPGROUP",
                           {UShort("REPNOT1"), SReal("TOTTIMET"), SReal("EXTERNALLOADUSEDT"), SReal("TOTAVGPOWT"),
                            SReal("DISPLACCT"), SReal("LOADUSEDT"), Short("SIDEUSEDT"), Byte("USEDENDURANCETIME"),
                            Byte("USEDENDURANCEFEEDBACK"), Byte("USEDENDURANCETERMINATE"),
                            UShort("USEDENDURANCETERMINATEREPS"), UShort("USEDFEEDBACKPERCENT"),
                            SReal("USEDFEEDBACKBASE"), SReal("USEDFEEDBACKPOWER"), UShort("USEDENDURANCEDURATION"),
                            Long("USEDTRAINTIME"), Long("USEDTRAINDATE"), Long("USEDLOADUNIT"), Long("USEDGROUP")})},
          // The park id links the set to its repetitions; no two parked sets share one.
          .keys = {Key("KEYPERSONEEXERCISE", {"PERSONID", "EXERCISEID"}),
                   Key("KEYDUMPID", {"DUMPID"}).unique()},
      },
      TableDecl{
          .label = "DTra2",
          .prefix = "DTRA2:",
          .file = R"(data\DTra2.tps)",
          .database = Database::Module,
          .recordSize = 59,
          .fields = {Long("DUMPID"),
                     Group("DUMPQUEUE",
                           {SReal("TIMET"), UShort("REPNOT"), SReal("AVGPT"), SReal("AVGFT"), Real("AVGVT"),
                            SReal("DISPLT"), SReal("PEAKVT"), SReal("TIMETOPEAKVT"), SReal("TIMECONT"),
                            SReal("DISPLECCT"), SReal("TIMEECCT"), Byte("MARKT"), Long("CLOCKT"), Long("DATET")})},
          .keys = {Key("KEYDUMPID", {"DUMPID"})},
      },
  };
}

}  // namespace kinovar::tables::catalogue
