// Stray bytes on an event line counted burst by burst in the line's own time: a burst is what
// arrived between two rests as the arrival stamps show them, whatever held the window's reads and
// however many events a read takes; a burst of more than five bytes counts a frame lost (it may be
// the tail of a frame that lost its head), one to five bytes lose nothing. Every event rule of the
// program's own table is played.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "link/frame_reader.h"
#include "link/frame_rules.h"
#include "reader_bytes.h"

namespace kinovar {
namespace {

using namespace reader_test;
using std::chrono::milliseconds;

// Bytes that reach the port at `ms` of the line's clock.
struct Arrival {
  int ms;
  Bytes bytes;
};

// How the window reads: a tick every 50 ms, none from `heldFrom` to `heldTo` (a question open);
// then on until the line has been read whole and rested.
struct Reads {
  int heldFrom = -1;
  int heldTo = -1;
};

// The items the reader hands over (F a frame, a gap as gapItem() writes it followed by '|').
std::string itemsRead(FrameRule rule, const std::vector<Arrival>& line, Reads reads = {}) {
  QueuedBytes source;
  FrameReader reader(rule, source);
  const ArrivalClock::time_point start = ArrivalClock::now() - std::chrono::hours(1);
  std::string items;
  size_t next = 0;
  const int last = line.empty() ? 0 : line.back().ms;
  for (int at = 0; at <= last + 2000; at += 50) {
    for (; next < line.size() && line[next].ms <= at; ++next)
      source.add(line[next].bytes, start + milliseconds(line[next].ms));
    if (at >= reads.heldFrom && at < reads.heldTo) continue;
    reader.tick([&](auto) { items += 'F'; }, [&](const StreamGap& gap) { items += gapItem(gap) + '|'; });
  }
  return items;
}

struct EventRule {
  std::string name;
  FrameRule rule;
};

// Every event rule of the program's table, by family and unit: a family that reads events has rows
// here without being named.
std::vector<EventRule> eventRules() {
  std::vector<EventRule> rules;
  for (const FamilyFrameRules& family : familyFrameRules()) {
    const std::string name = "family " + std::to_string(int(family.family));
    if (family.serial.stream == StreamKind::Events) rules.push_back({name + " serial", family.serial});
    if (family.usb.stream == StreamKind::Events && !(family.usb == family.serial))
      rules.push_back({name + " usb", family.usb});
  }
  return rules;
}

size_t frameBytesOf(const FrameRule& rule) { return payloadSize(rule.format) + 1; }

// The frames lost between the two events of "F<n>|...F" (counts that may read as exact, "<n>=|"),
// summed over the gaps; -1 for any other reading.
int lostBetween(const std::string& items) {
  if (items.size() < 4 || items.front() != 'F' || items.back() != 'F') return -1;
  int lost = 0;
  std::string count;
  for (const char c : items.substr(1, items.size() - 2)) {
    if (c == '|') {
      if (count.empty()) return -1;
      lost += std::stoi(count);
      count.clear();
    } else if (c >= '0' && c <= '9') {
      count += c;
    } else if (c != '=') {
      return -1;
    }
  }
  return count.empty() ? lost : -1;
}

TEST(LineRest, EveryEventFamilyHasRows) {
  // The mat and the sprint read events on both units; were the table to lose them, the tables
  // below would play nothing.
  EXPECT_GE(eventRules().size(), 4u);
}

// A frame whose sync byte and head were lost leaves its last k bytes alone between two rests: told
// as a frame lost when k > 5, so what it ended is dropped with a word; k <= 5 reads as noise.
TEST(LineRest, AFramesLastBytesAloneAreToldWhenMoreThanFive) {
  for (const EventRule& r : eventRules()) {
    const Bytes lost = eventFrame(r.rule.format, 0x020304, 1);
    for (size_t k = 1; k < frameBytesOf(r.rule); ++k) {
      SCOPED_TRACE(r.name + ", last " + std::to_string(k) + " bytes");
      const std::vector<Arrival> line = {{0, eventFrame(r.rule.format, 0x010203)},
                                         {500, tail(lost, k)},
                                         {1000, eventFrame(r.rule.format, 0x030405)}};
      EXPECT_EQ(itemsRead(r.rule, line), k > GapTally::kMostNoiseBytes ? "F1|F" : "F0|F");
    }
  }
}

// The loss is told at the rest after the tail, not with the next frame: on a line that sends
// nothing more (the last event before a pause, maybe the last of a person) it is told all the same,
// and as soon as a read finds the line rested, whether the reads were held across it or not.
TEST(LineRest, AFrameLostAtTheLastEventIsToldAtTheRest) {
  for (const EventRule& r : eventRules()) {
    const Bytes lost = eventFrame(r.rule.format, 0x020304, 1);
    for (const Reads reads : {Reads{}, Reads{.heldFrom = 400, .heldTo = 1500}}) {
      SCOPED_TRACE(r.name + (reads.heldFrom >= 0 ? ", reads held" : ""));
      const std::vector<Arrival> line = {{0, eventFrame(r.rule.format, 0x010203)}, {500, tail(lost, 10)}};
      EXPECT_EQ(itemsRead(r.rule, line, reads), "F1|");
    }
  }
}

// Bursts that came apart stay apart however the window read them: tick by tick, all in one read
// after a question held the ticks, or behind an event that a one-event read left unread.
TEST(LineRest, BurstsAreToldApartByTheirArrivalNotByTheReads) {
  for (const EventRule& r : eventRules()) {
    for (const int spacing : {30, 50, 60, 80, 100, 250}) {
      for (size_t bytes = 1; bytes <= 30; ++bytes) {
        const bool noise = bytes <= GapTally::kMostNoiseBytes;
        // Four bursts, the first with the event before them (a one-event read leaves it unread).
        std::vector<Arrival> line = {{0, eventFrame(r.rule.format, 0x010203)}};
        for (int n = 0; n < 4; ++n) line.push_back({n * spacing, Bytes(bytes, uint8_t(0x11 + 0x22 * n))});
        line.push_back({2000, eventFrame(r.rule.format, 0x030405)});
        const std::string tickByTick = itemsRead(r.rule, line);
        const std::string held = itemsRead(r.rule, line, {.heldFrom = 0, .heldTo = 1500});
        SCOPED_TRACE(r.name + ", bursts of " + std::to_string(bytes) + " every " + std::to_string(spacing) + " ms");
        EXPECT_EQ(held, tickByTick);
        if (noise) {
          EXPECT_EQ(tickByTick, "F0|F");
        } else {
          // Each burst counts at least one frame lost: told, never rounded away.
          EXPECT_GE(lostBetween(tickByTick), 4);
        }
      }
    }
  }
}

// Bytes that arrive closer than a rest are one burst: five and five in two reads are ten, told.
// A burst of exactly six bytes is told; and a line that never rests (noise every 10 ms for two
// seconds) is told, and the event after it read.
TEST(LineRest, BytesWithNoRestBetweenThemAreOneBurst) {
  for (const EventRule& r : eventRules()) {
    SCOPED_TRACE(r.name);
    const Bytes before = eventFrame(r.rule.format, 0x010203), after = eventFrame(r.rule.format, 0x030405);
    EXPECT_EQ(itemsRead(r.rule, {{0, before}, {498, Bytes(5, 0x11)}, {510, Bytes(5, 0x33)}, {1000, after}}), "F1|F");
    EXPECT_EQ(itemsRead(r.rule, {{0, before}, {500, Bytes(6, 0x11)}, {1000, after}}), "F1|F");
    std::vector<Arrival> neverRests = {{0, before}};
    for (int ms = 100; ms < 2100; ms += 10) neverRests.push_back({ms, {0x55}});
    neverRests.push_back({2100, after});
    EXPECT_GE(lostBetween(itemsRead(r.rule, neverRests)), 1);
  }
}

}  // namespace
}  // namespace kinovar
