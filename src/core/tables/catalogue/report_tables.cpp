// Report work tables (emptied and filled by a report selection window, read by its reports on
// the same context) and the curve scratch tables of a running test. They live in the scratch
// database, which start-up deletes.
#include "core/tables/catalogue/catalogue.h"

namespace kinovar::tables::catalogue {

using namespace decl;

// A function-local static, built on first call; callers assign through the returned reference, and
// the ASCII2 table's file-name lambda reads it each time it is called, so the latest assignment
// decides which file an export writes.
QString& asciiFileName() {
  static QString name;
  return name;
}

namespace {

// The raw curve block of a multichannel test: 640 samples of one channel (or, on the force
// platform, of its four load cells).
std::vector<FieldDecl> curveBlock(int channels) {
  // The record is 10 bytes of keys plus two bytes per sample value: 10 + 640 × 1 × 2 = 1290 for
  // one channel and 10 + 640 × 4 × 2 = 5130 for four, the sizes the three curve tables declare
  // below.
  return {Long("TESTNO"), Long("SUBTESTNO"), Short("DATACODE"), UShort("DATA").dim(640, channels)};
}

// Fills only the members every scratch table shares; the add lambda sets fields, keys and children
// afterwards.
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

std::vector<TableDecl> reportTables() {
  std::vector<TableDecl> tables;
  // Moves the field, key and child lists into the table and appends it; keys and children default
  // to empty, so AdvRep, SprRep, JumpRep1 and JumpRep2 are declared without keys.
  auto add = [&tables](TableDecl t, std::vector<FieldDecl> fields, std::vector<KeyDecl> keys = {},
                       std::vector<RelationDecl> children = {}) {
    t.fields = std::move(fields);
    t.keys = std::move(keys);
    t.children = std::move(children);
    tables.push_back(std::move(t));
  };
  // Shortens the two action arguments that each Child relation below passes.
  const auto none = Action::None;

  // All three curve tables key on test, subtest and data code; only the 2D platform table holds
  // four values per sample, hence its 5130-byte record.
  add(scratch("Advanced2D", "ADV2D:", R"(data\adv2D.TPS)", 1290), curveBlock(1),
      {Key("KeyTestNo", {"TESTNO", "SUBTESTNO", "DATACODE"})});
  add(scratch("ForcePlatformTest2D", "FPLT2D:", R"(data\Plt2D.TPS)", 5130), curveBlock(4),
      {Key("KeyTestNo", {"TESTNO", "SUBTESTNO", "DATACODE"})});
  add(scratch("ForcePlatformTest3D", "FPLT3D:", R"(data\Plt3D.TPS)", 1290), curveBlock(1),
      {Key("KeyTestNo", {"TESTNO", "SUBTESTNO", "DATACODE"})});

  // Twenty eight-character text cells follow a 20-character item: 20 + 20 × 8 = 180 bytes.
  add(scratch("AdvRep", "ADVR:", R"(data\adv.rep)", 180), {String("ITEM", 20), String("TEXTDATA", 8).dim(20)});

  // Two keys over the same rows: TestNoKey orders by test, then repetition, and RepNoKey by
  // repetition alone. The size is 4 + 2 + 21 four-byte reals = 90.
  add(scratch("TRAIN2Rep", "TR2REP:", R"(data\TR2Rep.rep)", 90),
      {Long("TESTNO"), UShort("REPNO"), SReal("TIME"), SReal("AVGP"), SReal("AVGF"), SReal("AVGV"),
       SReal("PEAKVEL"), SReal("TIMETOPEAKVEL"), SReal("DISPLACEMENT"), SReal("TIMECON"), SReal("TIMEECC"),
       SReal("DISPLECC"), SReal("AVGVECC"), SReal("AVGPECC"), SReal("AVGFECC"), SReal("IEMG1"), SReal("IEMG2"),
       SReal("IEMG3"), SReal("IEMG4"), SReal("ANG1MIN"), SReal("ANG1MAX"), SReal("ANG2MIN"), SReal("ANG2MAX")},
      {Key("TestNoKey", {"TESTNO", "REPNO"}), Key("RepNoKey", {"REPNO"})});

  // Sixteen four-byte fields make 64 bytes; the rows key on set number.
  add(scratch("MaxPowRep1b", "POWREP1B:", R"(data\PWR1b.rep)", 64),
      {Long("SETNO"), SReal("LOAD"), SReal("EXTERNALLOAD"), Long("TIME"), SReal("POWER"), SReal("FORCE"),
       SReal("DISPLACEMENT"), SReal("VELOCITY"), SReal("PEAKVEL"), SReal("TTOPEAKVEL"), SReal("TIMECON"),
       SReal("TIMEECC"), SReal("DISPLECC"), SReal("POWERECC"), SReal("VELECC"), SReal("FORCEECC")},
      {Key("KeySetNo", {"SETNO"}).emptyOut()});
  add(scratch("BioFeedback2", "BIO2:", R"(data\BioR1b.rep)", 24),
      {Long("SETNO"), SReal("EXTLOAD"), SReal("LOAD"), SReal("ONERMPERCENT"), SReal("POWERLO"), SReal("POWERHI")},
      {Key("KeySetNo", {"SETNO"}).emptyOut()});

  // The declared sizes of the jump reports add up when a Decimal of n digits counts n/2 + 1 bytes:
  // here 20 + 4 + 4 + 5 + 8 × 3 + 2 + 20 = 79.
  add(scratch("JumpRep1", "JMPR1:", R"(data\JMPR1.rep)", 79),
      {String("ATHLETE", 20), Long("DATE"), Long("TIME"), String("SIDE", 5), Decimal("HCGSJ", 5, 1),
       Decimal("HCGCMJ", 5, 1), Decimal("HCGCMJAS", 5, 1), Decimal("ELASTIC", 5, 1), Decimal("HCGLJBW", 5, 1),
       Decimal("BWPERCENT", 5, 1), Decimal("HCGLJBW2", 5, 1), Decimal("BW2PERCENT", 5, 1), Decimal("FT", 3),
       String("SENSORTYPE", 20)});
  add(scratch("JumpRep2", "JMPR2:", R"(data\JMPR2.rep)", 53),
      {Long("TESTNO"), String("ATHLETE", 20), String("SIDE", 5), Long("DATE"), Long("TIME"), Decimal("LOAD", 5, 1),
       Decimal("DROPHEIGHT", 5, 1), Decimal("HCG", 5, 1), UShort("TC"), UShort("TF"), Decimal("POWER", 5, 1)});
  // One header per test (a unique primary key on TESTNO) with its jumps in JumpRep3b, linked
  // TESTNO to TESTNO through JumpRep3b's own KeyTestNo, which is not unique, so one test can hold
  // many jumps. A Real counts eight bytes, which brings the record to 165.
  add(scratch("JumpRep3a", "JMPR3A:", R"(data\JMPR3a.rep)", 165),
      {Long("TESTNO"), String("ATHLETE", 20), Long("DATE"), Long("TIME"), String("DESCRIPTION", 30),
       Real("TESTDURATION"), UShort("NOOFJUMPS"), Decimal("AVGHCG", 5, 1), Decimal("AVGPOWER", 5, 1),
       Decimal("STIFFNESS", 7, 1), Decimal("FEEDBACKLEVEL", 5, 1), String("REFHCMJ", 10), String("EFFORT", 10),
       String("SPEEDENDURANCE", 10).dim(5), String("FATIGUE", 10)},
      {Key("KeyTestNo", {"TESTNO"}).unique().primary().emptyOut()},
      {Child("JumpRep3b", "JMPR3B:KeyTestNo", {{"JMPR3A:TESTNO", "JMPR3B:TESTNO"}}, none, none)});
  add(scratch("JumpRep3b", "JMPR3B:", R"(data\JMPR3b.rep)", 21),
      {Long("TESTNO"), Short("JUMPNO"), Decimal("JUMPTIME", 7, 1), Decimal("HCG", 5, 1), Short("TC"), UShort("TF"),
       Decimal("POWER", 7, 1)},
      {Key("KeyTestNo", {"TESTNO"}).emptyOut()});

  add(scratch("ReactRep2", "RCTREP2:", R"(data\RctRep2.rep)", 12),
      {Long("TESTNO"), Long("TRIALNO"), SReal("REACTIONTIME")},
      {Key("KeyTestNo", {"TESTNO"}).emptyOut(), Key("KeyTestNoTrialNo", {"TESTNO", "TRIALNO"}).emptyOut()});

  // TC alone is an eight-byte Real among 28 four-byte SReals: 4 × 4 + 8 + 28 × 4 = 136.
  add(scratch("RunRep2", "RUNR2:", R"(data\RunRep2.Rep)", 136),
      {Long("TESTNO"),  Long("ATHID"),    Long("DATE"),    Long("TIME"),       Real("TC"),     SReal("TCT"),
       SReal("TCTCT"),  SReal("TF"),      SReal("TFT"),    SReal("TFTFT"),     SReal("CVTC"),  SReal("CVTF"),
       SReal("VH"),     SReal("VV"),      SReal("DV"),     SReal("DVT"),       SReal("DVDVT"), SReal("SL"),
       SReal("SLT"),    SReal("SLSLT"),   SReal("SF"),     SReal("SFT"),       SReal("SFSFT"), SReal("LC"),
       SReal("WORKMETER"), SReal("WORKMETERT"), SReal("WMWMT"), SReal("VO2E"), SReal("VO2T"), SReal("VO2EVO2T"),
       SReal("AP"),     SReal("PI"),      SReal("FV")},
      {Key("KeyTestNo", {"TESTNO"}).emptyOut(), Key("KeyAthId", {"ATHID"}).emptyOut()});

  add(scratch("SprRep", "SPRP:", R"(data\SprRep.Rep)", 76),
      {Long("TESTNO"), String("ATHLETE", 30), Long("DATE"), Long("TIME"), String("STARTMODE", 20), Short("DISTANCE"),
       SReal("INTTIME"), SReal("AVGVEL"), SReal("INTVEL")});
  // SprintCol1 is the parent of both SprintCol2 and SprintCol3 over TESTNO; each of the three
  // holds 500 four-byte values, for example 4 + 30 + 500 × 4 = 2034 here.
  add(scratch("SprintCol1", "SPC1:", R"(data\Spc1.Rep)", 2034),
      {Long("TESTNO"), String("STARTMODE", 30), Long("DISTANCE").dim(500)},
      {Key("KeyTestNo", {"TESTNO"}).unique().primary().emptyOut()},
      {Child("SprintCol2", "SPC2:KeyTestNo", {{"SPC1:TESTNO", "SPC2:TESTNO"}}, none, none),
       Child("SprintCol3", "SPC3:KeyTestNo", {{"SPC1:TESTNO", "SPC3:TESTNO"}}, none, none)});
  add(scratch("SprintCol2", "SPC2:", R"(data\Spc2.Rep)", 2042),
      {Long("TESTNO"), Long("ORIGTESTNO"), String("NAME", 30), Long("DATE"), SReal("DATA").dim(500)},
      {Key("KeyTestNo", {"TESTNO"}).emptyOut()});
  add(scratch("SprintCol3", "SPC3:", R"(data\Spc3.Rep)", 2004), {Long("TESTNO"), SReal("MEAN").dim(500)},
      {Key("KeyTestNo", {"TESTNO"}).emptyOut()});

  // These three tables are written with designated initializers to reach checks, which the add
  // lambda does not set; C++ requires the designators in TableDecl's member order. StairRep1's
  // TESTTYPE stores "1" to "3" for the three listed names. The temporary vector is iterated by
  // non-const reference so each table can be moved out.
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
  // Declares no database and no fixed file: the name comes from the lambda, and the record is the
  // single 300-character line.
  ascii.label = "ASCII2";
  ascii.prefix = "ASC2:";
  // The lambda reads asciiFileName() when it is called, not when the table is declared, so all()
  // can run before any export has named its file.
  ascii.fileNameVariable = [] { return asciiFileName(); };
  ascii.storage = Storage::TextLines;
  ascii.recordSize = 300;
  ascii.fields = {String("DATASTRING", 300)};
  tables.push_back(std::move(ascii));
  return tables;
}

}  // namespace kinovar::tables::catalogue
