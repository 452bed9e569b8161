// The gap table's rows of the sprint and the running analysis (gap_table.h): the sprint in start
// modes 1 and 3 on both units, the serial sprint with its velocity meter, the running analysis,
// each a clean session and its play through the family's reader and logic. A play stands in for
// the operator where the test needs one: a run that ended is saved (its figures taken) and the next
// one armed; what a gap dropped is left dropped, so where a test waits for the operator's reset
// after a drop, the runs after it are not timed in that play.
//
// Their times are unit stamps of events; the figures held are those a gap may not change: times
// between two events of one run, each under its distance or kind. Without a velocity meter both
// units send the events alone and the line rests between them, so noise falls into the pauses;
// some events of each session are stamped with 0xE9 in their lowest byte, as about one in 85 is.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "field_test/run_analysis.h"
#include "field_test/sprint_reader.h"
#include "gap_table.h"
#include "link/frame_rules.h"
#include "platform/prompt.h"

namespace kinovar::gap_rule {
namespace {

using field_test::SprintEventKind;
using field_test::StartMode;

std::string metres(double m) { return std::to_string(int(m)) + " m"; }

// The operator's save of a finished run: its figures are taken at once, so that the next run is
// armed before its events come (however the bytes are bunched), and kept once the frame that
// finished it is vouched for by a later frame; a gap that puts that frame in doubt, told before any
// later frame, takes them back, as the run would be dropped in the window before anyone could press
// Save. The status line says a drop when it turns to one: said again meanwhile, it changes nothing.
struct Operator {
  explicit Operator(FrameReader& reader) : reader(reader) {
    reader.watchGaps([this](const StreamGap& gap) {
      if (saved && gap.previousInDoubt && this->reader.framesRead() == framesAtSave) saved.reset();
    });
  }
  void save(std::vector<Figure> figures) {
    keep();
    saved = std::move(figures);
    framesAtSave = reader.framesRead();
  }
  // After each tick, and at the end of the play.
  void keep(bool atTheEnd = false) {
    if (!saved || (!atTheEnd && reader.framesRead() == framesAtSave)) return;
    out.figures.insert(out.figures.end(), saved->begin(), saved->end());
    saved.reset();
  }
  void said(bool isDrop) {
    out.dropsSaid += isDrop && !showsDrop ? 1 : 0;
    showsDrop = isDrop;
  }

