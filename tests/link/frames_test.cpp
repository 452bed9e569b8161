/*
 * Checks how each unit's frame payload is laid out and decoded, and how frames are found in a byte
 * stream. Each payload test fills a buffer of the layout's size with a numbered pattern, so every
 * decoded field shows which bytes it came from. It also covers what the decoders give for payloads
 * too short for their layout, how readDataFrame picks between the Com and F handlers, how encoder
 * steps wrap, how scanFrame splits bytes into dropped, damaged and consumed counts, and how
 * ByteRing wraps and refuses input when full.
 */
#include "link/byte_ring.h"
#include "link/frames.h"

#include <numeric>

#include "reader_bytes.h"

namespace kinovar {
namespace {

using namespace reader_test;

TEST(FrameDecode, FrameFTakesLittleEndianWordsInOrder) {
  Bytes p(kPayloadF);
  // Word w is written as low byte w + 1 and high byte 0xA0, so it reads 0xA000 + w + 1. The
  // encoder is word 0, EMG words 1 to 8, AD words 9 to 12, and the angles words 13 and 14.
  for (size_t w = 0; w < 15; ++w) {
    p[2 * w] = uint8_t(w + 1);
    p[2 * w + 1] = 0xA0;
  }
  const UnitFrameF f = *decodeFrameF(p);
  EXPECT_EQ(f.encoder, 0xA001);
  EXPECT_EQ(f.emg[0], 0xA002);
  EXPECT_EQ(f.emg[7], 0xA009);
  EXPECT_EQ(f.ad[0], 0xA00A);
  EXPECT_EQ(f.ad[3], 0xA00D);
  EXPECT_EQ(f.ang1, 0xA00E);
  EXPECT_EQ(f.ang2, 0xA00F);
  // platform cells A, B, C, D are AD3, AD2, AD1, AD4
  EXPECT_EQ(f.cellA(), 0xA00C);
  EXPECT_EQ(f.cellB(), 0xA00B);
  EXPECT_EQ(f.cellC(), 0xA00A);
  EXPECT_EQ(f.cellD(), 0xA00D);
}

TEST(FrameDecode, FrameGWordsStartAtOddOffsets) {
  Bytes p(kPayloadG);
  // Byte 0 holds the id, so the 24 words start at byte 1 and word w reads 0x1000 + w.
  p[0] = 7;
  for (size_t w = 0; w < 24; ++w) {
    p[1 + 2 * w] = uint8_t(w);
    p[2 + 2 * w] = 0x10;
  }
  const UnitFrameG g = *decodeFrameG(p);
  EXPECT_EQ(g.id, 7);
  EXPECT_EQ(g.enc1, 0x1000);
  EXPECT_EQ(g.enc2, 0x1001);
  EXPECT_EQ(g.emg[0], 0x1002);
  EXPECT_EQ(g.ang[0], 0x100A);  // payload byte 21: the first Fitts pad
  EXPECT_EQ(g.ang[3], 0x100D);  // byte 27
  EXPECT_EQ(g.ad[0], 0x1012);   // byte 37
  EXPECT_EQ(g.ad[5], 0x1017);   // bytes 47-48
}

TEST(FrameDecode, CheckStationAndSerialLayouts) {
  Bytes cs(kPayloadCheckStation);
  cs[0] = 3;
  cs[1] = 0x34; cs[2] = 0x12;
  cs[35] = 0xCD; cs[36] = 0xAB;
  const CheckStationFrame c = *decodeCheckStation(cs);
  EXPECT_EQ(c.id, 3);
  EXPECT_EQ(c.enc1, 0x1234);
  EXPECT_EQ(c.ad[15], 0xABCD);

  // The Com checks show that several accessors read the same word: cellA and analogue2 both read
  // word 8, and platformAngle1 and emg(4) both read word 4.
  Bytes com(kPayloadCom);
  for (size_t w = 0; w < 9; ++w) com[2 * w] = uint8_t(w);
  const ComFrame m = *decodeComFrame(com);
  EXPECT_EQ(m.encoder(), 0);
  EXPECT_EQ(m.emg(4), 4);
  EXPECT_EQ(m.analogue2(), 8);
  EXPECT_EQ(m.cellA(), 8);
  EXPECT_EQ(m.cellD(), 5);
  EXPECT_EQ(m.platformAngle1(), 4);
}

TEST(FrameDecode, EventStampsAndTicks) {
  Bytes f(kPayloadF);
  // The F event stamp is bytes 2 and 3, read little-endian: 0x3840 is 14400 ticks, which is 1.0 s.
  f[0] = 1; f[1] = 1;
  f[2] = 0x40; f[3] = 0x38;  // 14400
  const UnitEventFrame e = *decodeEventF(f);
  EXPECT_EQ(e.channel, 1);
  EXPECT_EQ(e.event, 1);
  EXPECT_EQ(e.stamp, 14400u);
  EXPECT_DOUBLE_EQ(e.seconds(), 1.0);

  Bytes g(kPayloadG);
  g[1] = 0; g[2] = 1;
  g[kEventStampOffsetG] = 0x40; g[kEventStampOffsetG + 1] = 0x38;
  EXPECT_EQ(decodeEventG(g)->stamp, 14400u);
  EXPECT_EQ(decodeEventG(g)->event, 1);

  Bytes s(kPayloadCom);
  s[0] = 4;
  // The Com stamp takes three bytes, 0x025800, which is 153600 ticks for 1.0 s. The velocity count
  // is bytes 5 and 6, 0x012C, which is 300.
  s[1] = 0x00; s[2] = 0x58; s[3] = 0x02;  // 153600
  s[5] = 0x2C; s[6] = 0x01;
  const ComEventFrame ce = *decodeComEvent(s);
  EXPECT_EQ(ce.event, 4);
  EXPECT_EQ(ce.stamp, 153600u);
  EXPECT_NEAR(ce.seconds(), 1.0, 1e-9);
  EXPECT_EQ(ce.velocityCount, 300);

  // The stamp wraps at 32 bits: 0x100 ticks up to the wrap plus 0x100 after it gives 512 ticks.
  EXPECT_NEAR(eventInterval(0xFFFFFF00u, 0x00000100u, kUsbTickSeconds), 512.0 / 14400, 1e-12);
}

TEST(FrameDecode, ShortPayloadGivesNothing) {
  const Bytes p(10);
  EXPECT_FALSE(decodeFrameF(p));
  EXPECT_FALSE(decodeFrameG(p));
  EXPECT_FALSE(decodeCheckStation(p));
  EXPECT_FALSE(decodeEventG(p));
  // Seventeen bytes are too few for a Com event.
  EXPECT_FALSE(decodeComEvent(Bytes(17)));
}

// A reader of data frames goes through readDataFrame: a payload shorter than the unit's layout
// reaches neither handler, and its encoder word is nothing rather than bytes past its end.
TEST(FrameDecode, ADataFrameTooShortForItsLayoutIsPassedOver) {
  struct Case { bool serialUnit; size_t size; bool whole; };
  // A Com-sized payload from a USB unit is short of the F layout, so it reaches no handler. The
  // encoder word is read little-endian from bytes 0x34 and 0x12.
  for (const Case& c : {Case{true, kPayloadCom, true}, Case{true, kPayloadCom - 1, false}, Case{true, 0, false},
                        Case{false, kPayloadF, true}, Case{false, kPayloadF - 1, false}, Case{false, kPayloadCom, false}}) {
    Bytes p(c.size, 0);
    if (!p.empty()) p[0] = 0x34;
    if (p.size() > 1) p[1] = 0x12;
    int com = 0, f = 0;
    const bool read = readDataFrame(
        p, c.serialUnit, [&](const ComFrame&) { ++com; }, [&](const UnitFrameF&) { ++f; });
    EXPECT_EQ(read, c.whole) << c.serialUnit << " " << c.size;
    EXPECT_EQ(com, c.whole && c.serialUnit ? 1 : 0) << c.serialUnit << " " << c.size;
    EXPECT_EQ(f, c.whole && !c.serialUnit ? 1 : 0) << c.serialUnit << " " << c.size;
    EXPECT_EQ(encoderWord(p, c.serialUnit), c.whole ? std::optional<uint16_t>(0x1234) : std::nullopt)
        << c.serialUnit << " " << c.size;
  }
}

TEST(FrameDecode, EncoderStepWrapsAtSixteenBits) {
  struct Case { uint16_t previous, current; int expected; };
  // The step is the 16-bit difference read as signed: 65530 to 4 is +10, and 0 to 32767 is the
  // largest forward step.
  for (const Case& c : {Case{10, 15, 5}, Case{15, 10, -5}, Case{65530, 4, 10}, Case{4, 65530, -10},
                        Case{0, 32767, 32767}}) {
    EXPECT_EQ(encoderStep(c.previous, c.current), c.expected) << c.previous << " -> " << c.current;
  }
}

TEST(FrameScan, StopsAtAnIncompleteFrameWithoutConsumingIt) {
  // The two bytes before the sync byte are dropped and consumed. The sync byte and the bytes after
  // it stay unconsumed until the frame is complete.
  const Bytes bytes = {1, 2, kUnitSyncByte, 5, 6};
  const FrameScan scan = scanFrame(bytes, kPayloadCom);
  EXPECT_FALSE(scan.found());
  EXPECT_EQ(scan.dropped, 2u);
  EXPECT_EQ(scan.consumed, 2u);
}

// Without a checksum, a frame that lost bytes is told by the next frame starting inside it.
TEST(FrameScan, AFrameCutShortIsSkippedAndStrayBytesAfterAWholeFrameAreNot) {
  const auto join = [](std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  Bytes cut = frame(kPayloadF, 1);
  cut.erase(cut.begin() + 10);  // one byte lost on the line
  Bytes syncInside = frame(kPayloadF, 0);
  syncInside[5] = kUnitSyncByte;
  const Bytes next = frame(kPayloadF, 2);
  struct Case {
    const char* name;
    Bytes bytes;
    bool found;
    size_t damaged;
    size_t consumed;
  };
  // A cut frame is 30 bytes that count as damaged. After a whole frame, one stray byte is left for
  // the next scan, so only the 31 bytes of the frame are consumed. With the next frame still
  // incomplete, nothing is consumed.
  const Case cases[] = {
      {"cut short, next frame follows", join({cut, frame(30, 2), frame(30, 3)}), false, 30, 30},
      {"stray byte after a whole frame", join({frame(30, 1), {0x42}, frame(30, 2)}), true, 0, 31},
      {"sync inside, stray after, the candidate's frame is no frame",
       join({syncInside, {0x42}, frame(30, 2), frame(30, 3)}), true, 0, 31},
      {"cut short, the next frame not complete yet: undecided", join({cut, Bytes(next.begin(), next.begin() + 5)}), false, 0, 0},
  };
  for (const Case& c : cases) {
    const FrameScan scan = scanFrame(c.bytes, kPayloadF);
    EXPECT_EQ(scan.found(), c.found) << c.name;
    EXPECT_EQ(scan.damaged, c.damaged) << c.name;
    EXPECT_EQ(scan.consumed, c.consumed) << c.name;
  }
}

TEST(ByteRing, WrapsAroundAndRefusesWhatDoesNotFit) {
  ByteRing ring(8);
  Bytes in(6);
  std::iota(in.begin(), in.end(), 1);
  Bytes out(8);
  EXPECT_EQ(ring.push(in.data(), 6), 6u);
  EXPECT_EQ(ring.pop(out.data(), 4), 4u);
  // Capacity 8 with two bytes still held: this push fills the ring, wrapping past the end, and the
  // next push of 6 is refused and returns 0.
  EXPECT_EQ(ring.push(in.data(), 6), 6u);  // wraps
  EXPECT_EQ(ring.push(in.data(), 6), 0u);  // full
  EXPECT_EQ(ring.pop(out.data(), 8), 8u);
  EXPECT_EQ(out, (Bytes{5, 6, 1, 2, 3, 4, 5, 6}));
}

}  // namespace
}  // namespace kinovar
