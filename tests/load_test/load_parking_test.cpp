// Parking the load test's lists per person and exercise, and bringing them back: in the same
// window, after a change of load unit, in another process, and into a database that refuses.
#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include "load_fixture.h"
#include "platform/program_folder.h"
#include "support/raw_connection.h"
#include "support/without_permission_override.h"
#include "support/register_fixture.h"
#include "tables/sqlite_database.h"
#include "load_test/load_parking.h"
#include "support/test_program_settings.h"

namespace kinovar::load_test::testing {

using namespace trials;
using namespace kinovar::testing;
namespace {

using Swap = TrialParking::Swap;

class LoadParkingTest : public kinovar::testing::RegisterFixture {
 protected:
  LoadParkingTest() {
    resetUnitLink();
    program.loadUnit = 1;
    anna = person(QStringLiteral("Anna"));
    ben = person(QStringLiteral("Ben"));
    press = exercise(QStringLiteral("Bench press"), 2);
    squat = exercise(QStringLiteral("Squat"), 2);
    tables::TableAccess& exercises = table("MACHINE");
    exercises.record().set(u"MAC:MACHINEID", squat);
    EXPECT_TRUE(exercises.fetch(exercises.key(u"MAC:MachineIdKey")));
    exercises.record().set(u"MAC:BODYWEIGHTPERCENT", 70);
    EXPECT_TRUE(exercises.update(tables::Prompting::Silent));
    exercises.close();
    load.personId = anna;
    load.exerciseId = squat;
    LoadControls c;
    c.lowerPos = -42;
    load.setControls(c);
  }

  // A set of rows in every list, as a session with Anna on the squat leaves them.
  void fillLists() {
    load.concentric.add(LiftRow{.trialNo = 1, .load = 80, .side = "Both", .avgPower = 100, .sideCode = 1,
                                .externalLoad = 60, .refPos = -42, .date = 81000, .time = 4000, .group = 7});
    load.concentric.add(LiftRow{.trialNo = 2, .load = 80, .avgPower = 120, .sideCode = 2, .mark = 1});
    load.concentric.setCounter(2);
    load.eccCon.add(LiftRow{.trialNo = 5, .load = 90, .avgPower = 300, .displEcc = -30, .timeEcc = 0.4f});
    load.eccCon.setCounter(5);
    for (uint16_t rep = 1; rep <= 3; ++rep)
      load.endurance.add(EnduranceRow{.time = float(rep), .repNo = rep, .avgPower = 200.0f + rep, .avgVelocity = 0.75});
    // Still running: its average power is worked out when it ends.
    load.set.summary = SetSummary{.repNo = 3, .totTime = 3.2f, .externalLoadUsed = 50, .totAvgPower = 0,
                                  .displAcc = 150, .loadUsed = 100, .sideUsed = 1, .usedEnduranceTime = 1,
                                  .usedEnduranceDuration = 30, .usedTrainDate = 81000, .usedGroup = 7};
  }
  static qint64 parked(const char* label) {
    tables::TableAccess& access = table(label);
    const qint64 n = access.records();
    access.close();
    return n;
  }

