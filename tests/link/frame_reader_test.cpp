#include "link/frame_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "link/frame_rules.h"
#include "plain_frame_reading.h"

namespace kinovar {
namespace {

using Bytes = std::vector<uint8_t>;
using plain::Reading;

Bytes frame(size_t payloadSize, uint8_t seed) {
  Bytes f{kUnitSyncByte};
  for (size_t i = 0; i < payloadSize; ++i) f.push_back(uint8_t(seed + i));
  return f;
}

Bytes join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// However the port cuts the stream, the frames and the counts are the same. A frame cut short is
// told by the frame after it, so the case of a lost byte reads as continuous readers do, with the
// next frame waiting behind the one read.
TEST(FrameReader, FindsTheSameFramesInNoisyStreamsWhateverTheChunks) {
  Bytes cutShort = frame(kPayloadG, 2);
  cutShort.resize(20);
  Bytes syncInside = frame(kPayloadF, 0);
  syncInside[5] = kUnitSyncByte;
  syncInside[30] = kUnitSyncByte;  // the last payload byte
  Bytes lostByte = frame(kPayloadF, 1);
  lostByte.erase(lostByte.begin() + 12);
  struct Case {
    const char* name;
    FrameRule rule;
    Bytes stream;
    size_t frames;
    uint64_t dropped;
    uint64_t damaged;
    uint64_t doubtful = 0;
  };
  const auto events = [](FrameRule rule) {
    rule.stream = StreamKind::Events;
    return rule;
  };
  const FrameRule twoFramesF{FrameFormat::F, 62};
  const Bytes strayAfterEach =
      join({frame(30, 5), {0x42}, frame(30, 6), {0x42}, frame(30, 7), {0x42}, frame(30, 8)});
  const std::vector<Case> cases = {
      {"clean", {FrameFormat::F}, join({frame(30, 1), frame(30, 2)}), 2, 0, 0},
      {"noise before and between events", events({FrameFormat::F}),
       join({{1, 2, 3}, frame(30, 1), {0xFF}, frame(30, 9)}), 2, 4, 0},
      {"noise after a frame of a continuous stream", {FrameFormat::F},
       join({{1, 2, 3}, frame(30, 1), {0xFF}, frame(30, 9)}), 1, 4, 0, 1},
      {"sync inside payload", {FrameFormat::F}, join({syncInside, frame(30, 3)}), 2, 0, 0},
      {"partial frame at end", {FrameFormat::G}, join({frame(49, 1), cutShort}), 1, 0, 0},
      {"only noise", {FrameFormat::Com}, Bytes(100, 0x00), 0, 100, 0},
      {"serial frames", {FrameFormat::Com}, join({{0x42}, frame(18, 0xE0), frame(18, 0xE9)}), 2, 1, 0},
      {"check station events", events({FrameFormat::CheckStation}), join({frame(37, 0), {7, 7}, frame(37, 1)}), 2, 2,
       0},
      {"a byte lost on the line", twoFramesF,
       join({frame(30, 5), lostByte, frame(30, 7), frame(30, 8), frame(30, 9)}), 3, 0, 1},
      {"a stray byte after each event", events(twoFramesF), strayAfterEach, 3, 3, 0},
      {"a stray byte after each continuous frame", twoFramesF, strayAfterEach, 0, 3, 0, 3},
  };
  for (const Case& c : cases) {
    for (size_t chunk : plain::kPieceSizes) {
      const Reading r = plain::readInPieces(c.rule, c.stream, chunk);
      EXPECT_EQ(r.payloads.size(), c.frames) << c.name << ", chunks of " << chunk;
      EXPECT_EQ(r.dropped, c.dropped) << c.name << ", chunks of " << chunk;
      EXPECT_EQ(r.damaged, c.damaged) << c.name << ", chunks of " << chunk;
      EXPECT_EQ(r.doubtful, c.doubtful) << c.name << ", chunks of " << chunk;
      for (const Bytes& p : r.payloads) EXPECT_EQ(p.size(), payloadSize(c.rule.format)) << c.name;
    }
  }
  // A 0xE9 inside a payload is data: the payload comes through unchanged.
  const Reading r = plain::readInPieces({FrameFormat::F}, syncInside, 1000);
  ASSERT_EQ(r.payloads.size(), 1u);
  EXPECT_EQ(r.payloads[0], Bytes(syncInside.begin() + 1, syncInside.end()));
  // After a frame cut short, the frames behind it come through whole.
  const Reading lost = plain::readInPieces(twoFramesF, join({lostByte, frame(30, 7), frame(30, 8), frame(30, 9)}), 1000);
  ASSERT_EQ(lost.payloads.size(), 2u);
  const Bytes seventh = frame(30, 7);
  EXPECT_EQ(lost.payloads[0], Bytes(seventh.begin() + 1, seventh.end()));
}

constexpr FrameFormat kFormats[] = {FrameFormat::F, FrameFormat::G, FrameFormat::CheckStation, FrameFormat::Com};

std::string hex(const Bytes& bytes) {
  std::ostringstream out;
  out << std::hex;
  for (uint8_t b : bytes) out << int(b) << ' ';
  return out.str();
}

// Reads `stream` in every piece size and compares each reading with the plain one; false (and a
// failure naming the case) at the first difference.
bool readsAsThePlainReading(FrameRule rule, const Bytes& stream, const std::string& name) {
  const Reading want = plain::readStream(stream, payloadSize(rule.format), rule.minQueued, rule.stream);
  for (size_t piece : plain::kPieceSizes) {
    const Reading got = plain::readInPieces(rule, stream, piece);
    if (got == want) continue;
    ADD_FAILURE() << name << ", format " << int(rule.format) << ", rule " << rule.minQueued << "/" << rule.maxFrames
                  << ", pieces of " << piece << ": frames " << got.payloads.size() << " (plain " << want.payloads.size()
                  << "), dropped " << got.dropped << " (" << want.dropped << "), damaged " << got.damaged << " ("
                  << want.damaged << "), doubtful " << got.doubtful << " (" << want.doubtful << "), pending "
                  << got.pending << " (" << want.pending << ")\n"
                  << hex(stream);
    return false;
  }
  return true;
}

// A stream as a noisy line gives it: whole frames (some with 0xE9 inside the payload, some all
// 0xE9), runs of junk, frames cut short, and perhaps the end inside a frame.
Bytes noisyStream(std::mt19937& rng, size_t payloadSize) {
  const auto below = [&](size_t n) { return size_t(rng() % n); };
  const auto payloadByte = [&](bool syncHeavy) {
    return syncHeavy && below(4) == 0 ? kUnitSyncByte : uint8_t(rng());
  };
  const size_t frameBytes = payloadSize + 1;
  Bytes s;
  const size_t parts = below(14);
  for (size_t part = 0; part < parts; ++part) {
    const size_t kind = below(10);
    if (kind == 0) {
      for (size_t n = 1 + below(8); n > 0; --n) s.push_back(uint8_t(rng()));
      continue;
    }
    Bytes f{kUnitSyncByte};
    const bool syncHeavy = kind <= 3;
    for (size_t i = 0; i < payloadSize; ++i) f.push_back(kind == 4 ? kUnitSyncByte : payloadByte(syncHeavy));
    if (kind == 5) f.resize(1 + below(frameBytes - 1));  // cut short on the line
    s.insert(s.end(), f.begin(), f.end());
  }
  if (below(3) == 0) {  // the stream ends inside a frame
    s.push_back(kUnitSyncByte);
    for (size_t n = below(frameBytes); n > 0; --n) s.push_back(payloadByte(true));
  }
  return s;
}

// Whatever pieces the bytes of a stream arrive in, the reader gives the frames, the counts and the
// bytes left waiting that reading the whole stream plainly gives, in every frame format and rule.
TEST(FrameReader, ReadsRandomNoisyStreamsAsThePlainReadingWhateverThePieces) {
  std::mt19937 rng(20261214);
  for (int stream = 0; stream < 1000; ++stream) {
    for (FrameFormat format : kFormats) {
      const size_t frameBytes = payloadSize(format) + 1;
      const size_t minQueued[] = {0, frameBytes, frameBytes + 1, 2 * frameBytes};
      const int maxFrames[] = {0, 1, 3};
      const StreamKind kind = rng() % 2 ? StreamKind::Events : StreamKind::Continuous;
      const FrameRule rule{format, minQueued[rng() % 4], maxFrames[rng() % 3], kind};
      if (!readsAsThePlainReading(rule, noisyStream(rng, payloadSize(format)), "stream " + std::to_string(stream)))
        return;
    }
  }
}

TEST(FrameReader, BadStreamsReadAsThePlainReading) {
  for (FrameFormat format : kFormats) {
    const size_t payload = payloadSize(format);
    const size_t frameBytes = payload + 1;
    for (const FrameRule rule : {FrameRule{format}, FrameRule{format, 2 * frameBytes}, FrameRule{format, 0, 1},
                                 FrameRule{format, 0, 0, StreamKind::Events}}) {
      readsAsThePlainReading(rule, Bytes(7 * frameBytes + 3, kUnitSyncByte), "only sync bytes");
      readsAsThePlainReading(rule, Bytes(500, 0x42), "only junk");
    }
    // A frame cut at every byte, between whole frames: the one after it tells it, so it is skipped
    // and every whole frame comes through; a stream ending at every byte of a frame keeps the
    // part that came waiting.
    for (size_t kept = 1; kept < frameBytes; ++kept) {
      Bytes cut = frame(payload, 1);
      cut.resize(kept);
      const Bytes stream = join({frame(payload, 2), cut, frame(payload, 3), frame(payload, 4), frame(payload, 5)});
      const std::string name = "a frame cut to " + std::to_string(kept) + " bytes";
      if (!readsAsThePlainReading({format}, stream, name)) return;
      const Reading r = plain::readInPieces({format}, stream, 0);
      EXPECT_EQ(r.payloads.size(), 4u) << name;
      EXPECT_EQ(r.damaged, 1u) << name;
      EXPECT_EQ(r.dropped, 0u) << name;
      const Reading ending = plain::readInPieces({format}, join({frame(payload, 2), cut}), 1);
      EXPECT_EQ(ending.payloads.size(), 1u) << name;
      EXPECT_EQ(ending.pending, kept) << name;
    }
  }
}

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

// The items a reader hands over, as a string: F a frame, a digit a gap with that many frames lost,
// ? a gap whose count is not known (an overrun). The owner's watcher hears every gap first.
std::string readItems(FrameReader& reader, QueuedBytes& source, const std::vector<Bytes>& ticks) {
  std::string items, watched;
  reader.watchGaps([&](const StreamGap& gap) { watched += gap.countKnown() ? char('0' + gap.lostFrames) : '?'; });
  const auto onFrame = [&](auto) { items += 'F'; };
  const auto onGap = [&](const StreamGap& gap) {
    const char told = gap.countKnown() ? char('0' + gap.lostFrames) : '?';
    EXPECT_EQ(watched.back(), told);  // the watcher heard it first
    items += told;
  };
  for (const Bytes& bytes : ticks) {
    source.add(bytes);
    reader.tick(onFrame, onGap);
  }
  while (reader.tick(onFrame, onGap).frames > 0) {
  }
  return items;
}

// What was lost between two frames is one gap, handed over before the frame after it (the owner's
// watcher first), with the frames lost as far as the bytes tell; however the loss falls across
// ticks, it is told once. On a line that rests between events, noise loses nothing; on a line that
// is never idle, stray bytes after a frame mean the frame itself is not vouched for.
TEST(FrameReader, AGapIsToldOnceBeforeTheFrameAfterIt) {
  Bytes lostByte = frame(kPayloadF, 1);
  lostByte.erase(lostByte.begin() + 12);
  Bytes noSync = frame(kPayloadF, 2);
  noSync.erase(noSync.begin());
  struct Case {
    const char* name;
    std::vector<Bytes> ticks;  // the bytes each tick brings
    std::string events;        // the items on an event stream
    std::string continuous;    // on a continuous stream
  };
  const std::vector<Case> cases = {
      {"clean", {join({frame(30, 1), frame(30, 2)})}, "FF", "FF"},
      {"noise between frames", {join({frame(30, 1), {1, 2, 3}, frame(30, 2)})}, "F0F", "2F"},
      {"a frame cut short", {join({frame(30, 1), lostByte, frame(30, 3), frame(30, 4)})}, "F1FF", "F1FF"},
      {"a frame without its sync byte", {join({frame(30, 1), noSync, frame(30, 3)})}, "F1F", "2F"},
      {"noise across two ticks", {join({frame(30, 1), Bytes(20, 0x11)}), join({Bytes(20, 0x11), frame(30, 2)})}, "F1F",
       "3F"},
      // Each frame not vouched for counts with its own strays: the bytes cannot tell noise from a
      // chunk lost across a boundary, which costs two frames each time.
      {"noise after two frames in a row", {join({frame(30, 1), {1, 2, 3}, frame(30, 2), {4, 5, 6}, frame(30, 3)})},
       "F0F0F", "4F"},
  };
  for (const Case& c : cases) {
    for (const StreamKind kind : {StreamKind::Events, StreamKind::Continuous}) {
      SCOPED_TRACE(std::string(c.name) + (kind == StreamKind::Events ? ", events" : ", continuous"));
      QueuedBytes source;
      FrameReader reader({FrameFormat::F, 0, 0, kind}, source);
      EXPECT_EQ(readItems(reader, source, c.ticks), kind == StreamKind::Events ? c.events : c.continuous);
    }
  }
}

// Three noise bytes holding 0xE9 laid over a frame's start on a line that is never idle leave the
// very bytes of a chunk lost across a boundary (one stray left after the joined frame) followed by a
// frame that lost one byte. The bytes cannot tell them apart, and a line loses bytes far more often
// than it gains them, so both count as the loss does: two frames for the chunk, one for the frame
// cut short (the noise lost two frames, A and B).
TEST(FrameReader, NoiseHoldingTheSyncByteOverAFrameStartCountsAsTheLossItCannotBeToldFrom) {
  const Bytes a = frame(kPayloadF, 1), b = frame(kPayloadF, 40), c = frame(kPayloadF, 80), d = frame(kPayloadF, 120);
  Bytes garbled = b;
  garbled[0] = 0x11;
  garbled[1] = kUnitSyncByte;
  garbled[2] = 0x33;
  const Bytes noise = join({a, garbled, c, d});
  // The loss: A, then X whose tail repeats A's and ends in 0x11, B whose second payload byte is
  // 0x33; 30 bytes lost across A and X, and B's first payload byte lost.
  Bytes x(31, 0);
  x[0] = kUnitSyncByte;
  std::copy(a.begin() + 16, a.end(), x.begin() + 15);
  x[30] = 0x11;
  Bytes lostB = b;
  lostB[2] = 0x33;
  lostB.erase(lostB.begin() + 1);
  Bytes loss = join({a, x, lostB, c, d});
  loss.erase(loss.begin() + 16, loss.begin() + 46);
  ASSERT_EQ(noise, loss);
  QueuedBytes source;
  FrameReader reader({FrameFormat::F, 0, 0, StreamKind::Continuous}, source);
  EXPECT_EQ(readItems(reader, source, {noise}), "3FF");
}

// The items of a reading whose ticks bring the given bytes, an empty one being a tick in which the
// line rests: F a frame, a digit a gap with that many frames lost, followed by ! when the gap puts
// the frame before it in doubt.
std::string itemsAtPace(FrameRule rule, const std::vector<Bytes>& ticks) {
  QueuedBytes source;
  FrameReader reader(rule, source);
  std::string items;
  for (const Bytes& bytes : ticks) {
    source.add(bytes);
    reader.tick([&](auto) { items += 'F'; },
                [&](const StreamGap& gap) {
                  items += char('0' + gap.lostFrames);
                  if (gap.previousInDoubt) items += '!';
                });
  }
  return items;
}

// A line that rests between frames: a frame whose payload holds 0xE9 cannot be told from two halves
// by the bytes that came before the line fell quiet. Strays that came with it cut it short at that
// 0xE9, so the frame behind it is read; strays that come only after it was taken put it in doubt,
// and the loss is told as soon as the line rests again. An event cut short, or noise holding 0xE9,
// never hides the event after it.
TEST(FrameReader, AFrameTakenAtRestIsVouchedForOnlyByASyncByteAfterIt) {
  const Bytes a = frame(kPayloadF, 1), b = frame(kPayloadF, 40), c = frame(kPayloadF, 80);
  Bytes stampHoldsSync = frame(kPayloadF, 2);
  stampHoldsSync[4] = kUnitSyncByte;
  const auto head = [](const Bytes& f, size_t n) { return Bytes(f.begin(), f.begin() + std::ptrdiff_t(n)); };
  const auto tail = [](const Bytes& f, size_t n) { return Bytes(f.end() - std::ptrdiff_t(n), f.end()); };
  const Bytes rest;
  struct Case {
    const char* name;
    std::vector<Bytes> ticks;
    std::string events;      // the items on an event stream
    std::string continuous;  // on a line that is never idle
  };
  const std::vector<Case> cases = {
      {"an event cut short, the next whole", {head(a, 16), rest, b, rest, rest}, "1F", "1F"},
      {"an event cut short, the next in two pieces with a rest between them",
       {join({head(a, 12), head(b, 19)}), rest, tail(b, 12), rest, c, rest}, "F1!F", "F1!F"},
      {"the same cut to its header", {join({head(a, 5), head(b, 26)}), rest, tail(b, 5), rest, c, rest}, "F1!F", "F1!F"},
      {"noise holding 0xE9 before an event", {{kUnitSyncByte, 0x05}, rest, b, rest}, "1F", "1F"},
      {"noise holding 0xE9 and an event in one piece", {join({{0x07, kUnitSyncByte, 0x05}, b}), rest}, "1F", "1F"},
      {"an event whose stamp holds 0xE9, then the next", {stampHoldsSync, rest, b, rest}, "FF", "FF"},
      {"noise after an event whose stamp holds 0xE9", {stampHoldsSync, rest, {1, 2, 3}, rest, b, rest}, "F1!F", "F1!F"},
      // With no 0xE9 inside, a frame cannot hide the next one's start; a line that is never idle
      // does not rest, so strays after a rest still put the frame before it in doubt.
      {"strays after a rest", {a, rest, Bytes(10, 0x11), rest, b, rest}, "F0F", "F1!F"},
  };
  for (const Case& k : cases) {
    for (const StreamKind kind : {StreamKind::Events, StreamKind::Continuous}) {
      SCOPED_TRACE(std::string(k.name) + (kind == StreamKind::Events ? ", events" : ", continuous"));
      EXPECT_EQ(itemsAtPace({FrameFormat::F, 0, 0, kind}, k.ticks), kind == StreamKind::Events ? k.events : k.continuous);
    }
  }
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

// A chunk lost across a frame boundary that takes the next frame's sync byte leaves the head of one
// frame joined to the tail of the next: on a continuous stream that is two frames lost, whatever the
// chunk's length, on the USB and the serial unit alike.
TEST(FrameReader, AChunkLostAcrossAFrameBoundaryIsTwoFramesLost) {
  for (const FrameFormat format : {FrameFormat::F, FrameFormat::Com}) {
    const size_t payload = payloadSize(format);
    const size_t frameBytes = payload + 1;
    for (size_t lost = 2; lost < frameBytes; ++lost) {
      SCOPED_TRACE("format " + std::to_string(int(format)) + ", " + std::to_string(lost) + " bytes lost");
      Bytes stream;
      for (uint8_t n = 1; n <= 12; ++n) stream = join({stream, frame(payload, uint8_t(16 * n))});
      // The chunk ends inside frame 6 and takes its sync byte and the tail of frame 5.
      const size_t boundary = 5 * frameBytes;
      const size_t from = boundary - lost / 2;
      stream.erase(stream.begin() + std::ptrdiff_t(from), stream.begin() + std::ptrdiff_t(from + lost));
      QueuedBytes source;
      FrameReader reader({format, 2 * frameBytes}, source);
      EXPECT_EQ(readItems(reader, source, {stream}), "FFFF2FFFFF");  // the last frame waits for one more
    }
  }
}

// A channel that holds the sync value repeats 0xE9 a frame apart, as the sync byte does. After a
// loss the reading finds the true start again by where the last frame held 0xE9, so the frames
// after the loss are read in step, whatever the chunk's length. (The first frame after the loss may
// still be one of two halves, or begin at a data byte, where the bytes cannot tell; the next is in
// step again.)
TEST(FrameReader, AfterALossTheTrueStartIsFoundAmongDataBytesThatHoldTheSyncValue) {
  for (size_t lost = 2; lost < 31; ++lost) {
    SCOPED_TRACE(std::to_string(lost) + " bytes lost");
    Bytes stream;
    for (uint8_t n = 1; n <= 12; ++n) {
      Bytes f = frame(kPayloadF, uint8_t(16 * n));
      f[1] = n;               // the frame's number, in the encoder word
      f[6] = kUnitSyncByte;   // a channel whose word holds the sync value
      f[20] = kUnitSyncByte;
      stream = join({stream, f});
    }
    const size_t boundary = 5 * 31;
    const size_t from = boundary - lost / 2;
    stream.erase(stream.begin() + std::ptrdiff_t(from), stream.begin() + std::ptrdiff_t(from + lost));
    const Reading r = plain::readInPieces({FrameFormat::F, 62}, stream, 0);
    std::vector<int> numbers;
    for (const Bytes& p : r.payloads) numbers.push_back(p[0]);
    ASSERT_GE(numbers.size(), 9u);
    EXPECT_LE(numbers.size(), 10u);  // the one frame the bytes cannot tell
    EXPECT_EQ(std::vector<int>(numbers.begin(), numbers.begin() + 4), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(std::vector<int>(numbers.end() - 5, numbers.end()), (std::vector<int>{7, 8, 9, 10, 11}));
    readsAsThePlainReading({FrameFormat::F, 62}, stream, "sync-valued data");
  }
}

// A full receive buffer drops the newest bytes: the break comes after every byte it held, which
// the reading may reach ticks later. The gap stands there, and a frame the break cut in two is no
// frame.
TEST(FrameReader, AnOverrunIsToldWhereThePortDroppedTheBytes) {
  const Bytes f1 = frame(30, 1), f2 = frame(30, 2), f3 = frame(30, 3), f4 = frame(30, 4);
  struct Case {
    const char* name;
    FrameRule rule;
    std::function<void(QueuedBytes&)> fill;
    std::string items;
  };
  const Case cases[] = {
      {"before the first frame", {FrameFormat::F},
       [&](QueuedBytes& q) {
         q.markOverrun();
         q.add(join({f1, f2}));
       },
       "?FF"},
      {"between two frames", {FrameFormat::F},
       [&](QueuedBytes& q) {
         q.add(join({f1, f2}));
         q.markOverrun();
         q.add(join({f3, f4}));
       },
       "FF?FF"},
      {"inside a frame", {FrameFormat::F},
       [&](QueuedBytes& q) {
         q.add(join({f1, Bytes(f2.begin(), f2.begin() + 12)}));
         q.markOverrun();
         q.add(join({Bytes(f3.end() - 9, f3.end()), f4, f1}));
       },
       "F?FF"},
      {"ticks ahead of the reading", {FrameFormat::F, 31, 1},
       [&](QueuedBytes& q) {
         q.add(join({f1, f2, f3}));
         q.markOverrun();
         q.add(f4);
       },
       "FFF?F"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QueuedBytes source;
    FrameReader reader(c.rule, source);
    c.fill(source);
    EXPECT_EQ(readItems(reader, source, {}), c.items);
    EXPECT_EQ(reader.overruns(), 1u);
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
