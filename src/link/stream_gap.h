// What the line lost between two frames the reader handed over (StreamGap), and how the frame reader
// counts it while it reads (GapTally). Plain C++ without Qt.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace kinovar {

// What the line lost between two frames handed over.
struct StreamGap {
  bool overrun = false;        // the receive buffer overflowed: how much was lost is not known
  uint64_t damagedFrames = 0;  // frames the line cut short
  uint64_t doubtfulFrames = 0;  // continuous stream: frames followed by stray bytes, not handed over
  uint64_t droppedBytes = 0;   // stray bytes where a frame should have started
  // The frame handed over just before this gap is not vouched for: it was taken while the line
  // rested with nothing after it, and the bytes that came next are strays that may be the rest of a
  // frame that began inside it (on an event line: exactly as many bytes as the place of its 0xE9),
  // so it may be two halves (the head of one frame and the first bytes of the next). What a family
  // made of it (a split, a time, a landing) may not have been measured at any event. The strays
  // count as what is left of the next frame, at least one frame lost.
  bool previousInDoubt = false;
  // The frames lost as far as the bytes tell: each frame cut short or doubtful, and the stray bytes
  // in whole frames: after a doubtful frame every started frame's worth (the strays are what is left
  // of the next frame, so a loss across a frame boundary is two frames), counted for each doubtful
  // frame apart, else to the nearest, burst by burst, a rest of the line ending a burst. On an event
  // line a burst of more than five bytes counts at least one: it may be the tail of a frame that
  // lost its head, and one to five bytes of noise between events lose none, however many such
  // bursts come. Without an overrun never more than went, unless noise counts as the loss the bytes
  // cannot tell it from; but a loss longer than a frame is told as one or two (countExact says
  // which counts are exact).
  uint64_t lostFrames = 0;
  // Whether lostFrames is the number of frames' time the gap took, not a guess: true only where
  // every byte between the frame before the gap and the frame after it is accounted for, a whole
  // number of frames that lostFrames counts one by one (frames garbled in place, a frame's sync
  // byte garbled and the frame before it put in doubt), with no overrun and no frame before it in
  // doubt. False after a frame cut short, a chunk of any other length lost, noise (on a line that
  // is never idle 1 to 5 bytes of noise between two frames read as a chunk lost across the
  // boundary, and no frame format carries a counter or fixed bytes that would tell them apart), an
  // overrun, a frame in doubt. Two limits no reader can see past. A loss of a whole number of
  // frames' bytes that leaves no gap at all (frames lost whole, or the same count of bytes taken
  // from inside a frame, which joins its head to the tail of a later one) is not seen by the bytes.
  // Noise of a whole number of frames' bytes between two frames leaves the very bytes of as many
  // frames garbled in place: it reads as exact, a frame more for each frame's worth of noise than
  // the one frame it took (the frame before it, put in doubt): one frame's worth counts 2, two
  // frames' worth 3. A test that counts frames as time passes only an exact count as time.
  bool countExact = false;
  bool countKnown() const { return !overrun; }
  // Whether a frame was lost at all: a gap of a few noise bytes that lost none changes nothing.
  bool lostAny() const { return overrun || lostFrames > 0; }
};

// What a gap lost, in words for a log line.
std::string describe(const StreamGap& gap);

// The gap the frame reader has open: what it found since the last frame it handed over, counted as
// it is found, and handed over as a StreamGap before the next frame. Beside it the counts of the
// reader's whole life. Belongs to one FrameReader.
class GapTally {
 public:
  void setFrameBytes(size_t frameBytes) { frameBytes_ = frameBytes; }
  // Whether the line rests between frames (the mat, the photocells): there a burst of strays longer
  // than noise is a frame lost.
  void setEventLine(bool events) { eventLine_ = events; }
  // On an event line, the most stray bytes between two rests that are noise and lose nothing; a
  // burst of more counts at least one frame lost.
  static constexpr uint64_t kMostNoiseBytes = 5;
  bool open() const { return open_; }
  // Strays were found since the last rest of the line: whether they lost a frame is not known yet.
  bool burstOpen() const { return openStrays_ > 0; }
  bool inDoubt() const { return gap_.previousInDoubt; }

  // Bytes where a frame should have started: noise, counted to the nearest frame, or after
  // remainsFollow() what is left of frames lost, each started frame's worth counted.
  void strays(uint64_t bytes);
  // The line rested where the reading stands (frame_reader.h says how a rest is seen): the strays
  // found since the last count are counted as they stand, and those that come after the rest are a
  // burst of their own, noise unless the reading says otherwise. A unit sends a frame in one go, so
  // the rests fall between frames: bursts of one to five bytes each lose nothing, however many there
  // are, and on an event line a longer burst counts at least a frame. Should a rest ever fall inside
  // a frame that lost its head (a transport that paused mid-frame), each part longer than five bytes
  // still counts a frame (a frame's worth of strays may then count two); only parts of five bytes or
  // fewer go unseen. Returns whether, on an event line, the gap now counts at least a frame lost: the
  // loss is known and nothing that follows changes it, so the reader hands the gap over at this rest.
  bool lineRested();
  // The strays from here on are what is left of a frame lost (a start found again among data bytes).
  void remainsFollow();
  // A frame the line cut short: its `bytes` up to the frame that began inside it.
  void cutShort(uint64_t bytes);
  // A whole frame of a line that is never idle followed by strays: not handed over; the strays after
  // it are what is left of the next frame.
  void doubtful();
  // The frame handed over before the gap may be two halves: the strays after it are what is left of
  // the next frame.
  void previousInDoubt();
  // The receive buffer overflowed here, maybe cutting a frame in two (`frameCut`, counted as cut
  // short): how much went is not known.
  void overrun(bool frameCut);

  // The gap, handed over; a new one starts. Valid until the next call.
  const StreamGap& handOver();
  // The bytes of the open gap were forgotten with the reader's.
  void forget();

  uint64_t droppedBytes() const { return dropped_; }
  uint64_t damagedFrames() const { return damaged_; }
  uint64_t doubtfulFrames() const { return doubtful_; }

 private:
  // Counts the strays found since the last doubtful frame (or the gap's start) as frames.
  void countStrays();

  uint64_t frameBytes_ = 1;
  bool eventLine_ = false;
  StreamGap gap_;
  StreamGap handedOver_;
  bool open_ = false;
  // Strays found since the last doubtful frame, those already counted as frames, and whether they
  // are what is left of a frame lost rather than noise.
  uint64_t openStrays_ = 0;
  uint64_t strayFrames_ = 0;
  bool straysAreRemains_ = false;
  // Every byte of the gap that made no frame handed over: the strays, the frames cut short and the
  // doubtful frames.
  uint64_t bytes_ = 0;
  uint64_t dropped_ = 0;
  uint64_t damaged_ = 0;
  uint64_t doubtful_ = 0;
};

}  // namespace kinovar
