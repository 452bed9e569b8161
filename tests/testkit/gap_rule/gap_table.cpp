#include "gap_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "platform/prompt.h"
#include "trials/gap_drop.h"

namespace kinovar::gap_rule {

std::vector<GapShape> gapShapes(size_t frameBytes, StreamKind stream) {
  std::vector<GapShape> shapes = {
      {"a frame cut inside", Shape::CutInside},
      {"one frame lost whole", Shape::LostWhole, 1},
      {"two frames lost whole", Shape::LostWhole, 2},
  };
  for (size_t bytes : {5, 10, 16, 24, 30})
    if (bytes < frameBytes)
      shapes.push_back({std::to_string(bytes) + " bytes lost across a frame boundary", Shape::ChunkAcross, bytes});
  for (const char* frames : {"1.3", "2.5", "8.3", "20.3"})
    shapes.push_back({std::string(frames) + " frames' bytes lost", Shape::ChunkCentred,
                      size_t(std::lround(std::stod(frames) * double(frameBytes)))});
  if (stream == StreamKind::Events) {
    shapes.push_back({"3 noise bytes before a frame", Shape::Noise, 3});
    shapes.push_back({"3 noise bytes holding the sync byte before a frame", Shape::Noise, 3, true});
  } else {
    shapes.push_back({"3 noise bytes over a frame's start", Shape::Garbled, 3});
  }
  for (size_t frames : {1, 2, 8, 30})
    shapes.push_back({std::to_string(frames) + " frame(s) garbled", Shape::FramesGarbled, frames});
  shapes.push_back({"an overrun", Shape::Overrun});
  return shapes;
}

std::vector<Pace> paces() {
  return {{"OddChunks", "in odd chunks, a quiet tick after every second", {1, 7, 23, 64, 3, 151, 19, 40, 2, 300}, 2},
          {"UnitPace", "at the unit's own pace", {}, 0}};
}

const char* whereName(Where where) {
  switch (where) {
    case Where::Start: return "start";
    case Where::Middle: return "middle";
    case Where::End: return "end";
  }
  return "";
}

Bytes joined(const std::vector<Bytes>& frames) {
  Bytes all;
  for (const Bytes& f : frames) all.insert(all.end(), f.begin(), f.end());
  return all;
}

size_t frameOf(const Item& item, Where where) {
  switch (where) {
    case Where::Start: return item.first;
    case Where::Middle: return (item.first + item.last) / 2;
    case Where::End: return item.last;
  }
  return item.first;
}

namespace {

// Where each frame's bytes begin in the session's line, and where the line ends.
std::vector<size_t> offsetsOf(const Session& session) {
  std::vector<size_t> offset(session.frames.size() + 1, 0);
  for (size_t i = 0; i < session.frames.size(); ++i) offset[i + 1] = offset[i] + session.frames[i].size();
  return offset;
}

// The bytes [begin, end) of the clean line a hit takes or garbles (none for noise: empty at its place).
std::pair<size_t, size_t> bytesTouched(const std::vector<size_t>& offset, const Hit& hit) {
  const size_t frames = offset.size() - 1;
  const size_t at = std::min(hit.frame, frames - 1);
  const size_t begin = offset[at], end = offset[at + 1], size = end - begin;
  const size_t amount = hit.shape.amount;
  switch (hit.shape.shape) {
    case Shape::CutInside: return {begin + size / 2, end};
    case Shape::LostWhole:
    case Shape::FramesGarbled: return {begin, offset[std::min(at + amount, frames)]};
    case Shape::ChunkAcross: {
      const size_t from = hit.from ? begin + *hit.from : end - std::min(end, amount / 2);
      return {from, from + amount};
    }
    case Shape::ChunkCentred: {
      const size_t middle = begin + size / 2;
      const size_t from = middle - std::min(middle, amount / 2);
      return {from, from + amount};
    }
    case Shape::Noise: return {begin, begin};
    case Shape::NoiseAtRest:
    case Shape::NoiseBursts: return {end, end};
    case Shape::Garbled: return {end, end + amount};
    case Shape::Overrun: return {begin + size / 2, offset[std::min(at + 2, frames - 1)] + size / 2};
  }
  return {begin, end};
}

size_t frameAtByte(const std::vector<size_t>& offset, size_t byte) {
  const auto next = std::upper_bound(offset.begin(), offset.end(), byte);
  return size_t(std::max<std::ptrdiff_t>(0, next - offset.begin() - 1));
}

}  // namespace

std::pair<size_t, size_t> framesTouched(const Session& session, const Hit& hit) {
  const std::vector<size_t> offset = offsetsOf(session);
  const auto [begin, end] = bytesTouched(offset, hit);
  if (begin == end) {  // noise: between the frame before it and the one after
    const size_t after = frameAtByte(offset, begin);
    return {after > 0 ? after - 1 : 0, after};
  }
  return {frameAtByte(offset, begin), frameAtByte(offset, end - 1)};
}

bool withinSession(const Session& session, const Hit& hit) {
  const std::vector<size_t> offset = offsetsOf(session);
  const auto [begin, end] = bytesTouched(offset, hit);
  // Bytes of a whole frame before the damage, and of a whole frame after it.
  return begin >= offset[1] && end + (offset[1] - offset[0]) <= offset.back() - 1 &&
         frameAtByte(offset, end) + 1 < session.frames.size();
}

std::vector<size_t> framesHoldingSync(const Session& session) {
  std::vector<size_t> holding;
  for (size_t i = 0; i < session.frames.size(); ++i)
    if (std::find(session.frames[i].begin() + 1, session.frames[i].end(), kUnitSyncByte) != session.frames[i].end())
      holding.push_back(i);
  return holding;
}

std::vector<Play> tablePlays(const Session& session) {
  std::vector<Play> plays;
  const size_t frameBytes = payloadSize(session.rule.format) + 1;
  const Item& middle = session.items[session.items.size() / 2];
  for (const GapShape& shape : gapShapes(frameBytes, session.rule.stream)) {
    for (const Where where : {Where::Start, Where::Middle, Where::End}) {
      const Hit hit{shape, frameOf(middle, where)};
      if (withinSession(session, hit)) plays.push_back({shape.name + " at the " + whereName(where) + " of an item", {hit}});
    }
  }
  // The shortest item with a frame before it and after it, hidden whole: its frames and one on
  // either side garbled (a loss the bytes count), and its bytes lost from the middle of the frame
  // before it to the middle of the frame after it.
  const Item* shortest = nullptr;
  for (const Item& item : session.items)
    if (item.first > 1 && item.last + 2 < session.frames.size() &&
        (!shortest || item.last - item.first < shortest->last - shortest->first))
      shortest = &item;
  if (shortest) {
    const size_t frames = shortest->last - shortest->first + 3;
    const std::string item = "the shortest item (" + std::to_string(shortest->last - shortest->first + 1) + " frames)";
    plays.push_back({"the frames of " + item + " and one either side garbled",
                     {{{"frames garbled", Shape::FramesGarbled, frames}, shortest->first - 1}}});
    const std::vector<size_t> offset = offsetsOf(session);
    const size_t from = offset[shortest->first - 1] + frameBytes / 2;
    const size_t to = offset[shortest->last + 1] + frameBytes / 2 + 3;  // not a whole number of frames
    plays.push_back({"the bytes of " + item + " lost from inside the frames either side",
                     {{{"bytes lost", Shape::ChunkAcross, to - from}, shortest->first - 1, frameBytes / 2}}});
  }
  // On a line that rests between events, noise after an event that holds 0xE9 (its stamp), once
  // the line has rested: the first, middle and last such event of the session.
  if (session.rule.stream == StreamKind::Events) {
    const std::vector<size_t> holding = framesHoldingSync(session);
    std::vector<size_t> chosen;
    if (!holding.empty()) chosen = {holding.front(), holding[holding.size() / 2], holding.back()};
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    for (const size_t frame : chosen)
      for (size_t bytes = 1; bytes <= 5; ++bytes) {
        const Hit hit{{std::to_string(bytes) + " noise bytes at rest", Shape::NoiseAtRest, bytes}, frame};
        if (withinSession(session, hit))
          plays.push_back({hit.shape.name + " after frame " + std::to_string(frame) + ", which holds 0xE9", {hit}});
      }
  }
  // Bursts of a few noise bytes in the session's longest pause between two events, two ticks or
  // more apart, as many as fit up to twelve: together more than half a frame's bytes, which a
  // count that ran across the rests would take for a frame lost.
  if (session.rule.stream == StreamKind::Events && session.frames.size() > 2) {
    size_t longest = 1;
    for (size_t i = 1; i + 2 < session.frames.size(); ++i)
      if (session.sentAtOf(i + 1) - session.sentAtOf(i) > session.sentAtOf(longest + 1) - session.sentAtOf(longest))
        longest = i;
    const double pause = session.sentAtOf(longest + 1) - session.sentAtOf(longest);
    const size_t fit = size_t(std::max(0.0, pause / (2 * session.tickSeconds) - 1));
    for (const size_t bytes : {1, 3, 5}) {
      const size_t bursts = std::min<size_t>(12, fit);
      const Hit hit{{std::to_string(bursts) + " bursts of " + std::to_string(bytes) + " noise bytes across rests",
                     Shape::NoiseBursts, bytes, false, bursts},
                    longest};
      if (bursts * bytes * 2 >= frameBytes && withinSession(session, hit))
        plays.push_back({hit.shape.name + " after frame " + std::to_string(longest), {hit}});
    }
  }
  return plays;
}

uint32_t stampOf(double seconds, bool serial) { return uint32_t(std::lround(seconds * (serial ? 153600.0 : 14400.0))); }

double withSyncInStamp(double seconds, bool serial) {
  const double ticks = serial ? 153600.0 : 14400.0;
  const uint32_t stamp = stampOf(seconds, serial);
  const uint32_t held = (stamp & ~uint32_t(0xFF)) | kUnitSyncByte;
  return double(held) / ticks;
}

namespace {

// How long the line takes for a byte: the serial unit's 115200 baud, a USB unit's bulk transfers.
double byteSeconds(const FrameRule& rule) { return rule.format == FrameFormat::Com ? 10.0 / 115200 : 1.0 / 500000; }

// Noise of `count` bytes, with or without the sync byte.
Bytes noise(size_t count, bool holdsSync) {
  static const Bytes plain = {0x11, 0x33, 0x55, 0x77, 0x22};
  static const Bytes withSync = {0x11, kUnitSyncByte, 0x33, 0x55, 0x77};
  Bytes n;
  for (size_t i = 0; i < count; ++i) n.push_back((holdsSync ? withSync : plain)[i % 5]);
  return n;
}

}  // namespace

Damaged clean(const Session& session) {
  Damaged d{joined(session.frames), {}, {}, session.tickSeconds};
  const double perByte = byteSeconds(session.rule);
  for (size_t i = 0; i < session.frames.size(); ++i)
    for (size_t j = 0; j < session.frames[i].size(); ++j) d.times.push_back(session.sentAtOf(i) + double(j) * perByte);
  return d;
}

Damaged damage(const Session& session, const std::vector<Hit>& hits) {
  const std::vector<size_t> offset = offsetsOf(session);
  Damaged d = clean(session);
  std::vector<Hit> order = hits;
  // From the last hit back, so the offsets of the earlier ones stay true.
  std::sort(order.begin(), order.end(), [&](const Hit& a, const Hit& b) {
    return bytesTouched(offset, a).first > bytesTouched(offset, b).first;
  });
  const auto erase = [&](size_t from, size_t to) {
    to = std::min(to, d.bytes.size());
    from = std::min(from, to);
    d.bytes.erase(d.bytes.begin() + std::ptrdiff_t(from), d.bytes.begin() + std::ptrdiff_t(to));
    d.times.erase(d.times.begin() + std::ptrdiff_t(from), d.times.begin() + std::ptrdiff_t(to));
  };
  // Noise reaches the port at `time` (with the byte it stands before, or once the line has rested).
  const auto insert = [&](size_t at, const Bytes& bytes, std::optional<double> time = {}) {
    at = std::min(at, d.bytes.size());
    const double when = time ? *time : d.times.empty() ? 0 : d.times[std::min(at, d.times.size() - 1)];
    d.bytes.insert(d.bytes.begin() + std::ptrdiff_t(at), bytes.begin(), bytes.end());
    d.times.insert(d.times.begin() + std::ptrdiff_t(at), bytes.size(), when);
  };
  for (const Hit& hit : order) {
    const size_t at = std::min(hit.frame, session.frames.size() - 1);
    const auto [begin, end] = bytesTouched(offset, hit);
    const size_t before = d.bytes.size();
    std::optional<size_t> overrunAt;
    switch (hit.shape.shape) {
      case Shape::CutInside:
      case Shape::LostWhole:
      case Shape::ChunkAcross:
      case Shape::ChunkCentred: erase(begin, end); break;
      case Shape::Noise: insert(begin, noise(hit.shape.amount, hit.shape.holdsSync)); break;
      case Shape::NoiseAtRest: {
        // Once the line has rested after the frame: a tenth of a second after it, or half way to
        // the next frame when that comes sooner.
        const double sent = session.sentAtOf(at);
        const double next = at + 1 < session.frames.size() ? session.sentAtOf(at + 1) : sent + 1;
        insert(begin, noise(hit.shape.amount, hit.shape.holdsSync), sent + std::min(0.1, (next - sent) / 2));
        break;
      }
      case Shape::NoiseBursts: {
        // Spread over the pause to the next frame, so the window's ticks between them read nothing.
        const double sent = session.sentAtOf(at);
        const double spacing = (session.sentAtOf(at + 1) - sent) / double(hit.shape.bursts + 1);
        for (size_t k = 0; k < hit.shape.bursts; ++k)
          insert(begin + k * hit.shape.amount, noise(hit.shape.amount, false), sent + double(k + 1) * spacing);
        break;
      }
      case Shape::Garbled:
        erase(begin, end);
        insert(begin, noise(hit.shape.amount, hit.shape.holdsSync));
        break;
      case Shape::FramesGarbled:
        for (size_t i = begin; i < end; ++i) d.bytes[i] = uint8_t(0x21 + (i * 7) % 90);  // never the sync byte
        break;
      case Shape::Overrun:
        // The port dropped the bytes from the middle of this frame to the middle of the one after next.
        erase(begin, end);
        overrunAt = begin;
        break;
    }
    // The overruns placed so far lie after this hit: they move with its bytes.
    for (size_t& o : d.overruns) o = o + d.bytes.size() - before;
    if (overrunAt) d.overruns.push_back(*overrunAt);
  }
  std::sort(d.overruns.begin(), d.overruns.end());
  return d;
}

FrameRule unpinnedRule() { return {FrameFormat::F, 7, 3, StreamKind::Events}; }

void feed(const Damaged& line, const Pace& pace, QueuedBytes& source, const std::function<int()>& tick) {
  const Bytes& bytes = line.bytes;
  size_t next = 0;
  size_t at = 0;
  const auto markOverruns = [&] {
    for (; next < line.overruns.size() && line.overruns[next] <= at; ++next) source.markOverrun();
  };
  // The bytes up to `end` reach the port, each overrun where it stands.
  const auto arrive = [&](size_t end) {
    while (at < end) {
      markOverruns();
      const size_t stop = next < line.overruns.size() ? std::clamp(line.overruns[next], at, end) : end;
      if (stop == at) continue;
      source.add(std::span(bytes).subspan(at, stop - at));
      at = stop;
    }
    markOverruns();
  };
  if (pace.chunks.empty()) {
    for (size_t k = 1; at < bytes.size(); ++k) {
      const double now = double(k) * line.tickSeconds;
      size_t end = at;
      while (end < bytes.size() && line.times[end] <= now) ++end;
      arrive(end);
      tick();
    }
  } else {
    for (size_t k = 0; at < bytes.size(); ++k) {
      arrive(std::min(bytes.size(), at + pace.chunks[k % pace.chunks.size()]));
      tick();
      if (pace.emptyEvery > 0 && (k + 1) % size_t(pace.emptyEvery) == 0) tick();
    }
  }
  for (; next < line.overruns.size(); ++next) source.markOverrun();
  for (int quiet = 0; quiet < 1000 && tick() > 0; ++quiet) {
  }
  tick();  // a tick that brings nothing: the line is quiet, the last frame is judged
  tick();
}

Loss lossTold(const FrameRule& rule, const Damaged& damaged, const GapShape& shape) {
  if (shape.isNoise() && !shape.holdsSync) return Loss::None;
  QueuedBytes source;
  FrameReader reader(rule, source);
  bool told = false;
  reader.watchGaps([&](const StreamGap& gap) { told = told || gap.lostAny(); });
  feed(damaged, {"Whole", "whole", {4096}, 0}, source, [&] { return reader.tick([](auto) {}).frames; });
  if (told) return Loss::Told;
  return shape.isNoise() ? Loss::None : Loss::Traceless;
}

bool noiseMayBeARest(const Session& session, size_t frame, size_t bytes) {
  if (session.rule.stream != StreamKind::Events || frame >= session.frames.size()) return false;
  const Bytes& f = session.frames[frame];
  const FrameStart start = eventStartOf(session.rule.format);
  for (size_t j = 1; j < f.size(); ++j)
    if (f[j] == kUnitSyncByte && bytes <= j && mayBeginFrame(start, std::span(f).subspan(j))) return true;
  return false;
}

Loss lossOf(const Session& session, const Hit& hit) {
  const size_t before = hit.shape.shape == Shape::Noise ? hit.frame - std::min<size_t>(hit.frame, 1) : hit.frame;
  if (hit.shape.isNoise() && noiseMayBeARest(session, before, hit.shape.amount)) return Loss::Told;
  return lossTold(session.rule, damage(session, {hit}), hit.shape);
}

namespace {

std::string list(const std::vector<Figure>& figures) {
  std::string text;
  for (const Figure& f : figures) text += "  " + f.label + " " + std::to_string(f.value) + "\n";
  return text;
}

}  // namespace

std::vector<Figure> strangers(const std::vector<Figure>& part, const std::vector<Figure>& whole, double tolerance) {
  std::vector<bool> used(whole.size(), false);
  std::vector<Figure> left;
  for (const Figure& f : part) {
    bool found = false;
    for (size_t i = 0; i < whole.size() && !found; ++i) {
      if (used[i] || whole[i].label != f.label || std::abs(whole[i].value - f.value) > tolerance) continue;
      used[i] = found = true;
    }
    if (!found) left.push_back(f);
  }
  return left;
}

Family rowOf(std::string name, FrameRule rule, double tolerance) {
  Family f;
  f.name = std::move(name);
  f.session.rule = rule;
  f.tolerance = tolerance;
  return f;
}

std::vector<FamilyMaker> allFamilies() {
  std::vector<FamilyMaker> all;
  for (auto part : {jumpLoadFamilies(), multichannelFamilies(), sprintRunFamilies(), timedFieldFamilies()})
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

void expectGapRuleKept(const std::string& what, const Outcome& clean, const Outcome& damaged, Loss loss,
                       double tolerance, bool seesTracelessLoss) {
  SCOPED_TRACE(what);
  EXPECT_EQ(damaged.boxes, 0) << "a gap opens no message box";
  if (loss == Loss::Traceless && !seesTracelessLoss) return;
  const std::vector<Figure> wrong = strangers(damaged.figures, clean.figures, tolerance);
  EXPECT_TRUE(wrong.empty()) << "figures the clean play does not have (spanning the gap):\n" << list(wrong)
                             << "clean play:\n" << list(clean.figures);
  if (loss == Loss::None) {
    EXPECT_EQ(damaged.figures.size(), clean.figures.size()) << "noise that lost nothing dropped something";
    EXPECT_EQ(damaged.dropsSaid, 0) << "noise that lost nothing was told as a drop";
    EXPECT_EQ(damaged.samples, clean.samples);
    return;
  }
  const bool dropped = damaged.figures.size() < clean.figures.size() || damaged.recordingEnded;
  if (dropped) {
    EXPECT_GE(damaged.dropsSaid, 1) << "a drop was not said; missing:\n"
                                    << list(strangers(clean.figures, damaged.figures, tolerance));
  }
  EXPECT_LE(damaged.dropsSaid, 1) << "one gap was told more than once";
  if (clean.samples && !damaged.recordingEnded) {
    EXPECT_EQ(damaged.samples, clean.samples) << "a recording's samples no longer match its frame times";
  }
}

QString gapDropNoticeOf(const QString& text) {
  using trials::GapDrop;
  for (GapDrop what : {GapDrop::Repetition, GapDrop::Jump, GapDrop::Run, GapDrop::Climb, GapDrop::Trial, GapDrop::Test,
                       GapDrop::TestEnded}) {
    const QString notice = PromptService::translate(QString::fromLatin1(trials::gapDropText(what)));
    if (text.startsWith(notice)) return notice;
  }
  return {};
}

}  // namespace kinovar::gap_rule
