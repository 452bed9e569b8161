// TestJump end to end against the simulated unit: opened from its entry point on each unit model,
// a group, a person and a jump type chosen, the scripted jumps read tick by tick, saved, and the
// stored rows compared with g t^2 / 8 of the scripted flights; the bytes on the wire at start and
// close; what the window refuses without a person or a unit; closing parks instead of asking.
#include "charts/chart_model.h"
#include "jump_window_fixture.h"
#include "jump_windows/earlier_jump_tests.h"
#include <QComboBox>
#include <QFile>

#include "lists/drop_lists.h"
#include "platform/program_folder.h"
#include "platform/prompt.h"
#include "support/raw_connection.h"
#include "support/read_only_parking.h"
#include "support/without_permission_override.h"
#include "testkit/test_window_services.h"

namespace kinovar::jump_windows {
namespace {

// The start of each model, the mat's start command last.
struct ModelStart {
  int model;
  std::vector<uint8_t> start;
  std::vector<uint8_t> reset;
};

class JumpWindowRoad : public JumpWindowTest, public ::testing::WithParamInterface<int> {
 protected:
  ModelStart expected() const {
    switch (GetParam()) {
      case 1: return {1, textOf("500\rJUMP\r"), textOf("500\r\n")};
      case 2: return {2, bytesOf({{'J', 0}, {'U', 2}, {'W', 2}, {'A', 'D'}}), bytesOf({{'A', 'I'}})};
      case 4:
        return {4, bytesOf({{'J', 0}, {'m', 'F'}, {'H', 9}, {'U', 2}, {'W', 2}, {'A', 'D'}, {'J', 0}, {'J', 0}, {'J', 0}}),
                bytesOf({{'A', 'I'}})};
      default: return {6, bytesOf({{'J', 0}, {'m', 'F'}, {'H', 9}, {'A', 'D'}}), bytesOf({{'A', 'I'}})};
    }
  }
};

TEST_P(JumpWindowRoad, ScriptedJumpsAreReadSavedAndStoredWithTheirFlights) {
  const ModelStart model = expected();
  unitsim::SimulatedUnit& sim = startModel("jump_singles.txt", model.model);
  ScriptedPrompts prompts;
  JumpTestWindow& w = openChosen(JumpType::CounterMovementJump, personId);
  ASSERT_TRUE(w.reading());
  ASSERT_TRUE(sim.waitForReceived(model.start.size(), std::chrono::seconds(30)));
  EXPECT_TRUE(contains(sim.received(), model.start));
  readAll(sim, scriptEvents("jump_singles.txt"));
  EXPECT_EQ(live().reader().framesRead(), sim.framesSent());

  const double flights[] = {0.5, 0.1025, 1.1975, 0.45};
  ASSERT_EQ(w.test().lists.cmj.size(), std::size(flights));
  EXPECT_EQ(w.chart().bars.count(), int(std::size(flights)));
  prompts.then(ButtonYes);
  w.save(JumpType::CounterMovementJump);
  EXPECT_TRUE(w.test().lists.cmj.empty());
  const auto rows = storedRows("JumpTest1");
  ASSERT_EQ(rows.size(), std::size(flights));
  for (size_t i = 0; i < rows.size(); ++i) {
    auto r = rows[i];
    EXPECT_EQ(r["JUMP1:TESTNO"].toInt(), int(i) + 1);
    EXPECT_EQ(r["JUMP1:ATHID"].toInt(), personId);
    EXPECT_EQ(r["JUMP1:GROUPNO"].toInt(), groupId);
    EXPECT_EQ(r["JUMP1:JUMPTYPE"].toInt(), 2);
    EXPECT_EQ(r["JUMP1:SENSORTYPE"].toInt(), 1);  // the contact mat of the menu item, never chosen
    EXPECT_FLOAT_EQ(r["JUMP1:BODYWEIGHT"].toFloat(), 73.0F);
    EXPECT_NEAR(r["JUMP1:HCG"].toDouble(), heightOf(flights[i]), 0.01);
    EXPECT_NEAR(r["JUMP1:TF"].toDouble(), flights[i] * 1000, 1.0);
  }

  sim.clearReceived();
  window->close();
  EXPECT_FALSE(window->isVisible());
  ASSERT_TRUE(sim.waitForReceived(model.reset.size(), std::chrono::seconds(30)));
  EXPECT_TRUE(endsWith(sim.received(), model.reset));
  EXPECT_EQ(SettingsStore::readText(QStringLiteral("JumpSetup"), QStringLiteral("SensorType")), QStringLiteral("1"));
}

INSTANTIATE_TEST_SUITE_P(Models, JumpWindowRoad, ::testing::Values(1, 2, 4, 6));

TEST_F(JumpWindowTest, DropJumpsAndLoadJumpsAreStored) {
  unitsim::SimulatedUnit& sim = startModel("drop_jumps.txt", 4);
  ScriptedPrompts prompts;
  JumpTestWindow& w = openChosen(JumpType::DropJump, personId);
  readAll(sim, scriptEvents("drop_jumps.txt"));
  ASSERT_EQ(w.test().lists.dj.size(), 2u);
  EXPECT_EQ(w.pictureShown(), QStringLiteral("DJ1.gif"));
  prompts.then(ButtonYes);
  w.save(JumpType::DropJump);
  auto rows = storedRows("JumpTest1");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["JUMP1:JUMPTYPE"].toInt(), 3);
  EXPECT_NEAR(rows[0]["JUMP1:HCG"].toDouble(), heightOf(0.45), 0.01);
  EXPECT_NEAR(rows[0]["JUMP1:TC"].toDouble(), 250, 1.0);
  window->close();

