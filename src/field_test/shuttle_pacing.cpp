#include "field_test/shuttle_pacing.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/sound_cues.h"
#include "tables/table_access.h"

namespace kinovar::field_test {

namespace {

using namespace shuttle_colour;

constexpr CellColours kPlain{kBlack, kSilver};
constexpr CellColours kActive{kGreen, kSilver};
constexpr CellColours kWarned{kRed, kSilver};
// A finished runner's cells are yellow; yellow text on silver could hardly be read, so the yellow
// is the cell and the text black.
constexpr CellColours kOut{kBlack, kYellow};

void clearResult(Runner& runner) {
  runner.level = 0;
  runner.shuttle = 0;
  runner.vo2 = 0;
}

void cue(const char* name) { SoundCues::play(QString::fromLatin1(name)); }

}  // namespace

std::optional<std::vector<PaceRow>> LoadShuttleLevels() {
  tables::TableAccess& table = tables::TableAccess::of(u"ShuttleData");
  if (!table.open()) return std::nullopt;
  const tables::FieldDef* level = &table.table().requireField(u"SHUD:LEVEL");
  const tables::FieldDef* total = &table.table().requireField(u"SHUD:TOTALTIME");
  const tables::FieldDef* vo2 = &table.table().requireField(u"SHUD:VO2");
  std::vector<PaceRow> rows;
  const bool read = table.scan([&](tables::Record& r) {
    rows.push_back({r.get<int32_t>(level), int32_t(std::trunc(double(r.get<float>(total)) * 100.0)), r.get<float>(vo2)});
    return true;
  });
  table.close();
  if (!read) return std::nullopt;
  return rows;
}

int64_t steadyHundredths() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() / 10;
}

ShuttleTest::ShuttleTest(std::function<int64_t()> clock) : clock_(std::move(clock)) {}

void ShuttleTest::notify() const {
  if (changed) changed();
}

bool ShuttleTest::addRunner(int32_t person, const QString& name) {
  if (person == 0 || runners_.size() >= size_t(kMaxRunners)) return false;
  if (std::any_of(runners_.begin(), runners_.end(), [&](const Runner& r) { return r.person == person; })) return false;
  Runner runner;
  runner.no = int32_t(runners_.size()) + 1;
  runner.person = person;
  runner.name = name;
  runners_.push_back(runner);
  notify();
  return true;
}

int ShuttleTest::moveUp(int row) {
  if (row <= 0 || row >= int(runners_.size())) return row;
  std::swap(runners_[size_t(row)], runners_[size_t(row - 1)]);
  std::swap(runners_[size_t(row)].no, runners_[size_t(row - 1)].no);
  notify();
  return row - 1;
}

int ShuttleTest::moveDown(int row) {
  if (row < 0 || row + 1 >= int(runners_.size())) return row;
  return moveUp(row + 1) == row ? row + 1 : row;
}

void ShuttleTest::removeRunner(int row) {
  if (row < 0 || row >= int(runners_.size())) return;
  runners_.erase(runners_.begin() + row);
  for (size_t i = 0; i < runners_.size(); ++i) runners_[i].no = int32_t(i) + 1;
  notify();
}

void ShuttleTest::start() {
  for (Runner& runner : runners_) {
    runner.status = RunnerStatus::Active;
    runner.statusColours = kActive;
  }
  index_ = 0;
  current_ = previous_ = secondPrevious_ = Stage{};
  shuttlePassed_ = false;
  speed_ = kStartSpeed;
  completed_ = false;
  const float firstVo2 = levels_.empty() ? 0.0F : levels_.front().vo2;
  current_.vo2 = previous_.vo2 = secondPrevious_.vo2 = firstVo2;
  start_ = clock_();
  target_ = start_ + (levels_.empty() ? 0 : levels_.front().endTime);
  smallest_ = std::numeric_limits<int64_t>::max();
  lastReading_.reset();
  cue(kStartCue);
  running_ = true;
  notify();
  // Without a table there is no shuttle to run.
  if (levels_.empty()) complete();
}

void ShuttleTest::pace() {
  if (!running_) return;
  const int64_t now = clock_();
  if (lastReading_ == now) return;
  lastReading_ = now;
  followClock(now, Reading::Tick);
}

