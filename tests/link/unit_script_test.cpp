/*
 * Checks the unit simulator's script text: signals are linear between their time:value points and
 * keep their end values outside them, a looped script folds time back by its duration, events come
 * out sorted by time, a bad line is refused with an error naming its line, and faults are looked
 * up by the frame or event time they fall on.
 */
#include "unit_script.h"

namespace kinovar::unitsim {
namespace {

TEST(UnitScript, SignalsAreLinearBetweenPointsAndHeldOutside) {
  UnitScript s;
  std::string error;
  // ad1 goes from 100 at 0.5 s to 300 at 1.5 s, so 1.0 s is halfway and gives 200; before and
  // after the points the end values hold, and the text after # is ignored.
  ASSERT_TRUE(s.parse("duration 2\nsignal ad1 0.5:100 1.5:300  # rise\nsignal encoder 0:-1\n", &error)) << error;
  EXPECT_EQ(s.value("ad1", 0.0), 100);
  EXPECT_EQ(s.value("ad1", 1.0), 200);
  EXPECT_EQ(s.value("ad1", 9.0), 300);
  EXPECT_EQ(s.value("emg1", 1.0), 0);
  EXPECT_EQ(s.value("encoder", 0.0), 65535);  // the counter wraps

  // With loop and a duration of 2, time 3.0 reads as 1.0, halfway along 0 to 200, so 100.
  ASSERT_TRUE(s.parse("duration 2\nloop\nsignal ad1 0:0 2:200\n", &error));
  EXPECT_EQ(s.value("ad1", 3.0), 100);
}

TEST(UnitScript, EventsAreSortedByTime) {
  UnitScript s;
  std::string error;
  // Written out of order, the release at 1.2 s comes first and the velocity event last, keeping
  // its count.
  ASSERT_TRUE(s.parse("event 1.7 mat contact\nevent 1.2 mat release\nevent 2 velocity 30\n", &error)) << error;
  ASSERT_EQ(s.events().size(), 3u);
  EXPECT_EQ(s.events()[0].kind, EventKind::Release);
  EXPECT_EQ(s.events()[2].count, 30);
}

TEST(UnitScript, BadLinesAreRefusedWithTheirNumber) {
  struct Case { const char* text; const char* error; };
  for (const Case& c : {Case{"duration -1", "line 1"}, Case{"\nsignal foo 0:1", "line 2: unknown channel"},
                        Case{"signal ad1 1:1 0:2", "time order"}, Case{"signal ad1 x", "time:value"},
                        Case{"event 1 mat jump", "contact or release"}, Case{"event", "time and a kind"},
                        Case{"flash 3", "unknown keyword"}, Case{"signal ad17 0:1", "unknown channel"},
                        Case{"fault 1 melt", "badstart, cut, drop, lose or noise"}, Case{"fault 1 drop", "count"},
                        Case{"fault 1 noise 0", "count"}}) {
    UnitScript s;
    std::string error;
    EXPECT_FALSE(s.parse(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave " << error;
  }
}

TEST(UnitScript, LineFaultsAreFoundByTheFrameOrEventTheyHit) {
  UnitScript s;
  std::string error;
  ASSERT_TRUE(s.parse("fault 0.02 drop 2\nfault 0.05 lose 20\nfault 0.05 cut\nfault 1.25 noise 3\n", &error)) << error;
  // At 100 frames a second, 0.0504 s is the frame at 50 ms, so both faults timed 0.05 are found,
  // in the order written. The drop at 0.02 is not found at 0.03 although its count is 2.
  const std::vector<ScriptFault> at5 = s.faultsAt(0.0504, 100);  // the frame sent at 50 ms of 100 a second
  ASSERT_EQ(at5.size(), 2u);
  EXPECT_EQ(at5[0].kind, LineFault::Lose);
  EXPECT_EQ(at5[0].amount, 20u);
  EXPECT_EQ(at5[1].kind, LineFault::Cut);
  EXPECT_TRUE(s.faultsAt(0.03, 100).empty());
  ASSERT_EQ(s.eventFaults(1.25).size(), 1u);
  EXPECT_EQ(s.eventFaults(1.25)[0].kind, LineFault::Noise);
}

TEST(UnitScript, ShippedScriptsLoad) {
  for (const char* name : {"cmj.txt", "rebound.txt", "encoder_lift.txt", "standing.txt"}) {
    UnitScript s;
    std::string error;
    // The scripts directory comes from the KINOVAR_UNITSIM_SCRIPTS macro the build defines.
    std::string path = KINOVAR_UNITSIM_SCRIPTS;
    path.append("/").append(name);
    EXPECT_TRUE(s.load(path, &error)) << name << ": " << error;
  }
}

}  // namespace
}  // namespace kinovar::unitsim
