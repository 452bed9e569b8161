// A month typed into a date field by its name, in each of the program's six languages as the
// language's own shipped table names it: the whole name, the abbreviation dates are written with,
// and the name without its accents, as typed on a keyboard of another language.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>

#include "core/day_time.h"
#include "core/picture.h"
#include "core/shown_names.h"
#include "core/typed_date.h"
#include "support/temp_home.h"
#include "translation/language_install.h"
#include "translation/tp_str.h"

namespace kinovar {
namespace {

QString withoutAccents(const QString& text) {
  QString plain;
  for (QChar c : text.normalized(QString::NormalizationForm_D))
    if (!c.isMark()) plain += c;
  return plain;
}

TEST(TypedMonths, EveryLanguagesMonthNamesReadAsTheirMonth) {
  testing::TempHome home;
  QDir(home.root()).mkpath(QStringLiteral("lang"));
  ASSERT_TRUE(installLanguageTables());
  TPStr& global = TPStr::instance();
  const Picture longDate = Picture::parse(u"@D8");
  for (int language = 0; language <= 5; ++language) {
    global.TPStrInit(0);
    LoadLanguage(language);
    if (language == 1) {
      ASSERT_EQ(daytime::shownMonthName(3), QStringLiteral("M\u00e4rz"));  // the German table is loaded
    }
    for (int month = 1; month <= 12; ++month) {
      const int32_t day = daytime::dayNumber(QDate(1990, month, 15));
      const QString name = daytime::shownMonthName(month);
      for (const QString& typed : {name, daytime::shownMonthAbbreviation(month), withoutAccents(name), name.toUpper()})
        EXPECT_EQ(readTypedDate(QStringLiteral("15 %1 1990").arg(typed), DateOrder::DayMonthYear), day)
            << "language " << language << ": " << typed.toStdString();
      EXPECT_EQ(longDate.read(longDate.format(day)), day) << "language " << language << ": " << month;
    }
  }
  global.TPStrKill();
  global.TPStrInit(0);
}

}  // namespace
}  // namespace kinovar
