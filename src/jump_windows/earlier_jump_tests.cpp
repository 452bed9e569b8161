/*
 * Reads a person's stored jump tests from the JumpTest1 table through its person key and shows
 * their dates and short type names in a modal list. collectEarlierJumpTests reads the table;
 * EarlierJumpTests formats the dates and marks the list complete only when that read succeeded.
 */
#include "jump_windows/earlier_jump_tests.h"

#include "core/picture.h"
#include "core/thread_context.h"
#include "shell/fixed_texts.h"
#include "tables/dictionary.h"
#include "tables/table_access.h"
#include "testkit/earlier_tests_window.h"
#include "testkit/window_controls.h"

namespace kinovar::jump_windows {
namespace {

// The jump type code whose rows show a blank type name.
constexpr int kSeries = 7;
constexpr int kShortNameLength = 5;

}  // namespace

std::optional<std::vector<EarlierJump>> collectEarlierJumpTests(int32_t person) {
  std::vector<EarlierJump> found;
  // Person 0 gives an empty list, not a failed read, without opening the table.
  if (person == 0) return found;
  const tables::TableDef* def = tables::Dictionary::instance().table(u"JumpTest1");
  if (!def) return std::nullopt;
  tables::TableAccess table(*def, ThreadContext::current());
  if (!table.open()) return std::nullopt;
  tables::Record& r = table.record();
  r.clear();
  r.set(u"JUMP1:ATHID", person);
  table.setPosition(table.key(u"JUMP1:AthKey"));
  // The key position starts at this person's first record; the loop stops at the first record of
  // another person.
  while (table.next() && r.get<int32_t>(u"JUMP1:ATHID") == person) {
    const int type = r.get<int16_t>(u"JUMP1:JUMPTYPE");
    found.push_back({r.get<int32_t>(u"JUMP1:DATE"), type == kSeries ? QString() : JumpTypeNames(type).left(kShortNameLength)});
  }
  table.close();
  return found;
}

void EarlierJumpTests(const QString& name, int32_t person, testkit::KitWindow& window) {
  const std::optional<std::vector<EarlierJump>> found = collectEarlierJumpTests(person);
  testkit::EarlierTestsList list{.columns = {translated("Date"), translated("Jump Type")}};
  // A failed read shows no rows, and the list is marked incomplete.
  for (const EarlierJump& jump : found.value_or(std::vector<EarlierJump>{}))
    list.rows.push_back({formatPicture(u"@d6", double(jump.date)), jump.jumpType});
  testkit::showEarlierTests({.procedure = "EarlierJumpTests",
                             .caption = "Earlier Jump tests",
                             .names = {{"ATHLETENAME", name}},
                             .lists = {std::move(list)},
                             .complete = found.has_value()},
                            window);
}

}  // namespace kinovar::jump_windows
