// Rounding once, in decimal, from the measured value: a stored 4-byte real read as its decimal,
// halves rounded away from zero as their decimals read, and results without binary noise. The
// sweeps check the code against a reference written here in decimal text and whole-digit
// arithmetic, with the C library only reading and writing numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "core/decimal_rounding.h"
#include "core/picture.h"

namespace kinovar {
namespace {

// ---- The reference: decimals as text ------------------------------------------------------------

// A decimal as its digits: the value is ±digits × 10^-places.
struct Digits {
  bool negative = false;
  std::string digits;  // no leading zeros, "0" for zero
  int places = 0;
};

// Reads "-12.345", "5e-05" or "3.395167e+07" (what printf writes) into digits.
Digits digitsOf(const std::string& text) {
  Digits d;
  std::size_t at = 0;
  if (text[at] == '-' || text[at] == '+') d.negative = text[at++] == '-';
  int exponent = 0;
  bool afterPoint = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '.') {
      afterPoint = true;
    } else if (c == 'e' || c == 'E') {
      exponent = std::atoi(text.c_str() + at + 1);
      break;
    } else {
      d.digits += c;
      if (afterPoint) ++d.places;
    }
  }
  d.places -= exponent;
  if (d.places < 0) {
    d.digits.append(std::size_t(-d.places), '0');
    d.places = 0;
  }
  d.digits.erase(0, std::min(d.digits.find_first_not_of('0'), d.digits.size() - 1));
  return d;
}

// `d` rounded half away from zero to `places`, written as "-123.45" (no sign on a zero): the
// first digit dropped decides, 5 or more goes up, and the carry runs through the digits kept.
std::string roundedText(Digits d, int places) {
  if (d.places < places) {
    d.digits.append(std::size_t(places - d.places), '0');
    d.places = places;
  }
  // Enough leading zeros that the digits kept hold the whole part and a carry.
  d.digits.insert(0, std::size_t(d.places + 1), '0');
  const std::size_t keep = d.digits.size() - std::size_t(d.places - places);
  std::string kept = d.digits.substr(0, keep);
  if (keep < d.digits.size() && d.digits[keep] >= '5') {
    std::size_t i = kept.size();
    while (i-- > 0) {
      if (kept[i] == '9') {
        kept[i] = '0';
      } else {
        ++kept[i];
        break;
      }
    }
  }
  std::string whole = kept.substr(0, kept.size() - std::size_t(places));
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
  const std::string fraction = kept.substr(kept.size() - std::size_t(places));
  const bool zero = kept.find_first_not_of('0') == std::string::npos;
  return (d.negative && !zero ? "-" : "") + whole + (places > 0 ? "." + fraction : "");
}

double readDouble(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// The shortest decimal that reads back as `f`, found by printing it with ever more digits.
std::string shortestText(float f) {
  char text[64];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, double(f));
    if (std::strtof(text, nullptr) == f) break;
  }
  return text;
}

// A fixed sequence of digits for the sweeps (a linear congruential generator).
class DigitSource {
 public:
  char digit(char lowest = '0') {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return char(lowest + int((state_ >> 33) % std::uint64_t('9' - lowest + 1)));
  }

 private:
  std::uint64_t state_ = 20240611;
};

// Decimals at and around the half of the last place kept, at every magnitude from 1e-4 to 1e7
// and every count of places from 0 to 6, both signs, with up to 15 significant digits: the half
// itself ("…5"), its neighbours ("…4", "…6") and the nearest decimals on either side that 15
// digits can write ("…4999…9", "…5000…1").
struct Swept {
  std::string text;
  int places;
};

std::vector<Swept> halfwayDecimals() {
  std::vector<Swept> sweep;
  DigitSource source;
  for (int magnitude = -4; magnitude <= 7; ++magnitude) {
    for (int places = 0; places <= 6; ++places) {
      // Digits down to the one after the last place kept; a value too small to reach it is
      // written to its own first digit.
      const int digitPlaces = std::max(places + 1, -magnitude);
      const int count = magnitude + digitPlaces + 1;
      if (count > 15) continue;
      for (int n = 0; n < 40; ++n) {
        std::string prefix;
        for (int i = 0; i + 1 < count; ++i) prefix += source.digit(i == 0 ? '1' : '0');
        const int spare = 15 - count;
        const std::vector<std::pair<std::string, int>> tails = {
            {"5", 0}, {"4", 0}, {"6", 0}, {"4" + std::string(std::size_t(spare), '9'), spare},
            {"5" + std::string(std::size_t(std::max(spare - 1, 0)), '0') + "1", spare}};
        for (const auto& [tail, extra] : tails) {
          if (extra == 0 && tail.size() > 1) continue;
          const std::string digits = prefix + tail;
          const int at = int(digits.size()) - (digitPlaces + extra);
          const std::string text = at > 0 ? digits.substr(0, std::size_t(at)) + "." + digits.substr(std::size_t(at))
                                          : "0." + std::string(std::size_t(-at), '0') + digits;
          for (const char* sign : {"", "-"}) sweep.push_back({sign + text, places});
        }
      }
    }
  }
  return sweep;
}

