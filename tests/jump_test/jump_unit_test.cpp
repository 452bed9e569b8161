// The jump test's whole road without a window: the simulated unit (USB and serial) plays a script,
// a test tick reads one event at a time until every event sent was read, the list is saved with a
// scripted Yes, and the stored rows are checked against g t^2 / 8 of the scripted flights.
#include <chrono>
#include <string>

#include "jump_fixture.h"
#include "link/unit_commands.h"
#include "support/unit_fixture.h"
#include "tables/table_access.h"
#include "jump_test/jump_reader.h"
#include "jump_test/jump_save.h"
#include "trials/test_numbers.h"

namespace kinovar::jump_test::testing {

using namespace trials;
using namespace kinovar::testing;
namespace {

using namespace std::chrono_literals;

double heightOf(double flight) { return 9.81 * flight * flight / 8 * 100; }

class JumpUnitTest : public JumpFixture, public UnitRoad {
 protected:
  // Starts the unit on `script` and the link as the jump test window does for a mat.
  // `cuts`: the events at these script times are cut short on the line.
  void start(const char* script, std::initializer_list<double> cuts = {}) {
    openUnit(script, true, cuts);
    events_ = scriptEvents(script) - cuts.size();
    if (serial()) {
      SendUnitText(comtext::Idle);
      SendUnitText(comtext::Jump);
    } else {
      for (auto [code, argument] : {std::pair{'J', 0}, {'m', 'F'}, {'H', 9}, {'A', 'D'}})
        SendUnitCommand(uint8_t(code), uint8_t(argument));
    }
    ASSERT_TRUE(unit_->waitUntilFinished(30s));
    unit_->clearReceived();
  }
  static uint64_t scriptEvents(const char* script) {
    unitsim::UnitScript events;
    events.load(scriptFile(script).toStdString(), nullptr);
    return events.events().size();
  }

  // The window's timer: one read a tick until every event sent was read (at most 30 s).
  void readAll() {
    ASSERT_TRUE(waitUntil([&] {
      ReadJumpEvent(jumps, reader_);
      return reader_.framesRead() >= events_;
    })) << reader_.framesRead() << " of " << events_ << " events read";
    ASSERT_EQ(reader_.framesRead(), events_);
    EXPECT_EQ(reader_.droppedBytes(), 0u);
  }

  // Every event's frame to the reader; the flights of the countermovement list.
  std::vector<double> flights() const {
    std::vector<double> f;
    for (const auto& row : jumps.lists.cmj.rows()) f.push_back(row.tf);
    return f;
  }

  std::vector<std::map<QString, double>> stored(const char* label) {
    std::vector<std::map<QString, double>> rows;
    tables::TableAccess& access = table(label);
    access.setOrder(&access.table().keys.front());
    while (access.next()) {
      std::map<QString, double> row;
      for (const tables::FieldDef* field : access.table().columns())
        row[field->label] = access.record().value(field).toDouble();
      rows.push_back(row);
    }
    access.close();
    return rows;
  }

