// The gap table's rows of the jump and load families (gap_table.h): a clean session each and its
// play through the family's reader and logic.
#include <QString>

#include <cmath>

#include "gap_table.h"
#include "jump_test/force_platform.h"
#include "jump_test/jump_reader.h"
#include "jump_test/jump_test.h"
#include "link/frame_rules.h"
#include "link/unit_link.h"
#include "load_test/load_reader.h"
#include "load_test/load_test.h"
#include "platform/prompt.h"
#include "shell/global_data.h"
#include "testkit/test_helpers.h"
#include "trials/gap_drop.h"

namespace kinovar::gap_rule {
namespace {

using jump_test::JumpTest;
using jump_test::JumpType;
using load_test::LoadTest;
using load_test::LoadTestType;

// The mat's events as the USB units or the serial unit send them.
struct Mat {
  bool serial = false;

  uint32_t stamp(double seconds) const { return stampOf(seconds, serial); }
  Session session() const { return {frameRuleOf(FrameFamily::MatEvents, serial), {}, {}}; }
  // A contact or a release at t, sent then.
  void contact(Session& s, double t) const { add(s, t, serial ? testing::eventCom(1, stamp(t)) : testing::eventF(0, 0, stamp(t))); }
  void release(Session& s, double t) const { add(s, t, serial ? testing::eventCom(2, stamp(t)) : testing::eventF(0, 1, stamp(t))); }
  static void add(Session& s, double t, Bytes frame) {
    s.frames.push_back(std::move(frame));
    s.sentAt.push_back(t);
  }
};

// A jumper on the mat who takes off and lands six times; each jump (a take-off and its landing) is
// an item. Every second landing is stamped with 0xE9 in its lowest byte.
Session matJumps(const Mat& mat) {
  Session s = mat.session();
  double t = 2.0;
  mat.contact(s, t);  // standing on the mat
  for (int jump = 0; jump < 6; ++jump) {
    t += 1.5;
    const double landing = jump % 2 == 1 ? withSyncInStamp(t + 0.40 + 0.02 * jump, mat.serial) : t + 0.40 + 0.02 * jump;
    s.items.push_back({s.frames.size(), s.frames.size() + 1});
    mat.release(s, t);
    mat.contact(s, landing);
    t = landing;
  }
  return s;
}

// Six drop jumps: the landing from the box, the take-off, the landing (the item), and off the mat
// to the box again. Every second landing after the flight is stamped with 0xE9 in its lowest byte.
Session dropJumps(const Mat& mat) {
  Session s = mat.session();
  double t = 2.0;
  for (int jump = 0; jump < 6; ++jump) {
    const double contact = 0.22 + 0.01 * jump, flight = 0.40 + 0.02 * jump;
    const double landing = jump % 2 == 1 ? withSyncInStamp(t + contact + flight, mat.serial) : t + contact + flight;
    s.items.push_back({s.frames.size(), s.frames.size() + 2});
    mat.contact(s, t);
    mat.release(s, t + contact);
    mat.contact(s, landing);
    mat.release(s, landing + 0.8);
    t += 3.0;
  }
  return s;
}

// A landing that begins the test, then twelve jumps without a pause (a take-off and its landing
// each), as in a rebound test or a series; the contacts of 0.18 s and more are those of the
// project's rebound script (0.19 s). Every third landing is stamped with 0xE9 in its lowest byte.
Session continuousJumps(const Mat& mat) {
  Session s = mat.session();
  double t = 2.0;
  mat.contact(s, t);
  for (int jump = 0; jump < 12; ++jump) {
    const double contact = 0.18 + 0.004 * jump, flight = 0.42 + 0.006 * jump;
    const double landing = jump % 3 == 1 ? withSyncInStamp(t + contact + flight, mat.serial) : t + contact + flight;
    s.items.push_back({s.frames.size(), s.frames.size() + 1});
    mat.release(s, t + contact);
    mat.contact(s, landing);
    t = landing;
  }
  return s;
}

// The figures of each jump type's list.
Outcome singleJumpFigures(const JumpTest& jumps) {
  Outcome out;
  for (const auto* list : {&jumps.lists.sj, &jumps.lists.cmj, &jumps.lists.cmjas})
    for (const auto& row : list->rows()) out.figures.push_back({"flight time, ms", double(row.tf)});
  return out;
}

Outcome dropJumpFigures(const JumpTest& jumps) {
  Outcome out;
  for (const auto& row : jumps.lists.dj.rows()) {
    out.figures.push_back({"contact time, ms", double(row.tc)});
    out.figures.push_back({"flight time, ms", double(row.tf)});
    out.figures.push_back({"power, W/kg", row.power});
  }
  return out;
}

Outcome reboundFigures(const JumpTest& jumps) {
  Outcome out;
  for (const auto& row : jumps.lists.rj.rows()) {
    out.figures.push_back({"jump time, s", row.time});
    out.figures.push_back({"contact time, ms", double(row.tc)});
    out.figures.push_back({"flight time, ms", double(row.tf)});
    out.figures.push_back({"power, W/kg", row.power});
  }
  return out;
}

Outcome seriesFigures(const JumpTest& jumps) {
  Outcome out;
  for (const auto& row : jumps.lists.series.rows()) {
    out.figures.push_back({"jump time, s", row.time});
    out.figures.push_back({"contact time, ms", double(row.tc)});
    out.figures.push_back({"flight time, ms", double(row.tf)});
  }
  return out;
}

// The mat's events read one a tick by the jump test, as the jump test window reads them.
Family matFamily(std::string name, JumpType type, const Mat& mat, Session session,
                 std::function<Outcome(const JumpTest&)> figures) {
  Family f;
  f.name = std::move(name);
  f.session = std::move(session);
  f.seesTracelessLoss = true;  // a take-off after a take-off, a landing after a landing
  f.alternates = true;
  f.play = [type, mat, figures](const Damaged& line, const Pace& pace) {
    resetUnitLink();
    unitLink().kvType = int32_t(mat.serial ? UnitModel::Q62x : UnitModel::Q73);
    ScriptedPrompts prompts;
    JumpTest jumps;
    jumps.person = {.id = 1, .sex = 1, .age = 25, .complete = true};
    jumps.chooseJumpType(type);
    // The window's status line shows a gap's notice until the next jump is listed: a notice said
    // again meanwhile changes nothing there.
    int dropsSaid = 0;
    bool noticeShown = false;
    jumps.hooks.gapDrop = [&](trials::GapDrop) {
      dropsSaid += noticeShown ? 0 : 1;
      noticeShown = true;
    };
    jumps.hooks.listChanged = [&](JumpType) { noticeShown = false; };
    QueuedBytes source;
    FrameReader reader(unpinnedRule(), source);
    feed(line, pace, source, [&] { return jump_test::ReadJumpEvent(jumps, reader).frames; });
    Outcome out = figures(jumps);
    out.dropsSaid = dropsSaid;
    out.boxes = int(prompts.shown().size());
    resetUnitLink();
    return out;
  };
  return f;
}

// Counter-movement jumps on the force platform (USB unit): a person of 700 N stands, dips, pushes
// off, flies and lands four times. Cell words are newtons at a gain of 0.25 each, so standing is
// exactly the body weight and a recording gives the same jump whichever frame it began on.
constexpr int kPlatformJumps = 4;
constexpr size_t kPlatformBlock = 1100;     // frames from one jump to the next
constexpr size_t kPlatformJumpAt = 500;     // the jump's first frame within its block
constexpr double kStanding = 700;

std::vector<double> platformJumpForces() {
  std::vector<double> f;
  for (int i = 1; i <= 20; ++i) f.push_back(kStanding - 400.0 * i / 20);  // the dip
  for (int i = 1; i <= 25; ++i) f.push_back(300 + 1100.0 * i / 25);      // the push
  for (int i = 1; i <= 5; ++i) f.push_back(1400 - 1400.0 * i / 5);        // the take-off
  for (int i = 0; i < 45; ++i) f.push_back(0);                           // the flight
  for (int i = 0; i < 10; ++i) f.push_back(1800);                        // the landing
  return f;
}

Session platformJumps() {
  Session s{frameRuleOf(FrameFamily::ForcePlatform, false), {}, {}};
  s.rate = 1000;
  const std::vector<double> jump = platformJumpForces();
  const auto frame = [](double force) {
    UnitFrameF f;
    const auto cell = uint16_t(force);  // a quarter of the force at 0.25 N a count
    f.ad[0] = f.ad[1] = f.ad[2] = f.ad[3] = cell;
    return testing::frameF(f);
  };
  for (int block = 0; block < kPlatformJumps; ++block) {
    for (size_t i = 0; i < kPlatformBlock; ++i) {
      const bool jumping = i >= kPlatformJumpAt && i < kPlatformJumpAt + jump.size();
      if (i == kPlatformJumpAt) s.items.push_back({s.frames.size(), s.frames.size() + jump.size() - 1});
      s.frames.push_back(frame(jumping ? jump[i - kPlatformJumpAt] : kStanding));
    }
  }
  for (size_t i = 0; i < kPlatformBlock; ++i) s.frames.push_back(frame(kStanding));
  return s;
}

// START is pressed whenever the platform is not recording: the next jump is recorded once the
// person stood still.
Family platformCounterMovementJumps() {
  Family f;
  f.name = "PlatformCounterMovementJumps";
  f.session = platformJumps();
  f.play = [](const Damaged& line, const Pace& pace) {
    resetUnitLink();
    unitLink().kvType = int32_t(UnitModel::Q73);
    ScriptedPrompts prompts;
    JumpTest jumps;
    jumps.person = {.id = 1, .sex = 1, .age = 25, .complete = true};
    jumps.chooseJumpType(JumpType::CounterMovementJump);
    jump_test::ForcePlatform platform(jumps);
    platform.cells.gain.fill(0.25f);
    Outcome out;
    const QString dropped = PromptService::translate(QString::fromLatin1(trials::gapDropText(trials::GapDrop::Jump)));
    platform.hooks.stateChanged = [&] { out.dropsSaid += platform.status() == dropped ? 1 : 0; };
    QueuedBytes source;
    FrameReader reader(unpinnedRule(), source);
    feed(line, pace, source, [&] {
      if (!platform.recording()) platform.StartStopPlatformJump();
      return jump_test::ReadPlatformFrames(platform, reader).frames;
    });
    for (const auto& row : jumps.lists.cmj.rows()) out.figures.push_back({"height, cm", row.hcg});
    out.boxes = int(prompts.shown().size());
    resetUnitLink();
    return out;
  };
  return f;
}

// Lifts on the linear encoder, a frame every 0.01 s: from rest, up about 40 cm with the speed
// rising and falling, a pause, down again, a pause; five times, each a little faster. The item is
// the lift with the still frame that closes it (`withLowering`: the lowering before it too, as
// type 2 counts a lift only after its lowering).
Session encoderLifts(bool serial, bool withLowering) {
  Session s{frameRuleOf(FrameFamily::Encoder, serial), {}, {}};
  s.tickSeconds = 0.1;
  uint16_t word = 20000;
  const auto frame = [&] { return testing::encoderFrame(word, serial); };
  const auto still = [&](int frames) {
    for (int i = 0; i < frames; ++i) s.frames.push_back(frame());
  };
  // 30 frames: steps rising to the middle and falling again, `scale` counts at the slowest.
  const auto move = [&](int direction, int scale) {
    for (int i = 0; i < 30; ++i) {
      word = uint16_t(word + direction * scale * (i < 15 ? i + 1 : 30 - i));
      s.frames.push_back(frame());
    }
  };
  still(20);
  for (int lift = 0; lift < 5; ++lift) {
    const size_t lowering = s.frames.size();
    if (withLowering) {
      move(-1, 8 + lift);
      still(15);
    }
    const size_t first = s.frames.size();
    move(1, 8 + lift);
    s.items.push_back({withLowering ? lowering : first, s.frames.size()});
    still(15);
    if (!withLowering) {
      move(-1, 8 + lift);
      still(15);
    }
  }
  still(20);
  return s;
}

Outcome liftFigures(const trials::TrialList<load_test::LiftRow>& list) {
  Outcome out;
  for (const auto& r : list.rows()) {
    for (const auto& [label, value] :
         {std::pair{"average power, W", r.avgPower}, {"average force, N", r.avgForce},
          {"average velocity, m/s", r.avgVelocity}, {"displacement, cm", r.displacement},
          {"peak velocity, m/s", r.peakVelocity}, {"time to peak, s", r.timeToPeak}, {"lift time, s", r.timeCon},
          {"lowering, cm", r.displEcc}, {"lowering time, s", r.timeEcc}})
      out.figures.push_back({label, double(value)});
  }
  return out;
}

Outcome enduranceFigures(const LoadTest& load) {
  Outcome out;
  for (const auto& r : load.endurance.rows()) {
    for (const auto& [label, value] :
         {std::pair{"start in the set, s", double(r.time)}, {"average power, W", double(r.avgPower)},
          {"displacement, cm", double(r.displacement)}, {"lift time, s", double(r.timeCon)},
          {"peak velocity, m/s", double(r.peakVelocity)}, {"lowering, cm", double(r.displEcc)},
          {"lowering time, s", double(r.timeEcc)}})
      out.figures.push_back({label, value});
  }
  return out;
}

// The encoder read every tick by the load test, as the load test window reads it.
Family loadFamily(std::string name, LoadTestType type, bool serial) {
  Family f;
  f.name = std::move(name);
  f.session = encoderLifts(serial, type == LoadTestType::EccentricConcentric);
  f.play = [type, serial](const Damaged& line, const Pace& pace) {
    resetUnitLink();
    unitLink().kvType = int32_t(serial ? UnitModel::Q62x : UnitModel::Q73);
    glo().loadUnit = 1;
    ScriptedPrompts prompts;
    LoadTest load(trials::TestClock::system(), testkit::shellProgramSettings());
    load.personId = 3;
    load.exerciseId = 5;
    load.setControls({.testType = type, .externalLoad = 60, .totalLoad = 60, .ticksPerMetre = 5000});
    Outcome out;
    load.hooks.gapDrop = [&](trials::GapDrop) { ++out.dropsSaid; };
    QueuedBytes source;
    FrameReader reader(unpinnedRule(), source);
    feed(line, pace, source, [&] { return load_test::ReadLoadFrames(load, reader).frames; });
    const Outcome figures = type == LoadTestType::Endurance         ? enduranceFigures(load)
                            : type == LoadTestType::Concentric      ? liftFigures(load.concentric)
                                                                    : liftFigures(load.eccCon);
    out.figures = figures.figures;
    out.boxes = int(prompts.shown().size());
    glo().loadUnit = 0;
    resetUnitLink();
    return out;
  };
  return f;
}

}  // namespace

std::vector<FamilyMaker> jumpLoadFamilies() {
  const Mat usb{false}, serial{true};
  return {
      {"MatReboundJumps",
       [usb] { return matFamily("MatReboundJumps", JumpType::ReboundJump, usb, continuousJumps(usb), reboundFigures); }},
      {"MatReboundJumpsSerialUnit",
       [serial] {
         return matFamily("MatReboundJumpsSerialUnit", JumpType::ReboundJump, serial, continuousJumps(serial), reboundFigures);
       }},
      {"MatSeriesOfJumps",
       [usb] { return matFamily("MatSeriesOfJumps", JumpType::Series, usb, continuousJumps(usb), seriesFigures); }},
      {"MatSeriesOfJumpsSerialUnit",
       [serial] { return matFamily("MatSeriesOfJumpsSerialUnit", JumpType::Series, serial, continuousJumps(serial), seriesFigures); }},
      {"MatCounterMovementJumps",
       [usb] { return matFamily("MatCounterMovementJumps", JumpType::CounterMovementJump, usb, matJumps(usb), singleJumpFigures); }},
      {"MatDropJumps",
       [usb] { return matFamily("MatDropJumps", JumpType::DropJump, usb, dropJumps(usb), dropJumpFigures); }},
      {"PlatformCounterMovementJumps", platformCounterMovementJumps},
      {"LoadConcentricLifts", [] { return loadFamily("LoadConcentricLifts", LoadTestType::Concentric, false); }},
      {"LoadConcentricLiftsSerialUnit", [] { return loadFamily("LoadConcentricLiftsSerialUnit", LoadTestType::Concentric, true); }},
      {"LoadEccentricConcentricLifts",
       [] { return loadFamily("LoadEccentricConcentricLifts", LoadTestType::EccentricConcentric, false); }},
      {"LoadEnduranceSet",
       [] {
         Family f = loadFamily("LoadEnduranceSet", LoadTestType::Endurance, false);
         // The set's clock runs on through the frames a gap counted, to the frame.
         f.tolerance = 0.005;
         return f;
       }},
  };
}

}  // namespace kinovar::gap_rule
