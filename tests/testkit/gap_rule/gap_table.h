// One table of the ways a line loses bytes, played into every live test family (the gap rule of
// src/testkit/README.md, "Stream gaps").
//
// A family gives a clean session (its frames in order, when the unit sends each, and where its
// items lie: repetitions, jumps, runs, climbs, trials) and a way to play a byte stream through its
// reader and logic. The table damages the session with every shape, at the start, in the middle and
// at the end of an item (an item's first and last frames are its edges: a foot's, a passage, a
// landing, a touch), with losses longer than a frame inside an item and across its edges, with a
// gap over the whole of the session's shortest item (each family's session holds one as short as
// the project's own scripts' shortest contact or movement), and on a line that rests between
// events with noise after every event whose stamp holds 0xE9; it plays each as the bytes reach the
// port (in odd chunks with ticks that bring nothing between them, and at the unit's own pace ticked
// as the window's timer ticks), and holds what came out against the clean play:
// - nothing lost (noise between two events, also noise that holds the sync byte): the same
//   figures, nothing said; unless the noise may be the rest of a frame that began at an 0xE9 inside
//   the event before it, which the bytes cannot tell from a loss (held as a loss told);
// - a loss the bytes tell: every figure is one of the clean play's (none spans the gap, a time
//   counted in frames is held to half a frame), what is missing was said once in the status line,
//   a recording keeps its sample count or ends and says so;
// - a loss without a trace (frames lost whole, or as many frames' bytes taken from inside a frame,
//   or a short chunk on an event stream): held the same way only by a family whose own sequence
//   sees it (a release after a release); for the others the play has only to go on.
// A window row plays one damaged unitsim script through the family's window at the unit's own
// pace, ticked as the window's timer ticks, and holds the same.
#pragma once
#include <QString>

#include <cstdint>
#include <functional>
#include <ostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "link/frame_reader.h"
#include "support/unit_frames.h"

