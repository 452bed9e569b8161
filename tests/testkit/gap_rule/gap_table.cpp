#include "gap_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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
  if (stream == StreamKind::Events) shapes.push_back({"3 noise bytes between two frames", Shape::Noise, 3});
  else shapes.push_back({"3 noise bytes over a frame's start", Shape::Garbled, 3});
  shapes.push_back({"an overrun", Shape::Overrun});
  return shapes;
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

Damaged damage(const Session& session, const std::vector<Hit>& hits) {
  std::vector<size_t> offset(session.frames.size() + 1, 0);
  for (size_t i = 0; i < session.frames.size(); ++i) offset[i + 1] = offset[i] + session.frames[i].size();
  Damaged d{joined(session.frames), {}};
  std::vector<Hit> order = hits;
  // From the last hit back, so the offsets of the earlier ones stay true.
  std::sort(order.begin(), order.end(), [](const Hit& a, const Hit& b) { return a.frame > b.frame; });
  const auto erase = [&](size_t from, size_t to) {
    to = std::min(to, d.bytes.size());
    d.bytes.erase(d.bytes.begin() + std::ptrdiff_t(from), d.bytes.begin() + std::ptrdiff_t(to));
    return to - from;
  };
  for (const Hit& hit : order) {
    const size_t at = std::min(hit.frame, session.frames.size() - 1);
    const size_t begin = offset[at], end = offset[at + 1], size = end - begin;
    const size_t before = d.bytes.size();
    std::optional<size_t> overrunAt;
    switch (hit.shape.shape) {
      case Shape::CutInside: erase(begin + size / 2, end); break;
      case Shape::LostWhole: erase(begin, offset[std::min(at + hit.shape.amount, session.frames.size())]); break;
      case Shape::ChunkAcross: erase(end - hit.shape.amount / 2, end - hit.shape.amount / 2 + hit.shape.amount); break;
      case Shape::Noise:
      case Shape::Garbled: {
        const Bytes noise = {0x11, 0x33, 0x55, 0x77, 0x22};
        if (hit.shape.shape == Shape::Garbled) erase(end, end + hit.shape.amount);
        for (size_t i = 0; i < hit.shape.amount; ++i)
          d.bytes.insert(d.bytes.begin() + std::ptrdiff_t(end + i), noise[i % noise.size()]);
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

void feed(const Bytes& bytes, const std::vector<size_t>& overruns, size_t perTick, QueuedBytes& source,
          const std::function<int()>& tick) {
  size_t next = 0;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = std::min(bytes.size(), at + perTick);
    if (next < overruns.size() && overruns[next] < end) end = std::max(overruns[next], at);
    source.add(std::span(bytes).subspan(at, end - at));
    at = end;
    while (next < overruns.size() && overruns[next] <= at) {
      source.markOverrun();
      ++next;
    }
    tick();
  }
  while (next < overruns.size()) {
    source.markOverrun();
    ++next;
  }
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
  feed(damaged.bytes, damaged.overruns, 4096, source, [&] { return reader.tick([](auto) {}).frames; });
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
