// The jump test's and the load test's ticks, saves and parking. Targets: a jump tick that reads a
// landing, lists the jump and runs the hooks under 50 us; a rebound test of 200 jumps saved (header
// and 200 rows, one transaction) under 20 ms; a force-platform tick of 5 frames (100 Hz) with the
// graph fed under 0.5 ms; seven jump lists of 100 rows parked and restored under 50 ms; a load tick of 10 frames (100 Hz) and of 100 frames
// (1 kHz) with the hooks under 0.2 ms; parking and restoring 50 + 50 + 200 rows under 50 ms. Each
// has its baseline in the same run: the bare read of the same frames, and the same records stored
// and read back through the table layer alone.
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <thread>

#include "core/thread_context.h"
#include "link/frame_rules.h"
#include "link/frames.h"
#include "link/unit_link.h"
#include "platform/program_folder.h"
#include "platform/prompt.h"
#include "platform/settings_store.h"
#include "shell/fixed_texts.h"
#include "simulated_unit.h"
#include "tables/name_variables.h"
#include "tables/sqlite_database.h"
#include "tables/table_access.h"
#include "jump_test/force_platform.h"
#include "jump_test/jump_parking.h"
#include "jump_test/jump_reader.h"
#include "jump_test/jump_save.h"
#include "trials/test_numbers.h"
#include "load_test/load_parking.h"
#include "load_test/load_reader.h"
#include "shell/global_data.h"

namespace kinovar {
namespace {

using namespace jump_test;
using namespace load_test;
using namespace trials;

// A program folder and settings of its own, with one person.
struct Folder {
  QTemporaryDir dir;
  ThreadContext context{QStringLiteral("bench")};
  ContextActivation active{context};
  int32_t person = 0;

  Folder() {
    ProgramFolder::select(dir.path());
    SettingsStore::redirect(dir.filePath(QStringLiteral("settings.ini")));
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    tables::setLanguageCode(QStringLiteral("ENU"));
    fixedTexts().fill({});
    tables::TableAccess& persons = tables::TableAccess::of(u"ATHLETE");
    persons.open();
    persons.primeNewRecord(tables::Prompting::Silent);
    persons.record().setText(persons.field(u"ATH:ATHNAME"), QStringLiteral("Bench, Bo"));
    persons.update(tables::Prompting::Silent);
    person = persons.record().get<int32_t>(u"ATH:ATHID");
    persons.close();
  }
  ~Folder() {
    context.releaseSlots();
    tables::Databases::closeAll();
  }
};

// The USB link on a simulated unit that sends the frames it is given.
struct Link {
  unitsim::SimulatedUnit unit{unitsim::Options{}};
  Link() {
    unit.start();
    SettingsStore::writeText(QStringLiteral("Link"), QStringLiteral("UsbDevice"),
                             QString::fromStdString(unit.devicePath()));
    unitLink().kvType = int32_t(UnitModel::Q73);
    OpenUsbUnit().wait(std::chrono::seconds(10));
  }
  ~Link() { CloseUnitLink(); }