  FrameReader& reader;
  Outcome out;
  std::optional<std::vector<Figure>> saved;
  uint64_t framesAtSave = 0;
  bool showsDrop = false;
};

// ---- Sprint ----------------------------------------------------------------------------------

struct SprintPassages {
  double contact = 0;  // start modes 1 and 2: the start on the mat (0 for none)
  std::vector<double> passages;
};

// The mat's and the photocells' events of one sprint session.
Bytes sprintEvent(SprintEventKind kind, double seconds, bool serial) {
  const uint32_t stamp = stampOf(seconds, serial);
  switch (kind) {
    case SprintEventKind::Contact: return serial ? testing::eventCom(1, stamp) : testing::eventF(0, 0, stamp);
    case SprintEventKind::Release: return serial ? testing::eventCom(2, stamp) : testing::eventF(0, 1, stamp);
    default: return serial ? testing::eventCom(3, stamp) : testing::eventF(1, 0, stamp);
  }
}

// Without a velocity meter the serial unit sends the mat's and the photocells' events alone, as the
// USB unit does: the line rests between them. Each run's last passage is stamped with 0xE9 in its
// lowest byte, and so is the start on the mat of the middle run.
Session sprintSession(const std::vector<SprintPassages>& runs, const std::vector<double>& walkBack, bool serial) {
  Session s{frameRuleOf(FrameFamily::SprintEvents, serial), {}, {}};
  const auto event = [&](SprintEventKind kind, double t) {
    s.frames.push_back(sprintEvent(kind, t, serial));
    s.sentAt.push_back(t);
    return s.frames.size() - 1;
  };
  size_t walked = 0;
  for (size_t r = 0; r < runs.size(); ++r) {
    const SprintPassages& run = runs[r];
    const double from = run.contact != 0 ? run.contact : run.passages.front();
    for (; walked < walkBack.size() && walkBack[walked] < from; ++walked) event(SprintEventKind::Photocell, walkBack[walked]);
    // From the run's first event to its last passage.
    std::optional<size_t> first;
    if (run.contact != 0) {
      first = event(SprintEventKind::Contact, r == runs.size() / 2 ? withSyncInStamp(run.contact, serial) : run.contact);
      event(SprintEventKind::Release, run.contact + 0.4);
    }
    for (size_t k = 0; k < run.passages.size(); ++k) {
      const double t = k + 1 == run.passages.size() ? withSyncInStamp(run.passages[k], serial) : run.passages[k];
      const size_t at = event(SprintEventKind::Photocell, t);
      if (!first) first = at;
    }
    Item item{*first, 0};
    item.last = s.frames.size() - 1;
    s.items.push_back(item);
  }
  for (; walked < walkBack.size(); ++walked) event(SprintEventKind::Photocell, walkBack[walked]);
  return s;
}

// Each split listed, by its distance: the time from the start and the velocity since the cell
// before, the two a run across a gap would get wrong.
void takeSplits(const field_test::SprintRun& run, Outcome& out) {
  for (const field_test::SplitRow& row : run.rows()) {
    out.figures.push_back({"time at " + metres(row.dist), row.time});
    out.figures.push_back({"interval velocity to " + metres(row.dist), row.intV});
  }
}

Family sprintFamily(std::string name, StartMode mode, bool serial) {
  Family f = rowOf(std::move(name), frameRuleOf(FrameFamily::SprintEvents, serial), 1e-4);
  std::array<int32_t, 6> cells{};
  if (mode == StartMode::FirstPhotocell) {
    // Five cells at 0 ... 40 m; each run at a pace of its own, so a split listed under another
    // cell's distance is none of the clean ones.
    cells = {0, 0, 10, 20, 30, 40};
    f.session = sprintSession({{0, {2.00, 3.40, 4.75, 6.05, 7.30}},
                               {0, {20.00, 21.55, 22.95, 24.30, 25.60}},
                               {0, {40.00, 41.45, 42.80, 44.20, 45.55}}},
                              {}, serial);
    // The runner walks back past the first cell after the last run: its passage starts a run of
    // its own, which lists nothing.
    f.session.frames.push_back(sprintEvent(SprintEventKind::Photocell, 50.0, serial));
    f.session.sentAt.push_back(50.0);
  } else {
    // Four cells at 5, 10, 20 and 30 m, timed from the mat contact; a runner walking back through
    // the cells between the runs.
    cells = {0, 5, 10, 20, 30, 0};
    f.session = sprintSession({{2.0, {3.05, 3.80, 5.10, 6.30}},
                               {20.0, {21.10, 21.90, 23.25, 24.40}},
                               {40.0, {41.00, 41.75, 43.00, 44.35}}},
                              {12.0, 32.0, 52.0}, serial);
  }
  const int cellCount = mode == StartMode::FirstPhotocell ? 5 : 4;
  f.play = [mode, serial, cells, cellCount](const Damaged& line, const Pace& pace) {
    ScriptedPrompts prompts;
    field_test::SprintSetup setup;
    setup.startMode = int32_t(mode);
    setup.cells = cellCount;
    for (size_t k = 0; k < cells.size(); ++k) setup.distance[k] = cells[k];
    field_test::SprintRun run(setup);
    run.setUnit(serial ? EventClock::Serial : EventClock::Usb);
    QueuedBytes source;
    FrameReader reader(unpinnedRule(), source);
    Operator op(reader);
    run.hooks.info = [&](field_test::RunInfo info) { op.said(info == field_test::RunInfo::Dropped); };
    run.ResetRun();
    feed(line, pace, source, [&] {
      const int frames = field_test::ReadSprintEvents(run, reader).frames;
      op.keep();
      if (run.runEnded()) {  // the operator saves: the next run is armed
        Outcome taken;
        takeSplits(run, taken);
        op.save(taken.figures);
        run.ResetRun();
      }
      return frames;
    });
    op.keep(true);
    takeSplits(run, op.out);  // a run still under way is listed
    op.out.boxes = int(prompts.shown().size());
    return op.out;
  };
  return f;
}

// The serial unit in sprint mode with its velocity meter (1 pulse a centimetre): a sample every
// 0.01 s whether anyone runs or not, so its line never rests (the SprintMeter row). Three runs from the mat's release
// past cells at 10, 20 and 30 m, each at a pace of its own; a run is an item from its release to
// its last passage. The figures are the splits and each sample's velocity, so a sample read across
// a lost one (two samples' pulses in one) is none of the clean ones.
Family sprintMeterFamily() {
  Family f = rowOf("SprintVelocityMeterSerial", frameRuleOf(FrameFamily::SprintMeter, true), 1e-4);
  Session& s = f.session;
  const auto event = [&](SprintEventKind kind, double t, uint16_t count = 0) {
    const uint32_t stamp = stampOf(t, true);
    s.frames.push_back(kind == SprintEventKind::VelocitySample ? testing::eventCom(4, stamp, count)
                                                               : sprintEvent(kind, t, true));
    s.sentAt.push_back(t);
  };
  uint16_t counter = 0;
  int sample = 0;
  const auto samplesUntil = [&](double t, double speed) {  // speed in pulses a sample
    for (; 0.005 + sample * 0.01 < t; ++sample) {
      counter = uint16_t(counter + int(speed));
      event(SprintEventKind::VelocitySample, 0.005 + sample * 0.01, counter);
    }
  };
  double t = 1.0;
  for (const int top : {8, 7, 9}) {
    samplesUntil(t, 0);
    event(SprintEventKind::Contact, t);
    samplesUntil(t + 0.8, 0);
    Item item{s.frames.size(), 0};
    event(SprintEventKind::Release, t + 0.8);
    double metres = 0;
    double now = t + 0.8;
    int ramp = 0;
    for (int cell = 1; cell <= 3; ++cell) {
      while (metres < 10.0 * cell) {
        const int pulses = std::min(top, 3 + ramp++ / 25);
        samplesUntil(now + 0.01, pulses);
        metres += pulses / 100.0;
        now += 0.01;
      }
      event(SprintEventKind::Photocell, now + 0.002);
    }
    item.last = s.frames.size() - 1;
    s.items.push_back(item);
    t = now + 4.0;
    samplesUntil(t - 1.0, 2);  // the runner walks back
  }
  samplesUntil(t + 1.0, 0);
  f.play = [](const Damaged& line, const Pace& pace) {
    ScriptedPrompts prompts;
    field_test::SprintSetup setup;
    setup.startMode = int32_t(StartMode::Release);
    setup.cells = 3;
    setup.distance[1] = 10;
    setup.distance[2] = 20;
    setup.distance[3] = 30;
    setup.useVelocityMeter = 1;
    setup.measuringDistance = 30;
    field_test::SprintRun run(setup);
    run.setUnit(EventClock::Serial);
    run.meter().ticksPerMeter = 100;
    QueuedBytes source;
    FrameReader reader(unpinnedRule(), source);
    Operator op(reader);
    run.hooks.info = [&](field_test::RunInfo info) { op.said(info == field_test::RunInfo::Dropped); };
    run.ResetRun();
    const auto takeRun = [&] {
      Outcome taken;
      takeSplits(run, taken);
      for (int i = 0; i < run.meter().samples; ++i) taken.figures.push_back({"meter velocity", run.meter().velocity[size_t(i)]});
      return taken.figures;
    };
    feed(line, pace, source, [&] {
      const int frames = field_test::ReadSprintEvents(run, reader).frames;
      op.keep();
      if (run.runEnded()) {  // the operator saves: the next run is armed
        op.save(takeRun());
        run.ResetRun();
      }
      return frames;
    });
    op.keep(true);
    const std::vector<Figure> underWay = takeRun();  // a run still under way is listed
    op.out.figures.insert(op.out.figures.end(), underWay.begin(), underWay.end());
    op.out.boxes = int(prompts.shown().size());
    return op.out;
  };
  return f;
}

// ---- Running analysis ------------------------------------------------------------------------

struct RunPlan {
  double firstCell;
  int steps;  // landings and take-offs on the mat between the cells
  double endCell;
};

Family runAnalysisFamily() {
  Family f = rowOf("RunningAnalysis", frameRuleOf(FrameFamily::MatEvents, false), 1e-5);
  // Three runs over 20 m past the mat, each contact and flight a little different from the others.
  const std::vector<RunPlan> plans = {{1.0, 20, 4.6}, {20.0, 20, 23.8}, {40.0, 20, 43.5}};
  Session& s = f.session;
  const auto event = [&](uint8_t channel, uint8_t kind, double t) {
    s.frames.push_back(testing::eventF(channel, kind, stampOf(t, false)));
    s.sentAt.push_back(t);
  };
  int n = 0;
  for (const RunPlan& plan : plans) {
    Item item{s.frames.size(), 0};
    event(1, 0, plan.firstCell);
    double t = plan.firstCell + 0.2;
    for (int k = 0; k < plan.steps; ++k, ++n) {
      const bool landing = k % 2 == 0;
      event(0, landing ? 0 : 1, k == plan.steps / 2 ? withSyncInStamp(t, false) : t);
      t += landing ? 0.17 + 0.007 * (n % 5) : 0.12 + 0.009 * (n % 4);
    }
    event(1, 0, withSyncInStamp(plan.endCell, false));
    item.last = s.frames.size() - 1;
    s.items.push_back(item);
  }
  event(1, 0, 60.0);  // walking back past the first cell: a run of its own, which lists nothing
  f.play = [](const Damaged& line, const Pace& pace) {
    ScriptedPrompts prompts;
    field_test::RunAnalysisSetup setup;
    setup.distance = 20;
    field_test::RunAnalysis run(setup);
    run.clear();
    run.arm();
    const auto takeRun = [&] {
      std::vector<Figure> figures;
      for (const field_test::RunRow& row : run.rows())
        figures.push_back({row.kind == field_test::RunRowKind::Contact ? "contact time" : "flight time", row.time});
      if (!run.ended()) return figures;
      figures.push_back({"total time", run.totalTime()});
      figures.push_back({"mean contact time", run.figures().atc});
      figures.push_back({"mean flight time", run.figures().atf});
      figures.push_back({"velocity", run.figures().model.VH});
      return figures;
    };
    QueuedBytes source;
    FrameReader reader(unpinnedRule(), source);
    Operator op(reader);
    uint64_t ignored = 0;
    feed(line, pace, source, [&] {
      const int frames = field_test::ReadRunEvent(run, reader, EventClock::Usb, ignored).frames;
      op.said(run.dropped());
      op.keep();
      if (run.ended()) {  // the operator saves: the next run is armed
        op.save(takeRun());
        run.clear();
        run.arm();
      }
      return frames;
    });
    op.keep(true);
    const std::vector<Figure> underWay = takeRun();
    op.out.figures.insert(op.out.figures.end(), underWay.begin(), underWay.end());
    op.out.boxes = int(prompts.shown().size());
    return op.out;
  };
  return f;
}

}  // namespace

std::vector<FamilyMaker> sprintRunFamilies() {
  return {
      {"SprintFirstPhotocellUsb", [] { return sprintFamily("SprintFirstPhotocellUsb", StartMode::FirstPhotocell, false); }},
      {"SprintFirstPhotocellSerial", [] { return sprintFamily("SprintFirstPhotocellSerial", StartMode::FirstPhotocell, true); }},
      {"SprintMatContactUsb", [] { return sprintFamily("SprintMatContactUsb", StartMode::Contact, false); }},
      {"SprintMatContactSerial", [] { return sprintFamily("SprintMatContactSerial", StartMode::Contact, true); }},
      {"SprintVelocityMeterSerial", sprintMeterFamily},
      {"RunningAnalysis", runAnalysisFamily},
  };
}

}  // namespace kinovar::gap_rule