  unitsim::SimulatedUnit& again = startModel("jump_singles.txt", 4);
  JumpTestWindow& lj = openChosen(JumpType::LoadJump, personId);
  EXPECT_DOUBLE_EQ(lj.test().choices.loadJumpLoad, 75.0);  // 73 kg: the next 5 kg step
  readAll(again, scriptEvents("jump_singles.txt"));
  ASSERT_EQ(lj.test().lists.lj.size(), 4u);
  prompts.then(ButtonYes);
  lj.save(JumpType::LoadJump);
  rows = storedRows("JumpTest1");
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[2]["JUMP1:JUMPTYPE"].toInt(), 5);
  EXPECT_FLOAT_EQ(rows[2]["JUMP1:LOAD"].toFloat(), 75.0F);

  // The earlier tests list: every stored test of the person, with its date and short type name.
  QStringList types;
  const std::optional<std::vector<EarlierJump>> earlier = collectEarlierJumpTests(personId);
  ASSERT_TRUE(earlier.has_value());
  for (const EarlierJump& jump : *earlier) {
    types << jump.jumpType;
    EXPECT_EQ(jump.date, rows[0]["JUMP1:DATE"].toInt());
  }
  types.sort();
  EXPECT_EQ(types, (QStringList{"DJ", "DJ", "LJ", "LJ", "LJ", "LJ"}));
  const std::optional<std::vector<EarlierJump>> none = collectEarlierJumpTests(otherId);
  ASSERT_TRUE(none.has_value());
  EXPECT_TRUE(none->empty());
}

TEST_F(JumpWindowTest, NoJumpIsTakenWithoutAPersonAndAGroupChangeClearsThePerson) {
  unitsim::SimulatedUnit& sim = startModel("jump_singles.txt", 4);
  ScriptedPrompts prompts;
  JumpTestWindow& w = openUnchosen();
  w.chooseJumpType(JumpType::CounterMovementJump);
  EXPECT_EQ(prompts.texts().last(), QStringLiteral("Select subject to test"));
  EXPECT_TRUE(w.pictureShown().isEmpty());
  readAll(sim, scriptEvents("jump_singles.txt"));
  EXPECT_TRUE(w.test().lists.cmj.empty());

  EXPECT_TRUE(w.persons().choosePerson(personId));
  w.test().lists.cmj.add({.trialNo = 1, .hcg = 30});
  EXPECT_TRUE(w.persons().chooseGroup(groupId));
  EXPECT_EQ(w.test().person.id, 0);
  EXPECT_EQ(w.test().listsPerson, personId);
  w.save(JumpType::CounterMovementJump);
  EXPECT_EQ(prompts.texts().last(), QStringLiteral("Select subject to test"));
  EXPECT_TRUE(w.persons().choosePerson(personId));
  EXPECT_EQ(w.test().lists.cmj.size(), 1u);  // the same person again: nothing moves
}

