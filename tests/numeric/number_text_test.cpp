/*
 * Checks number text in both directions: FormatByMagnitude against reference strings and at widths
 * past six characters, and TextToReal over a table of accepted and rejected inputs.
 */
#include "numeric/number_text.h"

#include "numeric/reference_cases.h"

namespace kinovar {
namespace {

TEST(FormatByMagnitude, MatchesReference) {
  for (const auto& c : reference::kFormatCases)
    EXPECT_EQ(FormatByMagnitude(c.value), QString::fromLatin1(c.text)) << c.value;
}

// A rounding carry can widen the text: -9.9996 becomes -10.000, seven characters, and is kept
// whole.
TEST(FormatByMagnitude, WiderThanSixCharactersIsShownInFull) {
  EXPECT_EQ(FormatByMagnitude(-9.9996), QStringLiteral("-10.000"));
  EXPECT_EQ(FormatByMagnitude(-999.96), QStringLiteral("-1000.0"));
  EXPECT_EQ(FormatByMagnitude(1234567.4), QStringLiteral("1234567"));
  EXPECT_EQ(FormatByMagnitude(-123456.7), QStringLiteral("-123457"));
}

// Comma and point both mark decimals, results round to three places (0,0005 gives 0.001), and any
// text not fully parsed, such as 1e5 or 1,234.5, gives 0.
TEST(TextToReal, Table) {
  const std::pair<const char*, float> cases[] = {
      {"12,5", 12.5f},   {"12.5", 12.5f},   {"  7 ", 7.0f},     {"-3,25", -3.25f}, {"+4", 4.0f},
      {".5", 0.5f},      {"5.", 5.0f},      {"0,0005", 0.001f}, {"2.0004", 2.0f},  {"-1.2345", -1.235f},
      {"12346", 12346.0f}, {"abc", 0.0f},   {"", 0.0f},         {"n/a", 0.0f},     {"1,234.5", 0.0f},
      {"12 5", 0.0f},    {"-", 0.0f},       {"1e5", 0.0f},      {"007.250", 7.25f},
  };
  for (auto [text, expected] : cases)
    EXPECT_FLOAT_EQ(TextToReal(QString::fromLatin1(text)), expected) << text;
}

}  // namespace
}  // namespace kinovar