// The pace stands where the clock does, however the ticks came: every shuttle whose end time has
// passed ends, in table order, so ticks held up (a box open) end all the shuttles passed meanwhile
// at once. The shuttle a tick already read the clock in keeps the cue rule on the ticks: it ends on
// the tick after the one nearest its end time. A warning reads the clock between ticks and ends
// the shuttle whose end has passed before it is noted, so it falls in the shuttle the clock is in.
// A new cue cuts the one playing, so shuttles ended at once sound one cue, that of the shuttle the
// clock is in, or the level cue when a level was passed: the runners hear where the pace stands.
// A clock past the table's end is in no shuttle: the test completes without a cue, as it does
// when the ticks come.
void ShuttleTest::followClock(int64_t now, Reading reading) {
  Began began = Began::Nothing;
  while (running_) {
    const int64_t distance = std::abs(target_ - now);
    const bool passed = now >= target_;
    const bool tickedIn = smallest_ != std::numeric_limits<int64_t>::max();
    if (reading == Reading::Tick && (!passed || (tickedIn && distance < smallest_))) {
      smallest_ = std::min(smallest_, distance);
      break;
    }
    if (!passed) break;
    const Began next = nextShuttle();
    began = next == Began::Nothing ? next : std::max(began, next);
  }
  if (began == Began::Nothing) return;
  // Made once: a tick that ends a shuttle makes no text.
  static const QString level = QString::fromLatin1(kLevelCue), shuttle = QString::fromLatin1(kShuttleCue);
  SoundCues::play(began == Began::Level ? level : shuttle);
}

// Ends the shuttle under way; says what began after it (nothing when the table ran out).
ShuttleTest::Began ShuttleTest::nextShuttle() {
  ++index_;
  if (index_ >= levels_.size()) {
    // The runners still in have run the whole table: theirs is its last shuttle. Those warned in
    // it keep the result their first warning noted.
    for (Runner& runner : runners_) {
      if (runner.warnings >= 3 || runner.warnedThisShuttle) continue;
      runner.level = current_.level;
      runner.shuttle = current_.shuttle;
      runner.vo2 = current_.vo2;
    }
    complete();
    return Began::Nothing;
  }
  const PaceRow& row = levels_[index_];
  shuttlePassed_ = true;
  secondPrevious_ = previous_;
  previous_ = current_;
  current_.vo2 = row.vo2;
  target_ = start_ + row.endTime;
  smallest_ = std::numeric_limits<int64_t>::max();
  const Began begins = row.level != current_.level ? Began::Level : Began::Shuttle;
  if (begins == Began::Level) {
    current_.level = row.level;
    current_.shuttle = 1;
    speed_ += kSpeedStep;
  } else {
    ++current_.shuttle;
  }
  bool anyActive = false;
  for (Runner& runner : runners_) {
    if (runner.warnings >= 3) continue;
    anyActive = true;
    if (runner.warnedThisShuttle) {
      runner.warnedThisShuttle = false;
      runner.noColours = kPlain;
    } else {
      // A whole shuttle without a warning: back in the test, the noted result dropped.
      runner.warnings = 0;
      clearResult(runner);
      runner.status = RunnerStatus::Active;
      runner.statusColours = kActive;
    }
  }
  notify();
  if (!anyActive) complete();
  return begins;
}

void ShuttleTest::warn(int row) {
  if (!running_ || row < 0 || row >= int(runners_.size())) return;
  followClock(clock_(), Reading::Between);
  if (!running_) return;  // the table ran out meanwhile: the test is complete
  Runner& runner = runners_[size_t(row)];
  if (runner.warnings >= 3) return;
  if (shuttlePassed_ && warningCue) {
    cue(kWarningCue);
    shuttlePassed_ = false;
  }
  runner.warnedThisShuttle = true;
  runner.noColours = kWarned;
  ++runner.warnings;
  if (runner.warnings == 1) {
    // The last shuttle completed before the one the runner failed.
    runner.level = secondPrevious_.level;
    runner.shuttle = secondPrevious_.shuttle;
    runner.vo2 = secondPrevious_.vo2;
  }
  if (runner.warnings < 3) {
    runner.status = RunnerStatus::Warning;
    runner.statusColours = kWarned;
  } else {
    runner.status = RunnerStatus::Finished;
    runner.noColours = runner.statusColours = kOut;
  }
  notify();
}

void ShuttleTest::complete() {
  running_ = false;
  completed_ = true;
  std::stable_sort(runners_.begin(), runners_.end(), [](const Runner& a, const Runner& b) { return a.vo2 > b.vo2; });
  notify();
  if (ended) ended();
}

void ShuttleTest::resetResults() {
  running_ = false;
  completed_ = false;
  for (Runner& runner : runners_) {
    runner.noColours = kPlain;
    clearResult(runner);
    runner.status = RunnerStatus::None;
    runner.statusColours = kPlain;
    runner.warnings = 0;
    runner.warnedThisShuttle = false;
  }
  notify();
}

}  // namespace kinovar::field_test