  int anna = 0, ben = 0, press = 0, squat = 0;
  kinovar::testing::TestProgramSettings program;
  LoadTest load{trials::TestClock::system(), program.settings()};
};

TEST_F(LoadParkingTest, ListsGoWithTheirPersonAndExerciseAndComeBack) {
  fillLists();
  ASSERT_EQ(SwapParkedTrials(load, ben, squat, false), Swap::Restored);
  EXPECT_TRUE(load.concentric.empty() && load.eccCon.empty() && load.endurance.empty());
  EXPECT_EQ(load.concentric.counter(), 0);  // Ben has nothing parked
  EXPECT_TRUE(load.set.running());
  EXPECT_EQ(load.personId, ben);
  EXPECT_EQ(parked("DCon"), 2);
  EXPECT_EQ(parked("DEccCon"), 1);
  EXPECT_EQ(parked("DTra1"), 1);
  EXPECT_EQ(parked("DTra2"), 3);

  load.setControls(LoadControls{.lowerPos = -10, .group = 9});  // another group parks nothing
  EXPECT_EQ(SwapParkedTrials(load, ben, squat, false), Swap::Restored);
  EXPECT_EQ(parked("DCon"), 2);

  ASSERT_EQ(SwapParkedTrials(load, anna, squat, false), Swap::Restored);
  ASSERT_EQ(load.concentric.size(), 2u);
  EXPECT_EQ(load.concentric[0].load, 80.0f);
  EXPECT_EQ(load.concentric[0].externalLoad, 60.0f);
  EXPECT_EQ(load.concentric[0].group, 7);
  EXPECT_EQ(load.concentric[1].side, QStringLiteral("Left"));
  EXPECT_EQ(load.concentric[1].mark, 1);
  EXPECT_EQ(load.concentric.counter(), 2);
  EXPECT_EQ(load.eccCon.counter(), 5);
  EXPECT_EQ(load.eccCon[0].timeEcc, 0.4f);
  EXPECT_EQ(load.controls().lowerPos, -42.0f);
  ASSERT_EQ(load.endurance.size(), 3u);
  EXPECT_EQ(load.endurance[2].avgPower, 203.0f);
  EXPECT_EQ(load.endurance[2].avgVelocity, 0.75);
  EXPECT_EQ(load.set.summary.totTime, 3.2f);
  EXPECT_EQ(load.set.summary.usedEnduranceDuration, 30);
  EXPECT_TRUE(load.set.running());  // it was running when parked
  EXPECT_EQ(load.track.totalSamples, 320);  // parked without a clock: it goes on from its last lift
  EXPECT_EQ(load.set.usedPercentBw, 70.0f);
  EXPECT_EQ(parked("DCon") + parked("DEccCon") + parked("DTra1") + parked("DTra2"), 0);
}

// An endurance set lifted frame by frame: Anna and Ben take turns in the middle of Anna's set.
class SetParkingTest : public LoadParkingTest {
 protected:
  SetParkingTest() {
    LoadControls c = load.controls();
    c.testType = LoadTestType::Endurance;
    c.ticksPerMetre = 5000;
    c.totalLoad = 60;
    load.setControls(c);
    load.ResetEnduranceSet();
  }
  // One repetition a second: 20 frames up and 20 down at `step` counts a frame, then a pause.
  void rep(int step = 50) {
    for (int i = 0; i < 100; ++i) {
      word = uint16_t(word + (i < 20 ? step : i < 40 ? -step : 0));
      load.onFrame(word);
    }
  }
  void choose(int person) { ASSERT_EQ(SwapParkedTrials(load, person, squat, false), Swap::Restored); }
  std::vector<float> times() const {
    std::vector<float> t;
    for (const EnduranceRow& row : load.endurance.rows()) t.push_back(row.time);
    return t;
  }
  uint16_t word = 0;
};

// The set goes on where it stood: its repetitions after it came back are counted and timed on its
// own clock, as if it had never been parked; Ben's set in between is his own.
TEST_F(SetParkingTest, ARunningSetBroughtBackGoesOnOnItsOwnClock) {
  rep();
  rep();
  rep();
  choose(ben);
  rep();
  rep();
  EXPECT_EQ(times(), (std::vector<float>{0, 1}));
  choose(anna);
  EXPECT_TRUE(load.set.running());
  rep();
  rep();
  EXPECT_EQ(times(), (std::vector<float>{0, 1, 2, 3, 4}));
  EXPECT_EQ(load.set.summary.repNo, 5);
  // From the first rising sample of the first repetition to the top of the fifth lift.
  EXPECT_FLOAT_EQ(load.set.summary.totTime, 4.21f);
  choose(ben);
  EXPECT_EQ(times(), (std::vector<float>{0, 1}));
}

// Feedback that ends the set after three low repetitions in a row counts those made before the
// set was parked.
TEST_F(SetParkingTest, LowRepetitionsInARowCountAcrossTheParking) {
  const EnduranceControls feedback{.feedbackOn = 1, .feedbackBase = 100000, .terminateOn = 1, .terminateReps = 3};
  load.setEnduranceControls(feedback);
  rep();
  rep();
  choose(ben);
  choose(anna);
  load.setEnduranceControls(feedback);  // the choice took the base away: nothing to propose it from
  rep();
  rep();  // ends the set: three low repetitions came before it
  EXPECT_EQ(load.endurance.size(), 3u);
  EXPECT_FALSE(load.set.running());
  EXPECT_EQ(load.set.status, QStringLiteral("Finished!"));
}

// An ended set comes back ended, says how it ended, and takes no repetition; saving or resetting
// it begins the next set.
TEST_F(SetParkingTest, AnEndedSetComesBackEndedAndSaysHow) {
  struct Case {
    EnduranceControls controls;
    int reps;
    bool complete;
    const char* status;
  } cases[] = {{{.durationOn = 1, .duration = 5}, 7, false, "Finished!"}, {{}, 2, true, "Terminated!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    load.setEnduranceControls(c.controls);
    for (int i = 0; i < c.reps; ++i) rep();
    if (c.complete) load.completeEnduranceSet();
    const size_t listed = load.endurance.size();
    choose(ben);
    EXPECT_TRUE(load.set.running());
    EXPECT_FALSE(load.set.statusShown);
    choose(anna);
    EXPECT_FALSE(load.set.running());
    EXPECT_EQ(load.set.status, QString::fromLatin1(c.status));
    EXPECT_TRUE(load.set.statusShown);
    rep();
    EXPECT_EQ(load.endurance.size(), listed);
    load.resetEnduranceList();
  }
}

// A set that an earlier version parked kept no state nor clock: it comes back running, its clock
// where its last lift closed.
TEST_F(SetParkingTest, ASetAnEarlierVersionParkedGoesOnFromItsLastLift) {
  rep();
  rep();
  choose(ben);
  tables::Databases::closeAll();
  {
    RawConnection module(tables::Databases::moduleFile());
    ASSERT_TRUE(module.exec("UPDATE DTra1 SET SETSTATE = 0, SETCLOCK = 0, LOWREPS = 0"));
  }
  choose(anna);
  EXPECT_TRUE(load.set.running());
  rep();
  EXPECT_EQ(times(), (std::vector<float>{0, 1, 1.21f}));
}

// The same set parked by the version before, which kept neither its state nor its low-power
// repetitions in a row: one that had ended comes back ended, says how, and takes no more lifts;
// one that had its low repetitions in a row ends at the next lift, as it would have. A set lifted
// with no load works out a power of 0 at its end too, so its power cannot tell that it ended: it
// comes back ended, its rows kept, rather than take the next set's lifts.
TEST_F(SetParkingTest, ASetTheVersionBeforeParkedComesBackAsItStood) {
  const EnduranceControls lowPower{.feedbackOn = 1, .feedbackBase = 100000, .terminateOn = 1, .terminateReps = 3};
  struct Case {
    const char* ending;
    EnduranceControls controls;
    int reps;
    bool complete;        // "Test completed" pressed
    bool running;         // as it comes back
    size_t listed;        // after one more lift
    const char* status;   // after that lift
    float load = 60;
  } cases[] = {
      {"not ended", {}, 2, false, true, 3, ""},
      {"Test completed", {}, 2, true, false, 2, "Terminated!"},
      {"its duration", {.durationOn = 1, .duration = 5}, 7, false, false, 6, "Finished!"},
      {"three low repetitions in a row", lowPower, 3, false, true, 3, "Finished!"},
      {"a lift after three low repetitions", lowPower, 4, false, false, 3, "Finished!"},
      {"Test completed, lifted with no load", {}, 2, true, false, 2, "Terminated!", 0},
      {"not ended, lifted with no load", {}, 2, false, false, 2, "Terminated!", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ending);
    LoadControls controls = load.controls();
    controls.totalLoad = c.load;
    load.setControls(controls);
    load.setEnduranceControls(c.controls);
    for (int i = 0; i < c.reps; ++i) rep();
    if (c.complete) load.completeEnduranceSet();
    choose(ben);
    tables::Databases::closeAll();
    {
      RawConnection module(tables::Databases::moduleFile());
      ASSERT_TRUE(module.exec("UPDATE DTra1 SET SETSTATE = 0, SETCLOCK = 0, LOWREPS = 0"));
    }
    choose(anna);
    load.setEnduranceControls(c.controls);  // the choice took the base away: nothing to propose it from
    EXPECT_EQ(load.set.running(), c.running);
    rep();
    EXPECT_EQ(load.endurance.size(), c.listed);
    EXPECT_EQ(load.set.status, QString::fromLatin1(c.status));
    load.resetEnduranceList();
  }
}

TEST_F(LoadParkingTest, LoadsComeBackInTheCurrentUnit) {
  struct Case {
    int16_t parkedIn, restoredIn;
    double factor;
  } cases[] = {{1, 2, 2.204634141}, {2, 1, 0.45359}};
  for (const Case& c : cases) {
    program.loadUnit = c.parkedIn;
    fillLists();
    ASSERT_EQ(SwapParkedTrials(load, anna, press, false), Swap::Restored);
    program.loadUnit = c.restoredIn;
    ASSERT_EQ(SwapParkedTrials(load, anna, squat, false), Swap::Restored);
    EXPECT_FLOAT_EQ(load.concentric[0].load, float(80 * c.factor));
    EXPECT_FLOAT_EQ(load.concentric[0].externalLoad, float(60 * c.factor));
    EXPECT_FLOAT_EQ(load.set.summary.loadUsed, float(100 * c.factor));
    EXPECT_FLOAT_EQ(load.set.summary.externalLoadUsed, float(50 * c.factor));
    load.concentric.reset();
    load.eccCon.reset();
    load.endurance.clear();
  }
}

TEST_F(LoadParkingTest, TwoSetsParkedWithinOneSecondKeepTheirOwnRows) {
  fillLists();
  ASSERT_EQ(SwapParkedTrials(load, ben, squat, false), Swap::Restored);
  load.endurance.add(EnduranceRow{.repNo = 1, .avgPower = 999});
  ASSERT_EQ(SwapParkedTrials(load, anna, press, false), Swap::Restored);
  ASSERT_EQ(SwapParkedTrials(load, ben, squat, false), Swap::Restored);
  ASSERT_EQ(load.endurance.size(), 1u);
  EXPECT_EQ(load.endurance[0].avgPower, 999.0f);
  ASSERT_EQ(SwapParkedTrials(load, anna, squat, false), Swap::Restored);
  EXPECT_EQ(load.endurance.size(), 3u);
}

TEST_F(LoadParkingTest, ClosingParksAndRestoresNothing) {
  fillLists();
  ASSERT_EQ(SwapParkedTrials(load, anna, squat, true), Swap::Closed);
  EXPECT_TRUE(load.concentric.empty());
  EXPECT_EQ(parked("DCon"), 2);
  EXPECT_EQ(load.personId, anna);
}

// Parked rows live in the module database: another run of the program gets them back.
TEST_F(LoadParkingTest, RestoreInAnotherProcess) {
  fillLists();
  ASSERT_EQ(SwapParkedTrials(load, anna, squat, true), Swap::Closed);
  tables::Databases::closeAll();
  QProcess other;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("KINOVAR_PARKED_HOME"), home.root());
  env.insert(QStringLiteral("KINOVAR_PARKED_IDS"), QStringLiteral("%1 %2").arg(anna).arg(squat));
  other.setProcessEnvironment(env);
  other.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=LoadParkingElsewhere.RestoresWhatAnotherRunParked")});
  ASSERT_TRUE(other.waitForFinished(60000));
  EXPECT_EQ(other.exitCode(), 0) << other.readAllStandardOutput().toStdString();
  EXPECT_EQ(parked("DCon") + parked("DTra2"), 0);
}

// Run only by RestoreInAnotherProcess, in a process of its own.
TEST(LoadParkingElsewhere, RestoresWhatAnotherRunParked) {
  const QString folder = qEnvironmentVariable("KINOVAR_PARKED_HOME");
  if (folder.isEmpty()) GTEST_SKIP() << "run by RestoreInAnotherProcess";
  ProgramFolder::select(folder);
  ThreadContext context(QStringLiteral("elsewhere"));
  ContextActivation active(context);
  const QStringList ids = qEnvironmentVariable("KINOVAR_PARKED_IDS").split(QLatin1Char(' '));
  kinovar::testing::TestProgramSettings program;
  LoadTest load{trials::TestClock::system(), program.settings()};
  EXPECT_EQ(SwapParkedTrials(load, ids[0].toInt(), ids[1].toInt(), false), Swap::Restored);
  EXPECT_EQ(load.concentric.size(), 2u);
  EXPECT_EQ(load.eccCon.size(), 1u);
  EXPECT_EQ(load.endurance.size(), 3u);
  context.releaseSlots();
  tables::Databases::closeAll();
}

TEST_F(LoadParkingTest, AParkThatCannotBeStoredKeepsTheRowsAndTheChoice) {
  fillLists();
  ASSERT_EQ(SwapParkedTrials(load, anna, press, false), Swap::Restored);  // the tables now exist
  fillLists();
  tables::Databases::closeAll();
  const QString file = ProgramFolder::resolve(tables::Databases::moduleFile());
  ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner));
  {
    kinovar::testing::WithoutPermissionOverride asUser;
    EXPECT_EQ(SwapParkedTrials(load, ben, squat, false), Swap::NotParked);
  }
  ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  EXPECT_EQ(load.personId, anna);
  EXPECT_EQ(load.exerciseId, press);
  EXPECT_EQ(load.concentric.size(), 2u);
  EXPECT_EQ(load.endurance.size(), 3u);
  // The window tells it; the table layer may have said the file reads only.
  EXPECT_FALSE(prompts.texts().contains(QString::fromLatin1(TrialParking::failureText(Swap::NotParked))));
}

