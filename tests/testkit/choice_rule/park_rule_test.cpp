// A person's set parked in the middle and brought back, through every live family that keeps one
// (park_rows.cpp), each played at its unit's own pace on a script of its own while the unit goes
// on all along: the set comes back whole and goes on taking measurements (on its own clock, where
// it keeps one), nothing measured while one person was shown is listed or stored under the other,
// and every measurement the changes cost is said. A family that keeps no set says why in its row.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "clean_road.h"
#include "park_rows.h"
#include "support/every_test_window.h"
#include "testkit/person_choice.h"

namespace kinovar::choice_rule {
namespace {

bool saysSomethingDropped(const QString& text) {
  return text.contains(QLatin1String("dropped")) || text.contains(QLatin1String("ended"));
}

class ParkRule : public ChoicePlay, public ::testing::WithParamInterface<ParkRow> {
 protected:
  const ChoiceRow& road() const { return GetParam().road; }
  size_t listed() { return road().listed(*this); }
  int lastTick() { return int(std::lround(road().duration * 100.0)) / live().spec().tickHundredths; }

  void begin() {
    openRow(road());
    if (road().start) road().start(*this);
  }

  CleanRoad playClean() {
    CleanRoad clean;
    begin();
    while (ticks() < lastTick()) {
      tick();
      clean.add(live().underWay(), listed());
    }
    clean.close();
    EXPECT_GE(clean.starts.size(), GetParam().keeps == Keeps::GoesOn ? 2u : 1u) << "the road holds no set";
    return clean;
  }

  // Chooses `person` through the person list; what the status line said then.
  QString choose(int32_t person) {
    EXPECT_TRUE(choosePerson(person));
    EXPECT_EQ(personShown(), person);
    return status();
  }

  // Ticks at which to park: where the road's state moves, the ticks around them, and a stride.
  std::set<int> moments(const CleanRoad& clean, int every) const {
    std::set<int> at;
    const int last = int(clean.underWay.size());
    for (int t = 2; t <= last; ++t) {
      const bool moved = clean.underWay[size_t(t - 1)] != clean.underWay[size_t(t - 2)] ||
                         clean.listed[size_t(t - 1)] != clean.listed[size_t(t - 2)];
      if (moved) at.insert({t - 1, t, std::min(last, t + 1)});
      if (t % every == 0) at.insert(t);
    }
    return at;
  }