TEST_F(JumpWindowTest, ClosingOrDeletingParksTheListsAndTheyComeBackInANewWindow) {
  const QString told = QStringLiteral(
      "1 unsaved trial kept for Jumper, Jo (Squat Jump); it comes back when the person is chosen again");
  struct Way {
    const char* name;
    bool closed;  // by the close road; otherwise deleted, as a parent that goes takes its children
    QStringList prompts;
  };
  for (const Way& way : {Way{"closed", true, {told}}, Way{"deleted unclosed", false, {}}}) {
    SCOPED_TRACE(way.name);
    ScriptedPrompts prompts;
    openWithOneSquatJump(personId);
    if (way.closed) {
      window->close();
      EXPECT_FALSE(window->isVisible());
    } else {
      window.reset();
    }
    EXPECT_EQ(prompts.texts(), way.prompts);  // parked, not asked

    startModel("mat_idle.txt", 4);
    JumpTestWindow& again = openChosen(JumpType::SquatJump, otherId);
    EXPECT_TRUE(again.test().lists.sj.empty());
    EXPECT_TRUE(again.persons().choosePerson(personId));
    ASSERT_EQ(again.test().lists.sj.size(), 1u);
    EXPECT_DOUBLE_EQ(again.test().lists.sj[0].hcg, 25);
    EXPECT_EQ(again.test().lists.sj.counter(), 1);
    again.test().lists.sj.reset();  // nothing left to park for the next way
  }
}

