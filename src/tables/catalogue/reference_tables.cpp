// Reference tables shipped in the lang folder and only read by the program: the standard
// exercises and the sports (one file per language, named by the current language code), the
// standard exercises' pictures and the level table of the multistage shuttle run. Neither the
// standard exercises nor the sports ever change or remove the records that refer to them.
#include "tables/catalogue/catalogue.h"
#include "tables/name_variables.h"

namespace kinovar::tables::catalogue {

using namespace decl;

std::vector<TableDecl> referenceTables() {
  return {
      TableDecl{
          .label = "STDMachine",
          .prefix = "STDMAC1:",
          .fileNameVariable = StdFileName,
          .database = Database::Lang,
          .recordSize = 46,
          // The type fields carry the codes of the same MACHINE fields; a new exercise copies them.
          .fields = {Long("STDMACHINEID"), String("MACHINE", 30), Short("MACHINETYPE"),
                     Short("ANGLETYPE"), SReal("INERTIAOFWHEEL"), Long("BODYWEIGHTPERCENT"),
                     Memo("EXERCISEDETAILS", 2000)},
          .keys = {Key("KeySTDMachineId", {"STDMACHINEID"}).unique().primary().emptyOut().numbered(1),
                   Key("MACHINEKEY", {"MACHINE"}).emptyOut().describedAs("Machine key"),
                   Key("KeyMachineType", {"MACHINETYPE"}).emptyOut()},
          .children = {Child("MACHINE", "MAC:KeySTDMachineId",
                             {{"STDMAC1:STDMACHINEID", "MAC:STDMACHINEID"}}, Action::None,
                             Action::None)},
      },
      TableDecl{
          .label = "STDMacPic",
          .prefix = "STDMAC2:",
          .file = R"(lang\STDPic.tps)",
          .database = Database::Lang,
          .recordSize = 4,
          .fields = {Long("STDMACHINEID"), Blob("BLOB1")},
          .keys = {Key("KeySTDMachineId", {"STDMACHINEID"}).unique().primary().emptyOut().numbered(1)},
          .children = {Child("STDMachine", "STDMAC1:KeySTDMachineId",
                             {{"STDMAC2:STDMACHINEID", "STDMAC1:STDMACHINEID"}}, Action::None,
                             Action::None)},
      },
      TableDecl{
          .label = "Sport",
          .prefix = "SPO:",
          .fileNameVariable = SportFileName,
          .database = Database::Lang,
          .recordSize = 44,
          .fields = {Long("SPORTID"), String("SPORT", 40)},
          .keys = {Key("KeySportIdCode", {"SPORTID"}).unique().primary().emptyOut().numbered(1),
                   Key("KeySportCode", {"SPORT"})},
          // A person may name a sport the current language's file lacks; nothing checks it.
          .children = {Child("ATHLETE", "ATH:KeySportIdCode", {{"SPO:SPORTID", "ATH:SPORTIDCODE"}},
                             Action::None, Action::None)},
          // Only read, so every context shares one buffer.
          .processWideBuffer = true,
      },
      TableDecl{
          .label = "ShuttleData",
          .prefix = "SHUD:",
          .file = R"(lang\shutdat.dat)",
          .database = Database::Lang,
          .recordSize = 24,
          // One record per shuttle, in the order the test runs them; TOTALTIME in seconds from the
          // start of the test.
          .fields = {Long("LEVEL"), Long("SHUTTLE"), Long("TOTSHUTTLES"), SReal("TIMEINTERVAL"),
                     SReal("TOTALTIME"), SReal("VO2")},
          .keys = {Key("KeyLevShut", {"LEVEL", "SHUTTLE"}).emptyOut()},
      },
  };
}

}  // namespace kinovar::tables::catalogue
