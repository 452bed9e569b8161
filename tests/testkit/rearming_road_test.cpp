// The live base's two roads with a probe family that exists only here: the one road of a change of
// choice (what it ends, what it says, a hand-over that refuses), and the one arming road (armed at
// once on a quiet line, else held and armed at the end of the first tick that finds the line
// quiet, saying meanwhile what it waits for). The families' own answers are played at the unit's
// pace in tests/testkit/choice_rule.
#include <QDir>
#include <gtest/gtest.h>

#include "core/thread_context.h"
#include "shell/window_entry_points.h"
#include "support/test_window_harness.h"
#include "tables/sqlite_database.h"

namespace kinovar::testkit {
namespace {

constexpr const char* kAwaited = "Waiting for the probe to be quiet";
constexpr const char* kResetArms = "Reset arms the probe";

// A family without a unit whose line is as quiet as the test says; it records how it was armed.
class RoadProbe : public LiveTestWindow {
 public:
  explicit RoadProbe(QWidget* parent)
      : LiveTestWindow({.procedure = QStringLiteral("TestRoadProbe"),
                        .caption = QStringLiteral("Road probe"),
                        .settingsKey = QStringLiteral("RoadProbeSetup"),
                        .usesUnit = false},
                       parent) {}

  bool underWay() const override { return measuring; }
  testkit::LineQuiet lineQuiet() const override { return {.quiet = quiet, .awaited = kAwaited}; }
  void arm() override {
    armed = true;
    arms.push_back(true);
  }
  void hold() override {
    armed = false;
    arms.push_back(false);
  }
  const char* familyDisarmedUntil() const override { return dropped ? kResetArms : nullptr; }

  using LiveTestWindow::armWhenQuiet;
  using LiveTestWindow::choiceDrop;
  using LiveTestWindow::stopAwaitingArming;

  bool measuring = false;
  bool quiet = true;
  bool armed = false;
  bool dropped = false;
  std::vector<bool> arms;  // every call of arm() (true) and hold() (false), in order
  std::vector<std::string> ended;  // what each endUnderWay said
  int changesSaid = 0;       // disarmedChanged() calls

 protected:
  void endUnderWay(const char* why) override {
    measuring = false;
    dropped = true;
    ended.emplace_back(why);
  }
  void disarmedChanged() override { ++changesSaid; }
};

class RearmingRoad : public kinovar::testing::TestWindowHarness {
 protected:
  void SetUp() override {
    TestWindowHarness::SetUp();
    QDir(home.root()).mkpath(QStringLiteral("data"));
    provideTestWindow(QStringLiteral("TestRoadProbe"), [](QWidget* parent) { return new RoadProbe(parent); });
    open(QStringLiteral("TestRoadProbe"));
  }
  void TearDown() override {
    TestWindowHarness::TearDown();
    ThreadContext::current().releaseSlots();
    tables::Databases::closeAll();
  }
  RoadProbe& probe() { return static_cast<RoadProbe&>(*window); }
};

// A line quiet at the press arms at once; one that is not holds the family, says what it waits for
// in place of anything else that keeps it disarmed, and arms it at the end of the first tick that
// finds the line quiet (not before, however many ticks the line moves on).
TEST_F(RearmingRoad, TheFamilyIsArmedOnlyOnceItsLineIsQuiet) {
  RoadProbe& p = probe();
  p.dropped = true;
  p.armWhenQuiet();
  EXPECT_TRUE(p.armed);
  EXPECT_FALSE(p.armingAwaited());
  EXPECT_EQ(p.arms, std::vector<bool>{true});

  p.arms.clear();
  p.quiet = false;
  p.armWhenQuiet();
  EXPECT_FALSE(p.armed);
  EXPECT_TRUE(p.armingAwaited());
  EXPECT_STREQ(p.disarmedUntil(), kAwaited);
  for (int tick = 0; tick < 5; ++tick) p.tick();
  EXPECT_FALSE(p.armed);
  EXPECT_EQ(p.changesSaid, 0);
  p.quiet = true;
  p.tick();
  EXPECT_TRUE(p.armed);
  EXPECT_FALSE(p.armingAwaited());
  EXPECT_EQ(p.arms, (std::vector<bool>{false, true}));
  EXPECT_EQ(p.changesSaid, 1);  // the line follows what the family waits for
  EXPECT_STREQ(p.disarmedUntil(), kResetArms);  // the family's own word is said again

  // Given up (nobody to arm for), it stays held whatever the line does.
  p.quiet = false;
  p.armWhenQuiet();
  p.stopAwaitingArming();
  p.quiet = true;
  p.tick();
  EXPECT_FALSE(p.armed);
  EXPECT_FALSE(p.armingAwaited());
}

// What a change ends is said by what changed; a change that finds nothing under way leaves the
// first one's notice said.
TEST_F(RearmingRoad, AChangeSaysWhatChangedAndASecondOneKeepsTheNotice) {
  RoadProbe& p = probe();
  struct Case {
    ChoiceKind kind;
    const char* said;
  } cases[] = {{ChoiceKind::Person, "Person changed: test dropped"},
               {ChoiceKind::Exercise, "Exercise changed: test dropped"},
               {ChoiceKind::TestType, "Test type changed: test dropped"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    p.measuring = true;
    ASSERT_TRUE(p.mayChangeChoice(c.kind, {}));
    EXPECT_STREQ(p.choiceDrop(), c.said);
    EXPECT_EQ(p.ended.back(), c.said);
    const size_t ends = p.ended.size();
    p.changeChoice(ChoiceKind::TestType);  // nothing under way now
    ASSERT_TRUE(p.mayChangeChoice(ChoiceKind::Person, {}));
    EXPECT_STREQ(p.choiceDrop(), c.said);
    EXPECT_EQ(p.ended.size(), ends);
  }
}

// The question and the hand-over's check come before anything ends: a change refused by either ends
// nothing. A hand-over that fails only once it runs refuses the change after the end.
TEST_F(RearmingRoad, AChangeRefusedBeforeItsHandOverEndsNothing) {
  RoadProbe& p = probe();
  struct Case {
    const char* what;
    bool asked, checked, ran;
    bool taken, ends;
  } cases[] = {
      {"the question says no", false, true, true, false, false},
      {"the hand-over cannot begin", true, false, true, false, false},
      {"the hand-over fails as it runs", true, true, false, false, true},
      {"every step goes through", true, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    p.measuring = true;
    p.ended.clear();
    const bool taken = p.mayChangeChoice(ChoiceKind::Person, [&] { return c.asked; },
                                         {.check = [&] { return c.checked; }, .run = [&] { return c.ran; }});
    EXPECT_EQ(taken, c.taken);
    EXPECT_EQ(!p.ended.empty(), c.ends);
    EXPECT_EQ(p.underWay(), !c.ends);
  }
}

}  // namespace
}  // namespace kinovar::testkit
