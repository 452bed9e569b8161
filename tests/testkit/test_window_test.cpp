// The test-window base end to end against the simulated unit, with a probe window that exists
// only here: link start by model, the one frame reader (every frame read also while live graphs
// are open), re-entry held back while a prompt is open, settings and graph rectangles kept, the
// unit stopped at close, and the windows whose link cannot be opened.
#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

#include "charts/live_graph_calls.h"
#include "charts/live_graph_window.h"
#include "core/thread_context.h"
#include "link/link_outcome.h"
#include "link/unit_commands.h"
#include "platform/prompt.h"
#include "shell/window_entry_points.h"
#include "support/test_window_harness.h"
#include "tables/sqlite_database.h"
#include "tables/table_access.h"

namespace kinovar::testkit {
namespace {

using charts::GraphRect;
using charts::LiveFamily;

// Reads frames of the multichannel scripts: the words of every frame, in order.
class ProbeWindow : public LiveTestWindow {
 public:
  explicit ProbeWindow(QWidget* parent) : LiveTestWindow(specFor(unitLink().kvType), parent) {}
  using LiveTestWindow::openGraph;
  // It measures nothing across ticks.
  bool underWay() const override { return false; }
  LineQuiet lineQuiet() const override { return {}; }
  void arm() override {}
  void hold() override {}
  const char* familyDisarmedUntil() const override { return nullptr; }

  static TestWindowSpec specFor(int model) {
    TestWindowSpec spec{.procedure = QStringLiteral("TestProbe"),
                        .caption = QStringLiteral("Probe"),
                        .settingsKey = QStringLiteral("ProbeSetup")};
    spec.numbers = {{TestFamily::Advanced1, QStringLiteral("Advanced1"), QStringLiteral("ADV1:TESTNO")}};
    spec.link.serialTexts.emplace_back(kMuscle);
    spec.link.usbCommands = {{'J', 0}, {'m', 'F'}, {'H', 0}, {'A', 'C'}};
    spec.frames.format = model == 1 ? FrameFormat::Com : FrameFormat::F;
    return spec;
  }
  static constexpr const char* kMuscle = "MUSCLE";

  std::vector<std::vector<uint16_t>> words;
  std::function<void()> midStream;  // runs once, at the frame given by midStreamAt
  size_t midStreamAt = 0;
  bool unsaved = false;
  int ticksAfterClosing = 0;  // ticks that went on after the closing steps ran
  int32_t threshold = 0;
  GraphRect velRect;

 protected:
  void endUnderWay(const char*) override {}
  void bindSettings(trials::WindowSettings& s) override {
    s.bind(QStringLiteral("Threshold"), &threshold, 50, 0, 1000);
    s.bind(QStringLiteral("VelPosX1"), &velRect.x1, 0, -10000, 10000);
    s.bind(QStringLiteral("VelPosY1"), &velRect.y1, 0, -10000, 10000);
    s.bind(QStringLiteral("VelPosX2"), &velRect.x2, 0, -10000, 10000);
    s.bind(QStringLiteral("VelPosY2"), &velRect.y2, 0, -10000, 10000);
    trackGraph(LiveFamily::Vel, &velRect);
  }
  // The probe is its own family: its reader hands every frame to takeFrame().
  ReadTick readFrames() override {
    return reader().tick([this](std::span<const uint8_t> payload) { takeFrame(payload); });
  }
  void takeFrame(std::span<const uint8_t> payload) {
    std::vector<uint16_t> w(payload.size() / 2);
    for (size_t i = 0; i < w.size(); ++i) w[i] = uint16_t(payload[2 * i] | payload[2 * i + 1] << 8);
    charts::VelUpdate(float(w[0]));
    if (w.size() > 8) {
      float emg[8];
      for (size_t c = 0; c < 8; ++c) emg[c] = float(w[c + 1]);
      charts::EMGsUpdate(emg);
    }
    words.push_back(std::move(w));
    if (midStream && words.size() == midStreamAt) std::exchange(midStream, nullptr)();
  }
  void afterTick() override { ticksAfterClosing += finished() ? 1 : 0; }
  bool hasUnsavedData() const override { return unsaved; }
};

class TestWindowTest : public kinovar::testing::TestWindowHarness {
 protected:
  void SetUp() override {
    TestWindowHarness::SetUp();
    restFirst = 0;  // the probe measures nothing and waits for no quiet: its frames are the script's
    QDir(home.root()).mkpath(QStringLiteral("data"));
    provideTestWindow(QStringLiteral("TestProbe"), [](QWidget* parent) { return new ProbeWindow(parent); });
  }
  void TearDown() override {
    TestWindowHarness::TearDown();
    ThreadContext::current().releaseSlots();
    tables::Databases::closeAll();
  }
  ProbeWindow& probe() { return static_cast<ProbeWindow&>(*window); }

