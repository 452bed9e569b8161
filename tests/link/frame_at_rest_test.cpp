// A frame taken while the line rests: what comes after it vouches for it, puts it in doubt, or is
// noise that changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/frame_reader.h"
#include "link/frame_rules.h"
#include "reader_bytes.h"

namespace kinovar {
namespace {

using namespace reader_test;

// A line that rests between frames: a frame whose payload holds 0xE9 cannot be told from two halves
// by the bytes that came before the line fell quiet. Strays that came with it and end just where the
// frame that began at that 0xE9 ends cut it short there, so the frame behind it is read; strays that
// come only after it was taken and are the rest of that frame put it in doubt, and the loss is told
// as soon as the line rests again. An event cut short, or noise holding 0xE9, never hides the event
// after it.
TEST(FrameAtRest, IsVouchedForBySyncByteAfterItAndPutInDoubtByTheRestOfAFrameThatBeganInsideIt) {
  const FrameFormat f = FrameFormat::F;
  const Bytes a = eventFrame(f, 0x1000), b = eventFrame(f, 0x2000, 1), c = eventFrame(f, 0x3000);
  Bytes stampHoldsSync = eventFrame(f, 0x9DE9);
  const Bytes rest;
  struct Case {
    const char* name;
    std::vector<Bytes> ticks;
    std::string events;      // the items on an event stream
    std::string continuous;  // on a line that is never idle
  };
  const std::vector<Case> cases = {
      {"an event cut short, the next whole", {head(a, 16), rest, b, rest}, "1F", "1F"},
      {"an event cut short, the next in two pieces with a rest between them",
       {join({head(a, 12), head(b, 19)}), rest, tail(b, 12), rest, c, rest}, "F1!F", "F1!F"},
      {"the same cut to its header", {join({head(a, 5), head(b, 26)}), rest, tail(b, 5), rest, c, rest}, "F1!F", "F1!F"},
      {"the same, the next event right behind the rest",
       {join({head(a, 12), head(b, 19)}), rest, join({tail(b, 12), c}), rest}, "F1!F", "F1!F"},
      {"noise holding 0xE9 before an event", {{kUnitSyncByte, 0x05}, rest, b, rest}, "1F", "1F"},
      {"noise holding 0xE9 and an event in one piece", {join({{0x07, kUnitSyncByte, 0x05}, b}), rest}, "1F", "1F"},
      {"an event whose stamp holds 0xE9, then the next", {stampHoldsSync, rest, b, rest}, "FF", "FF"},
      // Noise that is not the rest of a frame that may have begun at the 0xE9 loses nothing on a
      // line that rests; on a line that is never idle a rest means bytes went, so it is in doubt.
      {"noise after an event whose stamp holds 0xE9", {stampHoldsSync, rest, {1, 2, 3}, rest, b, rest}, "F0F", "F1!F"},
      {"five strays after a rest", {a, rest, Bytes(5, 0x11), rest, b, rest}, "F0F", "F1!F"},
      // More than five may be what is left of a frame that lost its head: a frame lost.
      {"ten strays after a rest", {a, rest, Bytes(10, 0x11), rest, b, rest}, "F1F", "F1!F"},
  };
  for (const Case& k : cases) {
    for (const StreamKind kind : {StreamKind::Events, StreamKind::Continuous}) {
      SCOPED_TRACE(std::string(k.name) + (kind == StreamKind::Events ? ", events" : ", continuous"));
      EXPECT_EQ(itemsAtPace({f, 0, 0, kind}, k.ticks), kind == StreamKind::Events ? k.events : k.continuous);
    }
  }
}

// Noise on an event line drops nothing a clean line keeps. An event whose stamp holds 0xE9 (about one
// in 85) and is taken at rest, then 1 to 5 bytes of noise, after a rest or in the same read as the
// event, or right before the next event: no frame lost and nothing put in doubt, on the USB unit's
// and the serial unit's lines. (The mat, running and sprint events of every family's rule.) Nor when
// the event, the noise and the next event come without a rest, in one read or in pieces: noise as
// long as from the event's start to its 0xE9 puts the next sync byte just where a frame begun at
// that 0xE9 would end, but the stamp's bytes after it cannot begin an event.
TEST(FrameAtRest, NoiseAfterAnEventWhoseStampHoldsTheSyncByteLosesNothing) {
  struct Line {
    const char* name;
    FrameRule rule;
    uint32_t stamp;  // low byte 0xE9: the USB unit's 2.807 s, the serial unit's 2.806 s
  };
  const Line lines[] = {
      {"USB mat", frameRuleOf(FrameFamily::MatEvents, false), 0x9DE9},
      {"USB sprint", frameRuleOf(FrameFamily::SprintEvents, false), 0x9DE9},
      {"serial mat", frameRuleOf(FrameFamily::MatEvents, true), 0x693E9},
      {"serial sprint", frameRuleOf(FrameFamily::SprintEvents, true), 0x693E9},
      // G event frames are read by the monitors only; 11.9 s into the stream, as in the first 9 s
      // the stamp's bytes after an 0xE9 in its low byte read as an event's channel and event.
      {"USB G events", {FrameFormat::G, 0, 1, StreamKind::Events}, 0x29DE9},
  };
  const Bytes rest;
  for (const Line& line : lines) {
    const FrameFormat format = line.rule.format;
    const Bytes event = eventFrame(format, line.stamp, 1);
    const Bytes next = eventFrame(format, line.stamp + 0x4000);
    for (size_t count = 1; count <= 5; ++count) {
      const Bytes noise = head(Bytes{0x11, 0x33, 0x55, 0x77, 0x99}, count);
      struct Play {
        const char* name;
        std::vector<Bytes> ticks;
      };
      const Play plays[] = {
          {"after a rest", {event, rest, noise, rest, next, rest}},
          {"in the same read", {join({event, noise}), rest, next, rest}},
          {"right before the next event", {event, rest, join({noise, next}), rest}},
          {"in pieces", {event, rest, head(noise, 1), tail(noise, count - 1), rest, next, rest}},
          {"with the next event in one read", {join({event, noise, next}), rest}},
          {"with the next event, in pieces", {event, head(noise, 1), join({tail(noise, count - 1), next}), rest}},
          {"with the next event, cut inside both",
           {join({event, head(noise, 1)}), join({tail(noise, count - 1), head(next, 5)}), tail(next, next.size() - 5),
            rest}},
      };
      for (const Play& play : plays) {
        SCOPED_TRACE(std::string(line.name) + ", " + std::to_string(count) + " noise bytes " + play.name);
        EXPECT_EQ(itemsAtPace(line.rule, play.ticks), "F0F");
      }
    }
  }
}

// An event waits for the tick after it only where an 0xE9 inside it may begin a frame: one whose
// stamp's 0xE9 is followed by what begins no event is read in the tick it came in.
TEST(FrameAtRest, AnEventWaitsOnlyForAnInnerSyncByteThatMayBeginAnEvent) {
  struct Case {
    const char* name;
    FrameRule rule;
    uint32_t stamp;
    int framesAtOnce;
  };
  const Case cases[] = {
      {"USB, 0xE9 followed by 47 01", frameRuleOf(FrameFamily::MatEvents, false), 0x0147E9, 1},
      {"USB, 0xE9 followed by 00 00", frameRuleOf(FrameFamily::MatEvents, false), 0xE90000, 0},
      {"serial, 0xE9 followed by 0x47", frameRuleOf(FrameFamily::MatEvents, true), 0x0147E9, 1},
      {"serial, 0xE9 followed by 0x01", frameRuleOf(FrameFamily::MatEvents, true), 0x01E900, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    QueuedBytes source;
    FrameReader reader(k.rule, source);
    source.add(eventFrame(k.rule.format, k.stamp));
    EXPECT_EQ(reader.tick([](auto) {}).frames, k.framesAtOnce);
    EXPECT_EQ(reader.tick([](auto) {}).frames, 1 - k.framesAtOnce);  // the line rests
  }
}

// Where the bytes cannot tell: after an event whose 0xE9 is followed by bytes that begin an event
// (the 0xE9 in the stamp's third byte, zeros after it), noise no longer than the rest of a frame
// that may have begun there reads as that rest (or its head, the rest of it to come after a pause),
// so the event is put in doubt and its family drops what it did (and says so). Longer noise, with
// no sync byte where that rest would end, leaves the event standing; being more than five bytes
// between two rests it is a frame that lost its head, told at the rest.
TEST(FrameAtRest, NoiseNoLongerThanTheRestOfAFrameThatMayHaveBegunInsideTheEventPutsItInDoubt) {
  const FrameFormat f = FrameFormat::F;
  const Bytes event = eventFrame(f, 0xE90000);  // 0xE9 at byte 5, followed by zeros
  const Bytes rest;
  const std::string told[] = {"F1!", "F1!", "F1!", "F1!", "F1!", "F1", "F1"};
  for (size_t count = 1; count <= 7; ++count) {
    SCOPED_TRACE(std::to_string(count) + " noise bytes");
    EXPECT_EQ(itemsAtPace({f, 0, 1, StreamKind::Events}, {event, rest, Bytes(count, 0x33), rest}), told[count - 1]);
  }
}

// The items as a family sees them: a frame the gap after it puts in doubt is dropped, so it counts
// with that gap's frames lost ("F1!" reads "2"), as a frame cut short does.
std::string standing(const std::string& items) {
  std::string kept;
  for (size_t at = 0; at < items.size(); ++at) {
    if (items[at] != 'F' || at + 2 >= items.size() || items[at + 2] != '!') {
      kept += items[at];
      continue;
    }
    kept += std::to_string(items[at + 1] - '0' + 1);
    at += 2;
  }
  return kept;
}

// A frame whose last payload bytes hold 0xE9 followed by what may begin an event is taken at rest
// before the bytes that decide whether a frame began there have come. When they come they are
// judged as the bytes they are: the verdict is the one the same bytes get without the rest, noise
// that cannot begin an event losing nothing and bytes that may being the rest of a frame begun
// there, for every event format and each of the last places of its payload.
TEST(FrameAtRest, BytesAfterTheRestAreJudgedAsTheyCameWhereTheFramesLastBytesMayBeginAFrame) {
  struct Line {
    const char* name;
    FrameRule rule;
  };
  const Line lines[] = {
      {"USB mat", frameRuleOf(FrameFamily::MatEvents, false)},
      {"serial mat", frameRuleOf(FrameFamily::MatEvents, true)},
      {"USB G events", {FrameFormat::G, 0, 1, StreamKind::Events}},
  };
  const Bytes noises[] = {{0x11}, {0x11, 0x33, 0x55}, {0x33, 0x55, 0x77, 0x99, 0x11}, {0x01}, {0x01, 0x01, 0x01},
                          {0x00, 0x33}};
  const Bytes rest;
  for (const Line& line : lines) {
    const FrameFormat format = line.rule.format;
    const size_t frameBytes = payloadSize(format) + 1;
    const Bytes next = eventFrame(format, 0x4000);
    for (size_t place = frameBytes - (kFrameStartBytes - 1); place < frameBytes; ++place) {
      // The event's last bytes: 0xE9 at `place`, then bytes that may begin an event of any format.
      Bytes event = eventFrame(format, 0x1000, 1);
      event[place] = kUnitSyncByte;
      std::fill(event.begin() + std::ptrdiff_t(place + 1), event.end(), uint8_t(1));
      for (const Bytes& noise : noises) {
        SCOPED_TRACE(std::string(line.name) + ", 0xE9 at " + std::to_string(place) + ", " +
                     std::to_string(noise.size()) + " bytes from " + std::to_string(noise[0]));
        EXPECT_EQ(standing(itemsAtPace(line.rule, {event, rest, noise, rest, next, rest})),
                  standing(itemsAtPace(line.rule, {join({event, noise}), rest, next, rest})));
        EXPECT_EQ(standing(itemsAtPace(line.rule, {event, rest, join({noise, next}), rest})),
                  standing(itemsAtPace(line.rule, {join({event, noise, next}), rest})));
      }
    }
  }
}

}  // namespace
}  // namespace kinovar
