// Tables of earlier data versions. Nothing writes them in normal work; the version conversion
// reads them (and fills the two intermediate versions) to bring older data into the current
// tables. They take part in no relation, so deleting a person or an exercise never touches them.
#include "tables/catalogue/catalogue.h"
#include "tables/catalogue/person_data.h"

namespace kinovar::tables::catalogue {

using namespace decl;

namespace {

// Appends tail to head and returns the result. Head is taken by value, so the argument (here the
// temporary from advancedHeaderStart) is consumed rather than shared, and each table gets a list
// of its own. Field order is kept, with head's fields first, so the shared start stays in front of
// each table's own fields.
std::vector<FieldDecl> joined(std::vector<FieldDecl> head, const std::vector<FieldDecl>& tail) {
  // Inserting at the end keeps tail's fields in their given order; tail itself is only read.
  head.insert(head.end(), tail.begin(), tail.end());
  // Head is a by-value parameter, so returning it moves the vector out rather than copying it.
  return head;
}

// The advanced test header of versions 2 and 3 agrees up to the EMG project number; version 3
// widened the EMG channels from four to eight.
std::vector<FieldDecl> advancedHeaderStart() {
  // The shared start is 232 bytes: 20 for the first five Longs, 2 for SAMPLERATE, 8 for TIME and
  // DATE, 40 for TESTDESCR and so on up to the 4 of EMGPROJECTNO. Advanced1V2 then adds 8 for
  // EMGMAX[4], 88 for four channel and description pairs of 22 bytes, and 44 of person data,
  // giving 372. Advanced1V3 adds 16, 176 and 44, giving 468. A field added here widens both
  // tables, so neither recordSize would still match the sum of its fields.
  return {Long("TESTNO"), Long("GROUPNO"), Long("SUBJECTIDCODE"), Long("AGE"), Long("EXERCISENO"),
          Short("SAMPLERATE"), Long("TIME"), Long("DATE"), String("TESTDESCR", 40),
          Long("SAMPLES"), Short("SIDE"), SReal("EXTERNALLOAD"), SReal("TOTALLOAD"),
          SReal("PERCENTBW"), Short("ENCODER"), ULong("ENCODERTICKSMETER"), UShort("FIRSTENCPOS"),
          Short("ADCH1"), Short("AD1TYPE"), SReal("AD1GAIN"), SReal("AD1OFFSET"),
          String("AD1DESCR", 20), Short("ADCH2"), Short("AD2TYPE"), SReal("AD2GAIN"),
          SReal("AD2OFFSET"), String("AD2DESCR", 20), Short("ANGLE1"), String("ANGLE1DESCR", 20),
          Short("ANGLE2"), String("ANGLE2DESCR", 20), SReal("ANGG1"), SReal("ANGG2"),
          SReal("ANG1O1"), SReal("ANG2O1"), SReal("ANG1O2"), SReal("ANG2O2"), Long("EMGPROJECTNO")};
}

// The advanced and force-platform test headers of these versions share one set of keys.
std::vector<KeyDecl> headerKeys() {
  // Builds a fresh vector on each call, used by Advanced1V2, Advanced1V3 and ForcePlatformTest1V1.
  // The keys name fields, so any table given them must carry TESTNO, EXERCISENO, EMGPROJECTNO,
  // SUBJECTIDCODE, GROUPNO and DATE. Only KeyTestNo is unique and primary, and unlike the person
  // registers' key it is not numbered. KeySubjectIdCode is the one key without emptyOut.
  // KeyGroupNo and KeyPersonExe each sort on two fields.
  return {Key("KeyTestNo", {"TESTNO"}).unique().primary().emptyOut(),
          Key("KeyExerciseId", {"EXERCISENO"}).emptyOut(),
          Key("ProjectNoKey", {"EMGPROJECTNO"}).emptyOut(), Key("KeySubjectIdCode", {"SUBJECTIDCODE"}),
          Key("KeyGroupNo", {"GROUPNO", "DATE"}).emptyOut(),
          Key("KeyPersonExe", {"SUBJECTIDCODE", "EXERCISENO"}).emptyOut()};
}

// Builds a person register from the given label, prefix, file, size and fields, and adds three
// register keys on ATHID, ATHNAME and SPORTIDCODE, so the fields passed must include those three.
// Only the ATHID key is unique, primary and numbered. ATHLETEOLD's 166 bytes cover its fixed
// fields alone: 120 for ATHID and the five texts, then 46 for the rest, with the 800-character
// ATHMEMO not counted. ATHLETE2 adds 10 to ATHNAME and 40 for LASTNAME and FIRSTNAME, giving 216.
TableDecl personRegister(const char* label, const char* prefix, const char* file, int recordSize,
                       std::vector<FieldDecl> fields) {
  // Designated initialisers must follow TableDecl's member order. Children and checks are left at
  // their defaults, so neither register declares a relation or a list check.
  return TableDecl{
      .label = label,
      .prefix = prefix,
      .file = file,
      .recordSize = recordSize,
      .fields = std::move(fields),
      .keys = {Key("AthIdCodeKey", {"ATHID"}).unique().primary().emptyOut().numbered(1),
               Key("AthNameKey", {"ATHNAME"}), Key("KeySportIdCode", {"SPORTIDCODE"}).emptyOut()},
  };
}

// Display names for the list check on SIDE, whose accepted values are 1, 2 and 3. Five tables
// below share them: Advanced1V2, Advanced1V3, Rehab1V1, ForcePlatformTest1V1 and VuVeSpin1V1.
// SwayTest1 writes the same text out in full, so a change here does not reach that table.
const char* const kSideNames = "'Both','Left','Right'";

}  // namespace

// Returns thirteen declarations in a fixed order. Their recordSize values match the field widths,
// with a Real taking 8 bytes, a Byte 1 and a Memo none. JumpTest1V1's two Reals bring it to 114
// and SensorV1's Byte brings it to 41. Rehab1V1 holds 5120 bytes of DATA (640 × 2 SReals), 174 of
// header and 44 of person data, 5338 in all.
std::vector<TableDecl> olderVersionTables() {
  // Keys differ from table to table. SensorV1's primary key is the text SENSORDESCR. VuVeSpin1V1's
  // numbered TESTNO key is unique but not primary. SprintTest2V1, VuVeSpin2V1 and VuVeSpin3V1 have
  // no unique key, so several rows may share a test, or a person, exercise, date and side. Each
  // check names its field by the table's prefix, as in ADV1V2:Side.
  return {
      personRegister("ATHLETEOLD", "ATHO:", R"(data\ATH.TPS)", 166,
                   {Long("ATHID"), String("ATHNAME", 20), String("ADRESS1", 30),
                    String("ADRESS2", 30), String("POSTALCODE", 6), String("PLACE", 30),
                    Short("SEX"), Long("BIRTH"), Long("SPORTIDCODE"), Short("RANK"),
                    Short("MAJOREXERCISE"), SReal("SUBJECTHEIGHT"), Short("HEIGHTRECORDED"),
                    Long("HEIGHTDATE"), SReal("BODYWEIGHT"), Short("BWRECORDED"), Long("BWDATE"),
                    SReal("LEGLENGTH"), Short("LEGLENGHTRECORDED"), Long("LEGLENGHTDATE"),
                    Short("PROFESSION"), Memo("ATHMEMO", 800)}),
      personRegister("ATHLETE2", "ATH2:", R"(data\ATHV2.TPS)", 216,
                   {Long("ATHID"), String("ATHNAME", 30), String("LASTNAME", 20),
                    String("FIRSTNAME", 20), String("ADRESS1", 30), String("ADRESS2", 30),
                    String("POSTALCODE", 6), String("PLACE", 30), Short("SEX"), Long("BIRTH"),
                    Long("SPORTIDCODE"), Short("RANK"), Short("MAJOREXERCISE"),
                    SReal("SUBJECTHEIGHT"), Short("HEIGHTRECORDED"), Long("HEIGHTDATE"),
                    SReal("BODYWEIGHT"), Short("BWRECORDED"), Long("BWDATE"), SReal("LEGLENGTH"),
                    Short("LEGLENGHTRECORDED"), Long("LEGLENGHTDATE"), Short("PROFESSION"),
                    Memo("ATHMEMO", 800)}),
      TableDecl{
          .label = "MACHINE_V1",
          .prefix = "MACV1:",
          .file = R"(data\EXERCISE.TPS)",
          .recordSize = 50,
          .fields = {Long("MACHINEID"), Long("STDMACHINEID"), String("MACHINE", 30),
                     Short("MACHINETYPE"), Short("ANGLETYPE"), SReal("INERTIAOFWHEEL"),
                     Long("BODYWEIGHTPERCENT"), Memo("EXERCISEDETAILS", 1000)},
          .keys = {Key("MachineIdKey", {"MACHINEID"}).unique().primary().emptyOut().numbered(1),
                   Key("MACHINEKEY", {"MACHINE"}).describedAs("Machine key"),
                   Key("KeyMachineType", {"MACHINETYPE"}).emptyOut(),
                   Key("KeySTDMachineId", {"STDMACHINEID"}).emptyOut()},
      },
      TableDecl{
          .label = "JumpTest1V1",
          .prefix = "JUMP1V1:",
          .file = R"(DATA\jump1.tps)",
          .recordSize = 114,
          .fields = {Long("TESTNO"), Long("GROUPNO"), Long("ATHID"), Short("JUMPTYPE"),
                     Long("DATE"), Long("TIME"), Short("SIDE"), UShort("BWPERCENT"), Long("AGE"),
                     Short("SEX"), SReal("BODYWEIGHT"), Short("BWRECORDED"),
                     SReal("SUBJECTHEIGHT"), Short("HEIGHTRECORDED"), Short("RANK"),
                     Short("MAJOREXERCISE"), Long("SPORT"), Short("PROFESSION"),
                     SReal("DROPHEIGHT"), Short("LJJUMPTYPE"), SReal("LOAD"), SReal("HCG"),
                     UShort("TC"), UShort("TF"), Real("TESTDURATION"), UShort("NOOFJUMPS"),
                     SReal("AVGHCG"), SReal("FT"), SReal("AVGPOWER"), Real("STIFFNESS"),
                     SReal("FEEDBACKBASE"), SReal("FEEDBACKPOWER"), SReal("FEEDBACKPERCENT")},
          .keys = {Key("KEYTESTNO", {"TESTNO"}).unique().primary().emptyOut(),
                   Key("KEYATHID", {"ATHID", "JUMPTYPE", "DATE"}).emptyOut(),
                   Key("ATHKEY", {"ATHID"}).emptyOut(),
                   Key("KEYJUMPTYPE", {"JUMPTYPE"}).emptyOut(),
                   Key("KEYGROUPNO", {"GROUPNO", "DATE"}).emptyOut()},
      },
      TableDecl{
          .label = "Advanced1V2",
          .prefix = "ADV1V2:",
          .file = R"(data\adv1V2.TPS)",
          .recordSize = 372,
          .fields = joined(advancedHeaderStart(),
                           {Short("EMGMAX").dim(4), Short("EMG1"), String("EMG1DESCR", 20),
                            Short("EMG2"), String("EMG2DESCR", 20), Short("EMG3"),
                            String("EMG3DESCR", 20), Short("EMG4"), String("EMG4DESCR", 20),
                            personGeneralData()}),
          .keys = headerKeys(),
          .checks = {ListCheck("SIDE", "ADV1V2:Side", {"1", "2", "3"}, kSideNames)},
      },
      TableDecl{
          .label = "Advanced1V3",
          .prefix = "ADV1V3:",
          .file = R"(data\adv1V3.TPS)",
          .recordSize = 468,
          .fields = joined(advancedHeaderStart(),
                           {Short("EMGMAX").dim(8), Short("EMG1"), String("EMG1DESCR", 20),
                            Short("EMG2"), String("EMG2DESCR", 20), Short("EMG3"),
                            String("EMG3DESCR", 20), Short("EMG4"), String("EMG4DESCR", 20),
                            Short("EMG5"), String("EMG5DESCR", 20), Short("EMG6"),
                            String("EMG6DESCR", 20), Short("EMG7"), String("EMG7DESCR", 20),
                            Short("EMG8"), String("EMG8DESCR", 20), personGeneralData()}),
          .keys = headerKeys(),
          .checks = {ListCheck("SIDE", "ADV1V3:Side", {"1", "2", "3"}, kSideNames)},
      },
      TableDecl{
          .label = "Rehab1V1",
          .prefix = "REH1V1:",
          .file = R"(data\Rehab1.TPS)",
          .recordSize = 5338,
          .fields = {Long("TESTNO"), Long("TESTTYPE"), Long("SUBTYPE"), Long("GROUPNO"),
                     Long("SUBJECTIDCODE"), Long("AGE"), Long("EXERCISENO"), Short("SAMPLERATE"),
                     Long("TIME"), Long("DATE"), String("TESTDESCR", 40), Long("SAMPLES"),
                     SReal("THRESHOLD"), Long("SHIFTPOINT"), Short("SIDE"), SReal("EXTERNALLOAD"),
                     SReal("TOTALLOAD"), SReal("PERCENTBW"), Short("ADCH1"), Short("AD1TYPE"),
                     SReal("SETANGLE"), Short("USEANGLE1"), String("ANGLEDESCR", 20),
                     SReal("ANGLESTART"), SReal("ANGLESHIFT"), SReal("ANGLEEND"), SReal("MAXECC"),
                     SReal("AVGECC"), SReal("MAXCON"), SReal("AVGCON"), SReal("MAXECCAT"),
                     SReal("MAXCONAT"), SReal("RFD"), SReal("DATA").dim(640, 2),
                     personGeneralData()},
          .keys = {Key("KeyTestNo", {"TESTNO"}).unique().primary().emptyOut(),
                   Key("KeyDateTime", {"DATE", "TIME"}).emptyOut(),
                   Key("KeyLoad", {"EXTERNALLOAD"}).emptyOut(),
                   Key("KeyTestTypeSubType", {"TESTTYPE", "SUBTYPE"}).emptyOut(),
                   Key("KeyExerciseId", {"EXERCISENO"}).emptyOut(),
                   Key("KeySubjectIdCode", {"SUBJECTIDCODE"}),
                   Key("KeyGroupNo", {"GROUPNO", "DATE"}).emptyOut(),
                   Key("KeyPersonExe", {"SUBJECTIDCODE", "EXERCISENO"}).emptyOut()},
          .checks = {ListCheck("SIDE", "REH1V1:Side", {"1", "2", "3"}, kSideNames),
                     ListCheck("USEANGLE1", "REH1V1:UseAngle1", {"1", "2"}, "'1','2'")},
      },
      TableDecl{
          .label = "ForcePlatformTest1V1",
          .prefix = "FPLT1V1:",
          .file = R"(data\plt1V1.TPS)",
          .recordSize = 328,
          .fields = {Long("TESTNO"), Long("GROUPNO"), Long("EXERCISENO"), String("TESTDESCR", 40),
                     Long("TIME"), Long("DATE"), Long("SAMPLES"), SReal("WEIGHT"),
                     Short("SWAYTESTTYPE"), SReal("SWAYRESULT"), SReal("POSX1"), SReal("POSZ1"),
                     Short("SIDE"), SReal("FPO").dim(4), SReal("FPG").dim(4), SReal("FPZ").dim(4),
                     SReal("ANGG"), SReal("ANG1O1"), SReal("ANG1O2"), Short("DIMX"), Short("DIMZ"),
                     Long("EMGPROJECTNO"), Long("EMGMODE"), Short("EMGMAX").dim(4),
                     Long("SUBJECTIDCODE"), Long("AGE"), Short("SAMPLERATE"), personGeneralData(),
                     Short("EMG1"), String("EMG1DESCR", 20), Short("EMG2"), String("EMG2DESCR", 20),
                     Short("EMG3"), String("EMG3DESCR", 20), Short("EMG4"), String("EMG4DESCR", 20),
                     Short("ANGLE1"), String("ANGLE1DESCR", 20)},
          .keys = headerKeys(),
          .checks = {ListCheck("SIDE", "FPLT1V1:Side", {"1", "2", "3"}, kSideNames)},
      },
      TableDecl{
          .label = "SensorV1",
          .prefix = "SENV1:",
          .file = R"(data\SENSORS.TPS)",
          .recordSize = 41,
          .fields = {Long("SENSORTYPE"), String("SENSORDESCR", 20), Byte("DEFAULT"), SReal("GAIN"),
                     SReal("OFFSET"), Long("ENCODERTICKSREV"), ULong("ENCODERTICKSMETER")},
          .keys = {Key("SensorTypeKey", {"SENSORTYPE"}).emptyOut(),
                   Key("SensorDescrKey", {"SENSORDESCR"}).unique().primary().emptyOut()},
      },
      TableDecl{
          .label = "SprintTest2V1",
          .prefix = "SPRT2V1:",
          .file = R"(data\Sprint2.tps)",
          .recordSize = 18,
          .fields = {Long("TESTNO"), Short("DISTANCE"), SReal("TIME"), SReal("AVGVEL"),
                     SReal("INTVEL")},
          .keys = {Key("KEYTESTNO", {"TESTNO"}).emptyOut()},
      },
      TableDecl{
          .label = "VuVeSpin1V1",
          .prefix = "YOSP1V1:",
          .file = R"(data\VuVeSp1.tps)",
          .recordSize = 74,
          .fields = {Long("TESTNO"), Long("PERSONID"), Long("EXERCISEID"), Long("GROUPNO"),
                     Short("SIDE"), Long("STDEXEID"), Long("TIME"), Long("DATE"),
                     personGeneralData()},
          .keys = {Key("KeyTestNo", {"TESTNO"}).unique().emptyOut().numbered(1),
                   Key("KeyPerExeDateSide", {"PERSONID", "EXERCISEID", "DATE", "SIDE"}).emptyOut(),
                   Key("KeyPerson", {"PERSONID"}).emptyOut(),
                   Key("KeyExercise", {"EXERCISEID"}).emptyOut(),
                   Key("KeyPerExeDate", {"PERSONID", "EXERCISEID", "DATE"}).emptyOut()},
          .checks = {ListCheck("SIDE", "YOSP1V1:Side", {"1", "2", "3"}, kSideNames)},
      },
      TableDecl{
          .label = "VuVeSpin2V1",
          .prefix = "YOSP2V1:",
          .file = R"(data\VuVeSp2.tps)",
          .recordSize = 20,
          .fields = {Long("TESTNO"), Long("REPNO"), SReal("WORK"), SReal("WORKTIME"),
                     SReal("POWER")},
          .keys = {Key("KeyTestNo", {"TESTNO"}).emptyOut(),
                   Key("KeyTestNoRepNo", {"TESTNO", "REPNO"}).emptyOut()},
      },
      TableDecl{
          .label = "VuVeSpin3V1",
          .prefix = "YOSP3V1:",
          .file = R"(data\VuVeSp3.tps)",
          .recordSize = 30,
          .fields = {Long("PERSONID"), Long("EXERCISEID"), Long("DATE"), Short("SIDE"),
                     Long("TIME"), SReal("WORK"), SReal("WORKTIME"), SReal("POWER")},
          .keys = {Key("KeyPersExeDatSide", {"PERSONID", "EXERCISEID", "DATE", "SIDE"}).emptyOut(),
                   Key("KeyPerExeSide", {"PERSONID", "EXERCISEID", "SIDE"}).emptyOut(),
                   Key("KeyPersonId", {"PERSONID"}).emptyOut(),
                   Key("KeyExerciseId", {"EXERCISEID"}).emptyOut()},
      },
  };
}

}  // namespace kinovar::tables::catalogue
