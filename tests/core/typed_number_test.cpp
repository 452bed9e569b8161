// Numbers typed as users of each language type them: the decimal comma of German, French,
// Italian, Norwegian and Swedish, the point of English, blanks and signs that group thousands,
// and a lone sign that could be either, which reads as no number rather than as a thousandfold one.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <optional>

#include "core/picture.h"
#include "core/typed_number.h"

namespace kinovar {
namespace {

using Kind = NumberReading::Kind;

struct Typed {
  const char* text;
  Kind comma;  // read in a language that writes a decimal comma
  double commaValue;
  Kind point;  // read in English
  double pointValue;
};

TEST(TypedNumber, ReadsWhatEachLanguagesUsersType) {
  constexpr Kind N = Kind::Number, X = Kind::NotANumber, A = Kind::Ambiguous, E = Kind::Empty;
  const Typed cases[] = {
      {"62,5", N, 62.5, N, 62.5},      // the comma cannot group here: a decimal sign in English too
      {"62.5", N, 62.5, N, 62.5},      // the point plainly is one in German too
      {"1,70", N, 1.7, N, 1.7},
      {"1,0", N, 1.0, N, 1.0},
      {"1 234,5", N, 1234.5, N, 1234.5},
      {"1\u00a0234,5", N, 1234.5, N, 1234.5},  // the no-break blank a French keyboard writes
      {"1\u202f234,5", N, 1234.5, N, 1234.5},
      {"1.234,5", N, 1234.5, N, 1234.5},
      {"1,234.5", N, 1234.5, N, 1234.5},
      {"1.234.567", N, 1234567, N, 1234567},
      {"1 234 567", N, 1234567, N, 1234567},
      {"-0,5", N, -0.5, N, -0.5},
      {"+0,5", N, 0.5, N, 0.5},
      {"3,25-", N, -3.25, N, -3.25},
      {"3,25\u2212", N, -3.25, N, -3.25},  // the minus sign a Swedish or French keyboard writes
      {"\u22120,5", N, -0.5, N, -0.5},
      {"-3,25-", X, 0, X, 0},
      {",5", N, 0.5, N, 0.5},
      {"5,", N, 5, N, 5},
      {" 80 ", N, 80, N, 80},
      {"0.125", N, 0.125, N, 0.125},  // a leading zero never groups
      {"1234.567", N, 1234.567, N, 1234.567},
      {"1,500", N, 1.5, A, 1.5},      // the language's own decimal comma; English could mean 1500
      {"1.500", A, 1.5, N, 1.5},
      {"-1.500", A, -1.5, N, -1.5},
      {"1 234.567", A, 1234.567, N, 1234.567},
      {"abc", X, 0, X, 0},
      {"1e3", X, 0, X, 0},
      {"-", X, 0, X, 0},
      {",", X, 0, X, 0},
      {"5,,5", X, 0, X, 0},
      {"1,2,3", X, 0, X, 0},
      {"12 34", X, 0, X, 0},
      {"1.234,5.6", X, 0, X, 0},
      {"3,141 59", X, 0, X, 0},
      {"", E, 0, E, 0},
      {"  ", E, 0, E, 0},
  };
  for (const Typed& c : cases) {
    const QString text = QString::fromUtf8(c.text);
    for (const auto& [sign, kind, value] : {std::tuple{DecimalSign::Comma, c.comma, c.commaValue},
                                            std::tuple{DecimalSign::Point, c.point, c.pointValue}}) {
      const NumberReading reading = readTypedNumber(text, sign);
      SCOPED_TRACE(testing::Message() << "'" << c.text << "' with a decimal " << (sign == DecimalSign::Comma ? "comma" : "point"));
      EXPECT_EQ(reading.kind, kind);
      if (kind == N || kind == A) {
        EXPECT_DOUBLE_EQ(reading.value, value);
      }
    }
  }
  const NumberReading ambiguous = readTypedNumber(u"1.500", DecimalSign::Comma);
  EXPECT_DOUBLE_EQ(ambiguous.grouped, 1500);
  EXPECT_EQ(ambiguous.decimalRead, QChar(u'.'));
  EXPECT_EQ(readTypedNumber(u"62,5", DecimalSign::Point).decimalRead, QChar(u','));
  EXPECT_TRUE(readTypedNumber(u"625", DecimalSign::Comma).decimalRead.isNull());
}

TEST(TypedNumber, DigitsNoDoubleHoldsAreNoNumber) {
  const QString nines(311, u'9');
  EXPECT_EQ(readTypedNumber(nines, DecimalSign::Comma).kind, Kind::NotANumber);
  EXPECT_EQ(readTypedNumber(nines + u'-', DecimalSign::Point).kind, Kind::NotANumber);
  // 300 digits are a number all the same, whole or after the sign.
  const NumberReading large = readTypedNumber(u'1' + QString(299, u'0'), DecimalSign::Comma);
  EXPECT_EQ(large.kind, Kind::Number);
  EXPECT_EQ(large.value, 1e299);
  EXPECT_DOUBLE_EQ(readTypedNumber(QStringLiteral("0,") + QString(300, u'3'), DecimalSign::Comma).value, 1.0 / 3);
}

// What may be typed into a field at all: a sign before the digits, a minus after them.
TEST(TypedNumber, TheKeysAFieldTakesMakeTheNumbersItReads) {
  const QRegularExpression pattern(QRegularExpression::anchoredPattern(typedNumberPattern()));
  for (const char* typed : {"3,25-", "3.25\u2212", "-3,25", "\u22123,25", "+3", "1 234,5", ""})
    EXPECT_TRUE(pattern.match(QString::fromUtf8(typed)).hasMatch()) << typed;
  for (const char* typed : {"3-,25", "3,25+", "1e3", "abc", "--3"})
    EXPECT_FALSE(pattern.match(QString::fromUtf8(typed)).hasMatch()) << typed;
}

TEST(TypedNumber, AFieldShowsWhatItReadsBack) {
  EXPECT_EQ(fieldNumberText(62.5, 3, DecimalSign::Comma), QStringLiteral("62,500"));
  EXPECT_EQ(fieldNumberText(62.5, 3, DecimalSign::Point), QStringLiteral("62.500"));
  EXPECT_EQ(fieldNumberText(-12345.678, 2, DecimalSign::Comma), QStringLiteral("-12345,68"));
  EXPECT_EQ(fieldNumberText(-0.001, 2, DecimalSign::Comma), QStringLiteral("0,00"));
  EXPECT_EQ(fieldNumberText(1.005, 2, DecimalSign::Point), QStringLiteral("1.01"));
  EXPECT_EQ(fieldNumberText(-2.675, 2, DecimalSign::Comma), QStringLiteral("-2,68"));
  EXPECT_EQ(fieldNumberText(1e300, 10, DecimalSign::Point).left(4), QStringLiteral("1000"));
  EXPECT_EQ(fieldNumberText(5000, 0, DecimalSign::Comma), QStringLiteral("5000"));
  for (const DecimalSign sign : {DecimalSign::Comma, DecimalSign::Point})
    for (const double value : {1234567.25, -0.5, 0.0, 5000.0, 1.5})
      EXPECT_DOUBLE_EQ(readTypedNumber(fieldNumberText(value, 2, sign), sign).value, value);
}

// A picture reads and shows a field's number in the program's language, while what it writes
// for lists, reports and exports stays as it was.
TEST(TypedNumber, PicturesReadAndShowFieldsInTheLanguage) {
  const Picture weight = Picture::parse(u"@n-9.3");
  setFieldDecimalSign(DecimalSign::Comma);
  EXPECT_EQ(weight.read(u"62,5"), std::optional<double>(62.5));
  EXPECT_EQ(weight.read(u"1.500"), std::nullopt);
  EXPECT_EQ(weight.fieldText(1234.5), QStringLiteral("1234,500"));
  EXPECT_EQ(weight.format(1234.5), QStringLiteral("1,234.500"));
  EXPECT_EQ(Picture::parse(u"@n-_8`2").format(-1587.33), QStringLiteral("-1587,33"));
  setFieldDecimalSign(DecimalSign::Point);
  EXPECT_EQ(weight.read(u"62,5"), std::optional<double>(62.5));
  EXPECT_EQ(weight.read(u"1.500"), std::optional<double>(1.5));
  EXPECT_EQ(weight.fieldText(1234.5), QStringLiteral("1234.500"));
  EXPECT_EQ(Picture::parse(u"@D6").fieldText(0), Picture::parse(u"@D6").format(0).trimmed());
}

}  // namespace
}  // namespace kinovar