// Parked lifts that cannot be taken out: choosing their person is refused, Ben keeps the window
// with his own rows and counters, and nothing of his is parked beside them; also when no parked
// row at all can be taken out.
TEST_F(LoadParkingTest, ARestoreThatFailsRefusesTheChoiceAndTheListsStay) {
  for (const char* held : {"OLD.PERSONID = %1", "1"}) {
    SCOPED_TRACE(held);
    fillLists();
    ASSERT_EQ(SwapParkedTrials(load, ben, squat, false), Swap::Restored);
    load.concentric.add(LiftRow{.trialNo = 1, .load = 50, .avgPower = 90});
    load.concentric.setCounter(1);
    tables::Databases::closeAll();
    {
      RawConnection module(tables::Databases::moduleFile());
      ASSERT_TRUE(module.exec(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON DCon WHEN %1 "
                                             "BEGIN SELECT RAISE(ABORT, 'kept'); END")
                                  .arg(QString::fromLatin1(held).arg(anna))
                                  .toUtf8()
                                  .constData()));
    }
    EXPECT_EQ(SwapParkedTrials(load, anna, squat, false), Swap::NotRestored);
    EXPECT_EQ(load.personId, ben);
    EXPECT_EQ(load.exerciseId, squat);
    ASSERT_EQ(load.concentric.size(), 1u);
    EXPECT_EQ(load.concentric[0].avgPower, 90.0f);
    EXPECT_EQ(load.concentric.counter(), 1);
    EXPECT_EQ(parked("DCon"), 2);  // Anna's, and only hers
    EXPECT_TRUE(prompts.texts().isEmpty());  // the window tells it
    // The next case starts from Anna's empty lists and nothing parked.
    tables::Databases::closeAll();
    RawConnection module(tables::Databases::moduleFile());
    ASSERT_TRUE(module.exec("DROP TRIGGER keep; DELETE FROM DCon; DELETE FROM DEccCon; DELETE FROM DTra1; "
                            "DELETE FROM DTra2"));
    load.concentric.clear();
    load.eccCon.clear();
    load.endurance.clear();
    load.personId = anna;
  }
}

}  // namespace
}  // namespace kinovar::load_test::testing
