// A road played through without a change (choice_play.h): at each tick whether a measurement was
// under way and how many were listed; the measurements (each begun at a tick where one came under
// way) and the rows each made. Both tables measure what a change cost against it.
#pragma once
#include <cstddef>
#include <vector>

namespace kinovar::choice_rule {

struct CleanRoad {
  std::vector<bool> underWay;  // by tick, from tick 1
  std::vector<size_t> listed;
  std::vector<int> starts;     // the ticks at which a measurement came under way
  std::vector<size_t> rows;    // by measurement

  // Adds the tick just played.
  void add(bool underWayNow, size_t listedNow) {
    const bool begun = underWayNow && (underWay.empty() || !underWay.back());
    underWay.push_back(underWayNow);
    listed.push_back(listedNow);
    if (begun) starts.push_back(int(underWay.size()));
  }
  // Once played: a measurement's rows are those listed from its start until the next one starts.
  void close() {
    rows.clear();
    for (size_t i = 0; i < starts.size(); ++i) {
      const int next = i + 1 < starts.size() ? starts[i + 1] - 1 : int(listed.size());
      rows.push_back(listedAt(next) - listedAt(starts[i] - 1));
    }
  }

  // A tick in the middle of the first measurement: once it has listed two rows (so that rows that
  // can be saved are asked about), else one, else its first tick.
  int middleOfFirst() const {
    if (starts.empty()) return 0;
    const size_t first = size_t(starts.front() - 1);
    const size_t atStart = first == 0 ? 0 : listed[first - 1];
    int tick = int(first) + 1;
    for (size_t i = first; i < underWay.size() && underWay[i]; ++i) {
      if (listed[i] >= atStart + 1 && tick == int(first) + 1) tick = int(i) + 1;
      if (listed[i] >= atStart + 2) return int(i) + 1;
    }
    return tick;
  }

  size_t listedAt(int tick) const { return tick <= 0 ? 0 : listed[size_t(tick - 1)]; }
  size_t final() const { return listed.empty() ? 0 : listed.back(); }
  bool underWayAt(int tick) const { return tick >= 1 && underWay[size_t(tick - 1)]; }
  // The rows of the measurements begun after tick `from`, up to tick `to`.
  size_t rowsBegun(int from, int to) const {
    size_t n = 0;
    for (size_t i = 0; i < starts.size(); ++i)
      if (starts[i] > from && starts[i] <= to) n += rows[i];
    return n;
  }
  // The rows of the measurements begun after tick `from` at a tick before which the line did not say
  // that the family measures nothing (`saidHeld`, by tick from `from`, element 0 the line right after
  // the change): the rows a change may not cost without a word.
  size_t rowsBegunUnheld(int from, const std::vector<bool>& saidHeld) const { return rowsBegunSaid(from, saidHeld, false); }
  // ... and those begun while it did say so: the rows the family was not armed for, and said it.
  size_t rowsBegunHeld(int from, const std::vector<bool>& saidHeld) const { return rowsBegunSaid(from, saidHeld, true); }

 private:
  size_t rowsBegunSaid(int from, const std::vector<bool>& saidHeld, bool held) const {
    size_t n = 0;
    for (size_t i = 0; i < starts.size(); ++i) {
      if (starts[i] <= from) continue;
      const size_t before = size_t(starts[i] - 1 - from);
      if (before < saidHeld.size() && saidHeld[before] == held) n += rows[i];
    }
    return n;
  }
};

}  // namespace kinovar::choice_rule
