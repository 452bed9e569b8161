// The jump test's tick and save. Targets: a tick that reads a landing, lists the jump and runs the
// hooks under 50 us; a rebound test of 200 jumps saved (header and 200 rows, one transaction)
// under 20 ms. Each has its baseline in the same run: the bare read of one frame from the link,
// and the same 201 records stored through the table layer alone.
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <thread>

#include "core/thread_context.h"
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
#include "tests_jump_load/jump_reader.h"
#include "tests_jump_load/jump_save.h"

namespace kinovar::tests_jump_load {
namespace {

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
    persons.primeNewRecord();
    persons.record().setText(persons.field(u"ATH:ATHNAME"), QStringLiteral("Bench, Bo"));
    persons.update();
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
    OpenUsbUnit();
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
// best heights and the chart hook.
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
    headers.beginTransaction();
    headers.record().clear();
    headers.record().set(u"JUMP1:TESTNO", ++testNo);
    headers.record().set(u"JUMP1:ATHID", folder.person);
    headers.insert(false);
    for (int i = 0; i < 200; ++i) {
      tables::Record& r = rows.record();
      r.clear();
      r.set(u"JUMP2:TESTNO", testNo);
      r.set(u"JUMP2:JUMPNO", i);
      r.set(u"JUMP2:HCG", 24.8);
      rows.insert(false);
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
  LoadJumpTestCounter();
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

}  // namespace
}  // namespace kinovar::tests_jump_load
