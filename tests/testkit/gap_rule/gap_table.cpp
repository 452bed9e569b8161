#include "gap_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>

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

bool aFrameFollows(const Session& session, const GapShape& shape, size_t frame) {
  size_t reach = 1;
  if (shape.shape == Shape::LostWhole || shape.shape == Shape::FramesGarbled) reach = shape.amount;
  if (shape.shape == Shape::Overrun) reach = 3;
  return frame + reach < session.frames.size();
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
  std::vector<size_t> offset(session.frames.size() + 1, 0);
  for (size_t i = 0; i < session.frames.size(); ++i) offset[i + 1] = offset[i] + session.frames[i].size();
  Damaged d = clean(session);
  std::vector<Hit> order = hits;
  // From the last hit back, so the offsets of the earlier ones stay true.
  std::sort(order.begin(), order.end(), [](const Hit& a, const Hit& b) { return a.frame > b.frame; });
  const auto erase = [&](size_t from, size_t to) {
    to = std::min(to, d.bytes.size());
    from = std::min(from, to);
    d.bytes.erase(d.bytes.begin() + std::ptrdiff_t(from), d.bytes.begin() + std::ptrdiff_t(to));
    d.times.erase(d.times.begin() + std::ptrdiff_t(from), d.times.begin() + std::ptrdiff_t(to));
  };
  // Noise reaches the port with the byte it stands before.
  const auto insert = [&](size_t at, const Bytes& bytes) {
    at = std::min(at, d.bytes.size());
    const double time = d.times.empty() ? 0 : d.times[std::min(at, d.times.size() - 1)];
    d.bytes.insert(d.bytes.begin() + std::ptrdiff_t(at), bytes.begin(), bytes.end());
    d.times.insert(d.times.begin() + std::ptrdiff_t(at), bytes.size(), time);
  };
  for (const Hit& hit : order) {
    const size_t at = std::min(hit.frame, session.frames.size() - 1);
    const size_t begin = offset[at], end = offset[at + 1], size = end - begin;
    const size_t before = d.bytes.size();
    std::optional<size_t> overrunAt;
    switch (hit.shape.shape) {
      case Shape::CutInside: erase(begin + size / 2, end); break;
      case Shape::LostWhole: erase(begin, offset[std::min(at + hit.shape.amount, session.frames.size())]); break;
      case Shape::ChunkAcross: {
        const size_t from = hit.from ? begin + *hit.from : end - hit.shape.amount / 2;
        erase(from, from + hit.shape.amount);
        break;
      }
      case Shape::Noise: insert(begin, noise(hit.shape.amount, hit.shape.holdsSync)); break;
      case Shape::Garbled:
        erase(end, end + hit.shape.amount);
        insert(end, noise(hit.shape.amount, hit.shape.holdsSync));
        break;
      case Shape::FramesGarbled: {
        const size_t to = offset[std::min(at + hit.shape.amount, session.frames.size())];
        for (size_t i = begin; i < to; ++i) d.bytes[i] = uint8_t(0x21 + (i * 7) % 90);  // never the sync byte
        break;
      }
      case Shape::Overrun:
        // The port dropped the bytes from the middle of this frame to the middle of the one after next.
        erase(begin + size / 2, offset[std::min(at + 2, session.frames.size() - 1)] + size / 2);
        overrunAt = begin + size / 2;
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
  QueuedBytes source;
  FrameReader reader(rule, source);
  bool told = false;
  reader.watchGaps([&](const StreamGap& gap) { told = told || gap.lostAny(); });
  feed(damaged, {"Whole", "whole", {4096}, 0}, source, [&] { return reader.tick([](auto) {}).frames; });
  if (told) return Loss::Told;
  return shape.shape == Shape::Noise ? Loss::None : Loss::Traceless;
}

namespace {

std::string list(const std::vector<Figure>& figures) {
  std::string text;
  for (const Figure& f : figures) text += "  " + f.label + " " + std::to_string(f.value) + "\n";
  return text;
}

// The figures of `part` that are not among `whole`, each matched once.
std::vector<Figure> notAmong(const std::vector<Figure>& part, const std::vector<Figure>& whole, double tolerance) {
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

}  // namespace

void expectGapRuleKept(const std::string& what, const Outcome& clean, const Outcome& damaged, Loss loss,
                       double tolerance, bool seesTracelessLoss) {
  SCOPED_TRACE(what);
  EXPECT_EQ(damaged.boxes, 0) << "a gap opens no message box";
  if (loss == Loss::Traceless && !seesTracelessLoss) return;
  const std::vector<Figure> wrong = notAmong(damaged.figures, clean.figures, tolerance);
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
                                    << list(notAmong(clean.figures, damaged.figures, tolerance));
  }
  EXPECT_LE(damaged.dropsSaid, 1) << "one gap was told more than once";
  if (clean.samples && !damaged.recordingEnded) {
    EXPECT_EQ(damaged.samples, clean.samples) << "a recording's samples no longer match its frame times";
  }
}

bool isGapDropNotice(const QString& text) {
  using trials::GapDrop;
  for (GapDrop what : {GapDrop::Repetition, GapDrop::Jump, GapDrop::Run, GapDrop::Climb, GapDrop::Trial, GapDrop::Test,
                       GapDrop::TestEnded})
    if (text == PromptService::translate(QString::fromLatin1(trials::gapDropText(what)))) return true;
  return false;
}

}  // namespace kinovar::gap_rule
