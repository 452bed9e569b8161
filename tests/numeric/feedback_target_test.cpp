// The biofeedback target (feedbackTarget) on the base's decimal, and the one road: no other file of
// the program works a percentage of a feedback base out for itself.
#include "numeric/feedback_target.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "core/decimal_rounding.h"
#include "support/source_statements.h"

namespace kinovar {
namespace {

// Bases whose 4-byte reals lie below their decimals (30.3 cm, 301.8 W) and above (65.4 cm): the
// target on a half rounds as its decimal reads, where the base's binary value gives a last place
// low (30.2999992 × 50 % is 15.1499996).
TEST(FeedbackTarget, IsThePercentageOfTheBasesDecimal) {
  struct Row {
    float base;
    double percent;
    double target;  // base x percent / 100 on the decimals
    double shown;   // at one place, as the jump report and the load window print it
  } rows[] = {
      {30.3F, 50, 15.15, 15.2}, {301.8F, 175, 528.15, 528.2}, {65.4F, 120, 78.48, 78.5}, {25.0F, 100, 25, 25}, {0.0F, 90, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.percent << " % of " << row.base);
    EXPECT_EQ(roundedToPlaces(feedbackTarget(row.base, row.percent), 1), row.shown);
    EXPECT_DOUBLE_EQ(feedbackTarget(row.base, row.percent), row.target);
    // A base read from a record as its decimal gives the same target.
    EXPECT_EQ(feedbackTarget(storedDecimal(row.base), row.percent), feedbackTarget(row.base, row.percent));
  }
}

// One road: a feedback base times its percentage over 100 worked out anywhere but in
// numeric/feedback_target.cpp fails here by file and line.
TEST(FeedbackTarget, NoOtherFileWorksOutAPercentageOfAFeedbackBase) {
  const std::regex target(R"((base[^;]*\*[^;]*percent|percent[^;]*\*[^;]*base)[^;]*(/\s*100|\*\s*0?\.01))", std::regex::icase);
  const std::filesystem::path source(KINOVAR_SOURCE_DIR);
  ASSERT_TRUE(std::filesystem::exists(source / "numeric" / "feedback_target.cpp"));
  const std::vector<std::string> found = testing::statementsMatching(source, target, {"numeric/feedback_target.cpp"});
  EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

}  // namespace
}  // namespace kinovar