void expectNoSignOnZero(double value, const std::string& what) {
  EXPECT_FALSE(value == 0 && std::signbit(value)) << what << " gives -0";
}

TEST(ReferenceRounding, RoundsDigitTextAsWrittenOnPaper) {
  EXPECT_EQ(roundedText(digitsOf("2.675"), 2), "2.68");
  EXPECT_EQ(roundedText(digitsOf("-9.995"), 2), "-10.00");
  EXPECT_EQ(roundedText(digitsOf("0.0004"), 3), "0.000");
  EXPECT_EQ(roundedText(digitsOf("-0.0004"), 3), "0.000");
  EXPECT_EQ(roundedText(digitsOf("3.395167e+07"), 1), "33951670.0");
  EXPECT_EQ(roundedText(digitsOf("5e-05"), 4), "0.0001");
  EXPECT_EQ(roundedText(digitsOf("12"), 0), "12");
}

// ---- The code against it --------------------------------------------------------------------------

TEST(RoundedToPlaces, AgreesWithDecimalArithmeticAtAndAroundEveryHalf) {
  const std::vector<Swept> sweep = halfwayDecimals();
  ASSERT_GT(sweep.size(), 10000u);
  int wrong = 0;
  for (const auto& [text, places] : sweep) {
    const double value = readDouble(text);
    const std::string expected = roundedText(digitsOf(text), places);
    const double rounded = roundedToPlaces(value, places);
    if (rounded != readDouble(expected) && ++wrong <= 10) ADD_FAILURE() << text << " at " << places << " places gives "
                                                                          << rounded << ", not " << expected;
    // The whole number of places the scale gives, as the packed decimals store it.
    std::string scaled = expected;
    scaled.erase(std::remove(scaled.begin(), scaled.end(), '.'), scaled.end());
    if (roundedScaled(value, places) != readDouble(scaled) && ++wrong <= 10)
      ADD_FAILURE() << text << " scaled to " << places << " places gives " << roundedScaled(value, places);
    expectNoSignOnZero(rounded, text);
  }
  EXPECT_EQ(wrong, 0);
}

TEST(RoundedToPlaces, AStoredRealRoundsAsItsShortestDecimal) {
  // Every swept decimal stored as a 4-byte real, and reals far above the range in use, where
  // the shortest decimal is no longer the whole number the real holds.
  std::vector<Swept> sweep = halfwayDecimals();
  DigitSource source;
  for (int magnitude = 8; magnitude <= 30; ++magnitude) {
    for (int n = 0; n < 50; ++n) {
      std::string digits(1, source.digit('1'));
      for (int i = 0; i < 8; ++i) digits += source.digit();
      sweep.push_back({digits + "e" + std::to_string(magnitude - 8), n % 3});
    }
  }
  int wrong = 0;
  for (const auto& [text, places] : sweep) {
    const float real = std::strtof(text.c_str(), nullptr);
    const std::string shortest = shortestText(real);
    const double decimal = storedDecimal(real);
    if (decimal != readDouble(shortest) && ++wrong <= 10)
      ADD_FAILURE() << text << " stored reads as " << decimal << ", not " << shortest;
    const std::string expected = roundedText(digitsOf(shortest), places);
    if (roundedToPlaces(decimal, places) != readDouble(expected) && ++wrong <= 10)
      ADD_FAILURE() << text << " stored gives " << roundedToPlaces(decimal, places) << " at " << places
                    << " places, not " << expected;
  }
  EXPECT_EQ(wrong, 0);
}

TEST(RoundedToPlaces, ValuesTooLargeForTheirPlacesStayThemselves) {
  // Where the scaled value passes 2^49 a nudge would move whole numbers, and from 2^53 the
  // value has no digit below the places asked (nor, at 1e300 and ten places, a finite product).
  struct Case {
    double value;
    int places;
    double rounded;
  };
  const double largestStored = storedDecimal(FLT_MAX);
  const Case cases[] = {
      {600000000000000.0, 0, 600000000000000.0}, {-999999999999999.0, 0, -999999999999999.0},
      {4503599627370495.5, 0, 4503599627370496.0}, {562949953421311.5, 0, 562949953421312.0},
      {largestStored, 0, largestStored},          {1e300, 10, 1e300},
      {-1e300, 10, -1e300},                       {DBL_MAX, 2, DBL_MAX},
      {12345.678, 400, 12345.678},                {123456789012.345, 6, 123456789012.345},
  };
  for (const Case& c : cases) EXPECT_EQ(roundedToPlaces(c.value, c.places), c.rounded) << c.value << " at " << c.places;
  EXPECT_EQ(roundedScaled(4503599627370495.5, 0), 4503599627370496.0);
  EXPECT_TRUE(std::isnan(roundedToPlaces(std::numeric_limits<double>::quiet_NaN(), 2)));
  EXPECT_EQ(roundedToPlaces(-std::numeric_limits<double>::infinity(), 2), -std::numeric_limits<double>::infinity());
}

