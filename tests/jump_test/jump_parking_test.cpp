// Parking the jump test's lists per person and bringing them back: every list with its counter,
// the rebound test's and the series' state, loads after a change of load unit, a window opened
// again, and a module database that refuses.
#include <QFile>

#include <map>

#include "jump_fixture.h"
#include "platform/program_folder.h"
#include "support/raw_connection.h"
#include "support/without_permission_override.h"
#include "tables/sqlite_database.h"
#include "jump_test/jump_lists.h"
#include "jump_test/jump_parking.h"
#include "jump_test/jump_save.h"
#include "support/test_program_settings.h"

namespace kinovar::jump_test::testing {

using namespace trials;
using namespace kinovar::testing;
namespace {

using Swap = TrialParking::Swap;

class JumpParkingTest : public JumpFixture {
 protected:
  JumpParkingTest() {
    program.loadUnit = 1;
    anna = jumps.person.id;
    ben = person(QStringLiteral("Ben"));
    jumps.listsPerson = anna;
  }

  // What a session with Anna leaves in the lists of `test`.
  static void fillLists(JumpTest& test) {
    JumpLists& l = test.lists;
    l.sj.add(SingleJumpRow{.trialNo = 1, .hcg = 30.5, .tf = 498, .side = "Both", .sensorType = 2, .clock = 4000,
                           .date = kDay});
    l.sj.add(SingleJumpRow{.trialNo = 2, .hcg = 28.25, .tf = 480, .side = "Left", .sideCode = 2, .mark = 1});
    l.sj.setCounter(2);
    l.cmj.add(SingleJumpRow{.trialNo = 4, .hcg = 35.0, .tf = 534, .side = "Both"});
    l.cmj.setCounter(4);
    l.cmjas.add(SingleJumpRow{.trialNo = 1, .hcg = 40.0, .tf = 571});
    l.cmjas.setCounter(1);
    l.dj.add(DropJumpRow{.trialNo = 1, .dropHeight = 40, .hcg = 24.83, .tc = 250, .tf = 450, .power = 27.1});
    l.dj.setCounter(1);
    l.lj.add(LoadJumpRow{.jumpNo = 1, .load = 80, .hcg = 20, .tf = 403, .jumpType = "3"});
    l.lj.setCounter(1);
    for (uint16_t n = 0; n < 3; ++n)
      l.rj.add(ReboundRow{.jumpNo = n, .time = -0.63 + 0.63 * n, .hcg = 24.83, .tc = 180, .tf = 450, .power = n ? 37.9 : 0});
    test.rebound = ReboundState{.jumpTime = 5.04, .noOfJumps = 2, .totTime = 5.04, .avgPower = 37.89,
                                .avgHcg = 24.83, .stiffness = 123.46, .ready = 0, .duration = 5, .clock = 4100,
                                .date = kDay, .sensorType = 2};
    l.series.add(SeriesRow{.jumpNo = 1, .time = 0, .hcg = 30, .tc = 200, .tf = 495});
    l.series.add(SeriesRow{.jumpNo = 2, .time = 0.69, .hcg = 31, .tc = 210, .tf = 502});
    test.series.useFeedback = 1;
    test.series.feedbackBase = 30;
    test.series.feedbackPercent = 90;
    test.series.feedbackHeight = 27;
    test.series.testDescription = QStringLiteral("Pre-season");
    test.series.lastJumpNo = 2;
    test.choices.loadJumpLoad = 80;
  }
  static qint64 parked(const char* label) {
    tables::TableAccess& access = table(label);
    const qint64 n = access.records();
    access.close();
    return n;
  }
  static qint64 parkedRows() {
    qint64 n = 0;
    for (const char* label : {"DumpSJ", "DumpCMJ", "DumpCMJa", "DumpDJ", "DumpLJ", "DumpRJ1", "DumpRJ2", "DumpSER1",
                              "DumpSER2"})
      n += parked(label);
    return n;
  }

