// The running analysis on decoded events: contact and flight rows against the strict minimum
// times, the photocells' interval filter, the statistics and the model at the end, marked rows
// deleted, the leg length, the settings and the save.
#include "field_test/run_analysis.h"

#include <gtest/gtest.h>

#include "core/last_test_numbers.h"
#include "field_test/run_save.h"
#include "platform/settings_store.h"
#include "sprint_course.h"
#include "support/register_fixture.h"
#include "support/stored_rows.h"
#include "core/decimal_rounding.h"
#include "trials/person_copy.h"

namespace kinovar::field_test {
namespace {

using Kind = SprintEventKind;

struct Timed {
  Kind kind;
  double seconds;
};

class RunAnalysisLogic : public ::testing::Test {
 protected:
  RunAnalysisLogic() {
    run.clear();
    run.arm();
  }
  bool play(std::initializer_list<Timed> events) {
    bool ended = false;
    for (const Timed& e : events) ended = run.onEvent({e.kind, usb(e.seconds), 0}, EventClock::Usb) || ended;
    return ended;
  }
  std::vector<std::pair<RunRowKind, float>> rows() const {
    std::vector<std::pair<RunRowKind, float>> out;
    for (const RunRow& r : run.rows()) out.emplace_back(r.kind, r.time);
    return out;
  }

