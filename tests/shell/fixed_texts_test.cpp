/*
 * Tests FixedTexts, whose lists map small numeric codes to texts passed through the translate
 * function given to fill(). A case table holding pointers to member functions lets one loop check
 * every list. Codes outside a list, or in a gap inside one, give an empty string.
 */
#include <gtest/gtest.h>

#include "shell/fixed_texts.h"

namespace kinovar {
namespace {

TEST(FixedTexts, CodesGiveTheirTextsAndAnyOtherCodeIsBlank) {
  FixedTexts texts;
  // Only "Left" is translated, so side 2 reads "Links" and every other text keeps its English
  // form.
  texts.fill([](const QString& text) { return text == QLatin1String("Left") ? QStringLiteral("Links") : text; });
  struct Case {
    QString (FixedTexts::*list)(int) const;
    int code;
    const char* expected;
  };
  // loadTestType is filled for 1 to 6 and 11 to 13, with 7 to 10 blank. fittsTestCode runs from
  // RC1 to RC9 at 1 to 9 and starts TC1 at 10, and 27 is WC9.
  const Case cases[] = {
      {&FixedTexts::side, 1, "Both"},         {&FixedTexts::side, 2, "Links"},
      {&FixedTexts::side, 3, "Right"},        {&FixedTexts::side, 0, ""},
      {&FixedTexts::side, 4, ""},             {&FixedTexts::side, -1, ""},
      {&FixedTexts::loadTestType, 1, "Con"},  {&FixedTexts::loadTestType, 6, "Free-6sec"},
      {&FixedTexts::loadTestType, 7, ""},     {&FixedTexts::loadTestType, 10, ""},
      {&FixedTexts::loadTestType, 11, "Dynamic"}, {&FixedTexts::loadTestType, 12, "IsoMax"},
      {&FixedTexts::loadTestType, 13, "Iso60"}, {&FixedTexts::loadTestType, 14, ""},
      {&FixedTexts::jumpType, 6, "CMJas"},    {&FixedTexts::jumpType, 7, ""},
      {&FixedTexts::jumpType, 11, ""},        {&FixedTexts::phase, 1, "Contact time"},
      {&FixedTexts::phase, 2, "Fly time"},    {&FixedTexts::phase, 3, ""},
      {&FixedTexts::fittsTestCode, 1, "RC1"}, {&FixedTexts::fittsTestCode, 9, "RC9"},
      {&FixedTexts::fittsTestCode, 10, "TC1"}, {&FixedTexts::fittsTestCode, 27, "WC9"},
      {&FixedTexts::fittsTestCode, 28, ""},   {&FixedTexts::fittsTestCode, 50, ""},
      {&FixedTexts::fittsTestCode, 51, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ((texts.*c.list)(c.code), QString::fromLatin1(c.expected)) << "code " << c.code;
}

TEST(FixedTexts, FittsCodesAreNotTranslated) {
  FixedTexts texts;
  // The prefixing translator shows which lists pass through it: jumpType 1 comes back as "xSJ"
  // while Fitts codes stay unchanged.
  texts.fill([](const QString& text) { return QStringLiteral("x") + text; });
  EXPECT_EQ(texts.fittsTestCode(1), QStringLiteral("RC1"));
  EXPECT_EQ(texts.jumpType(1), QStringLiteral("xSJ"));
}

TEST(FixedTexts, UnfilledListsAreBlank) {
  // A default-constructed FixedTexts, never filled, gives empty texts.
  const FixedTexts texts;
  EXPECT_EQ(texts.side(1), QString());
}

}  // namespace
}  // namespace kinovar
