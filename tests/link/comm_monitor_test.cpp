/*
 * Drives CommMonitor with hand-built frames from a QueuedBytes source, for every MonitorKind. It
 * checks how rows wrap in the ring, how the lowest, highest and difference figures behave around
 * resetStats, and how stray bytes become com errors. It also checks when continuous frames are
 * read and how event mode shows and beeps each event. drain ends each batch with a partial frame
 * so that every whole frame is read, then purges that frame.
 */
#include "link/comm_monitor.h"

#include <gtest/gtest.h>

#include <vector>

#include "link/frames.h"

namespace kinovar::testing {
namespace {

using Bytes = std::vector<uint8_t>;

// Writes v low byte first; every word in these frames is laid out this way.
void put16(Bytes& out, uint16_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

// A continuous frame whose channel words all hold `value` (the encoder `encoder`).
Bytes continuousFrame(MonitorKind kind, uint16_t value, uint16_t encoder = 7) {
  Bytes f{kUnitSyncByte};
  // F frames have no Id byte: the sync byte, the encoder and 14 words make 31 bytes, so two frames
  // make 62.
  if (kind == MonitorKind::F) {
    put16(f, encoder);
    for (int i = 0; i < 14; ++i) put16(f, value);
    return f;
  }
  f.push_back(3);  // Id
  put16(f, encoder);
  put16(f, 0);
  // A G frame is 1+1+2+2+44 = 50 bytes and a check-station frame is 38; the word after the encoder
  // is always zero here.
  const int channels = kind == MonitorKind::G ? 22 : 16;
  for (int i = 0; i < channels; ++i) put16(f, value);
  return f;
}

Bytes eventFrame(MonitorKind kind, uint8_t channel, uint8_t event, uint32_t stamp) {
  Bytes f{kUnitSyncByte};
  // Only F event frames lack the Id byte, so on the other kinds the channel and event bytes sit
  // one byte later.
  if (kind != MonitorKind::F) f.push_back(3);
  f.push_back(channel);
  f.push_back(event);
  // The stamp goes out low byte first; these tests expect 14400 to show as 1.0 s.
  for (int i = 0; i < 4; ++i) f.push_back(uint8_t(stamp >> (8 * i)));
  // Zero padding brings every event frame to the sync byte plus the kind's payload size.
  f.resize(1 + (kind == MonitorKind::F ? kPayloadF : kPayloadG), 0);
  return f;
}

const MonitorKind kKinds[] = {MonitorKind::F, MonitorKind::G, MonitorKind::CheckStation};

// Reads every frame queued, as if more were arriving behind them: one byte short of what the
// continuous reader waits for (two frames, or 100 bytes), purged afterwards.
int drain(CommMonitor& monitor, QueuedBytes& source) {
  Bytes arriving(monitor.kind() == MonitorKind::F ? 61 : 99, 0);
  arriving[0] = kUnitSyncByte;
  source.add(arriving);
  const int frames = monitor.tick();
  // The purge drops the unread tail, so the next frames added start clean at a sync byte.
  source.purge();
  return frames;
}

TEST(CommMonitor, TheRingWrapsAndPackagesFollowEachKind) {
  for (const MonitorKind kind : kKinds) {
    QueuedBytes source;
    CommMonitor monitor(kind, source);
    // Frame i carries encoder i, so the encoder column shows which frame last wrote a row.
    for (uint16_t i = 1; i <= 100; ++i) source.add(continuousFrame(kind, 100, i));
    EXPECT_EQ(drain(monitor, source), 100);
    // On G and check-station rows another column comes first; row 0 holding 71 means rows recur
    // every 35 frames, and 106 lies past the 100 sent.
    const int encoderColumn = kind == MonitorKind::F ? 0 : 1;
    EXPECT_EQ(monitor.row(0).values[encoderColumn], 71) << int(kind);  // the 36th and 71st overwrote row 1
    // F counts one package per frame, while the other kinds show 1 after 100 frames.
    EXPECT_EQ(monitor.packages(), kind == MonitorKind::F ? 100u : 1u) << int(kind);
  }
}

TEST(CommMonitor, LowestShowsZeroUntilTheFirstResetThenEachChannelsOwnValues) {
  for (const MonitorKind kind : kKinds) {
    QueuedBytes source;
    CommMonitor monitor(kind, source);
    // Every value is at least 500, yet lowest stays 0 before any reset, so the difference is 900 −
    // 0.
    for (const uint16_t v : {500, 900, 700}) source.add(continuousFrame(kind, v));
    drain(monitor, source);
    EXPECT_EQ(monitor.lowest(0), 0) << int(kind);
    EXPECT_EQ(monitor.highest(0), 900) << int(kind);
    EXPECT_EQ(monitor.difference(0), 900) << int(kind);

    monitor.resetStats();
    EXPECT_EQ(monitor.packages(), 0u);
    // Both values stay above kLowestAfterReset, so lowest keeps that constant.
    for (const uint16_t v : {65530, 65520}) source.add(continuousFrame(kind, v));
    drain(monitor, source);
    EXPECT_EQ(monitor.lowest(0), CommMonitor::kLowestAfterReset) << int(kind);  // stayed above 65500
    EXPECT_EQ(monitor.highest(0), 65530) << int(kind);
    // 200 finally replaces it: the difference becomes 65530 − 200 = 65330.
    for (const uint16_t v : {300, 200}) source.add(continuousFrame(kind, v));
    drain(monitor, source);
    EXPECT_EQ(monitor.lowest(0), 200) << int(kind);
    EXPECT_EQ(monitor.difference(0), 65330) << int(kind);
  }
}

TEST(CommMonitor, StrayBytesAreCountedWithoutLosingTheFrameAfterThem) {
  for (const MonitorKind kind : kKinds) {
    QueuedBytes source;
    CommMonitor monitor(kind, source);
    for (uint16_t i = 1; i <= 5; ++i) {
      source.add(Bytes(size_t(i), 0x11));  // i stray bytes before frame i
      source.add(continuousFrame(kind, 40, i));
    }
    // Frames 1 to 5 bring 1+2+3+4+5 = 15 stray bytes, yet all five frames land: ring position 5,
    // last encoder 5.
    drain(monitor, source);
    EXPECT_EQ(monitor.comErrors(), 15) << int(kind);
    EXPECT_EQ(monitor.ringPosition(), 5) << int(kind);
    EXPECT_EQ(monitor.encoder(), 5) << int(kind);
    monitor.resetComErrors();
    EXPECT_EQ(monitor.comErrors(), 0);
  }
}

TEST(CommMonitor, ContinuousFramesWaitUntilTwoAreQueued) {
  QueuedBytes source;
  CommMonitor monitor(MonitorKind::F, source);
  const Bytes frame = continuousFrame(MonitorKind::F, 1);
  source.add(frame);
  source.add(Bytes(frame.begin(), frame.begin() + 30));  // 61 bytes: one frame and most of one
  // With fewer than 62 bytes queued nothing is read; one more byte completes the second frame.
  EXPECT_EQ(monitor.tick(), 0);
  source.add(Bytes{frame.back()});
  EXPECT_EQ(monitor.tick(), 1);
  EXPECT_EQ(monitor.tick(), 0);  // the second waits for a third
}

// The mode buttons change the monitor's mode before the stream-off goes out: samples still
// queued, or still arriving before the purge, are never read as events.
TEST(CommMonitor, AModeChangeReadsNothingOfTheOldModeUntilThePurge) {
  QueuedBytes source;
  CommMonitor monitor(MonitorKind::F, source);
  for (uint16_t i = 1; i <= 3; ++i) source.add(continuousFrame(MonitorKind::F, 100, i));
  // With NextPurge, the continuous frames already queued are neither read nor counted as com
  // errors.
  monitor.setMode('D', FrameReader::From::NextPurge);
  int beeps = 0;
  EXPECT_EQ(monitor.tick([&] { ++beeps; }), 0);
  source.add(continuousFrame(MonitorKind::F, 100, 4));
  // A frame that arrives after the mode change but before the purge is ignored too.
  EXPECT_EQ(monitor.tick([&] { ++beeps; }), 0);
  source.purge();
  source.add(eventFrame(MonitorKind::F, 0, 1, 14400));
  EXPECT_EQ(monitor.tick([&] { ++beeps; }), 1);
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(monitor.comErrors(), 0);
  EXPECT_DOUBLE_EQ(monitor.row(0).time, 1.0);
}

TEST(CommMonitor, EventFramesShowTimeChannelAndEventAndBeepOnce) {
  for (const MonitorKind kind : kKinds) {
    QueuedBytes source;
    CommMonitor monitor(kind, source);
    // Without From::NextPurge the event rule applies at once, so both queued events are read in
    // one tick.
    monitor.setMode('D');
    source.add(eventFrame(kind, 1, 0, 14400 * 3 / 2));
    source.add(eventFrame(kind, 0, 1, 14400 * 2));
    int beeps = 0;
    EXPECT_EQ(monitor.tick([&] { ++beeps; }), 2) << int(kind);
    EXPECT_EQ(beeps, 2);
    const int first = kind == MonitorKind::F ? 1 : 3;  // EMG1 (F, G) or AD1 (check station)
    EXPECT_DOUBLE_EQ(monitor.row(0).time, 1.5) << int(kind);
    EXPECT_EQ(monitor.row(0).values[first], 1) << int(kind);
    EXPECT_EQ(monitor.row(0).values[first + 1], 0) << int(kind);
    EXPECT_DOUBLE_EQ(monitor.row(1).time, 2.0) << int(kind);
    EXPECT_EQ(monitor.row(1).values[first + 1], 1) << int(kind);
    // Event frames leave packages and the channel statistics untouched.
    EXPECT_EQ(monitor.packages(), 0u);
    EXPECT_EQ(monitor.highest(0), 0);
  }
}

TEST(CommMonitor, ColumnTitlesMatchTheRow) {
  for (const MonitorKind kind : kKinds) {
    QueuedBytes source;
    CommMonitor monitor(kind, source);
    // There is one title more than columns: F's encoder sits at values[0] but its title is at
    // index 1.
    EXPECT_EQ(int(monitor.columnTitles().size()), monitor.columnCount() + 1) << int(kind);
  }
  QueuedBytes source;
  EXPECT_EQ(CommMonitor(MonitorKind::F, source).columnTitles()[1], "Encoder");
  EXPECT_EQ(CommMonitor(MonitorKind::CheckStation, source).columnTitles().back(), "AD16");
}

}  // namespace
}  // namespace kinovar::testing
