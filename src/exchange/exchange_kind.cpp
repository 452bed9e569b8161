/*
 * Describes every exchange kind as data: each factory below builds one ExchangeKind with
 * designated initialisers, and exchangeKinds() calls them all once into a static vector. The
 * lookups kindOfExtension and kindOfFile return pointers into that vector, which never changes, so
 * the pointers stay valid for the rest of the run. has and twinOf answer, for one kind, whether a
 * database table travels in its file and under which name. The writer and the import read only
 * these values.
 */
#include "exchange/exchange_kind.h"

namespace kinovar::exchange {

using namespace Qt::StringLiterals;

namespace {

// Tables shared by several kinds; their twins are spelled by hand, because twin() would turn
// "ATHLETE" into "ATHLETEEXP" rather than "AthleteEXP".
const ExchangeTable kPersons{u"ATHLETE"_s, u"AthleteEXP"_s};
const ExchangeTable kExercises{u"MACHINE"_s, u"MachineEXP"_s};
const ExchangeTable kGroups{u"Group"_s, u"GroupEXP"_s};
const ExchangeTable kLinks{u"Group2"_s, u"Group2EXP"_s};
const ExchangeTable kLevels{u"RefLevel"_s, u"RefLevelEXP"_s};
// Only the two older kinds list this table; they are also the only ones with a projectField.
const ExchangeTable kProjects{u"EMGCalibration"_s, u"EMGCalibrationEXP"_s};

// Each kind names what differs from an ExchangeKind's defaults: inserted headers and rows, no
// exercise, no project, the flags off.

// A test table and its twin of the same name.
ExchangeTable twin(const QString& label) { return {label, label + u"EXP"_s}; }

// The header is written with Add; there are no child tables. Reference levels and groups taken
// from memberships are on. A duplicate must match on date, time and AVGV.
ExchangeKind maxPower() {
  return ExchangeKind{
      .extension = u"MP5"_s,
      .chooserText = u"Max power tests"_s,
      .header = u"TESTDATA"_s,
      .headerWrite = HeaderWrite::Add,
      .testNumberField = u"TES:TESTNO"_s,
      .testKey = u"TES:KeyTestNo"_s,
      .personField = u"TES:ATHLETEID"_s,
      .exerciseField = u"TES:MACHINEID"_s,
      .groupField = u"TES:GROUPNO"_s,
      .duplicateFields = {u"TES:DATE"_s, u"TES:TIME"_s, u"TES:AVGV"_s},
      .tables = {{u"TESTDATA"_s, u"TestEXP"_s}, kPersons, kExercises, kGroups, kLinks, kLevels},
      .exerciseCheck = true,
      .referenceLevels = true,
      .groupFromMembership = true,
  };
}

// The only kind whose child table is written with Add; every other child keeps ChildTable's
// default of Insert.
ExchangeKind training() {
  return ExchangeKind{
      .extension = u"TR5"_s,
      .chooserText = u"Training"_s,
      .header = u"TRAIN1"_s,
      .headerWrite = HeaderWrite::Add,
      .testNumberField = u"TR1:TESTNO"_s,
      .testKey = u"TR1:TestNoKey"_s,
      .personField = u"TR1:ATHLETEID"_s,
      .exerciseField = u"TR1:MACHINEID"_s,
      .groupField = u"TR1:GROUPNO"_s,
      .duplicateFields = {u"TR1:DATE"_s, u"TR1:TIME"_s, u"TR1:TOTAVGPOW"_s},
      .children = {{u"TRAIN2"_s, u"TR2:TestNoKey"_s, HeaderWrite::Add}},
      .tables = {{u"TRAIN1"_s, u"Train1EXP"_s}, {u"TRAIN2"_s, u"Train2EXP"_s}, kPersons, kExercises, kGroups, kLinks,
                 kLevels},
      .exerciseCheck = true,
      .referenceLevels = true,
      .groupFromMembership = true,
  };
}

// Like maxPower but without reference levels, so kLevels is not among its tables.
ExchangeKind rehab() {
  return ExchangeKind{
      .extension = u"RE5"_s,
      .chooserText = u"Rehab tests"_s,
      .header = u"Rehab1"_s,
      .headerWrite = HeaderWrite::Add,
      .testNumberField = u"REH1:TESTNO"_s,
      .testKey = u"REH1:KeyTestNo"_s,
      .personField = u"REH1:SUBJECTIDCODE"_s,
      .exerciseField = u"REH1:EXERCISENO"_s,
      .groupField = u"REH1:GROUPNO"_s,
      .duplicateFields = {u"REH1:DATE"_s, u"REH1:TIME"_s, u"REH1:MAXCON"_s},
      .tables = {twin(u"Rehab1"_s), kPersons, kExercises, kGroups, kLinks},
      .exerciseCheck = true,
      .groupFromMembership = true,
  };
}

// No exercise field and no exerciseCheck, so kExercises is left out and the writer copies no
// MACHINE row. The header falls back to Insert. A duplicate needs four equal fields.
ExchangeKind jumps() {
  return ExchangeKind{
      .extension = u"JM5"_s,
      .chooserText = u"Jump tests"_s,
      .header = u"JumpTest1"_s,
      .testNumberField = u"JUMP1:TESTNO"_s,
      .testKey = u"JUMP1:KeyTestNo"_s,
      .personField = u"JUMP1:ATHID"_s,
      .groupField = u"JUMP1:GROUPNO"_s,
      .duplicateFields = {u"JUMP1:DATE"_s, u"JUMP1:TIME"_s, u"JUMP1:TF"_s, u"JUMP1:AVGHCG"_s},
      .children = {{u"JumpTest2"_s, u"JUMP2:KeyTestNo"_s}},
      .tables = {twin(u"JumpTest1"_s), twin(u"JumpTest2"_s), kPersons, kGroups, kLinks},
  };
}

// Two child tables; the writer copies each test's rows in the order listed, SprintTest2 before
// SprintTest3.
ExchangeKind sprints() {
  return ExchangeKind{
      .extension = u"SP5"_s,
      .chooserText = u"Sprint tests"_s,
      .header = u"SprintTest1"_s,
      .testNumberField = u"SPRT1:TESTNO"_s,
      .testKey = u"SPRT1:KeyTestNo"_s,
      .personField = u"SPRT1:ATHLETEID"_s,
      .groupField = u"SPRT1:GROUPNO"_s,
      .duplicateFields = {u"SPRT1:DATE"_s, u"SPRT1:TIME"_s, u"SPRT1:BODYWEIGHT"_s, u"SPRT1:AGE"_s},
      .children = {{u"SprintTest2"_s, u"SPRT2:KeyTestNo"_s}, {u"SprintTest3"_s, u"SPRT3:KeyTestNo"_s}},
      .tables = {twin(u"SprintTest1"_s), twin(u"SprintTest2"_s), twin(u"SprintTest3"_s), kPersons, kGroups, kLinks},
  };
}

// Shaped like jumps: one child table, no exercise, header through Insert.
ExchangeKind runningAnalysis() {
  return ExchangeKind{
      .extension = u"RU5"_s,
      .chooserText = u"Running analysis"_s,
      .header = u"RunAnalyse1"_s,
      .testNumberField = u"RUN1:TESTNO"_s,
      .testKey = u"RUN1:KeyTestNo"_s,
      .personField = u"RUN1:ATHLETEID"_s,
      .groupField = u"RUN1:GROUPNO"_s,
      .duplicateFields = {u"RUN1:DATE"_s, u"RUN1:TIME"_s, u"RUN1:BODYWEIGHT"_s, u"RUN1:AGE"_s},
      .children = {{u"RunAnalyse2"_s, u"RUN2:KeyTestNo"_s}},
      .tables = {twin(u"RunAnalyse1"_s), twin(u"RunAnalyse2"_s), kPersons, kGroups, kLinks},
  };
}

// Names an exercise and checks it, but carries neither reference levels nor membership groups.
ExchangeKind advanced() {
  return ExchangeKind{
      .extension = u"AD5"_s,
      .chooserText = u"Advanced tests"_s,
      .header = u"Advanced1"_s,
      .testNumberField = u"ADV1:TESTNO"_s,
      .testKey = u"ADV1:KeyTestNo"_s,
      .personField = u"ADV1:SUBJECTIDCODE"_s,
      .exerciseField = u"ADV1:EXERCISENO"_s,
      .groupField = u"ADV1:GROUPNO"_s,
      .duplicateFields = {u"ADV1:DATE"_s, u"ADV1:TIME"_s, u"ADV1:TOTALLOAD"_s},
      .children = {{u"Advanced2"_s, u"ADV2:KeyTestNo"_s}},
      .tables = {twin(u"Advanced1"_s), twin(u"Advanced2"_s), kPersons, kExercises, kGroups, kLinks},
      .exerciseCheck = true,
  };
}

// Two child tables, like sprints, but with an exercise checked against the database.
ExchangeKind forcePlatform() {
  return ExchangeKind{
      .extension = u"PL5"_s,
      .chooserText = u"Force platform tests"_s,
      .header = u"ForcePlatformTest1"_s,
      .testNumberField = u"FPLT1:TESTNO"_s,
      .testKey = u"FPLT1:KeyTestNo"_s,
      .personField = u"FPLT1:SUBJECTIDCODE"_s,
      .exerciseField = u"FPLT1:EXERCISENO"_s,
      .groupField = u"FPLT1:GROUPNO"_s,
      .duplicateFields = {u"FPLT1:DATE"_s, u"FPLT1:TIME"_s, u"FPLT1:AGE"_s},
      .children = {{u"ForcePlatformTest2"_s, u"FPLT2:KeyTestNo"_s}, {u"ForcePlatformTest3"_s, u"FPLT3:KeyTestNo"_s}},
      .tables = {twin(u"ForcePlatformTest1"_s), twin(u"ForcePlatformTest2"_s), twin(u"ForcePlatformTest3"_s), kPersons,
                 kExercises, kGroups, kLinks},
      .exerciseCheck = true,
  };
}

// The only kind that tells a duplicate by date and time alone. Reference levels and membership
// groups are on, as in maxPower.
ExchangeKind flywheel() {
  return ExchangeKind{
      .extension = u"YM5"_s,
      .chooserText = u"VuVe MultiGym"_s,
      .header = u"VuVeSpin1"_s,
      .testNumberField = u"YOSP1:TESTNO"_s,
      .testKey = u"YOSP1:KeyTestNo"_s,
      .personField = u"YOSP1:PERSONID"_s,
      .exerciseField = u"YOSP1:EXERCISEID"_s,
      .groupField = u"YOSP1:GROUPNO"_s,
      .duplicateFields = {u"YOSP1:DATE"_s, u"YOSP1:TIME"_s},
      .children = {{u"VuVeSpin2"_s, u"YOSP2:KeyTestNo"_s}},
      .tables = {twin(u"VuVeSpin1"_s), twin(u"VuVeSpin2"_s), kPersons, kExercises, kGroups, kLinks, kLevels},
      .exerciseCheck = true,
      .referenceLevels = true,
      .groupFromMembership = true,
  };
}

// Without kLinks among its tables, has("Group2") is false, so the writer copies no memberships for
// its tests.
ExchangeKind isometric() {
  return ExchangeKind{
      .extension = u"IS5"_s,
      .chooserText = u"Obsolete Isometric tests"_s,
      .header = u"IsoTest"_s,
      .testNumberField = u"ISO1:TESTNO"_s,
      .testKey = u"ISO1:KeyTestNo"_s,
      .personField = u"ISO1:ATHLETEID"_s,
      .exerciseField = u"ISO1:MACHINEID"_s,
      .groupField = u"ISO1:GROUPNO"_s,
      .duplicateFields = {u"ISO1:DATE"_s, u"ISO1:TIME"_s, u"ISO1:BODYWEIGHT"_s},
      .tables = {twin(u"IsoTest"_s), kPersons, kExercises, kGroups},
      .exerciseCheck = true,
  };
}

// projectField makes the writer copy each test's EMG calibration project, with that project's
// person and exercise. No membership table travels.
ExchangeKind olderFlywheel() {
  return ExchangeKind{
      .extension = u"YO5"_s,
      .chooserText = u"Obsolete VuVe tests"_s,
      .header = u"VuVeTest1"_s,
      .testNumberField = u"YOTE1:TESTNO"_s,
      .testKey = u"YOTE1:KeyTestNo"_s,
      .personField = u"YOTE1:SUBJECTIDCODE"_s,
      .exerciseField = u"YOTE1:MACHINEIDCODE"_s,
      .groupField = u"YOTE1:GROUPNO"_s,
      .duplicateFields = {u"YOTE1:DATE"_s, u"YOTE1:TIME"_s, u"YOTE1:BODYWEIGHT"_s},
      .children = {{u"VuVeTest2"_s, u"YOTE2:KeyTestNo"_s}},
      .tables = {twin(u"VuVeTest1"_s), twin(u"VuVeTest2"_s), kPersons, kExercises, kGroups, kProjects},
      .exerciseCheck = true,
      .projectField = u"YOTE1:PROJECTNO"_s,
  };
}

// Same layout as olderFlywheel; only the project field's name differs.
ExchangeKind olderAdvanced() {
  return ExchangeKind{
      .extension = u"AV5"_s,
      .chooserText = u"Obsolete Advanced tests"_s,
      .header = u"AdvTest1"_s,
      .testNumberField = u"ADVT1:TESTNO"_s,
      .testKey = u"ADVT1:KeyTestNo"_s,
      .personField = u"ADVT1:SUBJECTIDCODE"_s,
      .exerciseField = u"ADVT1:MACHINEIDCODE"_s,
      .groupField = u"ADVT1:GROUPNO"_s,
      .duplicateFields = {u"ADVT1:DATE"_s, u"ADVT1:TIME"_s, u"ADVT1:TOTALLOAD"_s},
      .children = {{u"AdvTest2"_s, u"ADVT2:KeyTestNo"_s}},
      .tables = {twin(u"AdvTest1"_s), twin(u"AdvTest2"_s), kPersons, kExercises, kGroups, kProjects},
      .exerciseCheck = true,
      .projectField = u"ADVT1:EMGPROJECTNO"_s,
  };
}

}  // namespace

// True exactly when twinOf finds a name; this relies on every twin being non-empty, which holds
// for every kind built here.
bool ExchangeKind::has(const QString& table) const { return !twinOf(table).isEmpty(); }

// Linear search over the kind's tables, first match wins; an unlisted label gives an empty string.
// Example: for jumps, "ATHLETE" gives "AthleteEXP" and "MACHINE" gives "".
QString ExchangeKind::twinOf(const QString& table) const {
  for (const ExchangeTable& t : tables)
    if (t.table == table) return t.twin;
  return {};
}

// Built on the first call (a function-local static, initialised once even across threads). Its
// order is the order the chooser offers.
const std::vector<ExchangeKind>& exchangeKinds() {
  static const std::vector<ExchangeKind> kinds{maxPower(),        training(),      rehab(),         jumps(),
                                               sprints(),         runningAnalysis(), advanced(),    forcePlatform(),
                                               flywheel(),        isometric(),     olderFlywheel(), olderAdvanced()};
  return kinds;
}

// Exact, case-sensitive comparison: "jm5" finds nothing here, so callers holding a file name go
// through kindOfFile.
const ExchangeKind* kindOfExtension(const QString& extension) {
  for (const ExchangeKind& kind : exchangeKinds())
    if (kind.extension == extension) return &kind;
  return nullptr;
}

const ExchangeKind* kindOfFile(const QString& fileName) {
  // The extension is the last three characters alone, with no dot looked for; a name shorter than
  // three characters is taken whole. The digit is unchanged by case, so only the letters decide
  // the spelling test.
  const QString last = fileName.right(3);
  // Only the all-upper and all-lower spellings name a kind: "Data.Mp5" is no exchange file.
  if (last != last.toUpper() && last != last.toLower()) return nullptr;
  // Example: "data.jm5" gives "jm5", which equals its lower-case form and passes; upper-cased to
  // "JM5", it finds jumps.
  return kindOfExtension(last.toUpper());
}

}  // namespace kinovar::exchange