  int anna = 0, ben = 0;
};

TEST_F(JumpParkingTest, ListsGoWithTheirPersonAndComeBack) {
  fillLists(jumps);
  ASSERT_EQ(SwapParkedJumpTrials(jumps, ben, false), Swap::Restored);
  EXPECT_FALSE(jumps.lists.anyRows());
  EXPECT_EQ(jumps.lists.sj.counter(), 0);  // Ben's trials are numbered from his own
  EXPECT_EQ(jumps.listsPerson, ben);
  EXPECT_EQ(jumps.rebound.ready, 1);       // armed for Ben
  EXPECT_EQ(jumps.best.squat, 0.0);
  struct Count {
    const char* table;
    qint64 rows;
  } counts[] = {{"DumpSJ", 2}, {"DumpCMJ", 1}, {"DumpCMJa", 1}, {"DumpDJ", 1}, {"DumpLJ", 1},
                {"DumpRJ1", 1}, {"DumpRJ2", 3}, {"DumpSER1", 1}, {"DumpSER2", 2}};
  for (const Count& c : counts) EXPECT_EQ(parked(c.table), c.rows) << c.table;

  EXPECT_EQ(SwapParkedJumpTrials(jumps, ben, false), Swap::Restored);  // the same person again moves nothing
  EXPECT_EQ(parked("DumpSJ"), 2);

  ASSERT_EQ(SwapParkedJumpTrials(jumps, anna, false), Swap::Restored);
  EXPECT_EQ(parkedRows(), 0);
  const JumpLists& l = jumps.lists;
  ASSERT_EQ(l.sj.size(), 2u);
  EXPECT_EQ(l.sj[0].hcg, 30.5);
  EXPECT_EQ(l.sj[0].side, QStringLiteral("Both"));
  EXPECT_EQ(l.sj[0].clock, 4000);
  EXPECT_EQ(l.sj[1].sideCode, 2);
  EXPECT_EQ(l.sj[1].mark, 1);
  EXPECT_EQ(l.cmj.counter(), 4);
  EXPECT_EQ(l.dj[0].power, 27.1);
  EXPECT_EQ(l.lj[0].jumpType, QStringLiteral("3"));
  ASSERT_EQ(l.rj.size(), 3u);
  EXPECT_DOUBLE_EQ(l.rj[2].time, 0.63);
  EXPECT_EQ(jumps.rebound.stiffness, 123.46);
  EXPECT_EQ(jumps.rebound.ready, 0);
  EXPECT_EQ(jumps.series.testDescription, QStringLiteral("Pre-season"));
  EXPECT_FLOAT_EQ(float(jumps.series.feedbackHeight), 27);
  EXPECT_EQ(jumps.best.squat, 30.5);  // best heights follow the restored lists
  EXPECT_EQ(jumps.best.counterMovement, 35.0);

  // The next SJ goes on from the parked counter, the next series jump from the parked rows.
  choose(JumpType::SquatJump);
  jump(usb(1), usb(0.5));
  EXPECT_EQ(l.sj.back().trialNo, 3);
  choose(JumpType::Series);
  release(usb(2));  // off the mat: the series begins at the landing after
  contact(usb(3));
  jump(usb(3.2), usb(0.5));
  EXPECT_EQ(l.series.back().jumpNo, 3);
  EXPECT_NEAR(l.series.back().time, 0.69 + 0.21 + 0.502, 1e-9);
}

// Trials parked in Norwegian come back in the language in use: the list shows each side from its
// parked code, not the parked text.
TEST_F(JumpParkingTest, SidesComeBackInTheLanguageInUse) {
  const std::map<QString, QString> norwegian = {{"Both", "Begge"}, {"Left", "Venstre"}, {"Right", "Høyre"}};
  program.translate = [&norwegian](const QString& side) { return norwegian.at(side); };
  choose(JumpType::CounterMovementJump);
  for (int16_t side : {1, 2}) {
    jumps.choices.side = side;
    jump(usb(1 + side), usb(0.5));
  }
  jumps.lists.dj.add(DropJumpRow{.trialNo = 1, .hcg = 24.8, .tc = 250, .tf = 450, .side = jumps.sideText(3), .sideCode = 3});
  ASSERT_EQ(jumps.lists.cmj.size(), 2u);
  ASSERT_EQ(jumps.lists.cmj[0].side, QStringLiteral("Begge"));
  ASSERT_EQ(SwapParkedJumpTrials(jumps, ben, false), Swap::Restored);
  program.translate = {};  // English from here on, as after a restart in another language
  ASSERT_EQ(SwapParkedJumpTrials(jumps, anna, false), Swap::Restored);
  ASSERT_EQ(jumps.lists.cmj.size(), 2u);
  EXPECT_EQ(jumps.lists.cmj[0].side, QStringLiteral("Both"));
  EXPECT_EQ(jumps.lists.cmj[1].side, QStringLiteral("Left"));
  ASSERT_EQ(jumps.lists.dj.size(), 1u);
  EXPECT_EQ(jumps.lists.dj[0].side, QStringLiteral("Right"));
}

TEST_F(JumpParkingTest, LoadJumpsComeBackInTheCurrentUnit) {
  struct Case {
    int16_t parkedIn, restoredIn;
    double factor;
  } cases[] = {{1, 2, 2.204634141}, {2, 1, 0.45359}, {1, 1, 1.0}};
  for (const Case& c : cases) {
    program.loadUnit = c.parkedIn;
    jumps.lists.lj.add(LoadJumpRow{.jumpNo = 1, .load = 80, .hcg = 20, .tf = 403, .jumpType = "1"});
    jumps.choices.loadJumpLoad = 75;
    ASSERT_EQ(SwapParkedJumpTrials(jumps, ben, false), Swap::Restored);
    program.loadUnit = c.restoredIn;
    jumps.choices.loadJumpLoad = 1;  // what the window shows for Ben
    ASSERT_EQ(SwapParkedJumpTrials(jumps, anna, false), Swap::Restored);
    ASSERT_EQ(jumps.lists.lj.size(), 1u);
    EXPECT_NEAR(jumps.lists.lj[0].load, 80 * c.factor, 1e-4);
    // The entry is taken from the park only when the unit changed.
    EXPECT_NEAR(jumps.choices.loadJumpLoad, c.factor == 1.0 ? 1.0 : 75 * c.factor, 1e-4);
    jumps.lists.lj.reset();
  }
}

TEST_F(JumpParkingTest, TwoReboundTestsParkedWithinOneSecondKeepTheirOwnRows) {
  fillLists(jumps);
  ASSERT_EQ(SwapParkedJumpTrials(jumps, ben, false), Swap::Restored);
  jumps.lists.rj.add(ReboundRow{.jumpNo = 0, .hcg = 11});
  jumps.lists.series.add(SeriesRow{.jumpNo = 1, .hcg = 12});
  ASSERT_EQ(SwapParkedJumpTrials(jumps, anna, false), Swap::Restored);
  ASSERT_EQ(SwapParkedJumpTrials(jumps, ben, false), Swap::Restored);
  ASSERT_EQ(jumps.lists.rj.size(), 1u);
  EXPECT_EQ(jumps.lists.rj[0].hcg, 11.0);
  ASSERT_EQ(jumps.lists.series.size(), 1u);
  ASSERT_EQ(SwapParkedJumpTrials(jumps, anna, false), Swap::Restored);
  EXPECT_EQ(jumps.lists.rj.size(), 3u);
  EXPECT_EQ(jumps.lists.series.size(), 2u);
}

// An earlier version's close parked a rebound test still running, its figures 0 beside its rows:
// it comes back ended at its last row, summarised on its rows (the test time the row time of the
// last jump with its contact and flight: 0.63 + 0.18 + 0.45 s), so it can be saved with its figures
// and no landing empties it. Rows armed over after a declined save (the clock at 0) come back armed.
TEST_F(JumpParkingTest, AReboundTestParkedRunningComesBackEndedOnItsRows) {
  struct Way {
    const char* name;
    double jumpTime;
    ReboundStage back;
  };
  for (const Way& way : {Way{"parked running", 4.2, ReboundStage::Ended}, Way{"armed over a declined save", 0, ReboundStage::WaitsForLanding}}) {
    SCOPED_TRACE(way.name);
    for (uint16_t n = 0; n < 3; ++n)
      jumps.lists.rj.add(ReboundRow{.jumpNo = n, .time = -0.63 + 0.63 * n, .hcg = 24.83, .tc = 180, .tf = 450, .power = n ? 37.9 : 0});
    jumps.rebound = ReboundState{.jumpTime = way.jumpTime, .ready = 1, .duration = 15, .clock = 4100, .date = kDay, .sensorType = 2};
    ASSERT_EQ(SwapParkedJumpTrials(jumps, anna, true), Swap::Closed);

    JumpTest reopened{trials::TestClock::system(), program.settings()};
    ASSERT_EQ(SwapParkedJumpTrials(reopened, anna, false), Swap::Restored);
    ASSERT_EQ(reopened.lists.rj.size(), 3u);
    EXPECT_EQ(reopened.reboundStage(), way.back);
    const ReboundState& rj = reopened.rebound;
    if (way.back == ReboundStage::Ended) {
      const double t = 0.63 + 0.18 + 0.45, flights = 0.9;
      EXPECT_EQ(rj.noOfJumps, 2);
      EXPECT_NEAR(rj.totTime, t, 1e-12);
      EXPECT_NEAR(rj.avgPower, 9.81 * 9.81 * flights * t / ((t - flights) * 4 * 2), 1e-9);
      EXPECT_NEAR(rj.avgHcg, 24.83, 1e-12);
      EXPECT_EQ(rj.stiffness, 0.0);  // of two jumps both are the two of lowest power, left out
    } else {
      EXPECT_EQ(rj.ready, 1);
      EXPECT_EQ(rj.noOfJumps, 0);
    }
    jumps.lists.rj.clear();
  }
}

// A series whose save was declined keeps its rows listed until the next series' first jump takes
// their place. Parked (the window closed, or another person chosen) and brought back, they are no
// series that goes on: they come back stopped, to be saved after all or Reset, and after Reset the
// next series is numbered and timed from its own first jump and dated by it, never stored with them
// as one. A series parked while it ran goes on from its rows (ListsGoWithTheirPersonAndComeBack).
TEST_F(JumpParkingTest, ADeclinedSeriesComesBackStoppedNotAsASeriesToGoOn) {
  for (const bool closing : {true, false}) {
    SCOPED_TRACE(closing ? "the window closed" : "another person chosen");
    choose(JumpType::Series);
    contact(usb(1));
    jump(usb(1.2), usb(0.5));
    jump(usb(1.9), usb(0.45));
    jumps.stopSeries();
    prompts.then(ButtonNo);
    ASSERT_EQ(SaveSeries(jumps), SetSaved::NotStored);
    ASSERT_EQ(jumps.lists.series.size(), 2u);

    // The window opened again the next day.
    JumpTest reopened{TestClock{.today = [] { return kDay + 1; }, .now = [this] { return time; }}, program.settings()};
    reopened.person = jumps.person;
    JumpTest& back = closing ? reopened : jumps;
    ASSERT_EQ(SwapParkedJumpTrials(jumps, closing ? anna : ben, closing), closing ? Swap::Closed : Swap::Restored);
    ASSERT_EQ(SwapParkedJumpTrials(back, anna, false), Swap::Restored);
    ASSERT_EQ(back.lists.series.size(), 2u);
    EXPECT_EQ(back.series.finished, 1);
    back.chooseJumpType(JumpType::Series);
    const auto play = [&back](double at) {
      back.onMatEvent(MatEvent::Contact, usb(at));
      back.onMatEvent(MatEvent::Release, usb(at + 0.2));
      back.onMatEvent(MatEvent::Contact, usb(at + 0.6));
    };
    play(10);
    ASSERT_EQ(back.lists.series.size(), 2u) << "the next series was added to the declined one";

    ResetJumpList(back, JumpType::Series);
    play(20);
    ASSERT_EQ(back.lists.series.size(), 1u);
    EXPECT_EQ(back.lists.series[0].jumpNo, 1);
    EXPECT_EQ(back.lists.series[0].time, 0.0);
    EXPECT_EQ(back.series.date, closing ? kDay + 1 : kDay);
    ResetJumpList(back, JumpType::Series);
  }
}

// Closing parks without asking; the rows return to a window opened later for that person.
TEST_F(JumpParkingTest, ClosedWindowsTrialsReturnToTheNextWindow) {
  fillLists(jumps);
  ASSERT_EQ(SwapParkedJumpTrials(jumps, anna, true), Swap::Closed);
  EXPECT_FALSE(jumps.lists.anyRows());
  EXPECT_EQ(parked("DumpSJ"), 2);
  tables::Databases::closeAll();

  JumpTest reopened{trials::TestClock::system(), program.settings()};
  ASSERT_EQ(SwapParkedJumpTrials(reopened, anna, false), Swap::Restored);
  EXPECT_EQ(reopened.listsPerson, anna);
  EXPECT_EQ(reopened.lists.sj.size(), 2u);
  EXPECT_EQ(reopened.lists.sj.counter(), 2);
  EXPECT_EQ(reopened.lists.series.size(), 2u);
  EXPECT_EQ(parkedRows(), 0);
}

TEST_F(JumpParkingTest, AParkThatCannotBeStoredKeepsTheRowsAndThePerson) {
  fillLists(jumps);
  ASSERT_EQ(SwapParkedJumpTrials(jumps, ben, false), Swap::Restored);  // the tables now exist
  fillLists(jumps);
  tables::Databases::closeAll();
  const QString file = ProgramFolder::resolve(tables::Databases::moduleFile());
  ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner));
  {
    kinovar::testing::WithoutPermissionOverride asUser;
    EXPECT_EQ(SwapParkedJumpTrials(jumps, anna, false), Swap::NotParked);
  }
  ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  EXPECT_EQ(jumps.listsPerson, ben);
  EXPECT_EQ(jumps.lists.sj.size(), 2u);
  EXPECT_EQ(jumps.lists.rj.size(), 3u);
  // The window tells it; the table layer may have said the file reads only.
  EXPECT_FALSE(prompts.texts().contains(QString::fromLatin1(TrialParking::failureText(Swap::NotParked))));
}