  RunAnalysisSetup setup;
  RunAnalysis run{setup};
};

TEST_F(RunAnalysisLogic, EdgeCasesOfTheRowsAndTheEnd) {
  using R = std::vector<std::pair<RunRowKind, float>>;
  const auto tc = [](double s) { return std::pair{RunRowKind::Contact, float(spanBetween(EventClock::Usb, usb(1.0), usb(1.0 + s)).seconds())}; };
  const auto tf = [](double s) { return std::pair{RunRowKind::Flight, float(spanBetween(EventClock::Usb, usb(1.0), usb(1.0 + s)).seconds())}; };
  struct Case {
    const char* what;
    std::vector<Timed> events;
    R expected;
    bool ended;
  };
  const Case cases[] = {
      {"a release before any contact gives no row",
       {{Kind::Release, 1.0}, {Kind::Contact, 1.2}, {Kind::Release, 1.4}}, R{tc(0.2)}, false},
      {"a take-off 0.04 s after the landing is dropped; the flight runs from the earlier take-off",
       {{Kind::Contact, 1.0}, {Kind::Release, 1.2}, {Kind::Contact, 1.35}, {Kind::Release, 1.39},
        {Kind::Contact, 1.5}},
       R{tc(0.2), tf(0.15), tf(0.3)}, false},
      {"a flight no longer than MINTF is dropped; the contact runs from the earlier landing",
       {{Kind::Contact, 1.0}, {Kind::Release, 1.2}, {Kind::Contact, 1.24}, {Kind::Release, 1.5}},
       R{tc(0.2), tc(0.5)}, false},
      {"the second photocell exactly at the interval filter ends the run",
       {{Kind::Photocell, 1.0}, {Kind::Photocell, 1.3}}, R{}, true},
      {"a second photocell sooner is dropped, the next one ends the run",
       {{Kind::Photocell, 1.0}, {Kind::Photocell, 1.2}, {Kind::Photocell, 2.0}}, R{}, true},
  };
  for (const Case& c : cases) {
    run.clear();
    run.arm();
    bool ended = false;
    for (const Timed& e : c.events) ended = run.onEvent({e.kind, usb(e.seconds), 0}, EventClock::Usb) || ended;
    EXPECT_EQ(rows(), c.expected) << c.what;
    EXPECT_EQ(ended, c.ended) << c.what;
    EXPECT_EQ(run.armed(), !c.ended) << c.what;
  }
}

TEST_F(RunAnalysisLogic, AnEndedRunIgnoresEverythingAndUnarmedNothingCounts) {
  run.disarm();
  EXPECT_FALSE(play({{Kind::Contact, 1.0}, {Kind::Release, 1.2}, {Kind::Photocell, 1.3}}));
  EXPECT_TRUE(run.rows().empty());
  run.clear();  // empties, and arms nothing: only the window's arming does
  EXPECT_FALSE(run.armed());
  EXPECT_FALSE(play({{Kind::Contact, 1.0}, {Kind::Release, 1.2}}));
  EXPECT_TRUE(run.rows().empty());
  run.arm();
  EXPECT_TRUE(play({{Kind::Photocell, 1.0}, {Kind::Photocell, 4.0}}));
  EXPECT_FLOAT_EQ(run.totalTime(), 3.0f);
  EXPECT_FALSE(play({{Kind::Contact, 5.0}, {Kind::Release, 5.2}, {Kind::Photocell, 6.0}}));
  EXPECT_TRUE(run.rows().empty());
  EXPECT_FLOAT_EQ(run.totalTime(), 3.0f);
}

TEST_F(RunAnalysisLogic, StatisticsAndTheModelAtTheEnd) {
  setup.distance = 20;
  run.chooseRunner(RunnerFigures{7, 0.945f, 1, 70});
  // Contacts 0.18 and 0.22 (mean 0.2, SD 0.02: CV 10), flights 0.15: the model's own example.
  EXPECT_TRUE(play({{Kind::Contact, 1.0}, {Kind::Release, 1.18}, {Kind::Contact, 1.33}, {Kind::Release, 1.55},
                    {Kind::Contact, 1.70}, {Kind::Photocell, 2.0}, {Kind::Photocell, 6.0}}));
  const RunFigures& f = run.figures();
  EXPECT_NEAR(f.atc, 0.2, 1e-4);
  EXPECT_NEAR(f.cvTc, 10.0, 0.05);
  EXPECT_NEAR(f.atf, 0.15, 1e-4);
  EXPECT_NEAR(f.cvTf, 0.0, 0.05);
  EXPECT_NEAR(f.model.VH, 5.0f, 1e-5);
  EXPECT_NEAR(f.model.VO2E, 66.77f, 0.05f);
  EXPECT_EQ(run.runner().person, 7);
  run.chooseRunner(RunnerFigures{8, 1, 2, 60});  // chosen after the end: not the run's person
  EXPECT_EQ(run.runner().person, 7);
}

// Twenty contacts, nineteen of 0.26 s and one of 0.27 s, average 0.2605 s, shown 0.261: the mean
// is worked out on the times' decimals and rounded once (a sum of their doubles gave
// 0.26049999999999984, shown 0.260).
TEST_F(RunAnalysisLogic, TheMeanContactTimeOfManyContactsOnAHalfRoundsAsItsDecimalReads) {
  double at = 1.0;
  run.onEvent({Kind::Contact, usb(at), 0}, EventClock::Usb);
  for (int i = 0; i < 20; ++i) {
    at += i == 19 ? 0.27 : 0.26;
    run.onEvent({Kind::Release, usb(at), 0}, EventClock::Usb);
    at += 0.1;
    run.onEvent({Kind::Contact, usb(at), 0}, EventClock::Usb);
  }
  EXPECT_TRUE(play({{Kind::Photocell, at + 1}, {Kind::Photocell, at + 4}}));
  ASSERT_EQ(run.rows().size(), 40U);
  EXPECT_EQ(run.figures().atc, 0.2605);
  EXPECT_EQ(roundedToPlaces(run.figures().atc, 3), 0.261);
}

// The velocity is worked out on the distance as typed and the run time as timed, decimals whose
// reals lie off them: a half at two places is shown rounded up. The model keeps the velocity as a
// 4-byte real, so each row is one where the binary input still shows after that: 1.05 m (held as
// 1.04999995) in 1.2 s gives 0.87499996, kept as 0.87499994 (0.87); 4.8 s (held as 4.80000019)
// moves 1.875 and 6.875 the same way.
TEST_F(RunAnalysisLogic, TheModelsVelocityIsWorkedOutOnTheDistanceAndTimeAsDecimals) {
  struct Case {
    float metres;
    double seconds;
    double velocity;  // metres / seconds, rounded once
  } cases[] = {{1.05f, 1.2, 0.88}, {9.0f, 4.8, 1.88}, {33.0f, 4.8, 6.88}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.metres << " m in " << c.seconds << " s");
    setup.distance = c.metres;
    run.clear();
    run.arm();
    run.chooseRunner(RunnerFigures{7, 0.945f, 1, 70});
    EXPECT_TRUE(play({{Kind::Contact, 1.0}, {Kind::Release, 1.18}, {Kind::Contact, 1.33}, {Kind::Photocell, 2.0},
                      {Kind::Photocell, 2.0 + c.seconds}}));
    EXPECT_EQ(roundedToPlaces(storedDecimal(run.figures().model.VH), 2), c.velocity);
  }
}

TEST_F(RunAnalysisLogic, NoRowOfAKindAndDeletingMarkedRows) {
  run.chooseRunner(RunnerFigures{7, 0.945f, 1, 70});
  EXPECT_TRUE(play({{Kind::Contact, 1.0}, {Kind::Release, 1.2}, {Kind::Contact, 1.35}, {Kind::Release, 1.6},
                    {Kind::Contact, 1.75}, {Kind::Photocell, 2.0}, {Kind::Photocell, 3.0}}));
  ASSERT_EQ(run.rows().size(), 4u);  // tc 0.2, tf 0.15, tc 0.25, tf 0.15
  run.setMarked(0, true);
  run.setMarked(2, true);
  run.deleteMarked();
  ASSERT_EQ(run.rows().size(), 2u);
  EXPECT_EQ(run.rows()[0].kind, RunRowKind::Flight);
  EXPECT_EQ(run.rows()[1].kind, RunRowKind::Flight);
  const RunFigures& f = run.figures();  // computed again: no contact left
  EXPECT_EQ(f.atc, 0.0);
  EXPECT_EQ(f.cvTc, 0.0);
  EXPECT_NEAR(f.atf, 0.15, 1e-4);
  for (int i = 0; i < kRunEconomyFieldCount; ++i) EXPECT_TRUE(std::isfinite(runEconomyField(f.model, i)));
  EXPECT_EQ(f.model.PI, 0.0f);
}

// The end cell's passage at 4.6 s is lost on the line after twenty contacts and flights; the runner
// walks on over the mat and through a cell at 12.0 s. No total time, velocity or model is worked
// out to that passage: the run is dropped with its rows, and nothing is armed until the reset.
TEST_F(RunAnalysisLogic, AGapBeforeTheEndCellDropsTheRunUntilTheReset) {
  setup.distance = 20;
  std::vector<Timed> before{{Kind::Photocell, 1.0}}, after;
  for (int k = 0; k < 20; ++k) before.push_back({k % 2 == 0 ? Kind::Contact : Kind::Release, 1.2 + 0.16 * k});
  for (int k = 0; k < 20; ++k) after.push_back({k % 2 == 0 ? Kind::Contact : Kind::Release, 5.0 + 0.3 * k});
  after.push_back({Kind::Photocell, 12.0});
  for (const Timed& e : before) run.onEvent({e.kind, usb(e.seconds), 0}, EventClock::Usb);
  ASSERT_EQ(run.rows().size(), 19u);
  StreamGap gap;
  gap.damagedFrames = gap.lostFrames = 1;
  run.streamGap(gap);
  EXPECT_TRUE(run.dropped());
  for (const Timed& e : after) EXPECT_FALSE(run.onEvent({e.kind, usb(e.seconds), 0}, EventClock::Usb));
  EXPECT_FALSE(run.ended());
  EXPECT_FALSE(run.armed());
  EXPECT_TRUE(run.rows().empty());
  EXPECT_EQ(run.totalTime(), 0.0f);
  run.clear();
  run.arm();
  EXPECT_FALSE(run.dropped());
  EXPECT_TRUE(play({{Kind::Photocell, 20.0}, {Kind::Photocell, 24.0}}));
  EXPECT_FLOAT_EQ(run.totalTime(), 4.0f);
}

// The end cell's passage read while the line rested, and the gap after it puts it in doubt: the
// run it ended goes with its figures. In doubt after a later event that made nothing, the run stays.
TEST_F(RunAnalysisLogic, ARunEndedByAFrameInDoubtIsDropped) {
  StreamGap inDoubt;
  inDoubt.droppedBytes = 5;
  inDoubt.lostFrames = 1;
  inDoubt.previousInDoubt = true;
  for (const bool laterEvent : {false, true}) {
    SCOPED_TRACE(laterEvent ? "a later event in doubt" : "the end cell in doubt");
    run.clear();
    run.arm();
    ASSERT_TRUE(play({{Kind::Photocell, 1.0}, {Kind::Contact, 1.2}, {Kind::Release, 1.4}, {Kind::Photocell, 3.0}}));
    if (laterEvent) play({{Kind::Contact, 4.0}});
    run.streamGap(inDoubt);
    EXPECT_EQ(run.ended(), laterEvent);
    EXPECT_EQ(run.dropped(), !laterEvent);
    EXPECT_EQ(run.rows().empty(), !laterEvent);
  }
}

TEST(RunLegLength, RecordedOrEstimatedFromTheHeight) {
  trials::PersonCopy tall;
  tall.height = 180;
  const RunLegLength estimate = runLegLengthOf(tall);
  EXPECT_NEAR(estimate.metres, 0.972f, 1e-6);
  EXPECT_NEAR(estimate.storedCm, 97.2f, 1e-4);
  EXPECT_EQ(estimate.recorded, kLegLengthEstimated);
  tall.legLength = 91;
  tall.legLengthRecorded = 1;
  const RunLegLength measured = runLegLengthOf(tall);
  EXPECT_FLOAT_EQ(measured.metres, 0.91f);
  EXPECT_EQ(measured.recorded, 1);
}

// The model takes the leg length as the decimal it was stored for, in metres as the running report
// divides the stored centimetres: 30.2 cm is 0.302 m, never the 0.30200002 of the real's binary.
TEST(RunLegLength, TheMetresAreTheStoredCentimetresDecimal) {
  struct Case {
    float legLength, height;
    double metres, storedCm;  // as read
  } cases[] = {{30.2F, 0, 0.302, 30.2}, {32.1F, 0, 0.321, 32.1}, {0, 100.2F, 0.54108, 54.108},
               {0, 100.4F, 0.54216, 54.216}};
  for (const Case& c : cases) {
    trials::PersonCopy person;
    person.legLength = c.legLength;
    person.height = c.height;
    const RunLegLength leg = runLegLengthOf(person);
    EXPECT_EQ(storedDecimal(leg.metres), c.metres) << c.legLength << " " << c.height;
    EXPECT_EQ(storedDecimal(leg.storedCm), c.storedCm) << c.legLength << " " << c.height;
  }
}

TEST(SpreadOf, PopulationFormAndAZeroMean) {
  const Spread s = spreadOf({0.18, 0.22});
  EXPECT_NEAR(s.sd, 0.02, 1e-12);
  EXPECT_NEAR(s.cv, 10.0, 1e-9);
  EXPECT_EQ(spreadOf({0.0, 0.0}).cv, 0.0);
  EXPECT_EQ(spreadOf({}).mean, 0.0);
}

std::vector<uint8_t> usbEventFrame(uint8_t channel, uint8_t event, uint32_t stamp) {
  std::vector<uint8_t> frame(31, 0);
  frame[0] = 0xE9;
  frame[1] = channel;
  frame[2] = event;
  for (int i = 0; i < 4; ++i) frame[3 + i] = uint8_t(stamp >> (8 * i));
  return frame;
}

// Two noise bytes on the mat's line lose no frame: the contact around them is listed as without them.
TEST(ReadRunEvent, OneFrameATickUnknownCodesCountedAndNoiseLosesNothing) {
  RunAnalysisSetup setup;
  RunAnalysis run(setup);
  run.clear();
  run.arm();
  QueuedBytes bytes;
  FrameReader reader({}, bytes);
  bytes.add(usbEventFrame(0, 0, usb(1.0)));
  bytes.add(usbEventFrame(5, 9, usb(1.1)));  // no event the run knows
  bytes.add(std::vector<uint8_t>{0x11, 0x33});
  bytes.add(usbEventFrame(0, 1, usb(1.2)));
  uint64_t ignored = 0;
  int frames = 0;
  for (int tick = 0; tick < 4; ++tick) frames += ReadRunEvent(run, reader, EventClock::Usb, ignored).frames;
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(ignored, 1u);
  EXPECT_EQ(reader.droppedBytes(), 2u);
  ASSERT_EQ(run.rows().size(), 1u);
  EXPECT_NEAR(run.rows()[0].time, 0.2f, 1e-4);
  EXPECT_FALSE(run.dropped());
}

class RunSaveTest : public kinovar::testing::RegisterFixture {
 protected:
  RunSaveTest() {
    runnerId = person(QStringLiteral("Runner, Ru"), 81234 - 365 * 30);
    tables::TableAccess& persons = table("ATHLETE");
    persons.record().set(u"ATH:ATHID", runnerId);
    EXPECT_TRUE(persons.fetch(persons.key(u"ATH:AthIdCodeKey")));
    persons.record().set(u"ATH:SUBJECTHEIGHT", 180.0);
    persons.record().set(u"ATH:BODYWEIGHT", 70.0);
    persons.record().set(u"ATH:SEX", int16_t(1));
    EXPECT_TRUE(persons.update(tables::Prompting::Silent));
    persons.close();
    LastTestNumbers::clear();
    const auto copy = trials::readPerson(runnerId, 81234);
    run.chooseRunner(runnerOf(runnerId, *copy));
    run.clear();
    run.arm();
  }
  void contactsAndFlight() {
    for (Timed e : {Timed{Kind::Contact, 1.0}, {Kind::Release, 1.2}, {Kind::Contact, 1.35}})
      run.onEvent({e.kind, usb(e.seconds), 0}, EventClock::Usb);
  }

