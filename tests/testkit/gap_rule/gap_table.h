// One table of the ways a line loses bytes, played into every live test family (the gap rule of
// src/testkit/README.md, "Stream gaps").
//
// A family gives a clean session (its frames in order, and where its items lie: repetitions,
// jumps, runs, climbs, trials) and a way to play a byte stream through its reader and logic. The
// table damages the session with every shape, at the start, in the middle and at the end of an
// item, plays it, and holds what came out against the clean play:
// - nothing lost (noise between two events): the same figures, nothing said;
// - a loss the bytes tell: every figure is one of the clean play's (none spans the gap), what is
//   missing was said once in the status line, a recording keeps its sample count or ends and says so;
// - a loss without a trace (frames lost whole, or a short chunk on an event stream): held the same
//   way only by a family whose own sequence sees it (a release after a release); for the others the
//   play has only to go on.
// A window row plays one damaged unitsim script through the family's window and holds the same.
#pragma once
#include <QString>

#include <cstdint>
#include <functional>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "link/frame_reader.h"
#include "support/unit_frames.h"

namespace kinovar::gap_rule {

using Bytes = std::vector<uint8_t>;

enum class Shape {
  CutInside,    // a frame loses its second half
  LostWhole,    // frames lost whole, sync byte and all
  ChunkAcross,  // bytes lost across a frame boundary, with the next frame's sync byte
  Noise,        // noise bytes between two frames (an event stream: the line rests between them)
  Garbled,      // noise in place of the next frame's first bytes, its sync byte among them (a
                // continuous stream: the line never rests, so its noise garbles what it carries)
  Overrun,      // the receive buffer overflowed: bytes dropped from inside a frame on
};

struct GapShape {
  std::string name;
  Shape shape = Shape::CutInside;
  size_t amount = 0;  // LostWhole: frames; ChunkAcross, Noise and Garbled: bytes
};

// The table, for frames of `frameBytes` bytes (a chunk is shorter than a frame) on a stream of
// `stream`'s kind. Noise between two frames is a shape of event streams only: on a continuous
// stream the reader reads stray bytes after a frame as bytes lost there (docs/unit-link.md, "Lost
// frames"), so bytes added between two frames would be counted as a frame that never was.
std::vector<GapShape> gapShapes(size_t frameBytes, StreamKind stream);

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
  std::vector<Item> items;    // in order; the table damages the one in the middle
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
};

// What the bytes of a damaged stream tell, read through the family's frame rule.
enum class Loss { None, Told, Traceless };

struct Family {
  std::string name;
  Session session;
  // Reads the stream to its end through the family's reader and logic (feed() below). `overruns`:
  // the offsets in `bytes` after which the receive buffer dropped bytes.
  std::function<Outcome(const Bytes& bytes, const std::vector<size_t>& overruns)> play;
  double tolerance = 1e-6;  // how far a figure may lie from the clean one (rounding)
  // Whether the family's own sequence sees a loss the bytes do not tell (a release after a release).
  bool seesTracelessLoss = false;
  // A sequence that alternates two events (a take-off, a landing) sees an odd number of them lost
  // whole, never an even number: that leaves it alternating.
  bool alternates = false;
  bool sees(const GapShape& shape) const {
    return seesTracelessLoss && !(alternates && shape.shape == Shape::LostWhole && shape.amount % 2 == 0);
  }
};

struct Damaged {
  Bytes bytes;
  std::vector<size_t> overruns;
};

struct Hit {
  GapShape shape;
  size_t frame = 0;  // the frame it hits (its own bytes, or the boundary after it)
};

Bytes joined(const std::vector<Bytes>& frames);
// The session with every hit (on different frames, at least three apart).
Damaged damage(const Session& session, const std::vector<Hit>& hits);
// The frame the shape hits for an item of the session.
size_t frameOf(const Item& item, Where where);
// What the damaged stream's bytes tell through `rule`: Told when the reader hands over a gap that
// lost frames, else None for noise and Traceless for the other shapes.
Loss lossTold(const FrameRule& rule, const Damaged& damaged, const GapShape& shape);

// Plays a stream into a family's reader as the port hands it over: `perTick` bytes a tick (the
// overruns marked where they stand), `tick()` after each, then ticks until one reads no frame.
void feed(const Bytes& bytes, const std::vector<size_t>& overruns, size_t perTick, QueuedBytes& source,
          const std::function<int()>& tick);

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
std::vector<FamilyMaker> fieldFamilies();

// Whether `text` (a status line's) is one of the notices of trials/gap_drop.h, in any language the
// test has loaded (the English catalogue key when none is).
bool isGapDropNotice(const QString& text);

}  // namespace kinovar::gap_rule