// Rows a person's choice brought back from parking before the link start went through are parked
// again by the close: whether the start failed and closed the window, or the operator closed it
// while the start was still on its way.
TEST_F(JumpWindowTest, RowsBroughtBackBeforeTheLinkStartWentThroughAreParkedAgainByAClose) {
  struct Way {
    const char* name;
    std::function<LinkTicket()> start;  // what the link makes of the window's start
    bool closesItself;                  // otherwise the operator closes it (Escape)
  };
  const Way ways[] = {
      {"the start fails", [] { return LinkTicket::finished(LinkOutcome::NotConnected); }, true},
      {"the start is slow",
       [] {
         return runOnLink("slow start", [](LinkJob& job) {
           while (!job.cancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
           return LinkOutcome::Cancelled;
         });
       },
       false},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    ScriptedPrompts prompts;
    openWithOneSquatJump(personId);
    window->close();  // parked

    const testkit::TestWindowServices usual = testkit::testWindowServices();
    testkit::testWindowServices().runPlan = [&way](const LinkPlan&, std::string) { return way.start(); };
    JumpTestWindow& early = openUnchosen();
    ASSERT_TRUE(early.persons().choosePerson(personId));
    EXPECT_EQ(early.test().lists.sj.size(), 1u);  // back before the start went through
    EXPECT_FALSE(early.linkStarted());
    if (!way.closesItself) window->close();
    EXPECT_TRUE(waitFor([&] { return !window->isVisible(); }));
    if (way.closesItself) {
      EXPECT_TRUE(prompts.texts().contains(QStringLiteral("Kinovar is not connected")));
    }
    testkit::testWindowServices() = usual;

    startModel("jump_singles.txt", 4);
    JumpTestWindow& again = openChosen(JumpType::SquatJump, otherId);
    ASSERT_TRUE(again.persons().choosePerson(personId));
    ASSERT_EQ(again.test().lists.sj.size(), 1u);
    EXPECT_DOUBLE_EQ(again.test().lists.sj[0].hcg, 25);
    again.test().lists.sj.reset();  // nothing left to park for the next way
    window->close();
  }
}

// On a module database that cannot be written every action that would park tells its failure once
// and nothing else (not the table layer's "trying read-only" notice); the close asks, No by default,
// so Return keeps the window and its trial; a window deleted unclosed shows nothing at all.
TEST_F(JumpWindowTest, AParkThatFailsKeepsThePersonOrNoneAndClosingAsksBeforeTheRowsAreLost) {
  const QString notParked = QStringLiteral("The unsaved trials could not be parked. They stay in the window.");
  startModel("jump_singles.txt", 4);
  ScriptedPrompts prompts;
  JumpTestWindow& w = openChosen(JumpType::SquatJump, otherId);
  EXPECT_TRUE(w.persons().choosePerson(personId));  // the parking tables now exist
  w.test().lists.sj.add({.trialNo = 1, .hcg = 25});
  {
    kinovar::testing::ReadOnlyParking readOnly;
    qsizetype before = prompts.texts().size();
    EXPECT_TRUE(w.persons().choosePerson(otherId));
    EXPECT_EQ(prompts.texts().mid(before), QStringList{notParked});
    EXPECT_EQ(w.test().person.id, personId);  // back to the person the rows belong to
    EXPECT_EQ(w.persons().person(), personId);
    EXPECT_EQ(w.test().lists.sj.size(), 1u);
    // Without a person before (a group change blanks it) the list shows none again, and none is taken.
    ASSERT_TRUE(w.persons().chooseGroup(kAllPersonsGroup));
    before = prompts.texts().size();
    w.persons().choosePerson(otherId);
    EXPECT_EQ(prompts.texts().mid(before), QStringList{notParked});
    EXPECT_EQ(w.persons().person(), 0);
    EXPECT_EQ(window->findChild<QComboBox*>(QStringLiteral("GLO:PERSON"))->currentIndex(), -1);
    EXPECT_EQ(w.test().person.id, 0);
    EXPECT_EQ(w.test().listsPerson, personId);
    // The close asks once, saying why the rows would be lost; its default keeps them.
    before = prompts.texts().size();
    window->close();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(prompts.texts().mid(before),
              QStringList{QStringLiteral("The unsaved trials could not be parked. Unsaved data will be lost, OK?")});
    EXPECT_EQ(prompts.shown().back().defaultButton, ButtonNo);
    EXPECT_EQ(w.test().lists.sj.size(), 1u);
  }
  const qsizetype asked = prompts.texts().size();
  window->close();
  EXPECT_FALSE(window->isVisible());
  // Parked this time, not asked; the window says where the trial went.
  EXPECT_EQ(prompts.texts().mid(asked), QStringList{QStringLiteral(
                                            "1 unsaved trial kept for Jumper, Jo (Squat Jump); it comes back when "
                                            "the person is chosen again")});

  // Deleted unclosed (its parent went): the park fails, is logged, and nothing is shown.
  startModel("jump_singles.txt", 4);
  JumpTestWindow& deleted = openChosen(JumpType::SquatJump, otherId);
  deleted.test().lists.sj.add({.trialNo = 1, .hcg = 30});
  {
    kinovar::testing::ReadOnlyParking readOnly;
    const qsizetype before = prompts.texts().size();
    window.reset();
    EXPECT_EQ(prompts.texts().mid(before), QStringList{});
  }
}

// The chosen person's parked rows cannot be taken out (nor any other's): the choice is refused and
// said once, and the window keeps its person with its own rows, none of them parked beside the
// others' under the same numbers.
TEST_F(JumpWindowTest, ARestoreThatFailsKeepsThePersonAndTheRowsInTheWindow) {
  startModel("mat_idle.txt", 4);
  ScriptedPrompts prompts;
  JumpTestWindow& w = openChosen(JumpType::SquatJump, otherId);
  w.test().lists.sj.add({.trialNo = 1, .hcg = 30});
  w.test().lists.sj.setCounter(1);
  ASSERT_TRUE(w.persons().choosePerson(personId));  // Oz's trial parked
  w.test().lists.sj.add({.trialNo = 1, .hcg = 25});
  w.test().lists.sj.setCounter(1);
  tables::Databases::closeAll();
  {
    kinovar::testing::RawConnection module(tables::Databases::moduleFile());
    ASSERT_TRUE(module.exec("CREATE TRIGGER keep BEFORE DELETE ON DumpSJ BEGIN SELECT RAISE(ABORT, 'kept'); END"));
  }
  const qsizetype before = prompts.texts().size();
  EXPECT_FALSE(w.persons().choosePerson(otherId) && w.persons().person() == otherId);
  EXPECT_EQ(prompts.texts().mid(before),
            QStringList{QStringLiteral("The parked trials could not be brought back. They stay parked.")});
  EXPECT_EQ(w.persons().person(), personId);
  EXPECT_EQ(w.test().listsPerson, personId);
  ASSERT_EQ(w.test().lists.sj.size(), 1u);
  EXPECT_DOUBLE_EQ(w.test().lists.sj[0].hcg, 25);
  EXPECT_EQ(w.test().lists.sj.counter(), 1);
  kinovar::testing::RawConnection module(tables::Databases::moduleFile());
  EXPECT_EQ(module.number("SELECT COUNT(*) FROM DumpSJ"), 1);  // Oz's, and only his
}

TEST_F(JumpWindowTest, TheLoadJumpLoadIsProposedFromTheBodyWeightAndNotWithoutOne) {
  const int noWeight = storeRecord("ATHLETE", {{"ATH:ATHNAME", QStringLiteral("Nobody, Ned")}});
  storeRecord("Group2", {{"GRO2:GROUPNO", groupId}, {"GRO2:ATHID", noWeight}});
  startModel("jump_singles.txt", 4);
  JumpTestWindow& w = openChosen(JumpType::LoadJump, personId);
  EXPECT_DOUBLE_EQ(w.test().choices.loadJumpLoad, 75.0);
  w.chooseLoadKind(2);
  EXPECT_DOUBLE_EQ(w.test().choices.loadJumpLoad, 40.0);  // 36.5 kg up to the next 5 kg
  w.chooseLoadKind(3);
  EXPECT_DOUBLE_EQ(w.test().choices.loadJumpLoad, 40.0);  // "Other": the entry stays as typed
  EXPECT_TRUE(w.persons().choosePerson(noWeight));
  EXPECT_DOUBLE_EQ(w.bodyWeight(), 0.0);
  EXPECT_DOUBLE_EQ(w.test().choices.loadJumpLoad, 40.0);  // no body weight: nothing proposed
}

TEST_F(JumpWindowTest, TheTypeListFollowsTheSensorAndAStoredPlatformWithoutSensorOpensOnTheContactMat) {
  unitsim::SimulatedUnit& sim = startModel("jump_singles.txt", 4);
  SettingsStore::writeText(QStringLiteral("JumpSetup"), QStringLiteral("SensorType"), QStringLiteral("3"));
  SettingsStore::writeText(QStringLiteral("JumpSetup"), QStringLiteral("YMaxF"), QStringLiteral("0.5"));
  JumpTestWindow& w = openChosen(JumpType::DropJump, personId);
  EXPECT_EQ(w.sensor(), JumpSensor::ContactMat);
  EXPECT_EQ(w.typeList().size(), 7u);
  w.ApplySensor(JumpSensor::ForcePlatform);
  EXPECT_EQ(w.typeList(), (std::vector<JumpType>{JumpType::SquatJump, JumpType::CounterMovementJump, JumpType::ArmSwingJump}));
  EXPECT_EQ(w.test().choices.jumpType, JumpType::DropJump);  // kept although no longer offered
  EXPECT_TRUE(waitFor([&] { return w.reading(); }));
  // The platform's stream command (the unit reads the line on its own thread).
  EXPECT_TRUE(waitFor([&] { return endsWith(sim.received(), bytesOf({{'A', 'C'}})); }, std::chrono::seconds(30)));
  window->close();
  const auto setting = [](const char* name) { return SettingsStore::readText(QStringLiteral("JumpSetup"), QString::fromLatin1(name)); };
  EXPECT_EQ(setting("SensorType"), QStringLiteral("3"));
  EXPECT_EQ(setting("YMaxF"), QStringLiteral("4000"));
  EXPECT_EQ(setting("PlatformPosX1"), QStringLiteral("22"));
  EXPECT_EQ(setting("PlatformPosY2"), QStringLiteral("386"));
}

TEST_F(JumpWindowTest, TheSeriesTakesItsDescriptionFromTheStoredOnes) {
  tables::TableAccess& stored = tables::TableAccess::of(u"JumpTestDescr");
  ASSERT_TRUE(stored.open());
  stored.record().clear();
  stored.record().setText(stored.field(QStringLiteral("JTD:JUMPTESTDESCRIPTION")), QStringLiteral("Hops"));
  ASSERT_TRUE(stored.add());
  stored.close();
  startModel("jump_series.txt", 4);
  JumpTestWindow& w = openChosen(JumpType::Series, personId);
  auto* descriptions = w.findChild<QComboBox*>(QStringLiteral("SERTESTDESCRIPTION"));
  ASSERT_TRUE(descriptions);
  ASSERT_EQ(descriptions->count(), 2);
  EXPECT_EQ(descriptions->itemText(1), QStringLiteral("Insert new"));
  descriptions->activated(0);
  EXPECT_EQ(w.test().series.testDescription, QStringLiteral("Hops"));
  EXPECT_TRUE(w.pictureShown().isEmpty());  // a series has no picture
}

TEST_F(JumpWindowTest, ASensorChosenWhileTheUnitStartsGetsItsOwnStreamCommand) {
  unitsim::SimulatedUnit& sim = startModel("jump_singles.txt", 4);
  window.reset(testkit::makeTestWindow(QStringLiteral("TestJump"), nullptr));
  window->openTest();
  window->show();
  JumpTestWindow& w = jumpWindow();
  w.ApplySensor(JumpSensor::ForcePlatform);  // the start (with the mat's command) is on its way
  EXPECT_FALSE(w.reading());
  ASSERT_TRUE(waitFor([&] { return w.reading(); }));
  EXPECT_TRUE(waitFor([&] { return endsWith(sim.received(), bytesOf({{'A', 'C'}})); }, std::chrono::seconds(30)));
}

TEST_F(JumpWindowTest, WithoutAUnitTheWindowSaysSoAndCloses) {
  unitLink().kvType = int32_t(UnitModel::Q73);
  SettingsStore::writeText(QStringLiteral("Link"), QStringLiteral("UsbDevice"), home.root() + QStringLiteral("/no-unit"));
  ScriptedPrompts prompts;
  prompts.then(ButtonOk);
  open(QStringLiteral("TestJump"));
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Kinovar is not connected")});
}

}  // namespace
}  // namespace kinovar::jump_windows