namespace kinovar::gap_rule {

using Bytes = std::vector<uint8_t>;

enum class Shape {
  CutInside,      // a frame loses its second half
  LostWhole,      // frames lost whole, sync byte and all
  ChunkAcross,    // bytes lost from a place in a frame (Hit::from; none: across the boundary after it)
  ChunkCentred,   // bytes lost centred on a frame's middle: longer than a frame, inside an item or
                  // across its edge
  Noise,          // noise bytes just before a frame, arriving with it (an event stream: the line
                  // rests between events)
  NoiseAtRest,    // noise bytes after a frame, once the line has rested (an event stream)
  NoiseBursts,    // bursts of noise bytes between two frames, the line resting around each (an
                  // event stream; seen as bursts only at the unit's own pace)
  Garbled,        // noise in place of the next frame's first bytes, its sync byte among them (a
                  // continuous stream: the line never rests, so its noise garbles what it carries)
  FramesGarbled,  // frames from this one on garbled whole, no sync byte left: a loss the bytes count
  Overrun,        // the receive buffer overflowed: bytes dropped from inside a frame on
};

struct GapShape {
  std::string name;
  Shape shape = Shape::CutInside;
  size_t amount = 0;  // LostWhole and FramesGarbled: frames; the chunks and the noise: bytes
  bool holdsSync = false;  // Noise, Garbled: the noise holds the sync byte 0xE9
  size_t bursts = 0;       // NoiseBursts: how many, each of `amount` bytes
  bool isNoise() const { return shape == Shape::Noise || shape == Shape::NoiseAtRest || shape == Shape::NoiseBursts; }
};

// The table, for frames of `frameBytes` bytes on a stream of `stream`'s kind: the chunks lost
// across a boundary are shorter than a frame, the centred ones 1.3, 2.5, 8.3 and 20.3 frames' bytes
// long. Noise between two frames is a shape of event streams only: on a continuous stream the
// reader reads stray bytes after a frame as bytes lost there (docs/unit-link.md, "Lost frames"),
// and a line that never rests has no pause for noise to fall into: its noise garbles what it
// carries. For the same reason noise over a frame's start holds no 0xE9 there: with one it leaves
// the bytes of a chunk lost across a boundary and a frame that lost a byte.
std::vector<GapShape> gapShapes(size_t frameBytes, StreamKind stream);

// How the bytes reach the family's reader, tick by tick.
struct Pace {
  std::string id;  // a test name's part: letters and digits
  std::string name;
  std::vector<size_t> chunks{};  // bytes a tick, in turn; none: at the unit's own pace
  int emptyEvery = 0;            // a tick that brings nothing after every this many chunks
};
// Odd chunks (a byte up to several frames) with a tick that brings nothing after every second one,
// and the unit's own pace (each byte when the unit sends it, a tick every window tick).
std::vector<Pace> paces();
inline void PrintTo(const Pace& pace, std::ostream* os) { *os << pace.id; }

enum class Where { Start, Middle, End };
const char* whereName(Where where);

// The frames of one item, both included.
struct Item {
  size_t first = 0;
  size_t last = 0;
};

struct Session {
  FrameRule rule;             // the family's row of link/frame_rules.h
  std::vector<Bytes> frames;  // each whole, sync byte first
  std::vector<Item> items;    // in order; the table damages the one in the middle, and the shortest
  // When the unit sends each frame, s: an event stream's own times (one a frame); none: a frame
  // every 1 / rate s.
  std::vector<double> sentAt{};
  double rate = 100;
  double tickSeconds = 0.05;  // the window's timer (TestWindowSpec::tickHundredths)
  double sentAtOf(size_t frame) const { return frame < sentAt.size() ? sentAt[frame] : double(frame) / rate; }
};

// A figure the family listed or stored. The label says what it is without its place in a list
// ("contact time", "run 30 m"), so a figure is found again whatever was dropped before it.
struct Figure {
  std::string label;
  double value = 0;
};

// What a play listed, stored and said. Figures are those of the items (a summary over all items
// changes with what was dropped and is left out).
struct Outcome {
  std::vector<Figure> figures;
  int dropsSaid = 0;  // times a status line said what a gap dropped (trials::gapDropText)
  int boxes = 0;      // message boxes opened on the way: a gap opens none
  std::optional<uint64_t> samples;  // a recording: the samples it stored
  bool recordingEnded = false;      // a recording that ended at a gap (and said so)
  // A window's road: what its reader found amiss on the line (stray bytes, frames cut short or
  // in doubt), so a play shows that its fault reached the window.
  uint64_t bytesAmiss = 0;
};

// What the bytes of a damaged stream tell, read through the family's frame rule.
enum class Loss { None, Told, Traceless };

// A session's bytes as they reach the port, damaged or not.
struct Damaged {
  Bytes bytes;
  std::vector<size_t> overruns;  // the offsets in `bytes` after which the receive buffer dropped bytes
  std::vector<double> times;     // when each byte reaches the port, s
  double tickSeconds = 0.05;     // the session's window tick
};

struct Family {
  std::string name;
  Session session;
  // Reads the stream to its end through the family's reader and logic (feed() below), every
  // reader starting on a rule of no family (unpinnedRule()): it must pin its family's own.
  std::function<Outcome(const Damaged& line, const Pace& pace)> play;
  double tolerance = 1e-6;  // how far a figure may lie from the clean one (rounding; half a frame)
  // Whether the family's own sequence sees a loss the bytes do not tell (a release after a release).
  bool seesTracelessLoss = false;
  // A sequence that alternates two events (a take-off, a landing) sees an odd number of them lost
  // whole, never an even number: that leaves it alternating.
  bool alternates = false;
  bool sees(const GapShape& shape) const {
    return seesTracelessLoss && !(alternates && shape.shape == Shape::LostWhole && shape.amount % 2 == 0);
  }
};

struct Hit {
  GapShape shape;
  size_t frame = 0;  // the frame it hits (its own bytes, or the boundary after it)
  // ChunkAcross: where in the frame the loss begins (none: half the chunk before its end).
  std::optional<size_t> from{};
};

// One damaged play of the table: what it is, and its hits.
struct Play {
  std::string name;
  std::vector<Hit> hits;
};

Bytes joined(const std::vector<Bytes>& frames);
// The session's clean line.
Damaged clean(const Session& session);
// The session with every hit (on frames far enough apart that their bytes do not meet).
Damaged damage(const Session& session, const std::vector<Hit>& hits);
// The frame the shape hits for an item of the session.
size_t frameOf(const Item& item, Where where);
// The first and the last frame whose bytes the hit takes or garbles (a noise: the frame before it).
std::pair<size_t, size_t> framesTouched(const Session& session, const Hit& hit);
// Whether the hit lies within the session with a frame before and after what it damages: a gap is
// handed over before the frame after it, so one that takes the session's end is told to nobody.
bool withinSession(const Session& session, const Hit& hit);
// The frames whose payload holds 0xE9 (on an event line: a stamp that holds it).
std::vector<size_t> framesHoldingSync(const Session& session);
// Every play of the table for the session: each shape at the start, in the middle and at the end of
// its middle item; a gap over the whole of its shortest item, its frames garbled and its bytes lost;
// on an event line, noise of 1 to 5 bytes at rest after frames holding 0xE9, and many bursts of a
// few noise bytes in the session's longest pause, a tick that reads nothing between each two, where
// the pause holds half a frame's bytes or more in such bursts.
std::vector<Play> tablePlays(const Session& session);
// What the damaged stream's bytes tell, read through `rule`: noise without 0xE9 loses nothing
// (None, whatever the reader makes of it); else Told when the reader hands over a gap that lost
// frames, and Traceless when it does not.
Loss lossTold(const FrameRule& rule, const Damaged& damaged, const GapShape& shape);
// Whether noise of `bytes` after `frame` on an event line may be the rest of a frame that began at
// an 0xE9 inside it (one followed by what begins an event, no further from the frame's end than
// the noise is long): the bytes cannot tell the two apart (docs/unit-link.md, "Lost frames"), so
// the family may drop what that frame did, and must say so.
bool noiseMayBeARest(const Session& session, size_t frame, size_t bytes);
// What a hit's bytes tell: lossTold, with noise that may be a frame's rest told as a loss.
Loss lossOf(const Session& session, const Hit& hit);

// A rule no family reads by, which every play's reader starts on.
FrameRule unpinnedRule();

// Plays a line into a family's reader as the port hands it over at `pace` (the overruns marked
// where they stand), `tick()` after each chunk and each empty tick, then ticks until one reads no
// frame and two more that bring nothing (the line is quiet).
void feed(const Damaged& line, const Pace& pace, QueuedBytes& source, const std::function<int()>& tick);

// The figures of `part` that are not among `whole` within `tolerance`, each matched once.
std::vector<Figure> strangers(const std::vector<Figure>& part, const std::vector<Figure>& whole, double tolerance);

// The gap rule for one damaged play against the clean one; failures name `what`.
void expectGapRuleKept(const std::string& what, const Outcome& clean, const Outcome& damaged, Loss loss,
                       double tolerance, bool seesTracelessLoss);

// The logic rows of every family, by the files that make them; a row's session is made in the test.
struct FamilyMaker {
  std::string name;  // a test name: letters and digits
  std::function<Family()> make;
};
inline void PrintTo(const FamilyMaker& maker, std::ostream* os) { *os << maker.name; }
std::vector<FamilyMaker> jumpLoadFamilies();
std::vector<FamilyMaker> multichannelFamilies();
std::vector<FamilyMaker> sprintRunFamilies();   // the sprint and the running analysis
std::vector<FamilyMaker> timedFieldFamilies();  // the stair, the flywheel and the tapping test
std::vector<FamilyMaker> allFamilies();
// A row of the table read by `rule`, its figures held to within `tolerance`; its session and play
// are the caller's.
Family rowOf(std::string name, FrameRule rule, double tolerance);

// An event's stamp on the unit's clock (the USB unit's 14400 ticks a second, the serial unit's
// 153600), and a time near `seconds` whose stamp holds 0xE9 in its lowest byte: a session's events
// at such times are read as frames that hold the sync byte (about one event in 85 on the line).
uint32_t stampOf(double seconds, bool serial);
double withSyncInStamp(double seconds, bool serial);

// The notice of trials/gap_drop.h that `text` (a status line's) begins with, in any language the
// test has loaded (the English catalogue key when none is), perhaps followed by what arms the
// family again; empty when it begins with none.
QString gapDropNoticeOf(const QString& text);
inline bool isGapDropNotice(const QString& text) { return !gapDropNoticeOf(text).isEmpty(); }

}  // namespace kinovar::gap_rule
