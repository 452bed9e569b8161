// What a window reads before it can measure, through every live family of the choice table that the
// unit's line begins (choice_rows_*.cpp), at the unit's own pace: the window opens without a person
// (a group change blanks it) and without its other late choice (the tapping pads' sensors), the
// line carries the first measurement, and the choices are made in the middle of it. The window reads
// its line from its first tick on, so nothing waits unread in the port; and nothing of what was under
// way when the choices were made is listed, since the family arms only once its line was quiet.
//
// And what the line names once a group change ended a measurement: a choice, never an arming the
// window cannot take without a person (its Reset or NewTest).
#include <gtest/gtest.h>

#include "choice_rows.h"
#include "clean_road.h"
#include "testkit/test_window.h"

namespace kinovar::choice_rule {
namespace {

class LateChoice : public ChoicePlay, public ::testing::WithParamInterface<ChoiceRow> {
 protected:
  const ChoiceRow& r() const { return GetParam(); }
  // The unit's line begins the family's measurements (no START waits first).
  bool lineBegins() const { return r().model != 0 && r().script && r().listed && !r().startWaits; }

  CleanRoad playClean() {
    CleanRoad clean;
    openRow(r());
    if (r().start) r().start(*this);
    while (now() + 1e-9 < r().duration) {
      tick();
      clean.add(live().underWay(), r().listed(*this));
    }
    clean.close();
    return clean;
  }
};

TEST_P(LateChoice, NothingSentBeforeTheChoicesWereMadeIsListed) {
  if (!lineBegins()) return;
  const CleanRoad clean = playClean();
  const int middle = clean.middleOfFirst();
  ASSERT_GT(middle, 0) << r().name << ": the road measures nothing";
  if (r().withoutLateChoice) {
    window.reset();  // its close writes its settings back
    r().withoutLateChoice();
  }
  openRow(r());
  ASSERT_TRUE(change(Change::Group));
  ASSERT_EQ(personShown(), 0);
  while (ticks() < middle) tick();
  // Read as it comes, though nothing can be measured yet.
  EXPECT_EQ(unread(), 0u) << "at " << now() << " s, bytes left unread while a choice is missing";
  if (r().makeLateChoice) r().makeLateChoice(*this);
  ASSERT_TRUE(choosePerson(bo));
  if (r().start) r().start(*this);  // the operator's arming where the family waits for it
  playTo(r().duration);
  // Only measurements begun after the choices may be listed.
  EXPECT_LE(r().listed(*this), clean.rowsBegun(middle, int(clean.listed.size())))
      << "listed of what was under way before the choices were made";
}

TEST_P(LateChoice, AGroupChangeThatEndedAMeasurementNamesTheChoiceToMake) {
  if (r().model == 0) return;
  openRow(r());
  if (r().start) r().start(*this);
  if (!playUntil([&] { return live().underWay(); }, r().duration)) return;  // begun by a START alone
  dropAnswer = Answer::Yes;
  if (!change(Change::Group)) return;  // the lists are closed while it measures
  ASSERT_EQ(personShown(), 0);
  // The person is the choice that arms it again, named beside what was dropped.
  const auto namesNoArming = [&] {
    const QString line = status();
    EXPECT_FALSE(line.contains(QLatin1String(testkit::kResetArmsAgain))) << line.toStdString();
    EXPECT_FALSE(line.contains(QLatin1String("NewTest arms the test again"))) << line.toStdString();
    EXPECT_TRUE(line.contains(QLatin1String("Select person"), Qt::CaseInsensitive) ||
                line.contains(QLatin1String("Select Subject/Athlete")) ||
                line.contains(QLatin1String("Choose a person to start measuring")))
        << line.toStdString();
  };
  namesNoArming();
  playTo(now() + 1.0);
  namesNoArming();
}

INSTANTIATE_TEST_SUITE_P(EveryLiveFamily, LateChoice, ::testing::ValuesIn(everyRow()),
                         [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace kinovar::choice_rule
