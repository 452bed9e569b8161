/*
 * Tests TestKinds by feeding it one displacement per packet, with the previous one, through run,
 * which gathers the record writes and stops each step returns. A Path builds those displacements
 * in whole centimetres; the fixture's config starts at test number 41, so the first test written
 * is 42. The cases cover the lifting kinds with their pause and length rules, endurance sets, the
 * timed and Iso60 recordings, stop, the recording lamp and the range of kinds that can be chosen.
 */
#include "livepage/test_kinds.h"

#include <gtest/gtest.h>

namespace kinovar::livepage {
namespace {

// A displacement path in whole centimetres: one value per packet.
class Path {
 public:
  explicit Path(double from = 0) : values_{from} {}
  // Moves by 1 cm per packet to `to`.
  Path& to(double to) {
    // to must be reached from the last value in 1 cm steps, so it has to differ from it by a whole
    // number.
    double d = values_.back();
    while (d != to) values_.push_back(d += d < to ? 1 : -1);
    return *this;
  }
  Path& hold(int packets) {
    values_.insert(values_.end(), size_t(packets), values_.back());
    return *this;
  }
  const std::vector<double>& values() const { return values_; }

 private:
  std::vector<double> values_;
};

struct Outcome {
  std::vector<RecordWrite> writes;
  int stops = 0;
};

// Feeds every packet after the path's first value (the resting position before the test).
Outcome run(TestKinds& kinds, const Path& path) {
  Outcome out;
  const auto& v = path.values();
  for (size_t i = 1; i < v.size(); ++i) {
    // Each step gets this packet's displacement and the one before it.
    const TestKinds::Step step = kinds.step(v[i], v[i - 1]);
    if (step.write) out.writes.push_back(*step.write);
    // stopped is a bool, counted as 0 or 1.
    out.stops += step.stopped;
  }
  return out;
}

class TestKindsTest : public ::testing::Test {
 protected:
  TestKinds& started(int32_t kind) {
    kinds.choose(kind);
    kinds.start();
    return kinds;
  }

