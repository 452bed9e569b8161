#include "lists/curve_helpers.h"

#include <gtest/gtest.h>

namespace kinovar {
namespace {

// The sixteen basic colour keywords (black ... white) in the order of the curve numbers, as
// colour values with red in the low byte.
TEST(CurveColours, SixteenColoursThenBlack) {
  const std::pair<int32_t, int32_t> expected[] = {
      {0, 0x000000},  {1, 0x800000},  {2, 0x008000},  {3, 0x808000},  {4, 0x000080},
      {5, 0x800080},  {6, 0x008080},  {7, 0xC0C0C0},  {8, 0x808080},  {9, 0xFF0000},
      {10, 0x00FF00}, {11, 0xFFFF00}, {12, 0x0000FF}, {13, 0xFF00FF}, {14, 0x00FFFF},
      {15, 0xFFFFFF}, {16, 0},        {-1, 0},        {1000, 0},
  };
  for (const auto& [index, colour] : expected) EXPECT_EQ(ColorOfIndex(index), colour) << index;
  EXPECT_EQ(CurveColor(12), QColor(255, 0, 0));
  EXPECT_EQ(CurveColor(1), QColor(0, 0, 128));
}

TEST(CurveCaptions, TextBeforeBracket) {
  const std::pair<const char*, const char*> cases[] = {
      {"Force[N]", "Force"},
      {"Velocity [m/s]", "Velocity "},
      {"Power   ", "Power"},
      {"[N]", ""},
      {"A name longer than twenty characters", "A name longer than t"},
      {"", ""},
  };
  for (const auto& [text, name] : cases) {
    const QString result = TextBeforeBracket(QString::fromLatin1(text));
    EXPECT_EQ(result.size(), 20) << text;
    EXPECT_EQ(result, QString::fromLatin1(name).leftJustified(20, u' ')) << text;
  }
}

}  // namespace
}  // namespace kinovar