  int32_t runnerId = 0;
  RunAnalysisSetup setup;
  RunAnalysis run{setup};
  trials::TestClock clock{.today = [] { return 81234; }, .now = [] { return 4321; }};
};

TEST_F(RunSaveTest, AnEndedRunIsOneHeaderAndARowPerTime) {
  setup.distance = 20;
  contactsAndFlight();
  run.onEvent({Kind::Photocell, usb(2.0), 0}, EventClock::Usb);
  run.onEvent({Kind::Photocell, usb(6.0), 0}, EventClock::Usb);
  EXPECT_NEAR(run.runner().legLength, 0.972f, 1e-6);
  prompts.then(ButtonYes);
  ASSERT_EQ(SaveRunAnalysis(run, 3, clock), RunSaved::Saved);
  const auto headers = kinovar::testing::storedRows("RunAnalyse1");
  ASSERT_EQ(headers.size(), 1u);
  auto h = headers[0];
  EXPECT_EQ(h["RUN1:TESTNO"].toInt(), 1);
  EXPECT_EQ(h["RUN1:GROUPNO"].toInt(), 3);
  EXPECT_EQ(h["RUN1:ATHLETEID"].toInt(), runnerId);
  EXPECT_NEAR(h["RUN1:LEGLENGTH"].toFloat(), 97.2f, 1e-4);
  EXPECT_EQ(h["RUN1:LEGLENGTHRECORDED"].toInt(), 2);
  EXPECT_FLOAT_EQ(h["RUN1:BODYWEIGHT"].toFloat(), 70.0f);
  EXPECT_EQ(h["RUN1:RUNTESTTYPE"].toInt(), 2);
  EXPECT_EQ(h["RUN1:LIGHTMATDATA"].toInt(), 0);
  EXPECT_FLOAT_EQ(h["RUN1:TOTALTIME"].toFloat(), 4.0f);
  EXPECT_FLOAT_EQ(h["RUN1:AVGVEL"].toFloat(), 5.0f);
  auto rows = kinovar::testing::storedRows("RunAnalyse2");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["RUN2:RESULTTYPE"].toInt(), 1);
  EXPECT_EQ(rows[1]["RUN2:RESULTTYPE"].toInt(), 2);
  EXPECT_FLOAT_EQ(rows[1]["RUN2:RESULT"].toFloat(), run.rows()[1].time);
}