  // Sends one event frame and waits until the link has it.
  void send(MatEvent event, uint32_t stamp) {
    std::vector<uint8_t> frame{kUnitSyncByte, 0, uint8_t(event == MatEvent::Contact ? 0 : 1)};
    for (int i = 0; i < 4; ++i) frame.push_back(uint8_t(stamp >> (8 * i)));
    frame.resize(1 + kPayloadF, 0);
    unit.inject(frame);
    while (ClearUnitError() < frame.size()) std::this_thread::yield();
  }
};

void BM_JumpTickBareRead(benchmark::State& state) {
  Folder folder;
  Link link;
  uint8_t frame[1 + kPayloadF];
  size_t read = 0;
  for (auto _ : state) {
    state.PauseTiming();
    link.send(MatEvent::Contact, 1000);
    state.ResumeTiming();
    if (ClearUnitError() >= sizeof frame) read += ReadUnit(frame, 1) + ReadUnit(frame + 1, kPayloadF);
  }
  if (read != state.iterations() * sizeof frame) state.SkipWithError("frames were not read whole");
}
BENCHMARK(BM_JumpTickBareRead)->Unit(benchmark::kMicrosecond);

// The landing of a counter-movement jump: the frame read, the jump taken, the row listed, the
// best heights and the chart hook. An event waits for the bytes after it (or a quiet tick), so the
// take-off is read when the landing comes and the landing in the quiet tick measured.
void BM_JumpTickWithNewRow(benchmark::State& state) {
  Folder folder;
  Link link;
  JumpTest jumps;
  jumps.person.id = folder.person;
  jumps.chooseJumpType(JumpType::CounterMovementJump);
  jumps.lists.sj.add(SingleJumpRow{.hcg = 25, .sideCode = 1});
  int charts = 0;
  jumps.hooks.listChanged = [&charts](JumpType) { ++charts; };
  FrameReader reader;
  uint32_t stamp = 1000;
  for (auto _ : state) {
    state.PauseTiming();
    if (jumps.lists.cmj.size() == 50) jumps.lists.cmj.reset();  // a long session's list
    link.send(MatEvent::Release, stamp += 3000);
    ReadJumpEvent(jumps, reader);
    link.send(MatEvent::Contact, stamp += 7200);
    ReadJumpEvent(jumps, reader);
    state.ResumeTiming();
    ReadJumpEvent(jumps, reader);
  }
  if (charts != state.iterations() || jumps.beeps() != state.iterations())
    state.SkipWithError("a landing was not listed");
}
BENCHMARK(BM_JumpTickWithNewRow)->Unit(benchmark::kMicrosecond);

void fillRebound(JumpTest& jumps, int rows) {
  jumps.lists.rj.clear();
  for (int i = 0; i < rows; ++i)
    jumps.lists.rj.add(ReboundRow{.jumpNo = uint16_t(i), .time = 0.63 * (i - 1), .hcg = 24.8, .tc = 180, .tf = 450,
                                  .power = 37.9});
  jumps.rebound.noOfJumps = uint16_t(rows - 1);
  jumps.rebound.ready = 0;  // an ended test: only one is saved
}

qint64 storedJumps() {
  tables::TableAccess& rows = tables::TableAccess::of(u"JumpTest2");
  rows.open();
  const qint64 n = rows.records();
  rows.close();
  return n;
}

// The same header and rows stored through the table layer, with no save logic around them.
void BM_SaveReboundTableLayerAlone(benchmark::State& state) {
  Folder folder;
  tables::TableAccess& headers = tables::TableAccess::of(u"JumpTest1");
  tables::TableAccess& rows = tables::TableAccess::of(u"JumpTest2");
  headers.open();
  rows.open();
  int32_t testNo = 0;
  for (auto _ : state) {
    headers.beginTransaction(tables::Prompting::Silent);
    headers.record().clear();
    headers.record().set(u"JUMP1:TESTNO", ++testNo);
    headers.record().set(u"JUMP1:ATHID", folder.person);
    headers.insert(tables::Prompting::Silent);
    for (int i = 0; i < 200; ++i) {
      tables::Record& r = rows.record();
      r.clear();
      r.set(u"JUMP2:TESTNO", testNo);
      r.set(u"JUMP2:JUMPNO", i);
      r.set(u"JUMP2:HCG", 24.8);
      rows.insert(tables::Prompting::Silent);
    }
    headers.commit();
  }
  headers.close();
  rows.close();
  if (storedJumps() != state.iterations() * 200) state.SkipWithError("rows missing");
}
BENCHMARK(BM_SaveReboundTableLayerAlone)->Unit(benchmark::kMillisecond);

void BM_SaveRebound200Jumps(benchmark::State& state) {
  Folder folder;
  ScriptedPrompts prompts;
  JumpTest jumps;
  jumps.person.id = folder.person;
  trials::setLastTestNumbers({{TestFamily::JumpTest1, QStringLiteral("JumpTest1"), QStringLiteral("JUMP1:TESTNO")}});
  for (auto _ : state) {
    state.PauseTiming();
    fillRebound(jumps, 200);
    prompts.then(ButtonYes);
    state.ResumeTiming();
    SaveReboundTest(jumps);
  }
  if (storedJumps() != state.iterations() * 200) state.SkipWithError("rows missing");
}
BENCHMARK(BM_SaveRebound200Jumps)->Unit(benchmark::kMillisecond);

// Encoder frames of lifts of 40 cm and lowerings, over and over.
std::vector<uint8_t> liftFrames(size_t frames) {
  std::vector<uint8_t> bytes;
  uint16_t word = 0;
  for (size_t k = 0; k < frames; ++k) {
    const size_t phase = k % 100;
    word = uint16_t(word + (phase < 10 ? 50 : phase < 20 ? 100 : phase < 30 ? 50 : phase < 40 ? 0 : phase < 80 ? -50 : 0));
    bytes.push_back(kUnitSyncByte);
    bytes.push_back(uint8_t(word));
    bytes.push_back(uint8_t(word >> 8));
    bytes.resize(bytes.size() + kPayloadF - 2, 0);
  }
  return bytes;
}

// The frames of one tick taken and decoded, nothing more.
void BM_LoadTickBareFrames(benchmark::State& state) {
  const size_t perTick = size_t(state.range(0));
  const std::vector<uint8_t> stream = liftFrames(100 * perTick);
  QueuedBytes queue;
  FrameReader reader(frameRuleOf(FrameFamily::Encoder, false), queue);
  size_t at = 0;
  uint32_t sum = 0;
  for (auto _ : state) {
    queue.add(std::span(stream.data() + at, perTick * (1 + kPayloadF)));
    at = (at + perTick * (1 + kPayloadF)) % stream.size();
    reader.tick([&](std::span<const uint8_t> p) { sum += decodeFrameF(p)->encoder; });
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadTickBareFrames)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// The same frames through the concentric test's rules, lifts listed, position graph, chart and
// redisplay hooks, with an arm point before each frame as the window hands it (no arming awaited).
void BM_LoadTickWithRules(benchmark::State& state) {
  const size_t perTick = size_t(state.range(0));
  const std::vector<uint8_t> stream = liftFrames(100 * perTick);
  unitLink().kvType = int32_t(UnitModel::Q73);
  glo().loadUnit = 1;
  fixedTexts().fill({});
  LoadTest load;
  load.personId = load.exerciseId = 1;
  load.setControls(LoadControls{.testType = LoadTestType::Concentric, .lowerPos = -30, .totalLoad = 60, .ticksPerMetre = 5000});
  int hooks = 0;
  load.hooks.position = [&hooks](double) { ++hooks; };
  load.hooks.chartChanged = [&hooks] { ++hooks; };
  load.hooks.redisplay = [&hooks] { ++hooks; };
  QueuedBytes queue;
  FrameReader reader(frameRuleOf(FrameFamily::Encoder, false), queue);
  bool armingAwaited = false;
  const trials::ArmPoint armPoint = [&armingAwaited] {
    if (armingAwaited) armingAwaited = false;
  };
  size_t at = 0;
  for (auto _ : state) {
    if (load.concentric.size() >= 50) load.concentric.reset();  // the chart's longest list
    queue.add(std::span(stream.data() + at, perTick * (1 + kPayloadF)));
    at = (at + perTick * (1 + kPayloadF)) % stream.size();
    ReadLoadFrames(load, reader, armPoint);
  }
  const uint64_t sent = uint64_t(state.iterations()) * perTick;
  if (reader.framesRead() + 1 < sent || (sent >= 100 && hooks == 0)) state.SkipWithError("frames or lifts missing");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadTickWithRules)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

void fillLoadLists(LoadTest& load) {
  for (uint16_t i = 1; i <= 50; ++i) {
    load.concentric.add(LiftRow{.trialNo = i, .load = 60, .side = "Both", .avgPower = 100.0f + i});
    load.eccCon.add(LiftRow{.trialNo = i, .load = 60, .side = "Both", .avgPower = 200.0f + i});
  }
  for (uint16_t i = 1; i <= 200; ++i) load.endurance.add(EnduranceRow{.time = i * 1.0f, .repNo = i, .avgPower = 300});
}

// The same records (300 of the load test, 700 of the jump test) stored in one transaction and read
// back and deleted in another, through the table layer alone.
void BM_ParkAndRestoreTableLayerAlone(benchmark::State& state) {
  const int count = int(state.range(0));
  Folder folder;
  tables::TableAccess& rows = tables::TableAccess::of(u"DTra2");
  rows.open();
  for (auto _ : state) {
    rows.beginTransaction(tables::Prompting::Silent);
    for (int i = 0; i < count; ++i) {
      rows.record().clear();
      rows.record().set(u"DTRA2:DUMPID", 5);
      rows.record().set(u"DTRA2:REPNOT", i);
      rows.add();
    }
    rows.commit();
    rows.beginTransaction(tables::Prompting::Silent);
    std::vector<int64_t> ids;
    rows.record().set(u"DTRA2:DUMPID", 5);
    rows.rowsInOrder(rows.key(u"DTRA2:KEYDUMPID"), 1, ids);
    for (int64_t id : ids)
      if (rows.fetchRow(id)) rows.remove(tables::Prompting::Silent);
    rows.commit();
    if (ids.size() != size_t(count)) state.SkipWithError("rows missing");
  }
  rows.close();
}
BENCHMARK(BM_ParkAndRestoreTableLayerAlone)->Arg(300)->Arg(700)->Unit(benchmark::kMillisecond);

// Another person chosen and the first one chosen again: 50 + 50 + 200 rows parked, then restored.
void BM_ParkAndRestore300Rows(benchmark::State& state) {
  Folder folder;
  glo().loadUnit = 1;
  LoadTest load;
  load.personId = folder.person;
  load.exerciseId = 1;
  for (auto _ : state) {
    state.PauseTiming();
    fillLoadLists(load);
    state.ResumeTiming();
    SwapParkedTrials(load, folder.person + 1, 1, false);
    SwapParkedTrials(load, folder.person, 1, false);
    state.PauseTiming();
    if (load.endurance.size() != 200 || load.concentric.size() != 50) state.SkipWithError("rows missing");
    load.concentric.reset();
    load.eccCon.reset();
    load.endurance.clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ParkAndRestore300Rows)->Unit(benchmark::kMillisecond);

void fillJumpLists(JumpTest& jumps) {
  JumpLists& l = jumps.lists;
  for (uint16_t i = 1; i <= 100; ++i) {
    const SingleJumpRow single{.trialNo = i, .hcg = 30, .tf = 495, .side = "Both"};
    l.sj.add(single);
    l.cmj.add(single);
    l.cmjas.add(single);
    l.dj.add(DropJumpRow{.trialNo = i, .dropHeight = 40, .hcg = 25, .tc = 250, .tf = 450, .power = 27});
    l.lj.add(LoadJumpRow{.jumpNo = i, .load = 40, .hcg = 20, .tf = 400, .jumpType = "2"});
    l.rj.add(ReboundRow{.jumpNo = uint16_t(i - 1), .time = i * 0.6, .hcg = 24, .tc = 180, .tf = 450});
    l.series.add(SeriesRow{.jumpNo = i, .time = i * 0.7, .hcg = 30, .tc = 200, .tf = 500});
  }
}

// Another person chosen and the first one chosen again: seven lists of 100 rows parked, then
// restored.
void BM_ParkAndRestoreSevenJumpLists(benchmark::State& state) {
  Folder folder;
  glo().loadUnit = 1;
  fixedTexts().fill({});
  JumpTest jumps;
  jumps.listsPerson = folder.person;
  for (auto _ : state) {
    state.PauseTiming();
    fillJumpLists(jumps);
    state.ResumeTiming();
    SwapParkedJumpTrials(jumps, folder.person + 1, false);
    SwapParkedJumpTrials(jumps, folder.person, false);
    state.PauseTiming();
    if (jumps.lists.series.size() != 100 || jumps.lists.sj.size() != 100) state.SkipWithError("rows missing");
    jumps.lists = JumpLists{};
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ParkAndRestoreSevenJumpLists)->Unit(benchmark::kMillisecond);

// Platform frames of a person standing at 700 N (cell A, one newton a count).
std::vector<uint8_t> platformFrames(size_t frames) {
  constexpr size_t kCellA = 1 + 22;  // AD3 in the frame, after the sync byte
  std::vector<uint8_t> bytes;
  for (size_t k = 0; k < frames; ++k) {
    std::vector<uint8_t> frame(1 + kPayloadF, 0);
    const auto force = uint16_t(700 + k % 3);
    frame[0] = kUnitSyncByte;
    frame[kCellA] = uint8_t(force);
    frame[kCellA + 1] = uint8_t(force >> 8);
    bytes.insert(bytes.end(), frame.begin(), frame.end());
  }
  return bytes;
}

// Five frames a tick (100 Hz), taken and decoded, nothing more; then the same through the
// recording platform with its graph fed.
void BM_PlatformTick(benchmark::State& state) {
  const bool bare = state.range(0) == 0;
  constexpr size_t kPerTick = 5;
  const std::vector<uint8_t> stream = platformFrames(1000 * kPerTick);
  unitLink().kvType = int32_t(UnitModel::Q73);
  fixedTexts().fill({});
  JumpTest jumps;
  ForcePlatform platform(jumps);
  platform.cells.gain = {1, 0, 0, 0};
  int fed = 0;
  platform.hooks.graphUpdate = [&fed](float) { ++fed; };
  platform.StartStopPlatformJump();
  QueuedBytes queue;
  FrameReader reader(frameRuleOf(FrameFamily::ForcePlatform, false), queue);
  size_t at = 0;
  uint32_t sum = 0;
  for (auto _ : state) {
    queue.add(std::span(stream.data() + at, kPerTick * (1 + kPayloadF)));
    at = (at + kPerTick * (1 + kPayloadF)) % stream.size();
    if (bare) reader.tick([&](std::span<const uint8_t> p) { sum += decodeFrameF(p)->cellA(); });
    else ReadPlatformFrames(platform, reader);
  }
  benchmark::DoNotOptimize(sum);
  if (!bare && fed == 0) state.SkipWithError("the graph was never fed");
  state.SetLabel(bare ? "bare frames" : "platform and graph");
}
BENCHMARK(BM_PlatformTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kinovar
