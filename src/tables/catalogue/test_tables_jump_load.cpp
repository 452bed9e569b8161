// Tables of the jump and load tests: jump test headers with their jumps, the trials of the maximal
// power test and the endurance sets with their repetitions. Each header numbers its own tests.
#include "tables/catalogue/catalogue.h"

namespace kinovar::tables::catalogue {

using namespace decl;

// Returns the jump and load test tables. JumpTest1 is linked to JumpTest2, and TRAIN1 to TRAIN2,
// TESTNO to TESTNO, cascading on update and delete. TESTDATA has no children. The sizes add up the
// same way as elsewhere: JumpTest2 is 4 + 2 + 4 + 4 + 2 + 2 + 4 = 22. TRAIN2 is 4 + 2 + 21 x 4 =
// 90. TESTDATA declares ATHLETEID as ULong and MACHINEID as UShort, where TRAIN1 declares both as
// Long. A field change to either table must keep its own recordSize in step.
std::vector<TableDecl> jumpLoadTestTables() {
  // Some keys lack emptyOut: TESTDATA's ATHIDKEY, STATIDKEY, LOADKEY and ATHID2KEY, TRAIN1's
  // ATHIDKEY, STATIDKEY, LOADKEY and TestNoKey, and both TRAIN2 keys. Those keys hold records even
  // when all their components are empty. TRAIN1 names three keys with describedAs for messages,
  // and the others are named by their label. TRAIN2's TestNoKey {TESTNO, REPNO} is neither unique
  // nor numbered, and neither is JumpTest2's {TESTNO, JUMPNO}. The layer therefore does not number
  // repetitions or jumps, and it does not stop duplicates.
  return {
      TableDecl{
          .label = "JumpTest1",
          .prefix = "JUMP1:",
          .file = R"(data\JUMP1V2.TPS)",
          .recordSize = 168,
          .fields = {Long("TESTNO"), Long("GROUPNO"), Long("ATHID"), Short("JUMPTYPE"),
                     String("JUMPDESCR", 50), Long("DATE"), Long("TIME"), Short("SIDE"),
                     UShort("BWPERCENT"), Long("AGE"), Short("SEX"), SReal("BODYWEIGHT"),
                     Short("BWRECORDED"), SReal("SUBJECTHEIGHT"), Short("HEIGHTRECORDED"), Short("RANK"),
                     Short("MAJOREXERCISE"), Long("SPORT"), Short("PROFESSION"), SReal("DROPHEIGHT"),
                     Short("LJJUMPTYPE"),
                     SReal("LOAD"),  // load jumps, in the load unit chosen when the jump was made
                     SReal("HCG"), UShort("TC"), UShort("TF"), Real("TESTDURATION"), UShort("NOOFJUMPS"),
                     SReal("AVGHCG"), SReal("FT"), SReal("AVGPOWER"), Real("STIFFNESS"),
                     SReal("FEEDBACKBASE"), SReal("FEEDBACKPOWER"), SReal("FEEDBACKPERCENT"),
                     Long("SENSORTYPE")},  // 1 contact mat, 2 light mat, 3 force platform
          .keys = {Key("KeyTestNo", {"TESTNO"}).unique().primary().emptyOut().numbered(1),
                   Key("KeyAthId", {"ATHID", "JUMPTYPE", "DATE"}).emptyOut(),
                   Key("AthKey", {"ATHID"}).emptyOut(),
                   Key("KeyJumpType", {"JUMPTYPE"}).emptyOut(),
                   Key("KeyGroupNo", {"GROUPNO", "DATE"}).emptyOut()},
          .children = {Child("JumpTest2", "JUMP2:KeyTestNo", {{"JUMP1:TESTNO", "JUMP2:TESTNO"}},
                             Action::Cascade, Action::Cascade)},
      },
      TableDecl{
          .label = "JumpTest2",
          .prefix = "JUMP2:",
          .file = R"(data\JUMP2.TPS)",
          .recordSize = 22,
          .fields = {Long("TESTNO"), Short("JUMPNO"), SReal("JUMPTIME"), SReal("HCG"), UShort("TC"),
                     UShort("TF"), SReal("POWER")},
          .keys = {Key("KeyTestNo", {"TESTNO", "JUMPNO"}).emptyOut()},
      },
      TableDecl{
          .label = "TESTDATA",
          .prefix = "TES:",
          .file = R"(data\TEST.TPS)",
          .recordSize = 283,
          .fields = {Long("TESTNO"), Long("DATE"), Long("GROUPNO"), Long("TIME"), ULong("ATHLETEID"),
                     Short("SIDE"), UShort("MACHINEID"), Long("STDMACHINEID"), SReal("LOAD"),
                     SReal("EXTERNALLOAD"), SReal("PERCENTBW"), SReal("BODYWEIGHT"), Short("BWRECORDED"),
                     SReal("SUBJECTHEIGHT"), Short("HEIGHTRECORDED"), Short("MAJOREXERCISE"), Short("RANK"),
                     Long("AGE"), Short("SEX"), Long("SPORT"), Short("PROFESSION"), Short("TESTTYPE"),
                     SReal("AVGP"), SReal("AVGF"), SReal("DISPLACEMENT"), SReal("AVGV"), SReal("PEAKVEL"),
                     SReal("TIMETOPEAKVEL"), SReal("TIMECON"), SReal("TIMEECC"), SReal("DISPLECC"),
                     SReal("AVGPECC"), SReal("AVGVECC"), SReal("AVGFECC"), SReal("REFDISPL"),
                     Byte("EMGUSED"), Byte("ANGLEUSED"), Byte("TRANSFERREDFROMADVANCED"),
                     Long("DATETRANSFERRED"), String("EMG1DESCRIPTION", 20), String("EMG2DESCRIPTION", 20),
                     String("EMG3DESCRIPTION", 20), String("EMG4DESCRIPTION", 20),
                     String("ANGLE1DESCRIPTION", 20), String("ANGLE2DESCRIPTION", 20), SReal("EMG1"),
                     SReal("EMG2"), SReal("EMG3"), SReal("EMG4"), SReal("ANGLE1MIN"), SReal("ANGLE1MAX"),
                     SReal("ANGLE2MIN"), SReal("ANGLE2MAX"), Short("REFERENCEDATA")},
          .keys = {Key("KeyTestNo", {"TESTNO"}).unique().primary().emptyOut().numbered(1),
                   Key("ATHIDKEY", {"ATHLETEID", "MACHINEID", "DATE", "TIME", "LOAD"}),
                   Key("AthMacKey", {"ATHLETEID", "MACHINEID"}).emptyOut(),
                   Key("KeyGroupNo", {"GROUPNO", "DATE"}).emptyOut(),
                   Key("STATIDKEY", {"MACHINEID"}),
                   Key("LOADKEY", {"LOAD"}),
                   Key("ATHID2KEY", {"ATHLETEID", "MACHINEID", "LOAD"})},
      },
      TableDecl{
          .label = "TRAIN1",
          .prefix = "TR1:",
          .file = R"(data\TRAIN1.TPS)",
          .recordSize = 102,
          .fields = {Long("TESTNO"), Long("GROUPNO"), Long("DATE"), Long("TIME"), Long("ATHLETEID"),
                     Short("SIDE"), Long("MACHINEID"), Long("STDMACHINEID"), SReal("LOAD"),
                     SReal("EXTERNALLOAD"), SReal("PERCENTBW"), SReal("BODYWEIGHT"), Short("BWRECORDED"),
                     SReal("SUBJECTHEIGHT"), Short("HEIGHTRECORDED"), Short("MAJOREXERCISE"), Short("RANK"),
                     Long("AGE"), Short("SEX"), Long("SPORT"), Short("PROFESSION"), Byte("TIMETERMINATION"),
                     UShort("SETTESTDURATION"), SReal("ACTUALTESTDURATION"), SReal("TOTAVGPOW"),
                     Byte("FEEDBACK"), SReal("FEEDBACKBASE"), UShort("FEEDBACKPERCENT"), SReal("TRAINPOWER"),
                     Byte("ENDURANCETERMINATE"), UShort("TERMINATEREPS"), Byte("TRANSFERREDFROMADVANCED"),
                     Long("TRANSFERREDDATE"), Short("REFERENCEDATA")},
          .keys = {Key("ATHIDKEY", {"ATHLETEID", "MACHINEID", "DATE", "TIME", "LOAD"})
                       .describedAs("Athlete identification"),
                   Key("STATIDKEY", {"MACHINEID"}).describedAs("Station identification key"),
                   Key("AthMacKey", {"ATHLETEID", "MACHINEID"}).emptyOut(),
                   Key("LOADKEY", {"LOAD"}).describedAs("Load key"),
                   Key("TestNoKey", {"TESTNO"}).unique().primary().numbered(1),
                   Key("KeyGroupNo", {"GROUPNO", "DATE"}).emptyOut()},
          .children = {Child("TRAIN2", "TR2:TestNoKey", {{"TR1:TESTNO", "TR2:TESTNO"}}, Action::Cascade,
                             Action::Cascade)},
      },
      TableDecl{
          .label = "TRAIN2",
          .prefix = "TR2:",
          .file = R"(data\TRAIN2.TPS)",
          .recordSize = 90,
          .fields = {Long("TESTNO"), UShort("REPNO"), SReal("TIME"), SReal("AVGP"), SReal("AVGF"),
                     SReal("AVGV"), SReal("PEAKVEL"), SReal("TIMETOPEAKVEL"), SReal("DISPLACEMENT"),
                     SReal("TIMECON"), SReal("TIMEECC"), SReal("DISPLECC"), SReal("AVGVECC"),
                     SReal("AVGPECC"), SReal("AVGFECC"), SReal("IEMG1"), SReal("IEMG2"), SReal("IEMG3"),
                     SReal("IEMG4"), SReal("ANG1MIN"), SReal("ANG1MAX"), SReal("ANG2MIN"), SReal("ANG2MAX")},
          .keys = {Key("TestNoKey", {"TESTNO", "REPNO"}), Key("RepNoKey", {"REPNO"})},
      },
  };
}

}  // namespace kinovar::tables::catalogue
