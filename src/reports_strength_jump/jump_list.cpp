/*
 * Builds the jump report window's list from JumpTest1. listedFor decides which stored tests a kind
 * shows, and FillJumpList scans the table once and keeps those that pass the selection filters.
 * For each kept row it also pushes one PersonFactsRow. The rows are then sorted while the facts
 * stay in read order, so the two lists do not line up by index and must be matched by personId.
 * JumpTypeQueue and UpdateJumpMenus supply the drop-list entries and the menu states.
 */
#include "reports_strength_jump/jump_list.h"

#include <algorithm>
#include <tuple>

#include "reports_strength_jump/jump_codes.h"
#include "shell/fixed_texts.h"
#include "tables/record.h"
#include "tables/table_access.h"
#include "translation/tp_str.h"

namespace kinovar::reports_strength_jump {

namespace {


// Codes 1 to 3 are translated, and any other code, 0 included, gives an untranslated "?".
QString sensorText(int32_t code) {
  switch (code) {
    case 1: return translated("Contact mat");
    case 2: return translated("Light mat");
    case 3: return translated("Force platform");
    default: return QStringLiteral("?");
  }
}

// The stored fields a list row is made of, resolved once per refill.
struct JumpFields {
  // Each field definition is looked up by name once, so the scan reads every record through these
  // pointers.
  explicit JumpFields(const tables::TableAccess& t)
      : testNo(t.field(u"JUMP1:TESTNO")), athId(t.field(u"JUMP1:ATHID")), jumpType(t.field(u"JUMP1:JUMPTYPE")),
        descr(t.field(u"JUMP1:JUMPDESCR")), date(t.field(u"JUMP1:DATE")), time(t.field(u"JUMP1:TIME")),
        side(t.field(u"JUMP1:SIDE")), age(t.field(u"JUMP1:AGE")), sex(t.field(u"JUMP1:SEX")),
        dropHeight(t.field(u"JUMP1:DROPHEIGHT")), ljType(t.field(u"JUMP1:LJJUMPTYPE")), load(t.field(u"JUMP1:LOAD")),
        hcg(t.field(u"JUMP1:HCG")), tc(t.field(u"JUMP1:TC")), tf(t.field(u"JUMP1:TF")),
        power(t.field(u"JUMP1:AVGPOWER")), sensor(t.field(u"JUMP1:SENSORTYPE")) {}
  const tables::FieldDef *testNo, *athId, *jumpType, *descr, *date, *time, *side, *age, *sex, *dropHeight, *ljType,
      *load, *hcg, *tc, *tf, *power, *sensor;
};

}  // namespace

std::vector<JumpKindChoice> JumpTypeQueue() {
  return {{translated("SJ, CMJ, CMJas and LJ with bw and bw/2"), JumpReportKind::SingleJumps},
          {translated("Drop Jump (DJ)"), JumpReportKind::DropJumps},
          {translated("Rebound Jump (RJ)"), JumpReportKind::ReboundJumps},
          {translated("Load Jump (LJ)"), JumpReportKind::LoadJumps},
          {translated("Series of Jumps"), JumpReportKind::Series}};
}

bool listedFor(JumpReportKind kind, int16_t jumpType, int16_t loadJumpKind) {
  switch (kind) {
    case JumpReportKind::SingleJumps:
      return jumpType == SJ || jumpType == CMJ || jumpType == CMJas ||
             (jumpType == LJ && (loadJumpKind == 1 || loadJumpKind == 2));
    case JumpReportKind::DropJumps: return jumpType == DJ;
    case JumpReportKind::ReboundJumps: return jumpType == RJ;
    case JumpReportKind::LoadJumps: return jumpType == LJ;
    case JumpReportKind::Series: return jumpType == SeriesOfJumps;
    case JumpReportKind::None: break;
  }
  return false;
}

JumpList FillJumpList(const report_selection::SelectionFilters& filters, JumpReportKind kind) {
  JumpList list;
  // Nothing is read for None.
  if (kind == JumpReportKind::None) return list;
  const report_selection::FilterCheck check(filters);
  const report_selection::PersonDirectory persons;
  tables::TableAccess& tests = tables::TableAccess::of(u"JumpTest1");
  // A JumpTest1 that will not open gives an empty list, with no message from here.
  if (!tests.open()) return list;
  const JumpFields f(tests);
  tests.scan([&](tables::Record& r) {
    const int16_t type = r.get<int16_t>(f.jumpType);
    const int16_t ljType = r.get<int16_t>(f.ljType);
    // Skipped tests also return true, the same value kept tests return.
    if (!listedFor(kind, type, ljType)) return true;
    const int32_t personId = r.get<int32_t>(f.athId);
    const int32_t date = r.get<int32_t>(f.date);
    if (!check.passes(personId, date)) return true;
    const report_selection::PersonFacts& person = persons.of(personId);
    // trainingFlag is 1 only when the person's majorExercise is 2, and 0 otherwise.
    list.facts.push_back({personId, int16_t(person.majorExercise == 2 ? 1 : 0), r.get<float>(f.age),
                          r.get<int32_t>(f.sex)});
    JumpListRow row;
    row.name = person.name.left(20);
    row.side = SideNames(r.get<int16_t>(f.side));
    // A series shows its own description, cut to 30 characters, in place of a type name.
    row.jumpType = type == SeriesOfJumps ? r.text(f.descr).left(30) : JumpTypeNames(type);
    row.date = date;
    row.time = r.get<int32_t>(f.time);
    row.sensor = sensorText(r.get<int32_t>(f.sensor));
    row.testNo = r.get<int32_t>(f.testNo);
    row.hcg = r.get<float>(f.hcg);
    row.loadJumpKind = ljType;
    row.personId = personId;
    row.load = r.get<float>(f.load);
    row.dropHeight = r.get<float>(f.dropHeight);
    row.tc = r.get<uint16_t>(f.tc);
    row.tf = r.get<uint16_t>(f.tf);
    row.power = r.get<float>(f.power);
    row.jumpTypeCode = type;
    list.rows.push_back(std::move(row));
    return true;
  });
  // The table is closed before sorting, since the sort works only on the collected rows.
  tests.close();
  sortJumpList(list.rows, kind);
  return list;
}

void sortJumpList(std::vector<JumpListRow>& rows, JumpReportKind kind) {
  const bool byDropHeight = kind == JumpReportKind::DropJumps;
  // Because the sort is stable, rows equal in every key keep their read order. Names and sides
  // compare without regard to case, and drop height is a key only for drop jumps.
  std::stable_sort(rows.begin(), rows.end(), [byDropHeight](const JumpListRow& a, const JumpListRow& b) {
    const int names = QString::compare(a.name, b.name, Qt::CaseInsensitive);
    if (names != 0) return names < 0;
    if (a.date != b.date) return a.date < b.date;
    if (byDropHeight && a.dropHeight != b.dropHeight) return a.dropHeight < b.dropHeight;
    return QString::compare(a.side, b.side, Qt::CaseInsensitive) < 0;
  });
}

JumpMenuStates UpdateJumpMenus(JumpReportKind kind, int marked) {
  // For example, two marked rebound tests give {true, false}: the text reports are enabled, but
  // the graphic report needs exactly one marked test of a rebound or series kind.
  const bool bars = kind == JumpReportKind::ReboundJumps || kind == JumpReportKind::Series;
  return {marked >= 1, bars && marked == 1};
}

}  // namespace kinovar::reports_strength_jump