  // 41 is the last number used, so writes here carry 42 and then 43.
  Config config = [] {
    Config c;
    c.lastTestNumber = 41;
    return c;
  }();
  TestKinds kinds{config};
};

TEST_F(TestKindsTest, ConcentricLifts) {
  struct Case {
    const char* what;
    int leadIn;
    int filter;
    Path path;
    int samples;  // 0: nothing written
    int endOffset;
    int stops;
  };
  // In the first case 8 rising samples stay below the filter of 10 and the pause resets them; the
  // 12 from 8 to 20 then end in a pause and are written with endOffset 0. In the second the 15
  // rises are written, and endOffset 1 leaves out the first falling sample.
  const std::vector<Case> cases = {
      {"8 cm then a pause resets; 12 cm ending in a pause writes", 0, 10,
       Path(0).hold(2).to(8).hold(3).to(20).hold(2), 12, 0, 1},
      {"a lift ending in a descent leaves the falling sample out", 0, 10, Path(0).to(15).to(10), 15, 1, 1},
      {"lead-in 200 counts 21 at the first rising sample", 200, 10, Path(0).to(12).hold(1), 21 + 11, 0, 1},
      {"a lift below T that turns back writes nothing and goes on", 0, 10, Path(0).to(9).to(0).hold(2), 0, 0, 0},
      {"T 0 writes a one-sample lift", 0, 0, Path(0).to(1).hold(1), 1, 0, 1},
      {"a lift longer than 600 samples ends the test unwritten", 0, 10, Path(0).to(601).hold(1), 0, 0, 1},
  };
  for (const Case& c : cases) {
    config.axis.leadIn = c.leadIn;
    // A fresh TestKinds per case, made after leadIn is set, so no state carries over from the case
    // before.
    TestKinds kinds1(config);
    kinds1.setFilter(c.filter);
    kinds1.choose(kConcentric);
    kinds1.start();
    const Outcome out = run(kinds1, c.path);
    EXPECT_EQ(out.stops, c.stops) << c.what;
    ASSERT_EQ(out.writes.size(), c.samples ? 1u : 0u) << c.what;
    if (c.samples) {
      EXPECT_EQ(out.writes[0].samples, c.samples) << c.what;
      EXPECT_EQ(out.writes[0].endOffset, c.endOffset) << c.what;
      EXPECT_EQ(out.writes[0].records, RecordSet::Repetition) << c.what;
      EXPECT_EQ(kinds1.running(), kNoKind) << c.what;
    }
  }
}

TEST_F(TestKindsTest, EccentricConcentricWritesTheDownAndUpAndStops) {
  // Down 14 cm from 20 and up 14 cm again, then a pause.
  const Outcome out = run(started(kEccentricConcentric), Path(20).hold(1).to(6).to(20).hold(1));
  ASSERT_EQ(out.writes.size(), 1u);
  // 14 down plus 14 up gives 28 samples.
  EXPECT_EQ(out.writes[0].samples, 28);
  EXPECT_EQ(out.writes[0].endOffset, 0);
  EXPECT_EQ(out.writes[0].testNumber, 42);
  EXPECT_EQ(out.stops, 1);
  EXPECT_EQ(kinds.running(), kNoKind);
}

TEST_F(TestKindsTest, EccentricConcentricStartsAfreshAfterItsRepetition) {
  run(started(kEccentricConcentric), Path(20).to(5).to(20).hold(1));
  // Started again at the top: the first descent begins a repetition instead of ending the old one.
  const Outcome out = run(started(kEccentricConcentric), Path(20).to(19).to(17));
  EXPECT_TRUE(out.writes.empty());
  EXPECT_EQ(kinds.running(), kEccentricConcentric);
}

TEST_F(TestKindsTest, EnduranceNumbersTheRepetitionsOfASetUnderOneTest) {
  Path path(0);
  // Three repetitions of 15 down and 15 up, each 30 samples; the last descent to -3 ends the
  // third.
  for (int rep = 0; rep < 3; ++rep) path.to(-15).to(0);
  path.to(-3);
  const Outcome out = run(started(kEndurance), path);
  ASSERT_EQ(out.writes.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(out.writes[size_t(i)].testNumber, 42);
    EXPECT_EQ(out.writes[size_t(i)].repetition, i + 1);
    EXPECT_EQ(out.writes[size_t(i)].newTest, i == 0);
    EXPECT_EQ(out.writes[size_t(i)].samples, 30);
  }
  // setSampleCount grows over the set: 30 after the first repetition, 90 after the third.
  EXPECT_EQ(out.writes[0].setSampleCount, 30);
  EXPECT_EQ(out.writes[2].setSampleCount, 90);
  EXPECT_EQ(out.stops, 0);
  EXPECT_EQ(kinds.running(), kEndurance);  // the set goes on until the user stops it

  kinds.stop();
  EXPECT_EQ(kinds.running(), kNoKind);
  EXPECT_EQ(kinds.lamp(), Lamp::Off);
  // A new set after stop takes the next test number and counts repetitions from 1 again.
  const Outcome next = run(started(kEndurance), Path(0).to(-15).to(0).to(-1));
  ASSERT_EQ(next.writes.size(), 1u);
  EXPECT_EQ(next.writes[0].testNumber, 43);
  EXPECT_EQ(next.writes[0].repetition, 1);
}

TEST_F(TestKindsTest, EnduranceWritesWhenTheRiseEndsInAPause) {
  const Outcome out = run(started(kEndurance), Path(0).to(-15).to(0).hold(1));
  ASSERT_EQ(out.writes.size(), 1u);
  // The held packet joins the rise: 15 down, 15 up and 1 held make 31.
  EXPECT_EQ(out.writes[0].samples, 31);
  EXPECT_EQ(out.writes[0].endOffset, 0);
}

TEST_F(TestKindsTest, StopEndsKindsOneToThreeWithoutWriting) {
  for (int32_t kind : {kConcentric, kEccentricConcentric, kEndurance}) {
    TestKinds& k = started(kind);
    run(k, Path(0).to(-12).to(5));
    k.stop();
    EXPECT_EQ(k.running(), kNoKind) << kind;
    EXPECT_EQ(k.lamp(), Lamp::Off) << kind;
    // After stop even a full down-and-up with pauses writes nothing.
    const Outcome after = run(k, Path(5).hold(3).to(-20).to(20).hold(2));
    EXPECT_TRUE(after.writes.empty()) << kind;
  }
}

TEST_F(TestKindsTest, Iso60KeepsOnlyRecordingsLongerThan1500Samples) {
  struct Case {
    int packets;
    bool written;
  };
  for (const Case& c : {Case{1200, false}, Case{2000, true}}) {
    TestKinds& k = started(kIso60);
    run(k, Path(0).hold(1 + c.packets));  // the first packet arms the recording
    k.stop();
    EXPECT_EQ(k.running(), kIso60) << "a recording ends on the next packet";
    const Outcome out = run(k, Path(0).hold(1));
    EXPECT_EQ(out.stops, 1) << c.packets;
    EXPECT_EQ(k.running(), kNoKind) << c.packets;
    ASSERT_EQ(out.writes.size(), c.written ? 1u : 0u) << c.packets;
    if (c.written) {
      EXPECT_EQ(out.writes[0].records, RecordSet::Iso60);
      // The arming packet counts too: 2000 held packets write 2001 samples.
      EXPECT_EQ(out.writes[0].samples, c.packets + 1);
    }
  }
}

TEST_F(TestKindsTest, IsoMaxAndFreeStopThemselvesAt600Samples) {
  for (int32_t kind : {kIsoMax, kFreeSixSeconds}) {
    TestKinds& k = started(kind);
    // 600 packets fill the recording without writing; the 601st writes the 600 samples and stops.
    Outcome out = run(k, Path(0).hold(600));
    EXPECT_TRUE(out.writes.empty()) << kind;
    out = run(k, Path(0).hold(1));
    ASSERT_EQ(out.writes.size(), 1u) << kind;
    EXPECT_EQ(out.stops, 1);
    EXPECT_EQ(out.writes[0].samples, 600);
    EXPECT_EQ(out.writes[0].records, kind == kIsoMax ? RecordSet::IsoMax : RecordSet::Repetition);
    EXPECT_EQ(k.running(), kNoKind);
  }
}

TEST_F(TestKindsTest, SetSampleCountIsTheLastEndurancesExceptForIsoMax) {
  run(started(kEndurance), Path(0).to(-15).to(0).to(-1));
  kinds.stop();
  const Outcome free = run(started(kFreeSixSeconds), Path(0).hold(601));
  const Outcome isoMax = run(started(kIsoMax), Path(0).hold(601));
  ASSERT_EQ(free.writes.size(), 1u);
  ASSERT_EQ(isoMax.writes.size(), 1u);
  // The free test carries the endurance set's 31 samples; IsoMax carries 0 and takes the next test
  // number.
  EXPECT_EQ(free.writes[0].setSampleCount, 31);
  EXPECT_EQ(isoMax.writes[0].setSampleCount, 0);
  EXPECT_EQ(isoMax.writes[0].testNumber, free.writes[0].testNumber + 1);
}

TEST_F(TestKindsTest, RecordingLampAlternatesEveryHundredSamples) {
  TestKinds& k = started(kIsoMax);
  // Started at once, Flash after 2 packets, On after 101, Flash again after 201.
  EXPECT_EQ(k.lamp(), Lamp::Started);
  run(k, Path(0).hold(2));
  EXPECT_EQ(k.lamp(), Lamp::Flash);
  run(k, Path(0).hold(99));
  EXPECT_EQ(k.lamp(), Lamp::On);
  run(k, Path(0).hold(100));
  EXPECT_EQ(k.lamp(), Lamp::Flash);
}

TEST_F(TestKindsTest, OnlyKindsOneToSixCanBeChosen) {
  EXPECT_FALSE(kinds.choose(0));
  EXPECT_FALSE(kinds.choose(7));
  EXPECT_TRUE(kinds.choose(kIso60));
  // An accepted choice is stored in the config the kinds were given.
  EXPECT_EQ(config.chosenKind, kIso60);
}

}  // namespace
}  // namespace kinovar::livepage
