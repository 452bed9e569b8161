// The frame reader's rule and road: how many bytes wait, how many frames a tick takes, a payload
// never read short, a mode change and a purge, a unit that went away.
#include "link/frame_reader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "link/frame_rules.h"
#include "reader_bytes.h"

namespace kinovar {
namespace {

using namespace reader_test;

// An event whose payload holds 0xE9 might be a frame cut short, which only the bytes after it can
// tell: it waits for them while the line sends, and is read on the first tick that brings nothing.
TEST(FrameReader, AFrameThatNeedsTheBytesAfterItWaitsForThemWhileTheLineSends) {
  QueuedBytes source;
  FrameReader reader({FrameFormat::F, 31, 1}, source);
  Bytes event = frame(kPayloadF, 0);
  event[4] = kUnitSyncByte;  // a byte of the time stamp
  source.add(event);
  EXPECT_EQ(reader.tick([](auto) {}).frames, 0);
  EXPECT_EQ(reader.tick([](auto) {}).frames, 1);
  // The next event tells it at once.
  source.add(event);
  source.add(std::span(event).first(1));
  EXPECT_EQ(reader.tick([](auto) {}).frames, 1);
  EXPECT_EQ(reader.damagedFrames(), 0u);
}

// Read late, as after a question held a window's ticks, each frame still tells when its bytes came
// off the line, whether the reading takes the frames in bulk (a continuous stream) or one a tick (the
// mat); a frame whose bytes came in two runs came with the later one.
TEST(FrameReader, EachFrameTellsWhenItsBytesCame) {
  const ArrivalClock::time_point t0 = ArrivalClock::now() - std::chrono::minutes(1);
  const auto at = [t0](int seconds) { return t0 + std::chrono::seconds(seconds); };
  struct Case {
    const char* name;
    FrameRule rule;
  };
  const Case cases[] = {{"continuous, in bulk", {FrameFormat::F}},
                        {"events, one a tick", {FrameFormat::F, 31, 1, StreamKind::Events}}};
  for (const Case& c : cases) {
    QueuedBytes source;
    FrameReader reader(c.rule, source);
    reader.stampFrames();
    const Bytes second = numberedFrame(kPayloadF, 2);
    source.add(numberedFrame(kPayloadF, 1), at(1));
    source.add(std::span(second).first(10), at(2));
    source.add(std::span(second).subspan(10), at(3));
    source.add(numberedFrame(kPayloadF, 3), at(4));
    source.add(numberedFrame(kPayloadF, 4), at(5));
    std::vector<ArrivalClock::time_point> arrivals;
    for (int tick = 0; tick < 5; ++tick) {
      reader.tick([&](auto) {
        const std::optional<ArrivalClock::time_point> arrived = reader.frameArrival();
        ASSERT_TRUE(arrived) << c.name;
        arrivals.push_back(*arrived);
      });
    }
    EXPECT_EQ(arrivals, (std::vector{at(1), at(3), at(4), at(5)})) << c.name;
    EXPECT_FALSE(reader.frameArrival()) << c.name << ": no frame in the last pull";
  }
}

// On an event line a gap tells when its bytes came, to its last byte, also when an earlier tick
// took them and a later one hands the gap over (a frame cut short handed over with the event after
// it, a burst of strays at the rest that ends it): a family's quiet counts to there before it is
// armed and judges the gap, however the ticks read the line.
TEST(FrameReader, AGapOnAnEventLineTellsWhenItsBytesCame) {
  const ArrivalClock::time_point t0 = ArrivalClock::now() - std::chrono::minutes(1);
  const auto at = [t0](int seconds) { return t0 + std::chrono::seconds(seconds); };
  const Bytes cut = head(eventFrame(FrameFormat::F, 100), 10);
  const Bytes strays(8, 0x55);  // more than noise: a frame lost
  struct Case {
    const char* name;
    Bytes lost;
    bool tickByTick;  // ticks after each run of bytes until it is read, else ticks after them all
  } cases[] = {{"an event cut short, read in one tick", cut, false},
               {"an event cut short, read tick by tick", cut, true},
               {"a burst of strays, read tick by tick", strays, true}};
  for (const Case& c : cases) {
    QueuedBytes source;
    FrameReader reader({FrameFormat::F, 31, 1, StreamKind::Events}, source);
    reader.stampFrames();
    std::vector<ArrivalClock::time_point> gaps;
    const auto tick = [&] {
      reader.tick([](auto) {}, [&](const StreamGap&) {
        const std::optional<ArrivalClock::time_point> arrived = reader.gapArrival();
        ASSERT_TRUE(arrived) << c.name;
        gaps.push_back(*arrived);
      });
    };
    const auto ticks = [&](bool read) {
      for (int i = 0; read && i < 3; ++i) tick();
    };
    source.add(eventFrame(FrameFormat::F, 1), at(1));
    source.add(eventFrame(FrameFormat::F, 2), at(1));
    ticks(c.tickByTick);
    source.add(c.lost, at(2));
    ticks(c.tickByTick);
    source.add(eventFrame(FrameFormat::F, 3), at(5));
    source.add(eventFrame(FrameFormat::F, 4), at(6));
    ticks(true);
    ticks(true);
    EXPECT_EQ(gaps, std::vector{at(2)}) << c.name;
  }
}

// A tick that ends right after strays the reading has not handed over as a gap yet (the rest or
// the frame that tells whether they lost a frame is still to come) hears the line to them, not past
// them: a family's quiet counts no time across a frame that may have been lost. A pull that brings
// nothing then is a rest: on an event line it hands the gap over, on a line that is never idle it
// is no frame to come; either way the line is heard as it is. On an event line a read held up until
// long after the strays came (a question open) finds the rest after them in the bytes' arrivals, as
// the ticks that ran meanwhile would have.
TEST(FrameReader, ALineIsHeardToAGapNotHandedOverYet) {
  const ArrivalClock::time_point t0 = ArrivalClock::now() - std::chrono::minutes(1);
  const auto at = [t0](int ms) { return t0 + std::chrono::milliseconds(ms); };
  const Bytes strays(8, 0x55);
  const FrameRule events{FrameFormat::F, 31, 1, StreamKind::Events};
  const FrameRule continuous{FrameFormat::F};
  struct Case {
    const char* name;
    FrameRule rule;
    int askedAt;             // ms: the strays came at 200, the source was asked then
    bool pullBringsNothing;  // a tick whose pull brought no byte follows the strays, asked at 900
    int gaps;                // handed over
    int heardAt;             // ms
  } cases[] = {{"an event line, asked right after", events, 210, false, 0, 200},
               {"an event line, then a pull that brought nothing", events, 210, true, 1, 900},
               {"an event line, a read held up long after", events, 900, false, 1, 900},
               {"a line never idle, asked right after", continuous, 210, false, 0, 200},
               {"a line never idle, a read held up long after", continuous, 900, false, 0, 200},
               {"a line never idle, then a pull that brought nothing", continuous, 210, true, 0, 900}};
  for (const Case& c : cases) {
    QueuedBytes source;
    FrameReader reader(c.rule, source);
    reader.stampFrames();
    source.setNow(at(100));
    source.add(eventFrame(FrameFormat::F, 1), at(100));
    reader.tick([](auto) {});
    source.setNow(at(c.askedAt));
    source.add(strays, at(200));
    int gaps = 0;
    reader.tick([](auto) {}, [&](const StreamGap&) { ++gaps; });
    if (c.pullBringsNothing) {
      source.setNow(at(900));
      reader.tick([](auto) {}, [&](const StreamGap&) { ++gaps; });
    }
    EXPECT_EQ(gaps, c.gaps) << c.name;
    EXPECT_EQ(reader.heardUntil(), at(c.heardAt)) << c.name;
  }
}

// A pull takes at most a megabyte (a one-event rule behind a backlog leaves the rest queued): one that
// stopped there has not heard the line rest after its last bytes, however long ago they came, since
// the bytes still queued came before the ask too. Strays across that limit stay one burst: eight are
// a frame lost, not two bursts of noise.
TEST(FrameReader, APullStoppedAtItsLimitFindsNoRestAfterItsBytes) {
  constexpr size_t kPullLimit = 1024 * 1024;
  const FrameRule rule = frameRuleOf(FrameFamily::SprintEvents, true);  // drained every tick
  ASSERT_EQ(rule.stream, StreamKind::Events);
  const size_t frameBytes = payloadSize(rule.format) + 1;
  Bytes backlog;
  for (uint32_t n = 1; backlog.size() + frameBytes <= kPullLimit - 4; ++n) {
    const Bytes event = eventFrame(rule.format, n);
    backlog.insert(backlog.end(), event.begin(), event.end());
  }
  ASSERT_EQ(backlog.size(), kPullLimit - 4);  // the serial unit's frames fill it to there
  const ArrivalClock::time_point t0 = ArrivalClock::now() - std::chrono::hours(1);
  QueuedBytes source;
  source.add(backlog, t0);
  source.add(join({Bytes(8, 0x44), eventFrame(rule.format, 0)}), t0);  // four strays before the limit, four after
  FrameReader reader(rule, source);
  reader.stampFrames();
  std::string gaps;
  for (int tick = 0; tick < 2; ++tick) {
    source.setNow(t0 + std::chrono::seconds(10 + tick));
    reader.tick([](auto) {}, [&](const StreamGap& gap) { gaps += gapItem(gap); });
  }
  EXPECT_EQ(gaps, "1");
}

// A pull that finds its megabyte still unread (a reader that stopped before taking a frame) asks the
// source for nothing: it has not heard the line rest, and the strays across the limit stay one burst.
TEST(FrameReader, APullThatFindsItsLimitUnreadFindsNoRest) {
  constexpr size_t kPullLimit = 1024 * 1024;
  const FrameRule rule = frameRuleOf(FrameFamily::SprintEvents, true);
  const size_t frameBytes = payloadSize(rule.format) + 1;
  Bytes backlog;
  for (uint32_t n = 1; backlog.size() + frameBytes <= kPullLimit - 4; ++n) {
    const Bytes event = eventFrame(rule.format, n);
    backlog.insert(backlog.end(), event.begin(), event.end());
  }
  ASSERT_EQ(backlog.size(), kPullLimit - 4);
  const ArrivalClock::time_point t0 = ArrivalClock::now() - std::chrono::hours(1);
  QueuedBytes source;
  source.add(backlog, t0);
  source.add(join({Bytes(8, 0x44), eventFrame(rule.format, 0)}), t0);
  FrameReader reader(rule, source);
  reader.stampFrames();
  source.setNow(t0 + std::chrono::seconds(10));
  reader.pull();  // stopped before its first frame
  reader.pull();
  std::string gaps;
  for (int tick = 0; tick < 2; ++tick) {
    source.setNow(t0 + std::chrono::seconds(11 + tick));
    reader.tick([](auto) {}, [&](const StreamGap& gap) { gaps += gapItem(gap); });
  }
  EXPECT_EQ(gaps, "1");
}

TEST(FrameReader, TheRuleSaysHowManyBytesWaitAndHowManyFramesATickTakes) {
  const Bytes three = join({frame(30, 1), frame(30, 2), frame(30, 3)});
  struct Case {
    const char* name;
    FrameRule rule;
    std::vector<int> framesPerTick;  // three frames queued at once, then ticks without new bytes
  };
  constexpr StreamKind kEvents = StreamKind::Events;
  const Case cases[] = {
      {"every event", {FrameFormat::F, 0, 0, kEvents}, {3, 0}},
      {"every frame of a continuous stream: the last waits for the byte after it", {FrameFormat::F}, {2, 1, 0}},
      {"one event per tick", {FrameFormat::F, 31, 1, kEvents}, {1, 1, 1, 0}},
      {"two frames must wait: the one still arriving stays", {FrameFormat::F, 62}, {2, 0}},
      {"more than 31 bytes", {FrameFormat::F, 32}, {2, 0}},
      {"fewer bytes than one frame still mean one whole frame", {FrameFormat::F, 5, 0, kEvents}, {3, 0}},
  };
  for (const Case& c : cases) {
    QueuedBytes source;
    FrameReader reader(c.rule, source);
    source.add(three);
    for (size_t t = 0; t < c.framesPerTick.size(); ++t)
      EXPECT_EQ(reader.tick([](auto) {}).frames, c.framesPerTick[t]) << c.name << ", tick " << t;
  }
}

TEST(FrameReader, APayloadIsNeverReadShort) {
  QueuedBytes source;
  FrameReader reader({FrameFormat::Com, 0, 0, StreamKind::Events}, source);
  const Bytes f = frame(kPayloadCom, 1);
  source.add(std::span(f).first(10));
  EXPECT_EQ(reader.tick([](auto) {}).frames, 0);
  EXPECT_EQ(reader.pendingBytes(), 10u);
  source.add(std::span(f).subspan(10));
  Bytes seen;
  EXPECT_EQ(reader.tick([&](std::span<const uint8_t> p) { seen.assign(p.begin(), p.end()); }).frames, 1);
  EXPECT_EQ(seen, Bytes(f.begin() + 1, f.end()));
}

// A mode change: the old mode's bytes, taken or not, are dropped until the stream-off's purge.
TEST(FrameReader, ANewRuleFromTheNextPurgeReadsNothingOfTheOldMode) {
  QueuedBytes source;
  FrameReader reader({FrameFormat::F, 0, 0, StreamKind::Events}, source);
  const Bytes sample = frame(30, 1);
  source.add(std::span(sample).first(20));  // half a sample frame taken
  reader.tick([](auto) {});
  reader.setRule({FrameFormat::G, 0, 0, StreamKind::Events}, FrameReader::From::NextPurge);
  source.add(frame(30, 2));  // still arriving before the stream-off
  EXPECT_EQ(reader.tick([](auto) {}).frames, 0);
  EXPECT_EQ(reader.droppedBytes(), 0u);
  source.purge();
  source.add(frame(49, 3));
  int frames = 0;
  reader.tick([&](std::span<const uint8_t> p) {
    EXPECT_EQ(p.size(), kPayloadG);
    ++frames;
  });
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(reader.droppedBytes(), 0u);
}

TEST(FrameReader, BytesTakenBeforeAPurgeGoWithIt) {
  QueuedBytes source;
  FrameReader reader({FrameFormat::F, 0, 0, StreamKind::Events}, source);
  const Bytes sample = frame(30, 1);
  source.add(std::span(sample).first(12));
  reader.tick([](auto) {});
  source.purge();
  source.add(frame(30, 2));
  EXPECT_EQ(reader.tick([](auto) {}).frames, 1);
  EXPECT_EQ(reader.droppedBytes(), 0u);
  EXPECT_EQ(reader.damagedFrames(), 0u);
}

// A unit that went away sends nothing more: whatever the rule's byte count, every whole frame it
// sent is read, on every family's rule.
TEST(FrameReader, AUnitThatWentAwayIsReadToItsLastWholeFrameOnEveryRule) {
  for (const FamilyFrameRules& family : familyFrameRules()) {
    for (const FrameRule& rule : {family.serial, family.usb}) {
      SCOPED_TRACE("family " + std::to_string(int(family.family)) + ", format " + std::to_string(int(rule.format)));
      QueuedBytes source;
      FrameReader reader(rule, source);
      for (uint8_t n = 1; n <= 10; ++n) source.add(frame(payloadSize(rule.format), uint8_t(16 * n)));
      source.add(Bytes{kUnitSyncByte, 1, 2});  // the start of a frame the unit never finished
      source.setLost(true);
      int frames = 0;
      for (int tick = 0; tick < 20; ++tick) frames += reader.tick([](auto) {}).frames;
      EXPECT_EQ(frames, 10);
    }
  }
}

TEST(FrameReader, AUnitThatWentAwayIsToldOnceItsBytesAreRead) {
  QueuedBytes source;
  FrameReader reader({FrameFormat::F}, source);
  source.add(frame(30, 1));
  source.setLost(true);
  ReadTick tick = reader.tick([](auto) {});
  EXPECT_EQ(tick.frames, 1);
  EXPECT_TRUE(tick.lost);
  EXPECT_EQ(reader.framesRead(), 1u);
}

}  // namespace
}  // namespace kinovar
