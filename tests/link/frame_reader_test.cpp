#include "link/frame_reader.h"

#include <gtest/gtest.h>

#include <vector>

namespace kinovar {
namespace {

using Bytes = std::vector<uint8_t>;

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

// Reads a stream that arrives in chunks of one size, a tick after each chunk.
struct Reading {
  std::vector<Bytes> payloads;
  uint64_t dropped = 0;
  uint64_t damaged = 0;
};
Reading readInChunks(FrameRule rule, const Bytes& stream, size_t chunk) {
  QueuedBytes source;
  FrameReader reader(rule, source);
  Reading r;
  for (size_t at = 0; at < stream.size(); at += chunk) {
    source.add(std::span(stream).subspan(at, std::min(chunk, stream.size() - at)));
    reader.tick([&](std::span<const uint8_t> p) { r.payloads.emplace_back(p.begin(), p.end()); });
  }
  r.dropped = reader.droppedBytes();
  r.damaged = reader.damagedFrames();
  return r;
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
  };
  const FrameRule twoFramesF{FrameFormat::F, 62};
  const std::vector<Case> cases = {
      {"clean", {FrameFormat::F}, join({frame(30, 1), frame(30, 2)}), 2, 0, 0},
      {"noise before and between", {FrameFormat::F}, join({{1, 2, 3}, frame(30, 1), {0xFF}, frame(30, 9)}), 2, 4, 0},
      {"sync inside payload", {FrameFormat::F}, join({syncInside, frame(30, 3)}), 2, 0, 0},
      {"partial frame at end", {FrameFormat::G}, join({frame(49, 1), cutShort}), 1, 0, 0},
      {"only noise", {FrameFormat::Com}, Bytes(100, 0x00), 0, 100, 0},
      {"serial frames", {FrameFormat::Com}, join({{0x42}, frame(18, 0xE0), frame(18, 0xE9)}), 2, 1, 0},
      {"check station", {FrameFormat::CheckStation}, join({frame(37, 0), {7, 7}, frame(37, 1)}), 2, 2, 0},
      {"a byte lost on the line", twoFramesF,
       join({frame(30, 5), lostByte, frame(30, 7), frame(30, 8), frame(30, 9)}), 3, 0, 1},
      {"a stray byte after each frame", twoFramesF,
       join({frame(30, 5), {0x42}, frame(30, 6), {0x42}, frame(30, 7), {0x42}, frame(30, 8)}), 3, 3, 0},
  };
  for (const Case& c : cases) {
    for (size_t chunk : {size_t(1), size_t(2), size_t(7), size_t(31), size_t(1000)}) {
      const Reading r = readInChunks(c.rule, c.stream, chunk);
      EXPECT_EQ(r.payloads.size(), c.frames) << c.name << ", chunks of " << chunk;
      EXPECT_EQ(r.dropped, c.dropped) << c.name << ", chunks of " << chunk;
      EXPECT_EQ(r.damaged, c.damaged) << c.name << ", chunks of " << chunk;
      for (const Bytes& p : r.payloads) EXPECT_EQ(p.size(), payloadSize(c.rule.format)) << c.name;
    }
  }
  // A 0xE9 inside a payload is data: the payload comes through unchanged.
  const Reading r = readInChunks({FrameFormat::F}, syncInside, 1000);
  ASSERT_EQ(r.payloads.size(), 1u);
  EXPECT_EQ(r.payloads[0], Bytes(syncInside.begin() + 1, syncInside.end()));
  // After a frame cut short, the frames behind it come through whole.
  const Reading lost = readInChunks(twoFramesF, join({lostByte, frame(30, 7), frame(30, 8), frame(30, 9)}), 1000);
  ASSERT_EQ(lost.payloads.size(), 2u);
  const Bytes seventh = frame(30, 7);
  EXPECT_EQ(lost.payloads[0], Bytes(seventh.begin() + 1, seventh.end()));
}

TEST(FrameReader, TheRuleSaysHowManyBytesWaitAndHowManyFramesATickTakes) {
  const Bytes three = join({frame(30, 1), frame(30, 2), frame(30, 3)});
  struct Case {
    const char* name;
    FrameRule rule;
    std::vector<int> framesPerTick;  // three frames queued at once, then ticks without new bytes
  };
  const Case cases[] = {
      {"every frame", {FrameFormat::F}, {3, 0}},
      {"one event per tick", {FrameFormat::F, 31, 1}, {1, 1, 1, 0}},
      {"two frames must wait: the one still arriving stays", {FrameFormat::F, 62}, {2, 0}},
      {"more than 31 bytes", {FrameFormat::F, 32}, {2, 0}},
      {"fewer bytes than one frame still mean one whole frame", {FrameFormat::F, 5}, {3, 0}},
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
  FrameReader reader({FrameFormat::Com}, source);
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
  FrameReader reader({FrameFormat::F}, source);
  const Bytes sample = frame(30, 1);
  source.add(std::span(sample).first(20));  // half a sample frame taken
  reader.tick([](auto) {});
  reader.setRule({FrameFormat::G}, FrameReader::From::NextPurge);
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
  FrameReader reader({FrameFormat::F}, source);
  const Bytes sample = frame(30, 1);
  source.add(std::span(sample).first(12));
  reader.tick([](auto) {});
  source.purge();
  source.add(frame(30, 2));
  EXPECT_EQ(reader.tick([](auto) {}).frames, 1);
  EXPECT_EQ(reader.droppedBytes(), 0u);
  EXPECT_EQ(reader.damagedFrames(), 0u);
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
