// Report work tables (emptied and filled by a report selection window, read by its reports on
// the same context) and the curve scratch tables of a running test. They live in the scratch
// database, which start-up deletes.
#include "tables/catalogue/catalogue.h"
#include "tables/catalogue/test_table_fields.h"

namespace kinovar::tables::catalogue {

using namespace decl;

// Holds the file name of the ASCII2 text export table. It is returned by reference so that an
// exporter can assign the target name before opening the table. The ASCII2 declaration reads the
// name back through its lambda.
QString& asciiFileName() {
  // A function-local static is created on first use and lives for the rest of the run, so a name
  // stays until the next assignment replaces it.
  static QString name;
  return name;
}

namespace {

// Fills only the file-level parts of a table: label, prefix, file, the Scratch database and the
// record size. Fields, keys and relations stay empty until add() in reportTables() supplies them.
TableDecl scratch(const char* label, const char* prefix, const char* file, int recordSize) {
  TableDecl t;
  t.label = label;
  t.prefix = prefix;
  t.file = file;
  t.database = Database::Scratch;
  t.recordSize = recordSize;
  return t;
}

}  // namespace

// Collects the report and curve scratch tables. Each header table is added before the detail
// tables it names, for example TRAIN1Rep before TRAIN2Rep and TRAIN3Rep.
std::vector<TableDecl> reportTables() {
  std::vector<TableDecl> tables;
  // Takes a table from scratch() and its layout, moves the field, key and child lists into it, and
  // appends it. Keys and children default to empty, so a call with only fields, such as SprRep or
  // JumpRep1, gives a table with no keys. Checks cannot be set this way, which is why StairRep1
  // and the tables beside it are declared in full further down.
  auto add = [&tables](TableDecl t, std::vector<FieldDecl> fields, std::vector<KeyDecl> keys = {},
                       std::vector<RelationDecl> children = {}) {
    t.fields = std::move(fields);
    t.keys = std::move(keys);
    t.children = std::move(children);
    // Tables are appended in call order, so the returned vector lists them as declared here.
    tables.push_back(std::move(t));
  };
  // Every report relation below uses None for both actions. They tie a header to its detail rows
  // without carrying deletes or renumbering.
  const auto none = Action::None;

  // These curve tables key their rows by test, subtest and data code. The declared sizes grow by
  // 1280 bytes for each block passed to rawCurveBlock: 1290 for one block, and 5130 = 1290 + 3 ×
  // 1280 for four. A change to the block layout therefore means changing all three sizes.
  add(scratch("Advanced2D", "ADV2D:", R"(data\adv2D.TPS)", 1290), rawCurveBlock(1),
      {Key("KeyTestNo", {"TESTNO", "SUBTESTNO", "DATACODE"})});
  add(scratch("ForcePlatformTest2D", "FPLT2D:", R"(data\Plt2D.TPS)", 5130), rawCurveBlock(4),
      {Key("KeyTestNo", {"TESTNO", "SUBTESTNO", "DATACODE"})});
  add(scratch("ForcePlatformTest3D", "FPLT3D:", R"(data\Plt3D.TPS)", 1290), rawCurveBlock(1),
      {Key("KeyTestNo", {"TESTNO", "SUBTESTNO", "DATACODE"})});

  // AdvRep is one 20-character item name and twenty 8-character text values, 20 + 20 × 8 = 180. It
  // declares no keys.
  add(scratch("AdvRep", "ADVR:", R"(data\adv.rep)", 180), {String("ITEM", 20), String("TEXTDATA", 8).dim(20)});

  // Power and endurance reports. Fields that the report windows leave unfilled keep the types
  // of the test tables they were copied from, so a later filler finds the layout it expects.
  add(scratch("TESTReport", "TESREP:", R"(data\TESTRep.rep)", 365),
      {Long("TESTNO"), Long("DATE"), Long("GROUPNO"), Long("TIME"), ULong("ATHLETEID"), String("NAME", 30),
       String("SIDE", 10), UShort("MACHINEID"), String("MACHINE", 30), Long("STDMACHINEID"), SReal("LOAD"),
       SReal("EXTERNALLOAD"), SReal("PERCENTBW"), SReal("BODYWEIGHT"), Short("BWRECORDED"), SReal("SUBJECTHEIGHT"),
       Short("HEIGHTRECORDED"), Short("MAJOREXERCISE"), Short("RANK"), Long("AGE"), Short("SEX"), Long("SPORT"),
       Short("PROFESSION"), String("TESTTYPE", 20), SReal("AVGP"), SReal("AVGF"), SReal("DISPLACEMENT"),
       SReal("AVGV"), SReal("PEAKVEL"), SReal("TIMETOPEAKVEL"), SReal("TIMECON"), SReal("TIMEECC"),
       SReal("DISPLECC"), SReal("AVGPECC"), SReal("AVGVECC"), SReal("AVGFECC"), Byte("EMGUSED"), Byte("ANGLEUSED"),
       Byte("TRANSFERREDFROMADVANCED"), Long("DATETRANSFERRED"), String("EMG1DESCRIPTION", 20),
       String("EMG2DESCRIPTION", 20), String("EMG3DESCRIPTION", 20), String("EMG4DESCRIPTION", 20),
       String("ANGLE1DESCRIPTION", 20), String("ANGLE2DESCRIPTION", 20), SReal("EMG1"), SReal("EMG2"), SReal("EMG3"),
       SReal("EMG4"), SReal("ANGLE1MIN"), SReal("ANGLE1MAX"), SReal("ANGLE2MIN"), SReal("ANGLE2MAX"),
       Short("REFERENCEDATA")},
      {Key("ATHIDKEY", {"ATHLETEID", "TESTTYPE", "SIDE", "EXTERNALLOAD", "DATE", "TIME"})});

  // The sex is kept as text here (the endurance export prints it as it stands).
  add(scratch("TRAIN1Rep", "TR1REP:", R"(data\TR1Rep.rep)", 164),
      {Long("TESTNO"), Long("GROUPNO"), Long("DATE"), Long("TIME"), Long("ATHLETEID"), String("ATHLETENAME", 30),
       String("SIDE", 10), Long("MACHINEID"), Long("STDMACHINEID"), String("MACHINENAME", 30), SReal("LOAD"),
       SReal("EXTERNALLOAD"), SReal("PERCENTBW"), SReal("BODYWEIGHT"), SReal("SUBJECTHEIGHT"), Long("AGE"),
       String("SEX", 10), Byte("TIMETERMINATION"), UShort("SETTESTDURATION"), SReal("ACTUALTESTDURATION"),
       SReal("TOTAVGPOW"), Byte("FEEDBACK"), SReal("FEEDBACKBASE"), UShort("FEEDBACKPERCENT"), SReal("TRAINPOWER"),
       Byte("ENDURANCETERMINATE"), UShort("TERMINATEREPS"), Byte("TRANSFERREDFROMADVANCED"), Long("TRANSFERREDDATE"),
       Short("REFERENCEDATA")},
      {Key("AthIdKey", {"ATHLETEID", "MACHINEID", "DATE", "TIME", "LOAD"}), Key("StatIdkey", {"MACHINEID"}),
       Key("AthMacKey", {"ATHLETEID", "MACHINEID"}).emptyOut(), Key("LoadKey", {"LOAD"}),
       Key("TestNoKey", {"TESTNO"}).unique().primary(), Key("KeyGroupNo", {"GROUPNO", "DATE"}).emptyOut()},
      {Child("TRAIN3Rep", "TR3REP:TestNoKey", {{"TR1REP:TESTNO", "TR3REP:TESTNO"}}, none, none),
       Child("TRAIN2Rep", "TR2REP:TestNoKey", {{"TR1REP:TESTNO", "TR2REP:TESTNO"}}, none, none)});
  // Holds one row per repetition of an endurance test, keyed by TESTNO and then REPNO, so a test's
  // rows come back in repetition order. The 4 + 2 + 21 × 4 = 90 bytes are the Long test number,
  // the UShort repetition and twenty-one SReal results. TRAIN1Rep names this table as a child
  // through TESTNO.
  add(scratch("TRAIN2Rep", "TR2REP:", R"(data\TR2Rep.rep)", 90),
      {Long("TESTNO"), UShort("REPNO"), SReal("TIME"), SReal("AVGP"), SReal("AVGF"), SReal("AVGV"),
       SReal("PEAKVEL"), SReal("TIMETOPEAKVEL"), SReal("DISPLACEMENT"), SReal("TIMECON"), SReal("TIMEECC"),
       SReal("DISPLECC"), SReal("AVGVECC"), SReal("AVGPECC"), SReal("AVGFECC"), SReal("IEMG1"), SReal("IEMG2"),
       SReal("IEMG3"), SReal("IEMG4"), SReal("ANG1MIN"), SReal("ANG1MAX"), SReal("ANG2MIN"), SReal("ANG2MAX")},
      {Key("TestNoKey", {"TESTNO", "REPNO"}), Key("RepNoKey", {"REPNO"})});

  // Holds the summary rows of an endurance test, a child of TRAIN1Rep through TESTNO like
  // TRAIN2Rep. Its key pairs TESTNO with NOOFREPS rather than REPNO, and FATIGUECOEFFS is a
  // two-element Real array.
  add(scratch("TRAIN3Rep", "TR3REP:", R"(data\TR3Rep.rep)", 142),
      {Long("TESTNO"), UShort("NOOFREPS"), SReal("TOTALTIME"), SReal("AVGP"), SReal("AVGF"), SReal("AVGV"),
       SReal("PEAKVEL"), SReal("TIMETOPEAKVEL"), SReal("DISPLACEMENT"), SReal("TIMECON"), SReal("TIMEECC"),
       SReal("DISPLECC"), SReal("AVGVECC"), SReal("AVGPECC"), SReal("AVGFECC"), SReal("TOTALAVGPOW"),
       SReal("FATIGUEINDEX"), SReal("FATIGUEINDEXWATTPERS"), SReal("FATIGUEINDEXPERCENTPERS"),
       SReal("FATIGUEINDEXWATTPERREP"), SReal("FATIGUEINDEXPERCENTPERREP"), Real("FATIGUECOEFFS").dim(2),
       SReal("TOTALWORK"), SReal("FREQUENCY"), Long("TOTALNOOFREPS"), SReal("IEMG1"), SReal("IEMG2"), SReal("IEMG3"),
       SReal("IEMG4"), SReal("ANG1MIN"), SReal("ANG1MAX"), SReal("ANG2MIN"), SReal("ANG2MAX")},
      {Key("TestNoKey", {"TESTNO", "NOOFREPS"}), Key("RepNoKey", {"NOOFREPS"})});

  // Force-velocity sets: coefficient triples (c0, c1, c2) of y = c0 + c1 x + c2 x^2. The fit of
  // power against load is not computed; its fields keep the layout of the load fit beside them.
  add(scratch("MaxPowRep1a", "POWREP1A:", R"(data\PWR1a.rep)", 568),
      {Long("SETNO"), String("TESTTYPE", 10), String("SIDE", 10), Long("DATE"), Long("ATHLETEID"), String("NAME", 30),
       Long("MACHINEID"), String("MACHINE", 30), SReal("BW"), SReal("PERCENTBW"), Real("FORCECOEFFS").dim(3),
       SReal("FORCECORRELCOEFF"), Real("LOADCOEFFS").dim(3), SReal("LOADCORRELCOEFF"), Real("FORCECOEFFS2").dim(3),
       SReal("FORCECORRELCOEFF2"), Real("LOADCOEFFS2").dim(3), Real("LOADCORRELCOEFF2"),
       Real("POWLOADCOEFFS").dim(3), Real("POWLOADCORRELCOEFF"), Real("POWLOADCOEFFS2").dim(3),
       Real("POWLOADCORRELCOEFF2"), Real("VELLOADCOEFF").dim(3), Real("VELLOADCOEFF2").dim(3),
       Real("VELEXTLOADCOEFF").dim(3), Real("VELEXTLOADCOEFF2").dim(3), SReal("STRSPEED"), SReal("ONERM1"),
       SReal("ONERM2"), SReal("ONERM1BW"), SReal("ONERM2BW"), SReal("ONERM1EXTERNAL"), SReal("ONERM2EXTERNAL"),
       SReal("MAXPOW1"), SReal("MAXPOW2"), SReal("MAXPOW1LOAD"), SReal("MAXPOW2LOAD"), SReal("MAXPOW1LOADEXTERNAL"),
       SReal("MAXPOW2LOADEXTERNAL"), SReal("MAXPOW1BW"), SReal("MAXPOW2BW"), String("EQUF1", 32), String("EQUF2", 32),
       String("EQUL1", 32), String("EQUL2", 32)},
      {Key("KeySetNo", {"SETNO"}).unique().emptyOut()},
      {Child("MaxPowRep1b", "POWREP1B:KeySetNo", {{"POWREP1A:SETNO", "POWREP1B:SETNO"}}, none, none)});
  // Holds the per-load points of a force-velocity set, many rows per SETNO under one MaxPowRep1a
  // header. The size is 4 for SETNO, 4 for the Long TIME, and 14 SReal values of 4 bytes: 8 + 56 =
  // 64.
  add(scratch("MaxPowRep1b", "POWREP1B:", R"(data\PWR1b.rep)", 64),
      {Long("SETNO"), SReal("LOAD"), SReal("EXTERNALLOAD"), Long("TIME"), SReal("POWER"), SReal("FORCE"),
       SReal("DISPLACEMENT"), SReal("VELOCITY"), SReal("PEAKVEL"), SReal("TTOPEAKVEL"), SReal("TIMECON"),
       SReal("TIMEECC"), SReal("DISPLECC"), SReal("POWERECC"), SReal("VELECC"), SReal("FORCEECC")},
      {Key("KeySetNo", {"SETNO"}).emptyOut()});
  // Header of a biofeedback set, unique by SETNO, holding the person, the exercise and the ONERM
  // values. Its BioFeedback2 rows share the set number.
  add(scratch("BioFeedback1", "BIO1:", R"(data\BioR1a.rep)", 154),
      {Long("SETNO"), String("TARGET", 30), String("TESTTYPE", 20), String("SIDE", 20), Long("DATE"), Long("ATHLETEID"),
       String("NAME", 30), Long("MACHINEID"), String("MACHINE", 30), SReal("ONERM"), SReal("ONERMEXTERNAL")},
      {Key("KeySetNo", {"SETNO"}).unique().emptyOut()},
      {Child("BioFeedback2", "BIO2:KeySetNo", {{"BIO1:SETNO", "BIO2:SETNO"}}, none, none)});
  // Detail rows of a biofeedback set, 4 + 5 × 4 = 24 bytes. Each row holds the loads, ONERMPERCENT
  // and the POWERLO and POWERHI bounds. The key is not unique, so a set has many rows.
  add(scratch("BioFeedback2", "BIO2:", R"(data\BioR1b.rep)", 24),
      {Long("SETNO"), SReal("EXTLOAD"), SReal("LOAD"), SReal("ONERMPERCENT"), SReal("POWERLO"), SReal("POWERHI")},
      {Key("KeySetNo", {"SETNO"}).emptyOut()});

  // The side's whole name in every language ("Entrambi", "Les deux"), as the list row made it
  // from the stored side code: five characters printed "Entra".
  add(scratch("JumpRep1", "JMPR1:", R"(data\JMPR1.rep)", 84),
      {String("ATHLETE", 20), Long("DATE"), Long("TIME"), String("SIDE", 10), Decimal("HCGSJ", 5, 1),
       Decimal("HCGCMJ", 5, 1), Decimal("HCGCMJAS", 5, 1), Decimal("ELASTIC", 5, 1), Decimal("HCGLJBW", 5, 1),
       Decimal("BWPERCENT", 5, 1), Decimal("HCGLJBW2", 5, 1), Decimal("BW2PERCENT", 5, 1), Decimal("FT", 3),
       String("SENSORTYPE", 20)});
  // A jump's height and power as stored, rounded once where they are printed: two places in the
  // report, one in the text export.
  add(scratch("JumpRep2", "JMPR2:", R"(data\JMPR2.rep)", 60),
      {Long("TESTNO"), String("ATHLETE", 20), String("SIDE", 10), Long("DATE"), Long("TIME"), Decimal("LOAD", 5, 1),
       Decimal("DROPHEIGHT", 5, 1), SReal("HCG"), UShort("TC"), UShort("TF"), SReal("POWER")});
  // Header of a test of NOOFJUMPS jumps, one row per TESTNO as its unique primary key.
  // SPEEDENDURANCE is five 10-character texts. The per-jump rows are held in JumpRep3b under the
  // same test number.
  add(scratch("JumpRep3a", "JMPR3A:", R"(data\JMPR3a.rep)", 165),
      {Long("TESTNO"), String("ATHLETE", 20), Long("DATE"), Long("TIME"), String("DESCRIPTION", 30),
       Real("TESTDURATION"), UShort("NOOFJUMPS"), Decimal("AVGHCG", 5, 2), Decimal("AVGPOWER", 5, 2),
       Decimal("STIFFNESS", 7, 1), Decimal("FEEDBACKLEVEL", 5, 1), String("REFHCMJ", 10), String("EFFORT", 10),
       String("SPEEDENDURANCE", 10).dim(5), String("FATIGUE", 10)},
      {Key("KeyTestNo", {"TESTNO"}).unique().primary().emptyOut()},
      {Child("JumpRep3b", "JMPR3B:KeyTestNo", {{"JMPR3A:TESTNO", "JMPR3B:TESTNO"}}, none, none)});
  // A jump's height and power as stored: the report prints them with two places, the text export
  // with one, each rounded once from the stored value.
  add(scratch("JumpRep3b", "JMPR3B:", R"(data\JMPR3b.rep)", 22),
      {Long("TESTNO"), Short("JUMPNO"), Decimal("JUMPTIME", 7, 2), SReal("HCG"), Short("TC"), UShort("TF"),
       SReal("POWER")},
      {Key("KeyTestNo", {"TESTNO"}).emptyOut()});

  // Almost every value is stored as text. Loads, body weight and conditions are preformatted
  // strings, and the results are twenty label and value pairs: RESULTTEXT is 20 × 20 characters
  // and RESULTDATA is 20 × 8. Only the two times and the date stay numeric. The DATE then TIME key
  // is not unique.
  add(scratch("RehabRep", "REHREP:", R"(data\Rehab.rep)", 1109),
      {String("NAME", 30), Long("DATE"), Long("TIME"), String("SIDE", 10), String("EXTERNALLOAD", 8),
       String("TOTALLOAD", 8), String("DESCR", 30), String("PERCENTBWINCLUDED", 8), String("BW", 20),
       String("TESTTYPE", 50), String("FORCECOND", 100), String("ANGLECOND", 100), String("DISPLCOND", 100),
       String("DISPLECC", 8), String("DISPLCON", 8), SReal("TIMECON"), SReal("TIMEECC"), String("COMPAREPARAMETER", 50),
       String("NO", 3), String("RESULTTEXT", 20).dim(20), String("RESULTDATA", 8).dim(20)},
      {Key("KeyDateTime", {"DATE", "TIME"}).emptyOut()});

  // Header of a reaction test with its statistics, followed by the same personGeneralData() block
  // that ATHLETE carries. It is unique by TESTNO and names ReactRep2 as the child that holds each
  // trial.
  add(scratch("ReactRep1", "RCTREP1:", R"(data\RctRep1.rep)", 150),
      {Long("TESTNO"), String("NAME", 30), Long("DATE"), Long("TIME"), Long("ATHLETEID"), Long("GROUPNO"),
       String("SIDE", 10), String("DOMINANTSIDE", 10), Long("NOOFRUNS"), SReal("AVERAGETIME"), SReal("STD"), SReal("CV"),
       Long("VISUAL"), Long("AUDIBLE"), Long("FAILURES"), Long("PROTOCOL"), Long("AGE"), personGeneralData()},
      {Key("KeyTestNo", {"TESTNO"}).unique().emptyOut(), Key("KeyAthleteId", {"ATHLETEID"}).emptyOut(),
       Key("KeyProtNo", {"PROTOCOL"}).emptyOut()},
      {Child("ReactRep2", "RCTREP2:KeyTestNo", {{"RCTREP1:TESTNO", "RCTREP2:TESTNO"}}, none, none)});
  // Holds each trial's reaction time, 4 + 4 + 4 = 12 bytes. KeyTestNoTrialNo lists a test's trials
  // in trial order, and neither key is unique.
  add(scratch("ReactRep2", "RCTREP2:", R"(data\RctRep2.rep)", 12),
      {Long("TESTNO"), Long("TRIALNO"), SReal("REACTIONTIME")},
      {Key("KeyTestNo", {"TESTNO"}).emptyOut(), Key("KeyTestNoTrialNo", {"TESTNO", "TRIALNO"}).emptyOut()});

  // Header of a run with person, age, sex, date and time: 4 + 4 + 4 + 30 + 4 + 2 + 4 + 4 = 56
  // bytes. KeyGroupNo pairs the group with DATE, so a group's runs list by date.
  add(scratch("RunRep1", "RUNR1:", R"(data\RunRep1.Rep)", 56),
      {Long("TESTNO"), Long("GROUPNO"), Long("ATHLETEID"), String("ATHLETE", 30), Long("AGE"), Short("SEX"),
       Long("DATE"), Long("TIME")},
      {Key("KeyTestNo", {"TESTNO"}).unique().emptyOut(), Key("KeyAthleteId", {"ATHLETEID"}).emptyOut(),
       Key("KeyGroupNo", {"GROUPNO", "DATE"}).emptyOut()},
      {Child("RunRep2", "RUNR2:KeyTestNo", {{"RUNR1:TESTNO", "RUNR2:TESTNO"}}, none, none)});
  // Detail rows for RunRep1, many per TESTNO, also reachable by ATHID. TC is declared Real while
  // every other result here is SReal.
  add(scratch("RunRep2", "RUNR2:", R"(data\RunRep2.Rep)", 136),
      {Long("TESTNO"),  Long("ATHID"),    Long("DATE"),    Long("TIME"),       Real("TC"),     SReal("TCT"),
       SReal("TCTCT"),  SReal("TF"),      SReal("TFT"),    SReal("TFTFT"),     SReal("CVTC"),  SReal("CVTF"),
       SReal("VH"),     SReal("VV"),      SReal("DV"),     SReal("DVT"),       SReal("DVDVT"), SReal("SL"),
       SReal("SLT"),    SReal("SLSLT"),   SReal("SF"),     SReal("SFT"),       SReal("SFSFT"), SReal("LC"),
       SReal("WORKMETER"), SReal("WORKMETERT"), SReal("WMWMT"), SReal("VO2E"), SReal("VO2T"), SReal("VO2EVO2T"),
       SReal("AP"),     SReal("PI"),      SReal("FV")},
      {Key("KeyTestNo", {"TESTNO"}).emptyOut(), Key("KeyAthId", {"ATHID"}).emptyOut()});

  // Holds one result row per test, unique primary by TESTNO, with the person's general data
  // appended. KeyVO2 lets a report walk the results in VO2 order.
  add(scratch("ShuttleReport", "SHUTREP:", R"(data\shut1.rep)", 150),
      {Long("TESTNO"), Long("ATHLETEID"), String("NAME", 30), Long("GROUPNO"), Long("TIME"), Long("DATE"),
       String("DESCRIPTION", 40), Long("LEVEL"), Long("SHUTTLE"), SReal("VO2"), Long("AGE"), personGeneralData()},
      {Key("KeyTestNo", {"TESTNO"}).unique().primary().emptyOut(), Key("KeyVO2", {"VO2"}).emptyOut()});

  // SprRep declares no keys. Each row carries its own TESTNO, start mode, distance and interval
  // values.
  add(scratch("SprRep", "SPRP:", R"(data\SprRep.Rep)", 76),
      {Long("TESTNO"), String("ATHLETE", 30), Long("DATE"), Long("TIME"), String("STARTMODE", 20), Short("DISTANCE"),
       SReal("INTTIME"), SReal("AVGVEL"), SReal("INTVEL")});
  // Sprint column header with a 500-element Long DISTANCE array: 4 + 30 + 500 × 4 = 2034 bytes.
  // SprintCol2 and SprintCol3 rows attach to it by TESTNO.
  add(scratch("SprintCol1", "SPC1:", R"(data\Spc1.Rep)", 2034),
      {Long("TESTNO"), String("STARTMODE", 30), Long("DISTANCE").dim(500)},
      {Key("KeyTestNo", {"TESTNO"}).unique().primary().emptyOut()},
      {Child("SprintCol2", "SPC2:KeyTestNo", {{"SPC1:TESTNO", "SPC2:TESTNO"}}, none, none),
       Child("SprintCol3", "SPC3:KeyTestNo", {{"SPC1:TESTNO", "SPC3:TESTNO"}}, none, none)});
  // Holds one column of 500 SReal values with the ORIGTESTNO it came from: 4 + 4 + 30 + 4 + 2000 =
  // 2042 bytes.
  add(scratch("SprintCol2", "SPC2:", R"(data\Spc2.Rep)", 2042),
      {Long("TESTNO"), Long("ORIGTESTNO"), String("NAME", 30), Long("DATE"), SReal("DATA").dim(500)},
      {Key("KeyTestNo", {"TESTNO"}).emptyOut()});
  // Holds the 500 column means for a TESTNO, 4 + 500 × 4 = 2004 bytes.
  add(scratch("SprintCol3", "SPC3:", R"(data\Spc3.Rep)", 2004), {Long("TESTNO"), SReal("MEAN").dim(500)},
      {Key("KeyTestNo", {"TESTNO"}).emptyOut()});

  // The stair tables are written with designated initializers rather than add(), because StairRep1
  // needs a check and add() has no way to set one. Each element of the temporary vector is moved
  // into tables. StairRep1 adds up to 4 + 30 + 4 + 4 + 40 + 2 + 20 + 2 + 2 + 2 + 4 = 114 bytes,
  // and its TESTTYPE must be one of the three listed codes.
  for (auto& t : std::vector<TableDecl>{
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
       })
    tables.push_back(std::move(t));

  // The text export file: one line per record, its name set before each export.
  TableDecl ascii;
  // ASCII2 sets no fixed file or database. fileNameVariable returns a copy of asciiFileName()'s
  // current value each time it is called, so whichever name is set at that moment is the one used.
  ascii.label = "ASCII2";
  ascii.prefix = "ASC2:";
  ascii.fileNameVariable = [] { return asciiFileName(); };
  // The table is stored as text lines rather than fixed records. Each record is the single
  // 300-character DATASTRING, which is why recordSize equals that field's length.
  ascii.storage = Storage::TextLines;
  ascii.recordSize = 300;
  ascii.fields = {String("DATASTRING", 300)};
  tables.push_back(std::move(ascii));
  // Returns every table added above, with ASCII2 last.
  return tables;
}

}  // namespace kinovar::tables::catalogue
