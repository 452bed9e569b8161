// The frame reader against a plain byte-by-byte reading of the wire description
// (plain_frame_reading.h): the same frames, counts and bytes left waiting, whatever pieces the
// bytes arrive in.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "link/frame_reader.h"
#include "plain_frame_reading.h"
#include "reader_bytes.h"

namespace kinovar {
namespace {

using namespace reader_test;
using plain::Reading;

// However the port cuts the stream, the frames and the counts are the same. A frame cut short is
// told by the frame after it, so the case of a lost byte reads as continuous readers do, with the
// next frame waiting behind the one read.
TEST(PlainReading, FindsTheSameFramesInNoisyStreamsWhateverTheChunks) {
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
  const Reading want = plain::readStream(stream, rule.format, rule.minQueued, rule.stream);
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
TEST(PlainReading, ReadsRandomNoisyStreamsAsThePlainReadingWhateverThePieces) {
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

TEST(PlainReading, BadStreamsReadAsThePlainReading) {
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

// A channel that holds the sync value repeats 0xE9 a frame apart, as the sync byte does. After a
// loss the reading finds the true start again by where the last frame held 0xE9, so the frames
// after the loss are read in step, whatever the chunk's length. (The first frame after the loss may
// still be one of two halves, or begin at a data byte, where the bytes cannot tell; the next is in
// step again.)
TEST(PlainReading, AfterALossTheTrueStartIsFoundAmongDataBytesThatHoldTheSyncValue) {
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

}  // namespace
}  // namespace kinovar
