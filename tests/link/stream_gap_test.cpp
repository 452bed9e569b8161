// What the line lost between two frames: one gap, told once before the frame after it, with the
// frames lost as far as the bytes tell and whether that count is exact (a test that counts frames as
// time passes only an exact count as time).
#include "link/stream_gap.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "link/frame_reader.h"
#include "reader_bytes.h"

namespace kinovar {
namespace {

using namespace reader_test;

// The items a reader hands over, as a string: F a frame, a gap as gapItem() writes it. The owner's
// watcher hears every gap first.
std::string readItems(FrameReader& reader, QueuedBytes& source, const std::vector<Bytes>& ticks) {
  std::string items, watched;
  reader.watchGaps([&](const StreamGap& gap) { watched = gapItem(gap); });
  const auto onFrame = [&](auto) { items += 'F'; };
  const auto onGap = [&](const StreamGap& gap) {
    EXPECT_EQ(watched, gapItem(gap));  // the watcher heard it first
    items += gapItem(gap);
  };
  ArrivalClock::time_point at = ArrivalClock::now();
  for (const Bytes& bytes : ticks) {
    at += std::chrono::milliseconds(1);  // however long the machine takes: only an empty tick rests
    source.add(bytes, at);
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
TEST(StreamGap, AGapIsToldOnceBeforeTheFrameAfterIt) {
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
      // The frame that began inside the one cut short begins as an event does (channel 0, event 1).
      {"a frame cut short", {join({frame(30, 1), lostByte, frame(30, 0), frame(30, 4)})}, "F1FF", "F1FF"},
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

// A unit sends a frame in one go, so bytes on either side of a rest are never one frame: noise that
// comes in bursts, each read with the line resting after it, counts burst by burst. However many
// bursts of one to five bytes fall between two events, nothing is lost, and the event after them
// (the next person's first) stands; a burst that holds a frame's worth still counts, also when it
// comes over two reads with no rest between them.
TEST(StreamGap, NoiseInBurstsAcrossRestsCountsBurstByBurst) {
  const Bytes quiet;
  for (const FrameFormat format : {FrameFormat::Com, FrameFormat::F}) {
    const size_t frameBytes = payloadSize(format) + 1;
    const FrameRule rule{format, 0, 0, StreamKind::Events};
    const auto play = [&](size_t bursts, size_t bytes, std::vector<Bytes> last = {}) {
      std::vector<Bytes> ticks = {eventFrame(format, 1000), quiet};
      for (size_t n = 0; n < bursts; ++n) {
        ticks.push_back(Bytes(bytes, uint8_t(0x11 + 0x22 * (n % 3))));
        ticks.push_back(quiet);
      }
      ticks.insert(ticks.end(), last.begin(), last.end());
      ticks.push_back(eventFrame(format, 90000, 1));
      ticks.push_back(quiet);
      return itemsAtPace(rule, ticks);
    };
    for (const size_t bytes : {1, 2, 3, 5})
      for (const size_t bursts : {1, 4, 6, 10, 16, 40}) {
        SCOPED_TRACE("format " + std::to_string(int(format)) + ", " + std::to_string(bursts) + " bursts of " +
                     std::to_string(bytes) + " bytes");
        EXPECT_EQ(play(bursts, bytes), "F0F");
      }
    SCOPED_TRACE("format " + std::to_string(int(format)));
    EXPECT_EQ(play(10, 3, {Bytes(frameBytes, 0x33), quiet}), "F1F") << "a burst of a frame's worth";
    const Bytes half(frameBytes / 2 + 1, 0x55);
    EXPECT_EQ(play(10, 3, {half, half, quiet}), "F1F") << "a frame's worth over two reads without a rest";
  }
}

// Three noise bytes holding 0xE9 laid over a frame's start on a line that is never idle leave the
// very bytes of a chunk lost across a boundary (one stray left after the joined frame) followed by a
// frame that lost one byte. The bytes cannot tell them apart, and a line loses bytes far more often
// than it gains them, so both count as the loss does: two frames for the chunk, one for the frame
// cut short (the noise lost two frames, A and B).
TEST(StreamGap, NoiseHoldingTheSyncByteOverAFrameStartCountsAsTheLossItCannotBeToldFrom) {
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

// A chunk lost across a frame boundary that takes the next frame's sync byte leaves the head of one
// frame joined to the tail of the next: on a continuous stream that is two frames lost, whatever the
// chunk's length, on the USB and the serial unit alike.
TEST(StreamGap, AChunkLostAcrossAFrameBoundaryIsTwoFramesLost) {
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

// A full receive buffer drops the newest bytes: the break comes after every byte it held, which
// the reading may reach ticks later. The gap stands there, and a frame the break cut in two is no
// frame.
TEST(StreamGap, AnOverrunIsToldWhereThePortDroppedTheBytes) {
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

// Sixty frames of a line that is never idle, the fault made to the bytes from frame 10 on.
struct Fault {
  const char* name;
  std::function<void(Bytes& stream, size_t frameBytes)> make;
  std::string gap;  // as gapItem() writes it: frames lost, then = where the count is exact
};

Bytes sixtyFrames(size_t payloadSize) {
  Bytes stream;
  for (size_t n = 0; n < 60; ++n) {
    const Bytes f = numberedFrame(payloadSize, n);
    stream.insert(stream.end(), f.begin(), f.end());
  }
  return stream;
}

void erase(Bytes& stream, size_t from, size_t count) {
  stream.erase(stream.begin() + std::ptrdiff_t(from), stream.begin() + std::ptrdiff_t(from + count));
}

// The gaps of a reading of `stream` in pieces of `piece` bytes (0: at once), the line resting at the end.
std::vector<std::string> gapsOf(FrameRule rule, const Bytes& stream, size_t piece) {
  QueuedBytes source;
  FrameReader reader(rule, source);
  std::vector<std::string> gaps;
  const auto onGap = [&](const StreamGap& gap) { gaps.push_back(gapItem(gap)); };
  if (piece == 0) piece = stream.size();
  for (size_t at = 0; at < stream.size(); at += piece) {
    source.add(std::span(stream).subspan(at, std::min(piece, stream.size() - at)));
    reader.tick([](auto) {}, onGap);
  }
  while (reader.tick([](auto) {}, onGap).frames > 0) {
  }
  return gaps;
}

// Every byte between the frame before a gap and the frame after it is either accounted for frame by
// frame (exact) or not: a chunk of unknown length lost, a frame cut short, noise the bytes cannot
// tell from a chunk lost across a frame boundary, an overrun; noise of whole frames' bytes reads as
// frames garbled in place. Frames garbled in place put the frame
// before them in doubt too, since it is followed by strays: so n garbled frames lose n + 1.
TEST(StreamGap, TheCountIsExactOnlyWhereEveryByteOfTheGapIsAccountedForFrameByFrame) {
  const auto garble = [](size_t frames) {
    return [frames](Bytes& s, size_t n) { std::fill_n(s.begin() + std::ptrdiff_t(10 * n), frames * n, uint8_t(0x11)); };
  };
  const auto lose = [](double frames, size_t into) {
    return [frames, into](Bytes& s, size_t n) { erase(s, 10 * n + into, size_t(frames * double(n))); };
  };
  // `bytes` of noise, and `frames` frames' worth besides.
  const auto noise = [](size_t bytes, size_t frames = 0) {
    return [bytes, frames](Bytes& s, size_t n) {
      s.insert(s.begin() + std::ptrdiff_t(10 * n), bytes + frames * n, uint8_t(0x33));
    };
  };
  const std::vector<Fault> faults = {
      {"a frame garbled in place", garble(1), "2="},
      {"eight frames garbled in place", garble(8), "9="},
      {"thirty frames garbled in place", garble(30), "31="},
      {"a sync byte garbled", [](Bytes& s, size_t n) { s[10 * n] = 0x11; }, "2="},
      {"one byte of noise between two frames", noise(1), "2"},
      {"three bytes of noise between two frames", noise(3), "2"},
      {"five bytes of noise between two frames", noise(5), "2"},
      // The limit no reader sees past: noise of a whole number of frames' bytes is the very bytes of
      // as many frames garbled in place, so it reads exact, a frame per frame's worth of noise more
      // than went (only the frame before it, put in doubt).
      {"a frame's worth of noise between two frames", noise(0, 1), "2="},
      {"two frames' worth of noise between two frames", noise(0, 2), "3="},
      {"a frame less a byte lost across a boundary", [](Bytes& s, size_t n) { erase(s, 10 * n - 15, n - 1); }, "2"},
      {"a frame less five bytes lost across a boundary", [](Bytes& s, size_t n) { erase(s, 10 * n - 8, n - 5); }, "2"},
      {"a frame's tail lost", [](Bytes& s, size_t n) { erase(s, 10 * n + 7, n - 7); }, "1"},
      {"1.3 frames' bytes lost inside a frame", lose(1.3, 7), "1"},
      {"2.5 frames' bytes lost inside a frame", lose(2.5, 7), "1"},
      {"8.3 frames' bytes lost inside a frame", lose(8.3, 7), "1"},
      {"20.3 frames' bytes lost inside a frame", lose(20.3, 7), "1"},
  };
  for (const FrameFormat format : {FrameFormat::Com, FrameFormat::F, FrameFormat::G}) {
    const size_t frameBytes = payloadSize(format) + 1;
    for (const Fault& fault : faults) {
      Bytes stream = sixtyFrames(payloadSize(format));
      fault.make(stream, frameBytes);
      for (const size_t piece : {size_t(0), size_t(7), frameBytes}) {
        SCOPED_TRACE(std::string(fault.name) + ", format " + std::to_string(int(format)) + ", pieces of " +
                     std::to_string(piece));
        const std::vector<std::string> gaps = gapsOf({format, 2 * frameBytes}, stream, piece);
        ASSERT_EQ(gaps.size(), 1u);
        EXPECT_EQ(gaps[0], fault.gap);
      }
    }
  }
}

// What the bytes cannot show: a loss of a whole number of frames' bytes from inside a frame joins
// its head to the tail of a later frame, a frame of the right size, so no gap is told at all (the
// docs name this limit); and an overrun's count is not known.
TEST(StreamGap, AWholeNumberOfFramesLostFromInsideAFrameLeavesNoGapAndAnOverrunIsNeverExact) {
  for (const FrameFormat format : {FrameFormat::Com, FrameFormat::G}) {
    const size_t frameBytes = payloadSize(format) + 1;
    Bytes stream = sixtyFrames(payloadSize(format));
    erase(stream, 10 * frameBytes + 7, 2 * frameBytes);
    EXPECT_TRUE(gapsOf({format, 2 * frameBytes}, stream, 0).empty());
    QueuedBytes source;
    FrameReader reader({format, 2 * frameBytes}, source);
    const Bytes all = sixtyFrames(payloadSize(format));
    source.add(head(all, 10 * frameBytes));
    source.markOverrun();
    source.add(tail(all, 10 * frameBytes));
    std::string gaps;
    for (int t = 0; t < 3; ++t) reader.tick([](auto) {}, [&](const StreamGap& gap) { gaps += gapItem(gap); });
    EXPECT_EQ(gaps, "?");
  }
}

}  // namespace
}  // namespace kinovar