  static bool endsWith(const std::vector<uint8_t>& bytes, std::vector<uint8_t> tail) {
    return bytes.size() >= tail.size() && std::equal(tail.rbegin(), tail.rend(), bytes.rbegin());
  }
};

TEST_F(TestWindowTest, AMinuteOfMultichannelFramesAt1kHzIsReadWholeThroughAHeldPrompt) {
  auto& advanced = tables::TableAccess::of(u"Advanced1");
  ASSERT_TRUE(advanced.open());
  advanced.record().clear();
  advanced.record().set(u"ADV1:TESTNO", 41);
  ASSERT_TRUE(advanced.add());
  advanced.close();

  unitsim::SimulatedUnit& sim = startScripted("multichannel.txt", false);
  unitLink().kvType = 4;
  ScriptedPrompts prompts;
  ProbeWindow* held = nullptr;
  open(QStringLiteral("TestProbe"));
  held = &probe();
  EXPECT_EQ(LastTestNumbers::get(TestFamily::Advanced1), 41);
  ASSERT_TRUE(held->polling());
  // Open graphs draw what each tick brought; the tick must still read every frame.
  for (LiveFamily family : {LiveFamily::EMGs, LiveFamily::Vel}) {
    charts::LiveGraph::of(family).setSampleRate(1000);
    charts::LiveGraph::of(family).scaleY(0, 65535);
  }
  charts::GOEMGs(window.get(), 1);
  charts::GOVel(window.get(), 0);

  // The start commands went to the unit in order, after the reset's stream-off.
  std::vector<uint8_t> wire;
  for (auto [code, arg] : std::vector<std::pair<uint8_t, uint8_t>>{{'J', 0}, {'m', 'F'}, {'H', 0}, {'A', 'C'}})
    for (const CommandStep& step : encodeUnitCommand(code, arg))
      if (step.kind == CommandStep::Byte) wire.push_back(step.value);
  // The reset's bytes come first, so the start is whole when the bytes received end with it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!endsWith(sim.received(), wire) && std::chrono::steady_clock::now() < deadline)
    sim.waitForReceived(sim.received().size() + 1, std::chrono::milliseconds(100));
  EXPECT_TRUE(endsWith(sim.received(), wire));

  // Halfway, a message box stays open until the unit has sent the rest of the minute; the timer
  // keeps firing inside it, and those ticks must read nothing.
  size_t readWhileHeld = 0;
  held->midStreamAt = 30000;
  held->midStream = [&] {
    PromptService::setAnswerer([&](const PromptRequest&) {
      const size_t before = held->words.size();
      sim.waitUntilFinished(std::chrono::seconds(60));
      for (int i = 0; i < 20; ++i) held->tick();
      readWhileHeld = held->words.size() - before;
      return ButtonOk;
    });
    PromptService::tell(QStringLiteral("Probe"));
    PromptService::setAnswerer({});
  };
  ASSERT_TRUE(tickUntil([&] { return sim.waitUntilFinished(std::chrono::milliseconds(0)) &&
                                     held->reader().framesRead() == sim.framesSent(); },
                        std::chrono::seconds(120)));
  EXPECT_EQ(readWhileHeld, 0u);
  EXPECT_EQ(sim.framesSent(), 60000u);
  EXPECT_EQ(held->reader().droppedBytes(), 0u);
  EXPECT_EQ(charts::LiveGraph::of(LiveFamily::EMGs).samplesSinceReset(), sim.framesSent());
  EXPECT_EQ(charts::LiveGraph::of(LiveFamily::Vel).samplesSinceReset(), sim.framesSent());

  const QStringList reference = referenceFrames("multichannel.txt", "F", 1000, sim.framesSent());
  ASSERT_EQ(size_t(reference.size()), held->words.size());
  size_t wrong = 0;
  for (size_t k = 0; k < held->words.size(); ++k) {
    QStringList mine;
    for (uint16_t w : held->words[k]) mine << QString::number(w);
    if (mine.join(QLatin1Char(' ')) != reference[int(k)] && ++wrong < 5)
      ADD_FAILURE() << "frame " << k << ": " << mine.join(' ').toStdString() << " vs " << reference[int(k)].toStdString();
  }
  EXPECT_EQ(wrong, 0u);

  sim.clearReceived();
  window->close();
  EXPECT_FALSE(window->isVisible());
  ASSERT_TRUE(sim.waitForReceived(3, std::chrono::seconds(30)));
  EXPECT_TRUE(endsWith(sim.received(), {'A', 'B', 'I'}));  // ResetUnit: the stream stopped
}

TEST_F(TestWindowTest, AQuestionHoldsTheTicksAndACloseWaitsForTheTickItCameIn) {
  startScripted("multichannel.txt", false);
  unitLink().kvType = 4;
  ProbeWindow* held = nullptr;
  open(QStringLiteral("TestProbe"));
  held = &probe();
  ASSERT_TRUE(tickUntil([&] { return held->words.size() > 1000; }));

  // A question of a button (outside a tick): the timer's ticks inside it read nothing, and the
  // frames wait for the ticks after it.
  size_t readWhileAsked = 0;
  PromptService::setAnswerer([&](const PromptRequest&) {
    const size_t before = held->words.size();
    for (int i = 0; i < 20; ++i) held->tick();
    readWhileAsked = held->words.size() - before;
    return ButtonYes;
  });
  PromptService::tell(QStringLiteral("Save?"));
  EXPECT_EQ(readWhileAsked, 0u);

  // A close that comes while a question of a tick is open (a posted close of the link, the close
  // box) waits until the tick is over.
  bool finishedInside = true;
  held->midStreamAt = held->words.size() + 100;
  held->midStream = [&] {
    PromptService::setAnswerer([&](const PromptRequest&) {
      window->close();
      QApplication::processEvents();
      finishedInside = held->finished();
      return ButtonOk;
    });
    PromptService::tell(QStringLiteral("Probe"));
    PromptService::setAnswerer({});
  };
  ASSERT_TRUE(tickUntil([&] { return !held->midStream; }));
  EXPECT_FALSE(finishedInside);
  EXPECT_TRUE(waitFor([&] { return !window->isVisible(); }));
  EXPECT_TRUE(held->finished());
  EXPECT_EQ(held->ticksAfterClosing, 0);
  // The frames that waited while the ticks were held were read afterwards, none lost.
  EXPECT_EQ(held->words.size(), held->reader().framesRead());
  EXPECT_EQ(held->reader().droppedBytes(), 0u);
  EXPECT_EQ(held->reader().damagedFrames(), 0u);
  EXPECT_EQ(held->streamGaps().overruns, 0u);
}

TEST_F(TestWindowTest, SettingsAndGraphRectanglesComeBackAtTheNextOpen) {
  // What the settings keep is asked here, not the link: a link start that a busy machine lets time
  // out is answered, never left waiting in a box of its own.
  ScriptedPrompts prompts;
  startScripted("multichannel.txt", false);
  unitLink().kvType = 4;
  SettingsStore::writeText(QStringLiteral("ProbeSetup"), QStringLiteral("Threshold"), QStringLiteral("5000"));
  open(QStringLiteral("TestProbe"));
  EXPECT_EQ(probe().threshold, 50);  // out of range: the default
  probe().threshold = 120;
  charts::VelPutPos({40, 50, 440, 350});
  charts::GOVel(window.get(), 0);
  charts::LiveGraph::of(LiveFamily::Vel).window()->setGeometry(60, 70, 300, 200);
  window->close();
  EXPECT_EQ(SettingsStore::readText(QStringLiteral("ProbeSetup"), QStringLiteral("Threshold")), QStringLiteral("120"));

  charts::LiveGraph::resetAll();
  open(QStringLiteral("TestProbe"));
  EXPECT_EQ(probe().threshold, 120);
  EXPECT_EQ(probe().velRect, (GraphRect{60, 70, 360, 270}));
}

TEST_F(TestWindowTest, LiveGraphsOpenAsTheWindowSetsThemUpAndNothingOfThemCarriesIntoTheNextWindow) {
  startScripted("multichannel.txt", false);
  unitLink().kvType = 4;
  open(QStringLiteral("TestProbe"));
  charts::LiveGraph& emg = probe().openGraph(
      LiveFamily::EMGs, {.samplesPerSecond = 1000, .lower = -5, .upper = 5, .emgMode = charts::EmgMode::Percent});
  EXPECT_TRUE(emg.status());
  EXPECT_EQ(emg.sampleRate(), 1000);
  EXPECT_EQ(emg.emgMode(), charts::EmgMode::Percent);
  const float levels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  emg.updateEmg(levels);
  window->close();

  const charts::LiveGraph& next = charts::LiveGraph::of(LiveFamily::EMGs);
  EXPECT_FALSE(next.status());
  EXPECT_EQ(next.samplesSinceReset(), 0u);
  EXPECT_EQ(next.sampleRate(), 100);
  EXPECT_EQ(next.emgMode(), charts::EmgMode::Millivolt);
  EXPECT_EQ(next.lower(), 0);
  EXPECT_EQ(next.upper(), 100);
}

TEST_F(TestWindowTest, UnsavedRowsAskBeforeClosingAndNoKeepsTheWindow) {
  startScripted("multichannel.txt", false);
  unitLink().kvType = 4;
  open(QStringLiteral("TestProbe"));
  probe().unsaved = true;
  ScriptedPrompts prompts;
  prompts.then(ButtonNo).then(ButtonYes);
  window->close();
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(live().polling());
  window->close();
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(live().polling());
  EXPECT_EQ(prompts.texts(), (QStringList{QStringLiteral("Unsaved data will be lost, OK?"),
                                          QStringLiteral("Unsaved data will be lost, OK?")}));
}

TEST_F(TestWindowTest, AnOpenTestHoldsTheLinkAgainstRegisterWindows) {
  startScripted("multichannel.txt", false);
  unitLink().kvType = 4;
  LinkHold sensorForm(LinkHold::Kind::Register, "UpdateSensor");
  open(QStringLiteral("TestProbe"));
  EXPECT_EQ(LinkHold::testHolder(), "TestProbe");
  EXPECT_FALSE(sensorForm.ask().granted);
  window->close();
  EXPECT_TRUE(LinkHold::testHolder().empty());
  EXPECT_TRUE(sensorForm.ask().granted);
}

TEST_F(TestWindowTest, WithoutALinkTheWindowClosesItselfNeverPollsAndSaysItOnce) {
  struct Case {
    const char* name;
    int model;
  };
  for (const Case& c : {Case{"serial unit without a port", 1}, Case{"USB unit without a device", 4}}) {
    SCOPED_TRACE(c.name);
    resetUnitLink();
    unitLink().kvType = c.model;
    unitLink().comPort = 0;
    SettingsStore::writeText(QStringLiteral("Link"), QStringLiteral("UsbDevice"), home.path(QStringLiteral("no-such-tty")));
    // The COM port picker closes without a choice.
    WindowEntryPoints::provide(QStringLiteral("SelectComPort"), [](QWidget*) { return false; });
    ScriptedPrompts prompts;
    open(QStringLiteral("TestProbe"));
    EXPECT_TRUE(waitFor([&] { return !window->isVisible(); }));
    EXPECT_FALSE(live().polling());
    EXPECT_EQ(prompts.shown().size(), 1u) << prompts.texts().join(QStringLiteral(" | ")).toStdString();
    WindowEntryPoints::withdraw(QStringLiteral("SelectComPort"));
  }
}

TEST_F(TestWindowTest, AVanishedUnitIsToldOnceAndPolledNoMore) {
  unitsim::SimulatedUnit& sim = startScripted("multichannel.txt", false, false);
  unitLink().kvType = 4;
  ScriptedPrompts prompts;
  open(QStringLiteral("TestProbe"));
  ASSERT_TRUE(tickUntil([&] { return probe().words.size() > 100; }));
  sim.stop();
  ASSERT_TRUE(tickUntil([&] { return !live().polling(); }));
  for (int i = 0; i < 5; ++i) live().tick();
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Kinovar is not connected")});
}

TEST_F(TestWindowTest, TheSerialUnitThatWentAwayIsOpenedAgainOnItsPortWithoutThePicker) {
  unitsim::SimulatedUnit& unplugged = startScripted("multichannel_muscle.txt", true, false);
  unitLink().kvType = 1;
  unitLink().comPort = 1;
  ASSERT_EQ(kinovar::testing::finish(OpenComUnit()), LinkOutcome::Done);
  int picked = 0;
  WindowEntryPoints::provide(QStringLiteral("SelectComPort"), [&picked](QWidget*) { return ++picked, false; });
  ScriptedPrompts prompts;
  open(QStringLiteral("TestProbe"));
  ASSERT_TRUE(tickUntil([&] { return probe().words.size() > 10; }));
  unplugged.stop();
  ASSERT_TRUE(tickUntil([&] { return !live().polling(); }));
  window->close();

  startScripted("multichannel_muscle.txt", true);  // plugged back, on the port named for COM1
  unitLink().kvType = 1;  // the model and port stay chosen in the settings
  unitLink().comPort = 1;
  open(QStringLiteral("TestProbe"));
  EXPECT_TRUE(live().polling());
  ASSERT_TRUE(tickUntil([&] { return probe().words.size() > 10; }));
  EXPECT_EQ(picked, 0);
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Kinovar is not connected")});  // the loss, once
  WindowEntryPoints::withdraw(QStringLiteral("SelectComPort"));
}

TEST_F(TestWindowTest, TheSerialUnitStreamsItsMuscleFramesAfterItsStartText) {
  unitsim::SimulatedUnit& sim = startScripted("multichannel_muscle.txt", true);
  unitLink().kvType = 1;
  unitLink().comPort = 1;
  ASSERT_EQ(kinovar::testing::finish(OpenComUnit()), LinkOutcome::Done);
  open(QStringLiteral("TestProbe"));
  ASSERT_TRUE(tickUntil([&] { return sim.waitUntilFinished(std::chrono::milliseconds(0)) &&
                                     probe().reader().framesRead() == sim.framesSent(); }));
  EXPECT_EQ(sim.state().serialMode, "MUSCLE");
  const QStringList reference = referenceFrames("multichannel_muscle.txt", "MUSCLE", 100, sim.framesSent());
  ASSERT_EQ(size_t(reference.size()), probe().words.size());
  for (size_t k = 0; k < probe().words.size(); k += 97) {
    QStringList mine;
    for (uint16_t w : probe().words[k]) mine << QString::number(w);
    ASSERT_EQ(mine.join(QLatin1Char(' ')), reference[int(k)]) << "frame " << k;
  }
}

}  // namespace
}  // namespace kinovar::testkit
