// Tables that are part of the dictionary but that no window, test, report or export reads or
// writes: a field protocol with its sets and a sway test with its curve. They carry files, keys
// and relations so that deleting a person also removes any rows they hold.
#include "tables/catalogue/catalogue.h"
#include "tables/catalogue/person_data.h"

namespace kinovar::tables::catalogue {

using namespace decl;

// Returns four declarations as two header tables, each with one child table of curve values joined
// on TESTNO. Both actions of each relation are Cascade, so a header's child rows follow it. Each
// recordSize is the sum of its field widths, with a Long or SReal taking 4 bytes, a Short 2, a
// String its length and personGeneralData 44. SwayTest2 holds 4 + 600 × 4 = 2404 bytes. Varnholt1
// holds 60 plain bytes, 84 in SETUP and 44 of person data, 188 in all.
std::vector<TableDecl> declaredOnlyTables() {
  // Only the two header tables' TESTNO keys are unique and primary, and only Varnholt1's is
  // numbered. The child tables' TESTNO keys allow duplicates, so one test has many rows.
  // SwayTest1's KeySubjectIdCode and SwayTest2's KeyTestNo are the only keys here without
  // emptyOut. SwayTest1's SIDE accepts only 1, 2 or 3, shown with the quoted names.
  return {
      TableDecl{
          .label = "Varnholt1",
          .prefix = "VNH1:",
          .file = R"(data\vnh1.tps)",
          .recordSize = 188,
          .fields = {Long("TESTNO"), Long("PERSONID"), Long("DATE"), Long("TIME"),
                     String("COMMENTS", 40), Short("SURFACE"), Short("BALL"),
                     Group("SETUP",
                           {String("TESTCODE", 20), String("PATHCODE", 32), Short("PATHMODE"),
                            Short("NOOFDISTANCES"), Short("INNERCIRCLE"), Short("OUTERCIRCLE"),
                            Short("NOOFSETS"), Short("PAUSESET"), Short("EQUALDISTRIBUTE"),
                            Short("EVERYOTHER"), Short("FIRSTRUN"), Short("RUNSPERSET"),
                            Short("PAUSERUN"), Short("SAMETARGET"), String("PATH", 1).dim(8)}),
                     personGeneralData()},
          .keys = {Key("KeyTestNo", {"TESTNO"}).unique().primary().emptyOut().numbered(1),
                   Key("KeyPersonId", {"PERSONID"}).emptyOut()},
          .children = {Child("Varnholt2", "VNH2:KeyTestNo", {{"VNH1:TESTNO", "VNH2:TESTNO"}},
                             Action::Cascade, Action::Cascade)},
      },
      TableDecl{
          .label = "Varnholt2",
          .prefix = "VNH2:",
          .file = R"(data\vnh2.tps)",
          .recordSize = 40,
          .fields = {Long("TESTNO"), Long("SETNO"), SReal("DATA").dim(8)},
          .keys = {Key("KeyTestNo", {"TESTNO"}).emptyOut()},
      },
      TableDecl{
          .label = "SwayTest1",
          .prefix = "SW1:",
          .file = R"(data\Sw1V1.TPS)",
          .recordSize = 80,
          .fields = {Long("TESTNO"), Long("GROUPNO"), Short("TESTDURATION"), Short("TESTTYPE"),
                     Long("SUBJECTIDCODE"), Short("SIDE"), Long("DATE"), Long("TIME"), Long("AGE"),
                     Short("SAMPLERATE"), SReal("SWAYRESULT"), personGeneralData()},
          .keys = {Key("KeyTestNo", {"TESTNO"}).unique().primary().emptyOut(),
                   Key("KeyTestDuration", {"TESTDURATION"}).emptyOut(),
                   Key("KeySubjectIdCode", {"SUBJECTIDCODE"}),
                   Key("KeyGroupNo", {"GROUPNO", "DATE"}).emptyOut()},
          .children = {Child("SwayTest2", "SW2:KeyTestNo", {{"SW1:TESTNO", "SW2:TESTNO"}},
                             Action::Cascade, Action::Cascade)},
          .checks = {ListCheck("SIDE", "SW1:Side", {"1", "2", "3"}, "'Both','Left','Right'")},
      },
      TableDecl{
          .label = "SwayTest2",
          .prefix = "SW2:",
          .file = R"(data\Sw2V1.TPS)",
          .recordSize = 2404,
          .fields = {Long("TESTNO"), SReal("DATA").dim(600)},
          .keys = {Key("KeyTestNo", {"TESTNO"})},
      },
  };
}

}  // namespace kinovar::tables::catalogue