  FrameReader reader_;
  uint64_t events_ = 0;
};

TEST_P(JumpUnitTest, SingleJumpsAreStoredWithTheirScriptedFlights) {
  trials::setLastTestNumbers({{TestFamily::JumpTest1, QStringLiteral("JumpTest1"), QStringLiteral("JUMP1:TESTNO")}});
  choose(JumpType::CounterMovementJump);
  start("jump_singles.txt");
  readAll();
  const double flights[] = {0.5, 0.1025, 1.1975, 0.45};
  ASSERT_EQ(jumps.lists.cmj.size(), std::size(flights));
  prompts.then(ButtonYes);
  ASSERT_TRUE(SaveJumpList(jumps, JumpType::CounterMovementJump));
  const auto rows = stored("JumpTest1");
  ASSERT_EQ(rows.size(), std::size(flights));
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_NEAR(rows[i].at("JUMP1:HCG"), heightOf(flights[i]), 1e-4) << i;
    EXPECT_EQ(rows[i].at("JUMP1:TF"), std::floor(flights[i] * 1000 + 1e-9)) << i;
    EXPECT_EQ(rows[i].at("JUMP1:JUMPTYPE"), 2);
  }
  EXPECT_EQ(received(), "");  // a single jump writes nothing to the unit
}

// The landing at 1.5 s and the take-off at 2.0 s are cut short on the line: the take-off at 1.0 s
// and the landing at 2.1025 s would make a flight of 1.1025 s, inside the limits. No flight spans
// the gap; the later jumps stand.
TEST_P(JumpUnitTest, NoFlightSpansEventsLostOnTheLine) {
  choose(JumpType::CounterMovementJump);
  start("jump_singles.txt", {1.5, 2.0});
  readAll();
  EXPECT_EQ(flights(), (std::vector<double>{1197, 450}));
}

TEST_P(JumpUnitTest, DropJumpsFromTheBox) {
  choose(JumpType::DropJump);
  ASSERT_TRUE(jumps.setDropHeight(40));
  start("drop_jumps.txt");
  readAll();
  ASSERT_EQ(jumps.lists.dj.size(), 2u);
  EXPECT_EQ(jumps.lists.dj[0].tc, 250);
  EXPECT_EQ(jumps.lists.dj[0].tf, 450);
  EXPECT_NEAR(jumps.lists.dj[0].power, 27.10, 0.005);
  EXPECT_EQ(jumps.lists.dj[1].tc, 200);
  EXPECT_NEAR(jumps.lists.dj[1].hcg, heightOf(0.5), 1e-4);
}

TEST_P(JumpUnitTest, TheReboundReferenceIsStored) {
  choose(JumpType::ReboundJump);
  ASSERT_TRUE(jumps.setReboundDuration(5.0));
  start("rebound_reference.txt");
  readAll();
  ASSERT_EQ(jumps.rebound.ready, 0);
  prompts.then(ButtonYes);
  ASSERT_EQ(SaveReboundTest(jumps), SetSaved::Stored);
  const auto header = stored("JumpTest1").at(0);
  EXPECT_EQ(header.at("JUMP1:TESTDURATION"), 5.0);
  EXPECT_EQ(header.at("JUMP1:NOOFJUMPS"), 8);
  EXPECT_NEAR(header.at("JUMP1:AVGPOWER"), 37.89, 0.005);
  EXPECT_NEAR(header.at("JUMP1:AVGHCG"), 24.83, 0.005);
  EXPECT_NEAR(header.at("JUMP1:STIFFNESS"), 123.46, 0.005);
  const auto rows = stored("JumpTest2");
  ASSERT_EQ(rows.size(), 9u);
  for (size_t k = 0; k < rows.size(); ++k) {
    EXPECT_NEAR(rows[k].at("JUMP2:JUMPTIME"), -0.63 + 0.63 * double(k), 1e-5) << k;
    EXPECT_NEAR(rows[k].at("JUMP2:HCG"), heightOf(0.45), 1e-4) << k;
  }
}

// The bars go to the serial unit's display, one value after each jump; a USB unit gets nothing.
TEST_P(JumpUnitTest, SeriesFeedbackReachesTheSerialUnitsDisplay) {
  choose(JumpType::Series);
  jumps.series.useFeedback = 1;
  jumps.series.feedbackBase = 20;
  jumps.series.feedbackPercent = 100;
  jumps.updateFeedbackHeight();
  start("jump_series.txt");
  readAll();
  ASSERT_EQ(jumps.lists.series.size(), 3u);
  EXPECT_EQ(jumps.series.barValue, 24);
  if (serial()) {
    ASSERT_TRUE(unit_->waitForReceived(8, 30s));
  }
  EXPECT_EQ(received(), serial() ? "5\r17\r24\r" : "");
  unit_->clearReceived();
  jumps.stopSeries();
  prompts.then(ButtonYes);
  ASSERT_EQ(SaveSeries(jumps), SetSaved::Stored);
  if (serial()) {
    ASSERT_TRUE(unit_->waitForReceived(4, 30s));
  }
  EXPECT_EQ(received(), serial() ? "500\r" : "");
  EXPECT_EQ(stored("JumpTest2").size(), 3u);
}

// A frame as the unit sends it in event mode.
std::vector<uint8_t> eventFrame(bool serial, MatEvent event, uint32_t stamp) {
  std::vector<uint8_t> frame{kUnitSyncByte};
  if (serial) {
    frame.push_back(event == MatEvent::Contact ? 1 : 2);
  } else {
    frame.push_back(0);
    frame.push_back(event == MatEvent::Contact ? 0 : 1);
  }
  for (int i = 0; i < 4; ++i) frame.push_back(uint8_t(stamp >> (8 * i)));
  frame.resize(serial ? 1 + kPayloadCom : 1 + kPayloadF, 0);
  return frame;
}

// Noise before a frame is dropped; a frame not yet whole waits for the rest.
TEST_P(JumpUnitTest, NoiseIsDroppedAndAShortFrameWaits) {
  choose(JumpType::CounterMovementJump);
  start("jump_series.txt");
  readAll();
  jumps.lists.cmj.reset();
  const auto tick = [&] {
    ReadJumpEvent(jumps, reader_);
    return reader_.framesRead();
  };
  // Until the port holds the injected bytes (at most 30 s).
  const auto waitFor = [&](size_t bytes) { return waitUntil([&] { return ClearUnitError() >= bytes; }); };
  const uint32_t perSecond = serial() ? 153600 : 14400;
  std::vector<uint8_t> bytes{0x11, 0x22};
  for (uint8_t b : eventFrame(serial(), MatEvent::Release, 10 * perSecond)) bytes.push_back(b);
  const std::vector<uint8_t> contact = eventFrame(serial(), MatEvent::Contact, 10 * perSecond + perSecond / 2);
  bytes.insert(bytes.end(), contact.begin(), contact.begin() + 10);
  unit_->inject(bytes);
  ASSERT_TRUE(waitFor(bytes.size()));
  EXPECT_EQ(tick(), events_ + 1);
  EXPECT_EQ(reader_.droppedBytes(), 2u);
  EXPECT_EQ(tick(), events_ + 1);  // 10 bytes of the landing: they wait
  unit_->inject(std::vector<uint8_t>(contact.begin() + 10, contact.end()));
  ASSERT_TRUE(waitFor(contact.size() - 10));
  EXPECT_EQ(tick(), events_ + 2);
  ASSERT_EQ(jumps.lists.cmj.size(), 1u);
  EXPECT_EQ(jumps.lists.cmj[0].tf, 500);
}

INSTANTIATE_TEST_SUITE_P(BothUnits, JumpUnitTest, ::testing::Values(4, 1), modelName);

}  // namespace
}  // namespace kinovar::jump_test::testing