// Parked rows that cannot be taken out: choosing their person is refused, Ben keeps the window
// with his own rows and counters, and nothing of his is parked beside them to clash with them
// later; also when Ben's own parked rows could not be taken out either.
TEST_F(JumpParkingTest, ARestoreThatFailsRefusesThePersonAndTheListsStay) {
  struct Case {
    const char* name;
    const char* held;  // the trigger's condition on the rows it will not let go
    qint64 parkedAfter;
  };
  for (const Case& c : {Case{"Anna's rows held", "OLD.PERSONID = %1", 2}, Case{"every row held", "1", 2}}) {
    SCOPED_TRACE(c.name);
    fillLists(jumps);
    ASSERT_EQ(SwapParkedJumpTrials(jumps, ben, false), Swap::Restored);
    jumps.lists.sj.add(SingleJumpRow{.trialNo = 1, .hcg = 22});
    jumps.lists.sj.setCounter(1);
    tables::Databases::closeAll();
    {
      RawConnection module(tables::Databases::moduleFile());
      ASSERT_TRUE(module.exec(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON DumpSJ WHEN %1 "
                                             "BEGIN SELECT RAISE(ABORT, 'kept'); END")
                                  .arg(QString::fromLatin1(c.held).arg(anna))
                                  .toUtf8()
                                  .constData()));
    }
    EXPECT_EQ(SwapParkedJumpTrials(jumps, anna, false), Swap::NotRestored);
    EXPECT_EQ(jumps.listsPerson, ben);
    ASSERT_EQ(jumps.lists.sj.size(), 1u);
    EXPECT_EQ(jumps.lists.sj[0].hcg, 22.0);
    EXPECT_EQ(jumps.lists.sj.counter(), 1);
    EXPECT_EQ(parked("DumpSJ"), c.parkedAfter);  // Anna's, and only hers
    EXPECT_TRUE(prompts.texts().isEmpty());  // the window tells it
    // The next case starts from Anna's empty lists and nothing parked.
    tables::Databases::closeAll();
    RawConnection module(tables::Databases::moduleFile());
    ASSERT_TRUE(module.exec("DROP TRIGGER keep; DELETE FROM DumpSJ; DELETE FROM DumpCMJ; DELETE FROM DumpCMJa; "
                            "DELETE FROM DumpDJ; DELETE FROM DumpLJ; DELETE FROM DumpRJ1; DELETE FROM DumpRJ2; "
                            "DELETE FROM DumpSER1; DELETE FROM DumpSER2"));
    for (auto* list : {&jumps.lists.sj, &jumps.lists.cmj, &jumps.lists.cmjas}) list->reset();
    jumps.lists.dj.reset();
    jumps.lists.lj.reset();
    jumps.lists.rj.reset();
    jumps.lists.series.reset();
    jumps.listsPerson = anna;
  }
}

}  // namespace
}  // namespace kinovar::jump_test::testing
