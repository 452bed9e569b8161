// How many frames a gap lost, and whether the bytes make that count exact: a test that counts frames
// as time may pass only an exact count as time.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "link/frame_reader.h"
#include "reader_bytes.h"

namespace kinovar {
namespace {

using namespace reader_test;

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
// tell from a chunk lost across a frame boundary, an overrun. Frames garbled in place put the frame
// before them in doubt too, since it is followed by strays: so n garbled frames lose n + 1.
TEST(GapCount, IsExactOnlyWhereEveryByteOfTheGapIsAccountedForFrameByFrame) {
  const auto garble = [](size_t frames) {
    return [frames](Bytes& s, size_t n) { std::fill_n(s.begin() + std::ptrdiff_t(10 * n), frames * n, uint8_t(0x11)); };
  };
  const auto lose = [](double frames, size_t into) {
    return [frames, into](Bytes& s, size_t n) { erase(s, 10 * n + into, size_t(frames * double(n))); };
  };
  const auto noise = [](size_t bytes) {
    return [bytes](Bytes& s, size_t n) { s.insert(s.begin() + std::ptrdiff_t(10 * n), bytes, uint8_t(0x33)); };
  };
  const std::vector<Fault> faults = {
      {"a frame garbled in place", garble(1), "2="},
      {"eight frames garbled in place", garble(8), "9="},
      {"thirty frames garbled in place", garble(30), "31="},
      {"a sync byte garbled", [](Bytes& s, size_t n) { s[10 * n] = 0x11; }, "2="},
      {"one byte of noise between two frames", noise(1), "2"},
      {"three bytes of noise between two frames", noise(3), "2"},
      {"five bytes of noise between two frames", noise(5), "2"},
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
TEST(GapCount, AWholeNumberOfFramesLostFromInsideAFrameLeavesNoGapAndAnOverrunIsNeverExact) {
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