TEST(StoredDecimal, IsTheShortestDecimalThatReadsBackAsTheSameReal) {
  const std::pair<float, double> cases[] = {
      {8.155f, 8.155},           {30.749994f, 30.749994}, {23.314978f, 23.314978}, {21.68497f, 21.68497},
      {30.05f, 30.05},           {0.225f, 0.225},         {-61.385f, -61.385},     {0.0f, 0.0},
      {16777216.0f, 16777216.0}, {1e-7f, 1e-7},           {33951672.0f, 33951670.0}, {3e10f, 3e10},
  };
  for (const auto& [real, decimal] : cases) {
    EXPECT_EQ(storedDecimal(real), decimal) << real;
    EXPECT_EQ(static_cast<float>(storedDecimal(real)), real) << real;
  }
  EXPECT_TRUE(std::isnan(storedDecimal(std::numeric_limits<float>::quiet_NaN())));
}

TEST(RoundedToPlaces, RoundsHalvesAwayFromZeroAsTheirDecimalsRead) {
  struct Case {
    double value;
    int places;
    double rounded;
  };
  const Case cases[] = {
      {8.155, 2, 8.16},  {2.675, 2, 2.68},   {-2.675, 2, -2.68}, {1.005, 2, 1.01},  {30.749994, 1, 30.7},
      {30.75, 1, 30.8},  {23.314978, 2, 23.31}, {-61.385, 2, -61.39}, {-61.39, 1, -61.4}, {0.5, 0, 1},
      {-0.5, 0, -1},     {12345.6, 0, 12346}, {0.0004, 3, 0},     {-9.0375, 3, -9.038},
  };
  for (const Case& c : cases) EXPECT_EQ(roundedToPlaces(c.value, c.places), c.rounded) << c.value << " " << c.places;
}

TEST(RoundedToPlaces, TheResultIsTheDoubleNearestToTheDecimal) {
  // -614 tenths multiplied back (-614 x 0.1) is -61.400000000000006, which a workbook shows as
  // -61.40000000000001; divided they are -61.4.
  EXPECT_NE(-614 * 0.1, -61.4);
  EXPECT_EQ(roundedToPlaces(-61.39, 1), -61.4);
  EXPECT_EQ(roundedToPlaces(61.385, 2), 61.39);
}

TEST(StoredDecimal, PicturesShowAStoredRealAsItsDecimal) {
  EXPECT_EQ(formatPicture(u"@n6.2", 8.155f), QStringLiteral("  8.16"));
  EXPECT_EQ(commaNumber(30.05f, 5, 1), QStringLiteral(" 30,1"));
  EXPECT_EQ(Picture::parse(u"@n-7.2").format(-0.625f), QStringLiteral("  -0.63"));
  // A double keeps its own value: only a 4-byte real is read as its decimal.
  EXPECT_EQ(formatPicture(u"@n6.2", double(8.155f)), QStringLiteral("  8.15"));
}

// A decimal worked out in double and kept as a 4-byte real reads as the decimal does at every
// place the real can tell: 163.6499923 (74.23 kg in pounds) lies nearest the real read as 163.65,
// shown 163.7; the real kept reads 163.64999, shown 163.6 and 163.65. A decimal the nearest real
// reads exactly, or rounds alike, keeps the nearest real.
TEST(KeptReal, ReadsAsTheDecimalAtEveryPlaceTheRealTells) {
  struct Row {
    double decimal, onePlace, twoPlaces;
  } rows[] = {{163.64999228643, 163.6, 163.65}, {45.1949998905, 45.2, 45.19}, {55.849996693953, 55.8, 55.85},
              {-163.64999228643, -163.6, -163.65}, {109.3498533936, 109.3, 109.35}, {12.75, 12.8, 12.75}};
  for (const Row& row : rows) {
    const double read = storedDecimal(keptReal(row.decimal));
    EXPECT_EQ(roundedToPlaces(read, 1), row.onePlace) << row.decimal << " kept as " << read;
    EXPECT_EQ(roundedToPlaces(read, 2), row.twoPlaces) << row.decimal << " kept as " << read;
  }
  for (const double exact : {12.75, 4.35, 0.1, 72.3455, 0.0}) EXPECT_EQ(keptReal(exact), float(exact)) << exact;
}

}  // namespace
}  // namespace kinovar