// 2.6 m in 1.6 s is 1.625 m/s: the velocity stored with the run is the one the window shows, the
// real nearest 1.625, which every list of stored runs shows 1.63.
TEST_F(RunSaveTest, TheStoredVelocityIsWorkedOutOnTheDistanceAndTimeAsDecimals) {
  setup.distance = 2.6f;
  contactsAndFlight();
  run.onEvent({Kind::Photocell, usb(2.0), 0}, EventClock::Usb);
  run.onEvent({Kind::Photocell, usb(3.6), 0}, EventClock::Usb);
  prompts.then(ButtonYes);
  ASSERT_EQ(SaveRunAnalysis(run, 3, clock), RunSaved::Saved);
  const float stored = kinovar::testing::storedRows("RunAnalyse1")[0]["RUN1:AVGVEL"].toFloat();
  EXPECT_EQ(stored, run.figures().model.VH);
  EXPECT_EQ(roundedToPlaces(storedDecimal(stored), 2), 1.63);
}

TEST_F(RunSaveTest, ARunNotEndedStoresNoTimeAndNoKeepsTheRows) {
  contactsAndFlight();
  run.onEvent({Kind::Photocell, usb(2.0), 0}, EventClock::Usb);
  prompts.then(ButtonNo);
  EXPECT_EQ(SaveRunAnalysis(run, 0, clock), RunSaved::Declined);
  EXPECT_EQ(run.rows().size(), 2u);
  EXPECT_TRUE(kinovar::testing::storedRows("RunAnalyse1").empty());
  prompts.then(ButtonYes);
  ASSERT_EQ(SaveRunAnalysis(run, 0, clock), RunSaved::Saved);
  auto h = kinovar::testing::storedRows("RunAnalyse1")[0];
  EXPECT_EQ(h["RUN1:TOTALTIME"].toFloat(), 0.0f);
  EXPECT_EQ(h["RUN1:AVGVEL"].toFloat(), 0.0f);
}

TEST_F(RunSaveTest, SettingsReadZeroAndTextAsTheirDefaults) {
  SettingsStore::writeText(kRunAnalyseSetupKey, QStringLiteral("Distance"), QStringLiteral("0"));
  SettingsStore::writeText(kRunAnalyseSetupKey, QStringLiteral("Mintc"), QStringLiteral("fast"));
  SettingsStore::writeText(kRunAnalyseSetupKey, QStringLiteral("IntervalFilter"), QStringLiteral("0.5"));
  RunAnalysisSetup read;
  trials::WindowSettings settings(kRunAnalyseSetupKey);
  bindRunAnalysisSetup(settings, read);
  EXPECT_FLOAT_EQ(read.distance, 5.0f);
  EXPECT_FLOAT_EQ(read.minTc, 0.05f);
  EXPECT_FLOAT_EQ(read.intervalFilter, 0.5f);
  EXPECT_EQ(read.runTestType, 2);
}

}  // namespace
}  // namespace kinovar::field_test
