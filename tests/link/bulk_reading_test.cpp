// tick() reads the frames in step in bulk (FrameReader::readInStep) and the rest one by one; a
// reader that stops early takes every frame through pull() and next(). The two must hand over the
// same frames and gaps and keep the same counts on any stream, in particular on long runs in step
// with a channel that holds 0xE9 at fixed places (so the bulk path compares whole patterns).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "link/frame_reader.h"
#include "reader_bytes.h"

namespace kinovar {
namespace {

using namespace reader_test;

// What a reading handed over and counted, item by item and tick by tick.
struct Reading {
  std::vector<Bytes> frames;
  std::vector<StreamGap> gaps;
  std::string order;  // F a frame, G a gap
  std::vector<ReadTick> ticks;
  uint64_t framesRead = 0, dropped = 0, damaged = 0, doubtful = 0, overruns = 0;
  size_t pending = 0;
};

bool sameGap(const StreamGap& a, const StreamGap& b) {
  return a.overrun == b.overrun && a.damagedFrames == b.damagedFrames && a.doubtfulFrames == b.doubtfulFrames &&
         a.droppedBytes == b.droppedBytes && a.previousInDoubt == b.previousInDoubt && a.lostFrames == b.lostFrames &&
         a.countExact == b.countExact;
}

// One tick's bytes, maybe after an overrun of the receive buffer; empty bytes: the line rests.
struct Piece {
  Bytes bytes;
  bool overrunBefore = false;
};

// A long stream in pieces: frames whose payload holds 0xE9 at a few fixed places for hundreds of
// frames at a time (a channel at the sync value), now and then elsewhere too, with noise, frames cut
// short, chunks lost across a boundary, overruns, pieces of every size and rests between them.
std::vector<Piece> longStream(std::mt19937& rng, size_t payloadSize) {
  const auto below = [&](size_t n) { return size_t(rng() % n); };
  std::vector<size_t> syncPlaces;
  Bytes all;
  std::vector<size_t> overrunsAt;
  for (size_t n = 0; n < 3000; ++n) {
    if (n % 400 == 0) {
      syncPlaces.clear();
      for (size_t k = below(4); k > 0; --k) syncPlaces.push_back(below(payloadSize));
    }
    Bytes f{kUnitSyncByte};
    for (size_t i = 0; i < payloadSize; ++i) f.push_back(uint8_t(below(200)));
    for (const size_t place : syncPlaces) f[1 + place] = kUnitSyncByte;
    if (below(50) == 0) f[1 + below(payloadSize)] = kUnitSyncByte;  // a channel passing the sync value
    switch (below(60)) {
      case 0: f.resize(1 + below(payloadSize)); break;  // cut short
      case 1: f.insert(f.begin() + std::ptrdiff_t(below(f.size())), below(5) + 1, uint8_t(below(256))); break;  // noise
      case 2:  // a chunk lost across the boundary before this frame
        if (all.size() > 10) all.resize(all.size() - below(10));
        f.erase(f.begin(), f.begin() + std::ptrdiff_t(below(payloadSize)));
        break;
      case 3: overrunsAt.push_back(all.size() + below(f.size())); break;
      default: break;
    }
    all.insert(all.end(), f.begin(), f.end());
  }
  std::vector<Piece> pieces;
  constexpr size_t kSizes[] = {1, 2, 7, 15, 16, 17, 31, 62, 200, 1500, 16384};
  size_t next = 0;
  for (size_t at = 0; at < all.size();) {
    size_t size = below(3) == 0 ? kSizes[below(std::size(kSizes))] : 1 + below(3 * payloadSize);
    Piece piece;
    if (next < overrunsAt.size() && overrunsAt[next] <= at) {
      piece.overrunBefore = true;
      while (next < overrunsAt.size() && overrunsAt[next] <= at) ++next;
    }
    if (next < overrunsAt.size()) size = std::min(size, overrunsAt[next] - at);
    size = std::min(size, all.size() - at);
    piece.bytes.assign(all.begin() + std::ptrdiff_t(at), all.begin() + std::ptrdiff_t(at + size));
    at += size;
    pieces.push_back(std::move(piece));
    if (below(8) == 0) pieces.emplace_back();  // a tick that brings nothing
  }
  return pieces;
}

// Feeds the pieces tick by tick and reads each tick with `read`; the unit goes away at the end when
// `gone`.
template <class Read>
Reading readPieces(FrameRule rule, const std::vector<Piece>& pieces, bool gone, Read read) {
  QueuedBytes source;
  FrameReader reader(rule, source);
  Reading r;
  const auto onFrame = [&](std::span<const uint8_t> p) {
    r.frames.emplace_back(p.begin(), p.end());
    r.order += 'F';
  };
  const auto onGap = [&](const StreamGap& gap) {
    r.gaps.push_back(gap);
    r.order += 'G';
  };
  for (const Piece& piece : pieces) {
    if (piece.overrunBefore) source.markOverrun();
    source.add(piece.bytes);
    r.ticks.push_back(read(reader, onFrame, onGap));
  }
  source.setLost(gone);
  for (int quiet = 0; quiet < 4; ++quiet) r.ticks.push_back(read(reader, onFrame, onGap));
  r.framesRead = reader.framesRead();
  r.dropped = reader.droppedBytes();
  r.damaged = reader.damagedFrames();
  r.doubtful = reader.doubtfulFrames();
  r.overruns = reader.overruns();
  r.pending = reader.pendingBytes();
  return r;
}

ReadTick byTick(FrameReader& reader, auto& onFrame, auto& onGap) { return reader.tick(onFrame, onGap); }

ReadTick oneByOne(FrameReader& reader, auto& onFrame, auto& onGap) {
  ReadTick result = reader.pull();
  while (const std::optional<ReadItem> item = reader.next()) {
    if (item->isGap()) {
      onGap(*item->gap);
      continue;
    }
    onFrame(item->payload);
    ++result.frames;
  }
  return result;
}

// The first difference between two readings, or nothing.
std::string firstDifference(const Reading& bulk, const Reading& single) {
  if (bulk.order != single.order) {
    const auto at = std::mismatch(bulk.order.begin(), bulk.order.end(), single.order.begin(), single.order.end());
    return "the items differ from item " + std::to_string(at.first - bulk.order.begin());
  }
  for (size_t i = 0; i < bulk.frames.size(); ++i)
    if (bulk.frames[i] != single.frames[i]) return "frame " + std::to_string(i) + " differs";
  for (size_t i = 0; i < bulk.gaps.size(); ++i)
    if (!sameGap(bulk.gaps[i], single.gaps[i]))
      return "gap " + std::to_string(i) + ": " + describe(bulk.gaps[i]) + " against " + describe(single.gaps[i]);
  for (size_t i = 0; i < bulk.ticks.size(); ++i) {
    const ReadTick &a = bulk.ticks[i], &b = single.ticks[i];
    if (a.frames != b.frames || a.lost != b.lost || a.overrun != b.overrun) return "tick " + std::to_string(i) + " differs";
  }
  if (bulk.framesRead != single.framesRead || bulk.dropped != single.dropped || bulk.damaged != single.damaged ||
      bulk.doubtful != single.doubtful || bulk.overruns != single.overruns || bulk.pending != single.pending)
    return "the counters differ";
  return {};
}

TEST(BulkReading, HandsOverTheFramesGapsAndCountsThatReadingOneByOneDoes) {
  std::mt19937 rng(1109);
  constexpr FrameFormat kFormats[] = {FrameFormat::F, FrameFormat::G, FrameFormat::CheckStation, FrameFormat::Com};
  size_t frames = 0, gaps = 0;
  for (int stream = 0; stream < 12; ++stream) {
    for (const FrameFormat format : kFormats) {
      const size_t frameBytes = payloadSize(format) + 1;
      const size_t minQueued[] = {0, frameBytes, frameBytes + 1, 2 * frameBytes, 5 * frameBytes};
      const int maxFrames[] = {0, 0, 1, 3};
      const FrameRule rule{format, minQueued[rng() % 5], maxFrames[rng() % 4],
                           rng() % 4 == 0 ? StreamKind::Events : StreamKind::Continuous};
      const std::vector<Piece> pieces = longStream(rng, payloadSize(format));
      const bool gone = rng() % 3 == 0;
      const Reading bulk = readPieces(rule, pieces, gone, [](auto& r, auto& f, auto& g) { return byTick(r, f, g); });
      const Reading single = readPieces(rule, pieces, gone, [](auto& r, auto& f, auto& g) { return oneByOne(r, f, g); });
      const std::string difference = firstDifference(bulk, single);
      ASSERT_TRUE(difference.empty()) << "stream " << stream << ", format " << int(format) << ", rule " << rule.minQueued
                                      << "/" << rule.maxFrames << "/" << int(rule.stream) << ": " << difference;
      frames += bulk.frames.size();
      gaps += bulk.gaps.size();
    }
  }
  // The streams are read, not lost: most frames and many gaps of every kind went through.
  EXPECT_GT(frames, 100000u);
  EXPECT_GT(gaps, 1000u);
}

}  // namespace
}  // namespace kinovar
