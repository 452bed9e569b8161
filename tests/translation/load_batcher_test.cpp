#include "translation/load_batcher.h"

#include <gtest/gtest.h>

#include <vector>

namespace kinovar {
namespace {

struct Scenario {
  const char* name;
  std::vector<int64_t> costMs;         // time each record takes to read
  std::vector<int64_t> readAfterStep;  // records read after each step
  std::vector<int64_t> batchAfterStep;
};

TEST(LoadBatcher, AdaptsItsBatchToHowLongRecordsTake) {
  std::vector<int64_t> hiccup(10, 0);
  hiccup.push_back(2000);
  hiccup.resize(30, 0);
  const Scenario scenarios[] = {
      // A fast machine reads everything in one timer event.
      {"instant", std::vector<int64_t>(20, 0), {20}, {}},
      // The batch doubles until half the target time has passed, then holds at about 0.8 s.
      {"steady", std::vector<int64_t>(20, 100), {8, 16, 20}, {8, 8}},
      // An event that took more than 1.5 times the target halves the next batch.
      {"hiccup", hiccup, {16, 30}, {8}},
      // Slow records: the batch never shrinks below one record per event.
      {"slow", std::vector<int64_t>(3, 2500), {1, 2, 3}, {1, 1}},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    int64_t now = 0;
    size_t next = 0;
    LoadBatcher batcher(int64_t(s.costMs.size()), [&] { return now; });
    const LoadBatcher::ReadOne readOne = [&] {
      if (next == s.costMs.size()) return false;
      now += s.costMs[next++];
      return true;
    };
    for (size_t step = 0; step < s.readAfterStep.size(); ++step) {
      SCOPED_TRACE(step);
      ASSERT_FALSE(batcher.complete());
      batcher.step(readOne);
      EXPECT_EQ(batcher.recordsRead(), s.readAfterStep[step]);
      if (step < s.batchAfterStep.size()) {
        EXPECT_EQ(batcher.batchSize(), s.batchAfterStep[step]);
      }
    }
    // The last records may end exactly on a batch: one more event then finds the end.
    if (!batcher.complete()) batcher.step(readOne);
    EXPECT_TRUE(batcher.complete());
    EXPECT_EQ(batcher.percent(), 100);
  }
}

TEST(LoadBatcher, PercentFollowsRecordsReadAndNeverPassesOneHundred) {
  int count = 0;
  // The table grew after it was counted.
  LoadBatcher batcher(4, [] { return int64_t(0); });
  EXPECT_EQ(batcher.percent(), 0);
  batcher.step([&] { return ++count <= 6; });
  EXPECT_EQ(batcher.recordsRead(), 6);
  EXPECT_EQ(batcher.percent(), 100);
}

}  // namespace
}  // namespace kinovar
