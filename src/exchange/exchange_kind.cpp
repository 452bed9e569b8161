#include "exchange/exchange_kind.h"

namespace kinovar::exchange {

using namespace Qt::StringLiterals;

namespace {

const ExchangeTable kPersons{QStringLiteral("ATHLETE"), QStringLiteral("AthleteEXP")};
const ExchangeTable kExercises{QStringLiteral("MACHINE"), QStringLiteral("MachineEXP")};
const ExchangeTable kGroups{QStringLiteral("Group"), QStringLiteral("GroupEXP")};
const ExchangeTable kLinks{QStringLiteral("Group2"), QStringLiteral("Group2EXP")};
const ExchangeTable kLevels{QStringLiteral("RefLevel"), QStringLiteral("RefLevelEXP")};

ExchangeKind maxPower() {
  return ExchangeKind{
      .extension = QStringLiteral("MP5"),
      .chooserText = QStringLiteral("Max power tests"),
      .header = QStringLiteral("TESTDATA"),
      .headerWrite = HeaderWrite::Add,
      .testNumberField = QStringLiteral("TES:TESTNO"),
      .personField = QStringLiteral("TES:ATHLETEID"),
      .exerciseField = QStringLiteral("TES:MACHINEID"),
      .groupField = QStringLiteral("TES:GROUPNO"),
      .duplicateFields = {QStringLiteral("TES:DATE"), QStringLiteral("TES:TIME"), QStringLiteral("TES:AVGV")},
      .children = {},
      .tables = {kPersons, kExercises, kGroups, kLinks, kLevels,
                 {QStringLiteral("TESTDATA"), QStringLiteral("TestEXP")}},
      .exerciseCheck = true,
      .referenceLevels = true,
      .groupFromMembership = true,
      .projectField = {},
  };
}

ExchangeKind jumps() {
  return ExchangeKind{
      .extension = QStringLiteral("JM5"),
      .chooserText = QStringLiteral("Jump tests"),
      .header = QStringLiteral("JumpTest1"),
      .headerWrite = HeaderWrite::Insert,
      .testNumberField = QStringLiteral("JUMP1:TESTNO"),
      .personField = QStringLiteral("JUMP1:ATHID"),
      .exerciseField = {},
      .groupField = QStringLiteral("JUMP1:GROUPNO"),
      .duplicateFields = {QStringLiteral("JUMP1:DATE"), QStringLiteral("JUMP1:TIME"), QStringLiteral("JUMP1:TF"),
                          QStringLiteral("JUMP1:AVGHCG")},
      .children = {{.table = QStringLiteral("JumpTest2"),
                    .key = QStringLiteral("JUMP2:KeyTestNo"),
                    .start = {1},
                    .whenField = QStringLiteral("JUMP1:JUMPTYPE"),
                    .whenValue = 4,
                    .whenStart = {0}}},
      .tables = {kPersons, kGroups, kLinks, {QStringLiteral("JumpTest1"), QStringLiteral("JumpTest1EXP")},
                 {QStringLiteral("JumpTest2"), QStringLiteral("JumpTest2EXP")}},
      .exerciseCheck = false,
      .referenceLevels = false,
      .groupFromMembership = false,
      .projectField = {},
  };
}

}  // namespace

bool ExchangeKind::has(const QString& table) const { return !twinOf(table).isEmpty(); }

QString ExchangeKind::twinOf(const QString& table) const {
  for (const ExchangeTable& t : tables)
    if (t.table == table) return t.twin;
  return {};
}

const std::vector<ExchangeKind>& exchangeKinds() {
  static const std::vector<ExchangeKind> kinds{maxPower(), jumps()};
  return kinds;
}

const std::vector<ChooserKind>& chooserKinds() {
  static const std::vector<ChooserKind> kinds{
      {u"MP5"_s, u"Max power tests"_s},    {u"TR5"_s, u"Training"_s},
      {u"RE5"_s, u"Rehab tests"_s},        {u"JM5"_s, u"Jump tests"_s},
      {u"SP5"_s, u"Sprint tests"_s},       {u"RU5"_s, u"Running analysis"_s},
      {u"AD5"_s, u"Advanced tests"_s},     {u"PL5"_s, u"Force platform tests"_s},
      {u"YM5"_s, u"VuVe MultiGym"_s},      {u"IS5"_s, u"Obsolete Isometric tests"_s},
      {u"YO5"_s, u"Obsolete VuVe tests"_s}, {u"AV5"_s, u"Obsolete Advanced tests"_s}};
  return kinds;
}

const ExchangeKind* kindOfExtension(const QString& extension) {
  for (const ExchangeKind& kind : exchangeKinds())
    if (kind.extension == extension) return &kind;
  return nullptr;
}

const ExchangeKind* kindOfFile(const QString& fileName) {
  const QString last = fileName.right(3);
  // Only the all-upper and all-lower spellings name a kind: "Data.Mp5" is no exchange file.
  if (last != last.toUpper() && last != last.toLower()) return nullptr;
  return kindOfExtension(last.toUpper());
}

}  // namespace kinovar::exchange