  // Ann's set parked after tick `k`, Bo shown for `away` ticks, Ann chosen again, the road played to
  // its end: Ann's set came back whole and went on, Bo's list held only what began while he was
  // shown, and whatever neither list holds was under way at a change, which said so, or began while
  // the line said that the family waits to be armed again.
  void parkAndBringBack(const CleanRoad& clean, int k, int away) {
    const ParkRow& row = GetParam();
    begin();
    while (ticks() < k) tick();
    // The change reads first what came before it and waits unread (the mat reads one event a
    // tick): what is under way at the park is judged after that.
    live().readWhatWaited();
    const size_t annBefore = listed();
    const std::vector<double> timesBefore = row.times ? row.times(*this) : std::vector<double>{};
    const bool parkedUnderWay = live().underWay();
    const QString atPark = choose(bo);
    EXPECT_EQ(listed(), 0u) << "Bo was shown Ann's measurements";
    std::vector<bool> heldSinceK{saysHeld()};
    while (ticks() < k + away) {
      tick();
      heldSinceK.push_back(saysHeld());
    }
    const int r = ticks();
    const size_t boListed = listed();
    const bool returnedUnderWay = live().underWay();
    const QString atReturn = choose(ann);
    EXPECT_EQ(listed(), annBefore) << "Ann's set did not come back whole";
    if (row.times) {
      EXPECT_EQ(row.times(*this), timesBefore);
    }
    // A family the changes left disarmed says so until it takes measurements again.
    const std::vector<bool> held = playWatchingTheLine(road().duration);
    heldSinceK.pop_back();  // the line at Ann's return is the first of `held`
    heldSinceK.insert(heldSinceK.end(), held.begin(), held.end());
    const size_t annAfter = listed();
    if (parkedUnderWay) {
      EXPECT_TRUE(saysSomethingDropped(atPark)) << atPark.toStdString();
    }
    if (returnedUnderWay) {
      EXPECT_TRUE(saysSomethingDropped(atReturn)) << atReturn.toStdString();
    }
    EXPECT_LE(boListed, clean.rowsBegun(k, r)) << "Ann's measurement was listed for Bo";
    if (row.keeps == Keeps::GoesOn) {
      // Everything begun after Ann came back is hers, and listed, unless the line said then that
      // nothing is measured.
      EXPECT_GE(annAfter - annBefore, clean.rowsBegunUnheld(r, held)) << "the set did not go on";
      EXPECT_LE(annAfter - annBefore, clean.rowsBegun(r, lastTick()));
      // Nothing went without a word: what neither list holds was under way at a change.
      const size_t lost = clean.final() - annAfter - boListed;
      const bool dropSaid = (parkedUnderWay && saysSomethingDropped(atPark)) ||
                            (returnedUnderWay && saysSomethingDropped(atReturn));
      if (lost > clean.rowsBegunHeld(k, heldSinceK)) {
        EXPECT_TRUE(dropSaid) << lost << " measurements went without a word";
      }
      if (row.times) {
        const std::vector<double> times = row.times(*this);
        EXPECT_TRUE(std::is_sorted(times.begin(), times.end())) << "the set's clock went back";
      }
    } else {
      // Ended by the change: it came back whole and ended, and takes nothing more.
      EXPECT_EQ(annAfter, annBefore);
    }
    if (road().save) {
      saveListed();
      // Only what was listed for Bo (a family that stores each trial as it ends stores his).
      EXPECT_LE(storedUnder(bo), boListed) << "stored under Bo";
    }
  }
};

TEST(ParkRuleTable, EveryLiveFamilySaysWhatItKeeps) {
  testing::provideEveryTestWindow();
  std::set<std::string> rows;
  for (const ParkRow& row : everyParkRow()) {
    EXPECT_TRUE(rows.insert(row.family).second) << row.family << " has two rows";
    EXPECT_TRUE(row.keeps == Keeps::GoesOn || *row.why) << row.family << " says nothing of why";
    EXPECT_EQ(row.keeps == Keeps::Nothing, !row.road.listed) << row.family;
  }
  for (const std::string& family : familiesOf(testkit::providedTestWindows()))
    EXPECT_TRUE(rows.count(family)) << family << " has no row";
}

// Parked at each moment of the road, Bo shown for half a second of the unit's time.
TEST_P(ParkRule, ASetParkedInTheMiddleComesBackAndGoesOn) {
  const CleanRoad clean = playClean();
  for (const int k : moments(clean, std::max(1, lastTick() / 12))) {
    // In the middle: something listed, and more to come (a measurement begins later, or the one
    // under way lists more).
    const bool more = clean.rowsBegun(k, lastTick()) > 0 || (clean.underWayAt(k) && clean.final() > clean.listedAt(k));
    if (clean.listedAt(k) == 0 || !more) continue;
    SCOPED_TRACE("parked after tick " + std::to_string(k));
    parkAndBringBack(clean, k, 5);
    if (HasFatalFailure()) return;
  }
}

// Bad input: parked and brought back at every tick of the road. Bo is never shown Ann's rows, her
// rows never go, and what the changes cost (every measurement under way at one) is said.
TEST_P(ParkRule, ParkedAndBroughtBackAtEveryTick) {
  const CleanRoad clean = playClean();
  begin();
  size_t most = 0;
  bool dropSaid = false;  // or that the family waits to be armed again
  while (ticks() < lastTick()) {
    tick();
    dropSaid = dropSaid || saysHeld();
    const size_t before = listed();
    EXPECT_GE(before, most) << "Ann's rows went at tick " << ticks();
    most = std::max(most, before);
    const bool underWay = live().underWay();
    const QString atPark = choose(bo);
    EXPECT_EQ(listed(), 0u) << "Bo was shown Ann's measurements at tick " << ticks();
    choose(ann);
    dropSaid = dropSaid || saysHeld();
    EXPECT_EQ(listed(), before) << "Ann's set did not come back whole at tick " << ticks();
    if (underWay) {
      EXPECT_TRUE(saysSomethingDropped(atPark)) << atPark.toStdString();
      dropSaid = dropSaid || saysSomethingDropped(atPark);
    }
    if (HasFatalFailure()) return;
  }
  EXPECT_LE(listed(), clean.final());
  if (listed() < clean.final()) {
    EXPECT_TRUE(dropSaid) << "measurements went without a word";
  }
  if (GetParam().times) {
    const std::vector<double> times = GetParam().times(*this);
    EXPECT_TRUE(std::is_sorted(times.begin(), times.end())) << "the set's clock went back";
  }
  if (road().save) {
    saveListed();
    EXPECT_EQ(storedUnder(bo), 0u) << "stored under Bo";
  }
}

std::vector<ParkRow> keepingRows() {
  std::vector<ParkRow> rows;
  for (const ParkRow& row : everyParkRow())
    if (row.keeps != Keeps::Nothing) rows.push_back(row);
  return rows;
}

INSTANTIATE_TEST_SUITE_P(EveryFamilyThatKeepsASet, ParkRule, ::testing::ValuesIn(keepingRows()),
                         [](const auto& row) {
                           std::string name;
                           for (char c : row.param.family)
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           return name;
                         });

}  // namespace
}  // namespace kinovar::choice_rule
