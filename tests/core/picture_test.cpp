#include "core/picture.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QLocale>

#include "core/day_time.h"
#include "core/shown_names.h"
#include "core/typed_number.h"

namespace kinovar {
namespace {

// A value and what a picture shows of it.
struct PictureCase {
  const char* picture;
  double value;
  const char* shown;
};

TEST(Picture, Numbers) {
  const PictureCase cases[] = {
      {"@n5.1", 12.34, " 12.3"},
      {"@n5.1", 12.35, " 12.4"},
      {"n5.1", -12.34, " 12.3"},      // no sign position: the sign is not shown
      {"@n-6.2", -1.005, " -1.01"},   // rounds half away from zero at the shown decimals
      {"@n-6.2", 3.14159, "  3.14"},
      {"@n-6.2", -0.001, "  0.00"},   // a value that rounds to zero has no sign
      {"@n7.3", 1234.5, "#######"},   // 1234.500 does not fit, grouped or not
      {"@n9.2", 12345678.9, "#########"},  // a value too wide for its picture
      {"@n12.2", 1234567.891, "1,234,567.89"},
      {"@n_6", 1234567, "######"},
      {"@n_7", 1234567, "1234567"},
      {"@n_5", 42, "   42"},
      {"@n-_6", -1234, " -1234"},
      {"@n3", 7, "  7"},
      {"@n6", 1234, " 1,234"},
      {"@n4B", 0, "    "},
      {"@n6.2-", -2.5, " 2.50-"},
      {"@n03", 7, "007"},
  };
  for (const PictureCase& c : cases) EXPECT_EQ(formatPicture(QString(c.picture), c.value), c.shown) << c.picture << " " << c.value;
}

// A number wider than its picture only by its grouping or its minus shows whole: the grouping
// goes, then the minus stands before the digits, one wider than the picture.
TEST(Picture, GroupingAndSignGiveWayToTheDigits) {
  const PictureCase cases[] = {
      {"@n-8.2", -587.33, " -587.33"},    // fits: as before
      {"@n-9.2", -1587.33, "-1,587.33"},  // fits with its grouping
      {"@n-8.2", -1587.33, "-1587.33"},
      {"@n-8.2", -2500, "-2500.00"},
      {"@n-8.2", -12345.67, "-12345.67"},  // the minus beside the eight digits
      {"@n-8.2", 12345.67, "12345.67"},
      {"@n-8.2", -123456.78, "########"},   // digits wider than the picture
      {"@n8.2", 12345.67, "12345.67"},
      {"@n10.2", 1234567.891, "1234567.89"},
      {"@n-5.1", -123.4, "-123.4"},
      {"@n-5.1", -99.9, "-99.9"},
      {"@n-5.1", -1234.5, "#####"},
      {"@n-6.2", -123.45, "-123.45"},
      {"@n5.1-", -123.4, "123.4-"},
      {"@n-_5`1", -123.4, "-123,4"},
      {"@n-8`2", -1587.33, "-1587,33"},
      {"@n-9`2", -1587.33, "-1.587,33"},
  };
  for (const PictureCase& c : cases) EXPECT_EQ(formatPicture(QString(c.picture), c.value), c.shown) << c.picture << " " << c.value;
  EXPECT_EQ(commaNumber(-123.4, 5, 1, Sign::Shown), QStringLiteral("-123,4"));
  EXPECT_EQ(commaNumber(-123.4, 5, 1, Sign::Hidden), QStringLiteral("123,4"));
  EXPECT_EQ(Picture::parse(u"@n-8.2").read(formatPicture(u"@n-8.2", -12345.67)), -12345.67);
}

TEST(Picture, DecimalCommaNumbersOfTheTextExports) {
  struct Case {
    double value;
    int width, decimals;
    Sign sign;
    const char* shown;
  } cases[] = {
      {0.75, 8, 2, Sign::Shown, "    0,75"},
      {-1.5, 8, 2, Sign::Shown, "   -1,50"},
      {-1.5, 8, 2, Sign::Hidden, "    1,50"},  // no sign position
      {40.0, 5, 1, Sign::Hidden, " 40,0"},
      {35.26, 5, 1, Sign::Hidden, " 35,3"},
      {1000, 8, 2, Sign::Shown, " 1000,00"},  // never grouped: the comma is the only separator
      {-123456.789, 10, 2, Sign::Shown, "-123456,79"},
      {0.0005, 8, 3, Sign::Shown, "   0,001"},
      {-0.001, 8, 2, Sign::Shown, "    0,00"},
      {12345678, 8, 2, Sign::Shown, "########"},  // too wide, as every picture shows it
  };
  for (const Case& c : cases)
    EXPECT_EQ(commaNumber(c.value, c.width, c.decimals, c.sign), QString::fromLatin1(c.shown)) << c.value;
  EXPECT_EQ(formatPicture(u"@n-_8`2", 2.25), QStringLiteral("    2,25"));
  EXPECT_EQ(formatPicture(u"@n8`2", 1234.5), QStringLiteral("1.234,50"));  // grouped with a point
}

// One figure in each notation a reader meets, in English and in a decimal-comma language: a
// window writes it as its number boxes do, a report with the point, a file as its picture says.
// No grouping sign may read as the decimal sign ("1,268.8" W reads as 1,27 W in German).
TEST(Picture, EachReaderGetsOneNotationInTheProgramsLanguage) {
  struct Case {
    const char* picture;
    double value;
    DecimalSign sign;
    const char *shown, *printed, *written;
  } cases[] = {
      {"@n7.1", 1268.75, DecimalSign::Point, "1,268.8", "1,268.8", "1,268.8"},
      {"@n7.1", 1268.75, DecimalSign::Comma, " 1268,8", " 1268.8", "1,268.8"},
      {"@n6", 1500, DecimalSign::Comma, "  1500", "  1500", " 1,500"},  // never "1.500" beside "1,5"
      {"@n-_8.2", -2.675, DecimalSign::Comma, "   -2,68", "   -2.68", "   -2.68"},
      {"@n6.2-", -2.5, DecimalSign::Comma, " 2,50-", " 2.50-", " 2.50-"},
      {"@n4.1B", 0, DecimalSign::Comma, "    ", "    ", "    "},
      {"@n-_8`2", 2.25, DecimalSign::Point, "    2.25", "    2.25", "    2,25"},
  };
  for (const Case& c : cases) {
    setFieldDecimalSign(c.sign);
    const Picture picture = Picture::parse(QString::fromLatin1(c.picture));
    EXPECT_EQ(picture.shown(c.value), QString::fromLatin1(c.shown)) << c.picture << " " << c.value;
    EXPECT_EQ(picture.printed(c.value), QString::fromLatin1(c.printed)) << c.picture << " " << c.value;
    EXPECT_EQ(picture.format(c.value), QString::fromLatin1(c.written)) << c.picture << " " << c.value;
  }
  setFieldDecimalSign(DecimalSign::Point);
}

// A stored 4-byte real shows as the decimal it was stored for in every notation: 812.35 stored
// holds 812.349976, which the binary value would show as 812.3.
TEST(Picture, AStoredRealShowsAsTheDecimalItWasStoredFor) {
  for (const DecimalSign sign : {DecimalSign::Point, DecimalSign::Comma}) {
    setFieldDecimalSign(sign);
    const auto inLanguage = [sign](const char* text) {
      return sign == DecimalSign::Comma ? QString::fromLatin1(text).replace(u'.', u',') : QString::fromLatin1(text);
    };
    EXPECT_EQ(shownPicture(u"@n7.1", 812.35f), inLanguage("  812.4"));
    EXPECT_EQ(shownPicture(u"@n6.2", 8.155f), inLanguage("  8.16"));
    EXPECT_EQ(shownPicture(u"@n6.2", QStringLiteral("0.285")), inLanguage("  0.29"));
    EXPECT_EQ(shownFigure(4.35f, 1), inLanguage("4.4"));
    EXPECT_EQ(shownFigure(-0.285f, 2), inLanguage("-0.29"));
    EXPECT_EQ(shownFigure(-0.0004f, 2), inLanguage("0.00"));
    EXPECT_EQ(shownFigure(20.25f, 0), inLanguage("20"));
    EXPECT_EQ(shownNotation(QStringLiteral("-0.250")), inLanguage("-0.250"));
    EXPECT_EQ(shownWhole(0.35f), inLanguage("0.35"));  // every digit, none added
    EXPECT_EQ(shownWhole(1234567.0), QStringLiteral("1234567"));
    EXPECT_EQ(shownNotation(QStringLiteral("n/a")), QStringLiteral("n/a"));
  }
  setFieldDecimalSign(DecimalSign::Point);
}

TEST(Picture, TextDatesAndTimes) {
  const double day = daytime::dayNumber(QDate(2026, 3, 7));
  const double time = daytime::hundredths(QTime(9, 5, 3));
  const PictureCase cases[] = {
      {"@D6", day, "07/03/2026"},   {"@D5", day, "07/03/26"},     {"@D8", day, "07 Mar 2026"},
      {"@D1", day, "03/07/26"},     {"@D10", day, "2026/03/07"},  {"@D12", day, "20260307"},
      {"@D6-", day, "07-03-2026"},  {"@D6.", day, "07.03.2026"},  {"@D6", 0, ""},
      {"@T4", time, "09:05:03"},    {"@T1", time, "09:05"},       {"@T5", time, "090503"},
      {"@T3", double(daytime::hundredths(QTime(15, 30))), "03:30PM"},
  };
  for (const PictureCase& c : cases) EXPECT_EQ(formatPicture(QString(c.picture), c.value), c.shown) << c.picture;
  EXPECT_EQ(formatPicture(u"@s5", QStringLiteral("Kinovar")), "Kinov");
  EXPECT_EQ(formatPicture(u"@s20", QStringLiteral("abc")), "abc");
  EXPECT_EQ(formatPicture(u"@D17", day), QLocale().toString(QDate(2026, 3, 7), QLocale::ShortFormat));
}

// A language's names as its table would give them: the few this test writes.
QString germanName(const QString& english) {
  static const QHash<QString, QString> names{{QStringLiteral("March"), QStringLiteral("M\u00e4rz")},
                                             {QStringLiteral("December"), QStringLiteral("Dezember")},
                                             {QStringLiteral("Tuesday"), QStringLiteral("Dienstag")},
                                             {QStringLiteral("day before a month|%1"), QStringLiteral("%1.")}};
  return names.value(english, english);
}

QString frenchName(const QString& english) {
  static const QHash<QString, QString> names{{QStringLiteral("June"), QStringLiteral("Juin")},
                                             {QStringLiteral("July"), QStringLiteral("Juillet")}};
  return names.value(english, english);
}

// Every date a picture writes names its month and weekday in the program's language; the locale
// keeps the order of a locale picture, the language gives the day's point before a month ("15.
// Dezember"). Dates written so read back.
TEST(Picture, DatesNameTheLanguagesMonthsAndWeekdays) {
  const QLocale before;
  QLocale::setDefault(QLocale::c());  // short "d MMM yyyy", long "dddd, d MMMM yyyy"
  const double day = daytime::dayNumber(QDate(2026, 12, 15));
  daytime::setNameLookup(&germanName);
  struct Case {
    const char* picture;
    const char* shown;
  };
  for (const Case& c : {Case{"@D8", "15 Dez 2026"}, Case{"@D7", "15 Dez 26"}, Case{"@D3", "Dez 15, 2026"},
                        Case{"@D4", "Dezember 15, 2026"}, Case{"@D17", "15. Dez 2026"},
                        Case{"@D18", "Dienstag, 15. Dezember 2026"}, Case{"@D6", "15/12/2026"}}) {
    const Picture picture = Picture::parse(QString::fromLatin1(c.picture));
    EXPECT_EQ(picture.format(day), QString::fromUtf8(c.shown)) << c.picture;
    EXPECT_EQ(picture.read(picture.format(day)), day) << c.picture;
  }
  EXPECT_EQ(Picture::parse(u"@D8").read(QString::fromUtf8("7 M\u00c4R 2026")), daytime::dayNumber(QDate(2026, 3, 7)));
  EXPECT_EQ(Picture::parse(u"@D8").read(u"7 Mar 2026"), daytime::dayNumber(QDate(2026, 3, 7)));  // English still reads

  // Two months that share their first three letters are written apart, so each reads back as itself.
  daytime::setNameLookup(&frenchName);
  const double june = daytime::dayNumber(QDate(2026, 6, 1)), july = daytime::dayNumber(QDate(2026, 7, 1));
  EXPECT_EQ(formatPicture(u"@D8", june), QStringLiteral("01 Juin 2026"));
  EXPECT_EQ(formatPicture(u"@D8", july), QStringLiteral("01 Juil 2026"));
  EXPECT_EQ(Picture::parse(u"@D8").read(formatPicture(u"@D8", july)), july);

  daytime::setNameLookup(nullptr);
  EXPECT_EQ(formatPicture(u"@D8", day), QStringLiteral("15 Dec 2026"));
  QLocale::setDefault(before);
}

TEST(Picture, TheLocalesLongTimeShowsNoTimeZone) {
  const double time = daytime::hundredths(QTime(14, 5, 7));
  const QLocale before;
  struct Case {
    const char* locale;
    const char* shown;
  };
  for (const Case& c : {Case{"en_US", "2:05:07 PM"}, Case{"de_DE", "14:05:07"}, Case{"nb_NO", "14:05:07"}}) {
    QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
    // Some locale data put a narrow blank before the day half.
    EXPECT_EQ(formatPicture(u"@T8", time).replace(QChar(0x202F), u' '), QString::fromLatin1(c.shown)) << c.locale;
    EXPECT_EQ(Picture::parse(u"@T8").read(formatPicture(u"@T8", time).replace(QChar(0x202F), u' ')), time);
  }
  QLocale::setDefault(before);
}

TEST(Picture, InvalidPicturesAreRecognised) {
  for (const char* bad : {"", "@", "@x5", "@n", "@n5.", "@D0", "@D19", "@T9", "@s", "@n5.1q", "@s5x"})
    EXPECT_FALSE(Picture::parse(QString(bad)).valid()) << bad;
  EXPECT_EQ(Picture::parse(u"@n-6.2").width(), 6);
  EXPECT_EQ(Picture::parse(u"@n-6.2").decimals(), 2);
}

TEST(Picture, ReadingTypedValues) {
  struct Case {
    const char* picture;
    const char* typed;
    std::optional<double> value;
  } cases[] = {
      {"@n-7.2", "1,234.5", 1234.5},
      {"@n-7.2", " -3.25 ", -3.25},
      {"@n-7.2", "3.25-", -3.25},
      {"@n-7.2", "", 0.0},
      {"@n-7.2", "abc", std::nullopt},
      {"@D6", "07/03/2026", (double)daytime::dayNumber(QDate(2026, 3, 7))},
      {"@D6", "7.3.26", (double)daytime::dayNumber(QDate(2026, 3, 7))},
      {"@D6", "31/02/2026", std::nullopt},
      {"@D1", "03/07/2026", (double)daytime::dayNumber(QDate(2026, 3, 7))},
      {"@T4", "09:05:03", (double)daytime::hundredths(QTime(9, 5, 3))},
      {"@T1", "9:05", (double)daytime::hundredths(QTime(9, 5))},
      {"@T3", "3:30PM", (double)daytime::hundredths(QTime(15, 30))},
      {"@T4", "25:00", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Picture::parse(QString(c.picture)).read(QString(c.typed)), c.value) << c.picture << " '" << c.typed << "'";
}

TEST(Picture, FormatThenReadRoundTrips) {
  for (const char* picture : {"@n-10.2", "@n-_8", "@D6", "@D8", "@D10", "@T4"}) {
    const Picture p = Picture::parse(QString(picture));
    const double value = p.kind() == Picture::Kind::Date   ? daytime::dayNumber(QDate(1999, 12, 31))
                         : p.kind() == Picture::Kind::Time ? daytime::hundredths(QTime(23, 59, 58))
                                                           : -12345.0;
    EXPECT_EQ(p.read(p.format(value)), value) << picture;
  }
}

}  // namespace
}  // namespace kinovar
