// The registers every subsystem shares: persons, groups and memberships, exercises, sensors and
// their calibration log, reference levels, jump descriptions, export file names and the EMG
// set-ups. A person and an exercise own their tests: deleting or renumbering either carries
// through to every test header that names it (and from there to the header's rows).
#include "tables/catalogue/catalogue.h"
#include "tables/catalogue/person_data.h"

namespace kinovar::tables::catalogue {

using namespace decl;

namespace {

// Builds a link from a parent to a child table. The child is found through childKey, and one field
// pair ties parentField to childField. Both actions are Cascade, which is how deleting or
// renumbering a person or an exercise reaches each header named in these calls.
RelationDecl cascade(const char* child, const char* childKey, const char* parentField,
                     const char* childField) {
  return Child(child, childKey, {{parentField, childField}}, Action::Cascade, Action::Cascade);
}

// The sensor register is declared twice on one file, so a thread can read it through two
// independent buffers and positions; both declarations share this layout.
std::vector<FieldDecl> sensorFields() {
  // Both sensor declarations read the same file, so this layout must match the 77 bytes they
  // declare. With Long, SReal and ULong as four bytes, Short as two and Byte as one, it adds up as
  // 4 + 20 + 1 + 4 + 4 + 16 (four OFFSETP) + 16 (four GAINP) + 2 + 2 + 4 + 4 = 77.
  return {Long("SENSORTYPE"), String("SENSORDESCR", 20), Byte("DEFAULT"), SReal("GAIN"),
          SReal("OFFSET"),    SReal("OFFSETP").dim(4),   SReal("GAINP").dim(4),
          Short("XP"),        Short("ZP"),               Long("ENCODERTICKSREV"),
          ULong("ENCODERTICKSMETER")};
}

// The type number key is not unique, so several sensors may share a SENSORTYPE. SENSORDESCR is the
// unique primary key, so no two sensors may share a description. Both declarations get the same
// keys, so either view can search the file in the same ways.
std::vector<KeyDecl> sensorKeys() {
  return {Key("SensorTypeKey", {"SENSORTYPE"}).emptyOut(),
          Key("SensorDescrKey", {"SENSORDESCR"}).unique().primary().emptyOut()};
}

TableDecl athlete() {
  // A person is identified by ATHID. The name key is not unique, so two persons may share an
  // ATHNAME. The child list is long because each test header table, the membership table and the
  // reference levels carry the person's number under their own field name, such as TES:ATHLETEID
  // or SW1:SUBJECTIDCODE. Each of these needs its own cascade entry for a deletion or a new number
  // to reach it.
  return TableDecl{
      .label = "ATHLETE",
      .prefix = "ATH:",
      .file = R"(data\ATHV3.TPS)",
      .recordSize = 218,
      .fields = {Long("ATHID"), String("ATHNAME", 30), String("LASTNAME", 20),
                 String("FIRSTNAME", 20), String("ADRESS1", 30), String("ADRESS2", 30),
                 String("POSTALCODE", 6), String("PLACE", 30), Long("BIRTH"),
                 // Copied as a whole into every test header when a test is saved.
                 personGeneralData(),
                 Memo("ATHMEMO", 800)},
      .keys = {Key("AthIdCodeKey", {"ATHID"}).unique().primary().emptyOut().numbered(1),
               Key("AthNameKey", {"ATHNAME"}),
               Key("KeySportIdCode", {"SPORTIDCODE"}).emptyOut()},
      .children =
          {cascade("TESTDATA", "TES:ATHIDKEY", "ATH:ATHID", "TES:ATHLETEID"),
           cascade("TRAIN1", "TR1:ATHIDKEY", "ATH:ATHID", "TR1:ATHLETEID"),
           cascade("RunAnalyse1", "RUN1:KeyAthleteId", "ATH:ATHID", "RUN1:ATHLETEID"),
           cascade("IsoTest", "ISO1:KeyAthleteId", "ATH:ATHID", "ISO1:ATHLETEID"),
           cascade("SwayTest1", "SW1:KeySubjectIdCode", "ATH:ATHID", "SW1:SUBJECTIDCODE"),
           cascade("React1", "REA1:KeyAthleteId", "ATH:ATHID", "REA1:ATHLETEID"),
           cascade("SprintTest1", "SPRT1:KeyAthleteId", "ATH:ATHID", "SPRT1:ATHLETEID"),
           cascade("JumpTest1", "JUMP1:KeyAthId", "ATH:ATHID", "JUMP1:ATHID"),
           cascade("VuVeTest1", "YOTE1:KeySubjectIdCode", "ATH:ATHID", "YOTE1:SUBJECTIDCODE"),
           cascade("EMGCalibration", "EMGCAL:SubjectNoKey", "ATH:ATHID", "EMGCAL:SUBJECTIDCODE"),
           cascade("AdvTest1", "ADVT1:KeySubjectIdCode", "ATH:ATHID", "ADVT1:SUBJECTIDCODE"),
           cascade("ForcePlatformTest1", "FPLT1:KeySubjectIdCode", "ATH:ATHID",
                   "FPLT1:SUBJECTIDCODE"),
           cascade("ShuttleRun", "SHUT:KeyAthleteId", "ATH:ATHID", "SHUT:ATHLETEID"),
           cascade("Advanced1", "ADV1:KeySubjectIdCode", "ATH:ATHID", "ADV1:SUBJECTIDCODE"),
           cascade("Rehab1", "REH1:KeySubjectIdCode", "ATH:ATHID", "REH1:SUBJECTIDCODE"),
           cascade("RefLevel", "REF:KeyPersonId", "ATH:ATHID", "REF:PERSONID"),
           cascade("VuVeSpin3", "YOSP3:KeyPersonId", "ATH:ATHID", "YOSP3:PERSONID"),
           cascade("VuVeSpin1", "YOSP1:KeyPerson", "ATH:ATHID", "YOSP1:PERSONID"),
           cascade("StairTest1", "STAIR1:KeyPersonId", "ATH:ATHID", "STAIR1:PERSONID"),
           cascade("Varnholt1", "VNH1:KeyPersonId", "ATH:ATHID", "VNH1:PERSONID"),
           cascade("Group2", "GRO2:KeyAthId", "ATH:ATHID", "GRO2:ATHID")},
  };
}

TableDecl group() {
  // The record is GROUPNO plus a 20-character description, 4 + 20 = 24 bytes. A group holds no
  // person numbers itself; which persons belong to it is recorded only in Group2.
  return TableDecl{
      .label = "Group",
      .prefix = "GRO:",
      .file = R"(data\Group.tps)",
      .recordSize = 24,
      .fields = {Long("GROUPNO"), String("GROUPDESCR", 20)},
      .keys = {Key("KeyGroupNo", {"GROUPNO"}).unique().primary().emptyOut().numbered(1),
               Key("KeyGroupDescr", {"GROUPDESCR"}).emptyOut()},
      // Deleting a group removes its memberships, never its persons.
      .children = {cascade("Group2", "GRO2:KeyGroupNo", "GRO:GROUPNO", "GRO2:GROUPNO")},
  };
}

TableDecl groupMembers() {
  // Each row links one group to one person. The row has its own unique IDNO as primary key, so it
  // can be addressed by a single number even though the group and person pair is what must be
  // unique. Four Longs give the 16 bytes. Group2 is a cascade child of both ATHLETE and Group, so
  // removing either end removes the row. KeySortOrder lists rows by SORTORDER.
  return TableDecl{
      .label = "Group2",
      .prefix = "GRO2:",
      .file = R"(data\Group2.tps)",
      .recordSize = 16,
      .fields = {Long("GROUPNO"), Long("ATHID"), Long("IDNO"), Long("SORTORDER")},
      .keys = {Key("KeyGroupNo", {"GROUPNO"}).emptyOut(),
               Key("KeyIdNo", {"IDNO"}).unique().primary().emptyOut().numbered(1),
               Key("KeyAthId", {"ATHID"}).emptyOut(),
               // A person is at most once in a group.
               Key("KeyGroupAth", {"GROUPNO", "ATHID"}).unique().emptyOut(),
               Key("KeySortOrder", {"SORTORDER"}).emptyOut()},
  };
}

TableDecl machine() {
  // An exercise keeps its test children through MACHINEID, just as a person keeps them through
  // ATHID. The EXERCISEDETAILS memo is not counted in recordSize: 4 + 4 + 30 + 2 + 2 + 4 + 4 + 1 +
  // 20 = 71. MACHINEKEY is not unique, so exercise names may repeat. The checks require
  // STDMACHINEID to be found in STDMachine through STDMAC1:KeySTDMachineId. They also require
  // ENCODERNO to lie in 1 to 16 inclusive, so 0 or 17 fails the range check.
  return TableDecl{
      .label = "MACHINE",
      .prefix = "MAC:",
      .file = R"(data\EXER_V2.TPS)",
      .recordSize = 71,
      .fields = {Long("MACHINEID"), Long("STDMACHINEID"), String("MACHINE", 30),
                 Short("MACHINETYPE"), Short("ANGLETYPE"), SReal("INERTIAOFWHEEL"),
                 Long("BODYWEIGHTPERCENT"), Byte("ENCODERNO"), String("SENSORDESCR", 20),
                 Memo("EXERCISEDETAILS", 1000)},
      .keys = {Key("MachineIdKey", {"MACHINEID"}).unique().primary().emptyOut().numbered(1),
               Key("MACHINEKEY", {"MACHINE"}).describedAs("Machine key"),
               Key("KeyMachineType", {"MACHINETYPE"}).emptyOut(),
               Key("KeySTDMachineId", {"STDMACHINEID"}).emptyOut()},
      .children =
          {cascade("VuVeTest1", "YOTE1:KeyMachineIdCode", "MAC:MACHINEID", "YOTE1:MACHINEIDCODE"),
           cascade("EMGCalibration", "EMGCAL:MachineNoKey", "MAC:MACHINEID",
                   "EMGCAL:MACHINEIDCODE"),
           cascade("TESTDATA", "TES:STATIDKEY", "MAC:MACHINEID", "TES:MACHINEID"),
           cascade("TRAIN1", "TR1:STATIDKEY", "MAC:MACHINEID", "TR1:MACHINEID"),
           cascade("ForcePlatformTest1", "FPLT1:KeyExerciseId", "MAC:MACHINEID",
                   "FPLT1:EXERCISENO"),
           cascade("Advanced1", "ADV1:KeyExerciseId", "MAC:MACHINEID", "ADV1:EXERCISENO"),
           cascade("Rehab1", "REH1:KeyExerciseId", "MAC:MACHINEID", "REH1:EXERCISENO"),
           cascade("RefLevel", "REF:KeyExreciseId", "MAC:MACHINEID", "REF:EXERCISEID"),
           cascade("VuVeSpin3", "YOSP3:KeyExerciseId", "MAC:MACHINEID", "YOSP3:EXERCISEID"),
           cascade("VuVeSpin1", "YOSP1:KeyExercise", "MAC:MACHINEID", "YOSP1:EXERCISEID"),
           cascade("IsoTest", "ISO1:KeyMachineId", "MAC:MACHINEID", "ISO1:MACHINEID"),
           cascade("AdvTest1", "ADVT1:KeyMachineIdCode", "MAC:MACHINEID", "ADVT1:MACHINEIDCODE")},
      .checks = {LookupCheck("STDMACHINEID", "MAC:STDMachineId", "STDMachine",
                             "STDMAC1:KeySTDMachineId", "STDMachine"),
                 RangeCheck("ENCODERNO", "MAC:EncoderNo", 1, 16, "1 .. 16")},
  };
}

TableDecl sensor() {
  // This is the main declaration of the sensor register; the alias that follows opens the same
  // SENSV2.TPS file.
  return TableDecl{
      .label = "Sensor",
      .prefix = "SEN:",
      .file = R"(data\SENSV2.TPS)",
      .recordSize = 77,
      .fields = sensorFields(),
      .keys = sensorKeys(),
  };
}

TableDecl sensorAlias() {
  // This is a second view of the Sensor file under its own prefix SEA:, so its field names differ
  // from the SEN: names when both are open. aliasOf names the table it mirrors. The fields and
  // keys come from the shared helpers, but the literal 77 has to be kept equal to Sensor's by
  // hand.
  return TableDecl{
      .label = "SensorAlias",
      .prefix = "SEA:",
      .file = R"(data\SENSV2.TPS)",
      .recordSize = 77,
      .fields = sensorFields(),
      .keys = sensorKeys(),
      .aliasOf = "Sensor",
  };
}

TableDecl sensorLog() {
  // Each row records one sensor's gain, offset and encoder count at a DATE and TIME: 4 + 4 + 20 +
  // 20 + 4 + 4 + 4 = 60 bytes. DateKey leads with date and then time, so walking it lists the log
  // in that order, with type and description breaking ties. None of the keys is unique, so
  // repeated entries are kept.
  return TableDecl{
      .label = "SensorLog",
      .prefix = "SEL:",
      .file = R"(data\SENLOG.TPS)",
      .recordSize = 60,
      // SENSORTYPE holds the type number as text; ENCODERTICKSREV the counts of either encoder.
      .fields = {Long("DATE"), Long("TIME"), String("SENSORTYPE", 20), String("SENSORDESCR", 20),
                 SReal("GAIN"), SReal("OFFSET"), Long("ENCODERTICKSREV")},
      .keys = {Key("DateKey", {"DATE", "TIME", "SENSORTYPE", "SENSORDESCR"}).emptyOut(),
               Key("SensorTypeKey", {"SENSORTYPE"}).emptyOut(),
               Key("SensorDescrKey", {"SENSORDESCR"}).emptyOut()},
  };
}

TableDecl refLevel() {
  // The record is three four-byte fields, 4 + 4 + 4 = 12. The table has no primary key, only the
  // unique pair. RefLevel is a cascade child of both ATHLETE (through KeyPersonId) and MACHINE
  // (through KeyExreciseId), so deleting either clears the matching levels.
  return TableDecl{
      .label = "RefLevel",
      .prefix = "REF:",
      .file = R"(data\RefLev.tps)",
      .recordSize = 12,
      .fields = {Long("PERSONID"), Long("EXERCISEID"), SReal("REFLEVEL")},
      // One level per person and exercise.
      .keys = {Key("KeyPerExe", {"PERSONID", "EXERCISEID"}).unique().emptyOut(),
               Key("KeyPersonId", {"PERSONID"}).emptyOut(),
               Key("KeyExreciseId", {"EXERCISEID"}).emptyOut()},
  };
}

TableDecl jumpTestDescr() {
  // The description text is itself the unique key, so two jump tests cannot share a description.
  // recordSize is 40, the description alone, because the DETAILS memo is not counted, as in
  // MACHINE.
  return TableDecl{
      .label = "JumpTestDescr",
      .prefix = "JTD:",
      .file = R"(data\Jtd.tps)",
      .recordSize = 40,
      .fields = {String("JUMPTESTDESCRIPTION", 40), Memo("DETAILS", 1000)},
      .keys = {Key("KeyDescription", {"JUMPTESTDESCRIPTION"}).unique().emptyOut()},
  };
}

TableDecl exportFileNames() {
  // Four 50-character names plus the four-byte ID make 4 + 4 × 50 = 204. The link to MACHINE pairs
  // EXPFILE:ID with MAC:MACHINEID, but both actions are None, so deleting or renumbering either
  // side leaves the other as it is.
  return TableDecl{
      .label = "ExcersiseExportFile",
      .prefix = "EXPFILE:",
      .file = R"(data\ExpFile)",
      .recordSize = 204,
      // Per exercise (ID is its MAC:MACHINEID): summary, details, graph and a fourth file name.
      .fields = {Long("ID"), String("FILENAME1", 50), String("FILENAME2", 50),
                 String("FILENAME3", 50), String("FILENAME4", 50)},
      .keys = {Key("KeyId", {"ID"}).unique().emptyOut().numbered(1)},
      .children = {Child("MACHINE", "MAC:MachineIdKey", {{"EXPFILE:ID", "MAC:MACHINEID"}},
                         Action::None, Action::None)},
  };
}

// The EMG calibration project of the older test generation, still imported with its tests.
TableDecl emgCalibration() {
  // A calibration is a numbered project tied to one person and one exercise. It cascades from
  // ATHLETE through SubjectNoKey and from MACHINE through MachineNoKey. Advanced tests that used a
  // project follow it through ADVT1:EMGPROJECTNO, while the VuVeTest1 link has no action. The
  // record is 44 fixed bytes plus 23 per channel (1 + 20 + 2): 44 + 4 × 23 = 136. Each channel
  // maximum defaults to 1.0.
  return TableDecl{
      .label = "EMGCalibration",
      .prefix = "EMGCAL:",
      .file = R"(data\EMGCAL.TPS)",
      .recordSize = 136,
      .fields = {Long("PROJECTNO"), Long("SUBJECTIDCODE"), Long("MACHINEIDCODE"),
                 Short("CALIBRATIONTYPE"), SReal("CALIBRATIONLOAD"), Short("PREACTIVATION"),
                 Long("DATE"), String("TIME", 20),
                 Byte("EMG1"), String("EMG1DESCR", 20), Short("EMG1MAX"),
                 Byte("EMG2"), String("EMG2DESCR", 20), Short("EMG2MAX"),
                 Byte("EMG3"), String("EMG3DESCR", 20), Short("EMG3MAX"),
                 Byte("EMG4"), String("EMG4DESCR", 20), Short("EMG4MAX")},
      .keys = {Key("ProjectNoKey", {"PROJECTNO"}).unique().primary().emptyOut().numbered(1),
               Key("SubjectNoKey", {"SUBJECTIDCODE"}).emptyOut(),
               Key("MachineNoKey", {"MACHINEIDCODE"}).emptyOut()},
      .children = {cascade("AdvTest1", "ADVT1:ProjectNoKey", "EMGCAL:PROJECTNO",
                           "ADVT1:EMGPROJECTNO"),
                   Child("VuVeTest1", "YOTE1:ProjectNoKey", {{"EMGCAL:PROJECTNO", "YOTE1:PROJECTNO"}},
                         Action::None, Action::None)},
      .defaults = {Default("EMG1MAX", 1.0), Default("EMG2MAX", 1.0), Default("EMG3MAX", 1.0),
                   Default("EMG4MAX", 1.0)},
  };
}

// The older four-channel form of the stored EMG set-ups; opened with the force-platform test.
TableDecl emgSetups4() {
  // The channel layout is the same as EMGCalibration, but without the project, exercise or
  // calibration load. That gives 4 + 2 + 4 + 20 = 30 fixed bytes plus 4 × 23, which is 122. No key
  // is unique, so a person may hold several set-ups, told apart through KeyDate. No relation
  // declared in this file points at this table.
  return TableDecl{
      .label = "EMGCalibration2",
      .prefix = "EMGCAL2:",
      .file = R"(data\EMGCAL2.TPS)",
      .recordSize = 122,
      .fields = {Long("SUBJECTIDCODE"), Short("PREACTIVATION"), Long("DATE"), String("TIME", 20),
                 Byte("EMG1"), String("EMG1DESCR", 20), Short("EMG1MAX"),
                 Byte("EMG2"), String("EMG2DESCR", 20), Short("EMG2MAX"),
                 Byte("EMG3"), String("EMG3DESCR", 20), Short("EMG3MAX"),
                 Byte("EMG4"), String("EMG4DESCR", 20), Short("EMG4MAX")},
      .keys = {Key("SubjectNoKey", {"SUBJECTIDCODE"}).emptyOut(),
               Key("KeyDate", {"DATE"}).emptyOut()},
      .defaults = {Default("EMG1MAX", 1.0), Default("EMG2MAX", 1.0), Default("EMG3MAX", 1.0),
                   Default("EMG4MAX", 1.0)},
  };
}

// A person's stored EMG set-up of the eight channels: in use, muscle name, normalisation maximum.
TableDecl emgSetups8() {
  // There are eight channels of 1 + 20 + 2 bytes on the same 30-byte head: 30 + 8 × 23 = 214.
  // Unlike the four-channel form, the maxima here are UShort, so a stored maximum cannot be
  // negative and can reach 65535. The Default entries start each maximum at 1.0.
  return TableDecl{
      .label = "EMGCalibration3",
      .prefix = "EMGCAL3:",
      .file = R"(data\EMGCAL3.TPS)",
      .recordSize = 214,
      .fields = {Long("SUBJECTIDCODE"), Short("PREACTIVATION"), Long("DATE"), String("TIME", 20),
                 Byte("EMG1"), String("EMG1DESCR", 20), UShort("EMG1MAX"),
                 Byte("EMG2"), String("EMG2DESCR", 20), UShort("EMG2MAX"),
                 Byte("EMG3"), String("EMG3DESCR", 20), UShort("EMG3MAX"),
                 Byte("EMG4"), String("EMG4DESCR", 20), UShort("EMG4MAX"),
                 Byte("EMG5"), String("EMG5DESCR", 20), UShort("EMG5MAX"),
                 Byte("EMG6"), String("EMG6DESCR", 20), UShort("EMG6MAX"),
                 Byte("EMG7"), String("EMG7DESCR", 20), UShort("EMG7MAX"),
                 Byte("EMG8"), String("EMG8DESCR", 20), UShort("EMG8MAX")},
      .keys = {Key("SubjectNoKey", {"SUBJECTIDCODE"}).emptyOut(),
               Key("KeyDate", {"DATE"}).emptyOut()},
      .defaults = {Default("EMG1MAX", 1.0), Default("EMG2MAX", 1.0), Default("EMG3MAX", 1.0),
                   Default("EMG4MAX", 1.0), Default("EMG5MAX", 1.0), Default("EMG6MAX", 1.0),
                   Default("EMG7MAX", 1.0), Default("EMG8MAX", 1.0)},
  };
}

}  // namespace

std::vector<TableDecl> registerTables() {
  // Returns the thirteen register declarations in this order, with Sensor ahead of SensorAlias,
  // the table the alias names through aliasOf.
  return {athlete(),       group(),          groupMembers(), machine(),
          sensor(),        sensorAlias(),    sensorLog(),    refLevel(),
          jumpTestDescr(), exportFileNames(), emgCalibration(), emgSetups4(),
          emgSetups8()};
}

}  // namespace kinovar::tables::catalogue
