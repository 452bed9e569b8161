// The quiet a family is armed again on, as a person at rest gives it: an encoder within a count or
// two of where it stood is still, a real start is not; a gap that may hold a movement starts the
// quiet again, and the line says when it keeps doing so.
#include "trials/quiet_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

namespace kinovar::trials {
namespace {

constexpr double kFrame = 0.01;  // an encoder line's frame

// An event line heard up to `seconds` of its own time, and an event that came then.
const QuietTime::LineTime kLineStart{};
void heard(QuietTime& q, double seconds) {
  q.heardUntil(kLineStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                std::chrono::duration<double>(seconds)));
}
void event(QuietTime& q, double seconds) {
  heard(q, seconds);
  q.moved();
}

// `n` frames of an encoder, the count of each from `count(i)`.
void frames(QuietTime& q, int n, const std::function<int(int)>& count) {
  for (int i = 0; i < n; ++i) q.frame(uint16_t(count(i)), kFrame);
}
std::function<int(int)> at(int count) {
  return [count](int) { return count; };
}

TEST(QuietTime, RestAsAPersonAtRestGivesIt) {
  struct Case {
    const char* what;
    std::function<void(QuietTime&)> play;
    bool quiet;    // for a second
    bool losing;   // the quiet last began again at frames lost
  };
  // Each play begins with the person before lifting (the encoder from 0 to 400) and putting the
  // load down at 400.
  const auto lifted = [](QuietTime& q) { frames(q, 41, [](int i) { return 10 * i; }); };
  const Case cases[] = {
      // A line not read yet says nothing of anyone on it: only what it showed counts.
      {"a line that has shown nothing", [](QuietTime&) {}, false, false},
      {"an encoder unmoved for a few frames from its first", [](QuietTime& q) { frames(q, 5, at(7)); }, false, false},
      {"an encoder unmoved for a second from its first", [](QuietTime& q) { frames(q, 100, at(7)); }, true, false},
      {"an event line heard only once", [](QuietTime& q) { heard(q, 30.0); }, false, false},
      {"an event line heard quiet for a second from when it was first heard",
       [](QuietTime& q) {
         heard(q, 30.0);
         heard(q, 31.0);
       },
       true, false},
      {"a second at rest", [&](QuietTime& q) { lifted(q); frames(q, 100, at(400)); }, true, false},
      {"a frame short of a second", [&](QuietTime& q) { lifted(q); frames(q, 99, at(400)); }, false, false},
      {"flicker by a count at rest",
       [&](QuietTime& q) { lifted(q); frames(q, 100, [](int i) { return 400 + (i / 5) % 2; }); }, true, false},
      {"flicker by two counts either way",
       [&](QuietTime& q) { lifted(q); frames(q, 100, [](int i) { return 398 + 4 * ((i / 3) % 2); }); }, true, false},
      {"creep by two counts as the load settles",
       [&](QuietTime& q) { lifted(q); frames(q, 100, [](int i) { return 400 + i / 40; }); }, true, false},
      {"a flicker at the word's wrap",
       [](QuietTime& q) {
         q.moved();
         frames(q, 100, [](int i) { return i % 2 ? 0 : 65535; });
       },
       true, false},
      {"three counts from where it stood: a start",
       [&](QuietTime& q) {
         lifted(q);
         frames(q, 90, at(400));
         frames(q, 20, at(403));
       },
       false, false},
      {"a real start after a second at rest",
       [&](QuietTime& q) {
         lifted(q);
         frames(q, 100, at(400));
         frames(q, 10, [](int i) { return 400 + 8 * i; });
       },
       false, false},
      {"five frames lost, exactly, the encoder where it stood",
       [&](QuietTime& q) {
         lifted(q);
         frames(q, 60, at(400));
         q.lost(5, true);
         frames(q, 40, at(401));
       },
       true, false},
      {"a short gap after which the encoder stands elsewhere",
       [&](QuietTime& q) {
         lifted(q);
         frames(q, 60, at(400));
         q.lost(5, true);
         frames(q, 60, at(300));
       },
       false, true},
      {"a gap whose length the bytes cannot tell",
       [&](QuietTime& q) {
         lifted(q);
         frames(q, 60, at(400));
         q.lost(2, false);
         frames(q, 60, at(400));
       },
       false, true},
      {"a gap longer than a tenth of a second",
       [&](QuietTime& q) {
         lifted(q);
         frames(q, 60, at(400));
         q.lost(11, true);
         frames(q, 60, at(400));
       },
       false, true},
      {"frames lost, then a movement", [&](QuietTime& q) {
         lifted(q);
         q.lost();
         frames(q, 10, [](int i) { return 400 + 10 * i; });
       },
       false, false},
      {"an event, then the line heard quiet for a second",
       [](QuietTime& q) {
         event(q, 0.0);
         heard(q, 1.0);
       },
       true, false},
      {"an event, then the line heard quiet a little less",
       [](QuietTime& q) {
         event(q, 0.0);
         heard(q, 0.99);
       },
       false, false},
      {"a minute between two readings (a question held the ticks)",
       [](QuietTime& q) {
         event(q, 0.0);
         heard(q, 0.05);
         heard(q, 60.05);
       },
       true, false},
      {"a minute held, then an event read with its own arrival",
       [](QuietTime& q) {
         event(q, 0.0);
         heard(q, 0.05);
         event(q, 59.5);
         heard(q, 60.05);
       },
       false, false},
      {"bursts of events, three quarters of a second apart",
       [](QuietTime& q) {
         for (int burst = 0; burst < 10; ++burst) {
           event(q, 0.75 * burst);
           event(q, 0.75 * burst + 0.01);
         }
         heard(q, 7.5);
       },
       false, false},
      {"events lost on an event line: the quiet counts from where the line is heard next",
       [](QuietTime& q) {
         event(q, 0.0);
         heard(q, 0.5);
         q.lost();
         heard(q, 1.2);
         heard(q, 2.1);
       },
       false, true},
      {"events lost, then the line heard quiet for a second",
       [](QuietTime& q) {
         event(q, 0.0);
         q.lost();
         heard(q, 1.2);
         heard(q, 2.2);
       },
       true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QuietTime q;
    c.play(q);
    EXPECT_EQ(q.atLeast(1.0), c.quiet);
    EXPECT_EQ(q.losing(), c.losing);
  }
}

// An encoder flickering at rest for minutes while a frame goes now and then (exact, a few frames)
// arms on the frames it has; one whose losses cannot be told keeps it waiting, and says why.
TEST(QuietTime, AFlickeringEncoderOnALineLosingFramesArmsOnlyWhereTheLossesCanBeTold) {
  for (const bool exact : {true, false}) {
    SCOPED_TRACE(exact ? "losses of an exact count" : "losses the bytes cannot count");
    QuietTime q;
    q.moved();
    for (int second = 0; second < 120; ++second) {
      for (int part = 0; part < 3; ++part) {
        frames(q, 30, [](int i) { return 1000 + (i / 4) % 2; });
        q.lost(2, exact);
      }
    }
    frames(q, 10, at(1000));
    EXPECT_EQ(q.atLeast(1.0), exact);
    EXPECT_EQ(q.losing(), !exact);
  }
}

}  // namespace
}  // namespace kinovar::trials
