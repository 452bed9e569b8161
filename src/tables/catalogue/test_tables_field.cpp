// Tables of the field and timed tests: sprint, running analysis, flywheel (with its training
// log), shuttle run, stair, reaction time and the tapping test. Every header numbers its own
// tests; the stair steps are numbered within their test.
#include "tables/catalogue/catalogue.h"
#include "tables/catalogue/test_table_fields.h"

namespace kinovar::tables::catalogue {

using namespace decl;

namespace {

// A short name for the referential action that every Child below passes for both update and
// delete. With it, a change to a header's TESTNO is carried to the detail rows that share it, and
// deleting a header also deletes its sprint splits, velocity curve, contact and flight times,
// flywheel repetitions, stair steps, reaction trials or tapping hits. VuVeSpin3, ShuttleRun and
// the detail tables declare no children, so nothing cascades from them.
constexpr Action cascade = Action::Cascade;

}  // namespace

// Returns header tables together with the detail tables that hang off them, each pair linked
// TESTNO to TESTNO through the child's KeyTestNo, whose first component is TESTNO. A header's
// unique key numbered(1) lets the layer fill TESTNO itself. StairTest2's numbered(2) on {TESTNO,
// STEPNO} numbers the step within its test instead. Each recordSize must equal the sum of its
// field sizes. For example, SprintTest2 is 4 + 2 + 3 x 4 = 18, and SprintTest3 is 4 + 1500 x 2 x 4
// = 12004.
std::vector<TableDecl> fieldTestTables() {
  // Every key here is emptyOut, so a record whose key components are all empty stays out of that
  // key. VuVeSpin1's KeyTestNo is unique and numbered but not primary, unlike the other headers.
  // FittsPad1 spells out its person fields inline instead of calling personGeneralData(). Its 180
  // bytes must still add up from those fields. The side checks accept 1, 2 and 3, while
  // REA1:DominantSide accepts only 2 and 3. React1's own SIDE field has no check.
  return {
      TableDecl{
          .label = "SprintTest1",
          .prefix = "SPRT1:",
          .file = R"(data\Sprint1.TPS)",
          .recordSize = 72,
          .fields = {Long("TESTNO"), Long("GROUPNO"), Long("ATHLETEID"), Long("AGE"), Short("SEX"),
                     SReal("BODYWEIGHT"), Short("BWRECORDED"), SReal("SUBJECTHEIGHT"), Short("HEIGHTRECORDED"),
                     SReal("LEGLENGTH"), Short("LEGLENGTHRECORDED"), Short("RANK"), Short("MAJOREXERCISE"),
                     Long("SPORT"), Short("PROFESSION"), Long("DATE"), Long("TIME"), SReal("TOTALDISTANCE"),
                     SReal("TOTALTIME"), SReal("REACTIONTIME"), Short("STARTMODE"), Short("NOOFPHOTOCELLS"),
                     Short("USEVELOCITYMETER")},
          .keys = {Key("KeyTestNo", {"TESTNO"}).unique().primary().emptyOut().numbered(1),
                   Key("KeySortTests", {"ATHLETEID", "DATE", "TOTALDISTANCE", "TOTALTIME"}).emptyOut(),
                   Key("KeyAthleteId", {"ATHLETEID"}).emptyOut(),
                   Key("KeyGroupNo", {"GROUPNO", "DATE"}).emptyOut()},
          .children = {Child("SprintTest2", "SPRT2:KeyTestNo", {{"SPRT1:TESTNO", "SPRT2:TESTNO"}}, cascade, cascade),
                       Child("SprintTest3", "SPRT3:KeyTestNo", {{"SPRT1:TESTNO", "SPRT3:TESTNO"}}, cascade, cascade)},
      },
      TableDecl{
          .label = "SprintTest2",
          .prefix = "SPRT2:",
          .file = R"(data\Sprin2V2.tps)",
          .recordSize = 18,
          .fields = {Long("TESTNO"), Short("DISTANCE"), SReal("TIME"), SReal("AVGVEL"), SReal("INTVEL")},
          .keys = {Key("KeyTestNo", {"TESTNO"}).emptyOut(),
                   Key("KeyTestDist", {"TESTNO", "DISTANCE"}).emptyOut()},
      },
      TableDecl{
          .label = "SprintTest3",
          .prefix = "SPRT3:",
          .file = R"(data\Sprint3.tps)",
          .recordSize = 12004,
          // Sample i is taken at i x 0.01 s: [i, 1] velocity in m/s, [i, 2] distance in m.
          .fields = {Long("TESTNO"), SReal("VELDATA").dim(1500, 2)},
          .keys = {Key("KeyTestNo", {"TESTNO"}).emptyOut()},
      },
      TableDecl{
          .label = "RunAnalyse1",
          .prefix = "RUN1:",
          .file = R"(data\Run1.TPS)",
          .recordSize = 70,
          .fields = {Long("TESTNO"), Long("GROUPNO"), Long("ATHLETEID"), Long("AGE"), Short("SEX"),
                     SReal("BODYWEIGHT"), Short("BWRECORDED"), SReal("SUBJECTHEIGHT"), Short("HEIGHTRECORDED"),
                     SReal("LEGLENGTH"), Short("LEGLENGTHRECORDED"), Short("RANK"), Short("MAJOREXERCISE"),
                     Long("SPORT"), Short("PROFESSION"), Long("DATE"), Long("TIME"), Short("RUNTESTTYPE"),
                     Short("LIGHTMATDATA"), SReal("DISTANCE"), SReal("TOTALTIME"), SReal("AVGVEL")},
          .keys = {Key("KeyTestNo", {"TESTNO"}).unique().primary().emptyOut().numbered(1),
                   Key("KeySortTests", {"ATHLETEID", "DATE", "DISTANCE", "TOTALTIME"}).emptyOut(),
                   Key("KeyAthleteId", {"ATHLETEID"}).emptyOut(),
                   Key("KeyGroupNo", {"GROUPNO", "DATE"}).emptyOut()},
          .children = {Child("RunAnalyse2", "RUN2:KeyTestNo", {{"RUN1:TESTNO", "RUN2:TESTNO"}}, cascade, cascade)},
      },
      TableDecl{
          .label = "RunAnalyse2",
          .prefix = "RUN2:",
          .file = R"(data\Run2.tps)",
          .recordSize = 10,
          .fields = {Long("TESTNO"), Short("RESULTTYPE"), SReal("RESULT")},  // 1 contact, 2 flight time
          .keys = {Key("KeyTestNo", {"TESTNO"}).emptyOut()},
      },
      TableDecl{
          .label = "VuVeSpin1",
          .prefix = "YOSP1:",
          .file = R"(data\VuVe1V2.tps)",
          .recordSize = 96,
          .fields = {Long("TESTNO"), Long("PERSONID"), Long("EXERCISEID"), Long("GROUPNO"), Short("SIDE"),
                     Long("STDEXEID"), Short("USEANGLE1"), String("ANGLEDESCR", 20), Long("TIME"),
                     Long("DATE"), personGeneralData()},
          .keys = {Key("KeyTestNo", {"TESTNO"}).unique().emptyOut().numbered(1),
                   Key("KeyPerExeDateSide", {"PERSONID", "EXERCISEID", "DATE", "SIDE"}).emptyOut(),
                   Key("KeyPerson", {"PERSONID"}).emptyOut(),
                   Key("KeyExercise", {"EXERCISEID"}).emptyOut(),
                   Key("KeyPerExeDate", {"PERSONID", "EXERCISEID", "DATE"}).emptyOut()},
          .children = {Child("VuVeSpin2", "YOSP2:KeyTestNo", {{"YOSP1:TESTNO", "YOSP2:TESTNO"}}, cascade, cascade)},
          .checks = {sideCheck("SIDE", "YOSP1:Side")},
      },
      TableDecl{
          .label = "VuVeSpin2",
          .prefix = "YOSP2:",
          .file = R"(data\VuVe2V2.tps)",
          .recordSize = 44,
          .fields = {Long("TESTNO"), Long("REPNO"), SReal("ANGLEMIN"), SReal("ANGLEMAX"), SReal("WORK"),
                     SReal("WORKTIME"), SReal("POWER"), SReal("PEAKPOWERCON"), SReal("PEAKCONATANGLE"),
                     SReal("PEAKPOWERECC"), SReal("PEAKECCATANGLE")},
          .keys = {Key("KeyTestNo", {"TESTNO"}).emptyOut(),
                   Key("KeyTestNoRepNo", {"TESTNO", "REPNO"}).emptyOut()},
      },
      TableDecl{
          // The flywheel training log: one row per person, exercise, date and side, not tied to a test.
          .label = "VuVeSpin3",
          .prefix = "YOSP3:",
          .file = R"(data\VuVe3V2.tps)",
          .recordSize = 78,
          .fields = {Long("PERSONID"), Long("EXERCISEID"), Long("DATE"), Short("SIDE"), Long("TIME"),
                     String("ANGLEDESCR", 20), SReal("ANGLEMIN"), SReal("ANGLEMAX"), SReal("ANGLERANGE"),
                     SReal("WORK"), SReal("WORKTIME"), SReal("POWER"), SReal("PEAKPOWERCON"),
                     SReal("PEAKCONATANGLE"), SReal("PEAKPOWERECC"), SReal("PEAKECCATANGLE")},
          .keys = {Key("KeyPersExeDatSide", {"PERSONID", "EXERCISEID", "DATE", "SIDE"}).emptyOut(),
                   Key("KeyPerExeSide", {"PERSONID", "EXERCISEID", "SIDE"}).emptyOut(),
                   Key("KeyPersonId", {"PERSONID"}).emptyOut(),
                   Key("KeyExerciseId", {"EXERCISEID"}).emptyOut()},
      },
      TableDecl{
          .label = "ShuttleRun",
          .prefix = "SHUT:",
          .file = R"(data\shuttle.tps)",
          .recordSize = 120,
          .fields = {Long("TESTNO"), Long("ATHLETEID"), Long("GROUPNO"), Long("TIME"), Long("DATE"),
                     String("DESCRIPTION", 40), Long("LEVEL"), Long("SHUTTLE"), SReal("VO2"), Long("AGE"),
                     personGeneralData()},
          .keys = {Key("KeyTestNo", {"TESTNO"}).unique().primary().emptyOut().numbered(1),
                   Key("KeyAthleteId", {"ATHLETEID"}).emptyOut(),
                   Key("KeyVO2", {"VO2"}).emptyOut()},
      },
      TableDecl{
          .label = "StairTest1",
          .prefix = "STAIR1:",
          .file = R"(data\Stair1.tps)",
          .recordSize = 118,
          .fields = {Long("TESTNO"), Long("PERSONID"), Long("GROUPNO"), Long("DATE"), Long("TIME"),
                     String("COMMENTS", 40), Short("SUPPORT"), Short("TESTTYPE"), Short("NOOFSTEPS"),
                     Short("STEPHIGHT"), Short("STEPDEPTH"), SReal("TOTALTIME"), personGeneralData()},
          .keys = {Key("KeyTestNo", {"TESTNO"}).unique().primary().emptyOut().numbered(1),
                   Key("KeyPersonId", {"PERSONID"}).emptyOut()},
          .children = {Child("StairTest2", "STAIR2:KeyTestNo", {{"STAIR1:TESTNO", "STAIR2:TESTNO"}}, cascade,
                             cascade)},
          .checks = {ListCheck("TESTTYPE", "STAIR1:TestType", {"1", "2", "3"}, "'Normal','Half','Crutches'")},
      },
      TableDecl{
          .label = "StairTest2",
          .prefix = "STAIR2:",
          .file = R"(data\Stair2.tps)",
          .recordSize = 12,
          .fields = {Long("TESTNO"), Short("STEPNO"), Short("SIDE"), SReal("STEPTIME")},
          .keys = {Key("KeyTestNo", {"TESTNO", "STEPNO"}).unique().primary().emptyOut().numbered(2)},
          // A step on crutches is stored as both sides, so "Both" is a valid step side too.
          .checks = {sideCheck("SIDE", "STAIR2:Side")},
      },
      TableDecl{
          .label = "React1",
          .prefix = "REA1:",
          .file = R"(data\React1b.tps)",
          .recordSize = 100,
          .fields = {Long("TESTNO"), Long("DATE"), Long("TIME"), Long("ATHLETEID"), Long("GROUPNO"),
                     Short("SIDE"), Short("DOMINANTSIDE"), Long("NOOFRUNS"), Long("VISUAL"),
                     SReal("AVERAGETIME"), SReal("STD"), Long("AUDIBLE"), Long("FAILURES"), Long("PROTOCOL"),
                     Long("AGE"), personGeneralData()},
          .keys = {Key("KeyTestNo", {"TESTNO"}).unique().primary().emptyOut().numbered(1),
                   Key("KeyAthleteId", {"ATHLETEID"}).emptyOut(),
                   Key("KeyProtNo", {"PROTOCOL"}).emptyOut()},
          .children = {Child("React2", "REA2:KeyTestNo", {{"REA1:TESTNO", "REA2:TESTNO"}}, cascade, cascade)},
          // A dominant side is one side: "Both" is no answer here.
          .checks = {ListCheck("DOMINANTSIDE", "REA1:DominantSide", {"2", "3"}, "'Left','Right'")},
      },
      TableDecl{
          .label = "React2",
          .prefix = "REA2:",
          .file = R"(data\React2b.tps)",
          .recordSize = 12,
          .fields = {Long("TESTNO"), Long("TRIALNO"), SReal("REACTIONTIME")},
          .keys = {Key("KeyTestNo", {"TESTNO"}).emptyOut(),
                   Key("KeyTestNoTrialNo", {"TESTNO", "TRIALNO"}).emptyOut()},
      },
      TableDecl{
          // No relation to the person register: deleting a person leaves the tapping tests in place.
          .label = "FittsPad1",
          .prefix = "FITS1:",
          .file = R"(data\Fits1RA.TPS)",
          .recordSize = 180,
          .fields = {Long("TESTNO"), Long("TESTTYPE"), Long("GROUPNO"), Long("ATHID"), Short("NOOFTARGETS"),
                     Long("TARGETDISTANCE"), Long("TARGETSIZE"), Long("SETDURATION"), Long("SETCYCLES"),
                     Long("SETTYPE"), Real("LD"), String("DESCR", 50), Long("NOOFTRIALS"), Long("NOOFHITS"),
                     Long("NOOFFAIL"), Real("MEANMOVEMENTTIME"), SReal("PERCENTHIT"), Real("POINTS"),
                     Long("BLOCKSMOVED"), Long("TOTALTIME"), Long("DATE"), Long("TIME"), Short("SIDE"),
                     UShort("BWPERCENT"), Long("AGE"), Short("SEX"), SReal("BODYWEIGHT"), Short("BWRECORDED"),
                     SReal("SUBJECTHEIGHT"), Short("HEIGHTRECORDED"), Short("RANK"), Short("MAJOREXERCISE"),
                     Long("SPORT"), Short("PROFESSION"), Long("SENSORTYPE")},
          .keys = {Key("KeyTestNo", {"TESTNO"}).unique().primary().emptyOut().numbered(1),
                   Key("KeyAthId", {"ATHID", "NOOFTARGETS", "DATE"}).emptyOut(),
                   Key("AthKey", {"ATHID"}).emptyOut(),
                   Key("KeyGroupNo", {"GROUPNO", "DATE"}).emptyOut()},
          .children = {Child("FittsPad2", "FITS2:KeyTestNo", {{"FITS1:TESTNO", "FITS2:TESTNO"}}, cascade, cascade)},
          .checks = {ListCheck("SETTYPE", "FITS1:SetType", {"1", "2"}, "'Duration','Cycles'")},
      },
      TableDecl{
          .label = "FittsPad2",
          .prefix = "FITS2:",
          .file = R"(data\Fits2RA.TPS)",
          .recordSize = 28,
          .fields = {Long("TESTNO"), Long("HITNO"), SReal("TIME"), Long("PADNO"), Long("POSITION"),
                     SReal("DTIME"), Long("PASS")},
          .keys = {Key("KeyTestNo", {"TESTNO"}).emptyOut()},
      },
  };
}

}  // namespace kinovar::tables::catalogue
