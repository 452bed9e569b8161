/*
 * Collects a person's stored sprint tests and shows one row per test, its date and distance, on
 * the kit's earlier-tests window.
 */
#include "field_windows/earlier_sprint_tests.h"

#include "core/picture.h"
#include "field_test/sprint_save.h"
#include "testkit/earlier_tests_window.h"
#include "testkit/window_controls.h"

namespace kinovar::field_windows {

void EarlierSprintTests(const QString& name, int32_t person, testkit::KitWindow& window) {
  const auto tests = field_test::collectEarlierSprintTests(person);
  testkit::EarlierTestsList list{.columns = {translated("Date"), translated("Distance[m]")}};
  // A failed collection leaves the list empty and is marked by complete being false.
  for (const field_test::EarlierSprint& test : tests.value_or(std::vector<field_test::EarlierSprint>{}))
    list.rows.push_back({formatPicture(u"@d6", double(test.date)), shownFigure(test.distance, 1)});
  testkit::showEarlierTests({.procedure = "EarlierSprintTests",
                             .caption = "Earlier sprint tests",
                             .names = {{"ATHLETENAME", name}},
                             .lists = {list},
                             .complete = tests.has_value()},
                            window);
}

}  // namespace kinovar::field_windows
