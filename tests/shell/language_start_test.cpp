// A start in each language on a fresh program folder: the shipped language table is installed and
// loaded, and the main frame, its menus, the message-box captions and the fixed texts read in that
// language. A picture of each frame is left in the build folder (screenshots/languages/) to look at.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QToolButton>
#include <QDir>
#include <QMenuBar>

#include "core/day_time.h"
#include "core/picture.h"
#include "shell/fixed_texts.h"
#include "shell/main_frame.h"
#include "shell/shell.h"
#include "platform/prompt.h"
#include "shell_fixture.h"
#include "translation/tp_str.h"
#include "support/screenshots.h"

namespace kinovar {
namespace {

struct Language {
  int id;
  const char* code;
  QStringList menuBar;  // the visible titles of the menu bar, in order
  QString yes, no, both, contactTime;
  QString statusDate;  // the status line's 15 December 2026
  QString pictureDate;  // 15 December 2026 as a text export writes it ("@D8")
  QString december;     // a calendar's December
};

const Language kLanguages[] = {
    {1, "deu", {"&Datei", "&Berichte", "&Neuer Test", "&System", "&Hilfe"}, "&Ja", "&Nein", "Beide", "Kontaktzeit",
     "Dienstag, 15. Dez 26", "15 Dez 2026", "Dezember"},
    {2, "ita", {"&File", "&Rapporti", "&Nuovo test", "&Sistema", "&Guida"}, "&Sì", "&No", "Entrambi",
     "Tempo di contatto", "Martedì, 15 dic 26", "15 dic 2026", "dicembre"},
    {3, "fra", {"&Fichier", "&Rapports", "&Nouveau test", "&Système", "&Aide"}, "&Oui", "&Non", "Les deux",
     "Temps de contact", "Mardi, 15 déc 26", "15 déc 2026", "décembre"},
    {4, "nor", {"&Fil", "&Rapporter", "&Ny test", "&System", "&Hjelp"}, "&Ja", "&Nei", "Begge", "Kontakttid",
     "tirsdag 15. des. 26", "15 des 2026", "desember"},
    {5, "swe", {"&Arkiv", "&Rapporter", "&Nytt test", "&System", "&Hjälp"}, "&Ja", "&Nej", "Båda", "Kontakttid",
     "tisdag, 15 dec 26", "15 dec 2026", "december"},
};

void PrintTo(const Language& language, std::ostream* out) { *out << language.code; }

QStringList visibleMenuTitles(MainFrame* frame) {
  QStringList titles;
  for (QAction* action : frame->menuBar()->actions())
    if (action->isVisible() && !action->isSeparator()) titles << action->text();
  return titles;
}

class LanguageStart : public ::testing::TestWithParam<Language> {};

TEST_P(LanguageStart, TheFrameMenusCaptionsAndFixedTextsReadInTheLanguage) {
  const Language& language = GetParam();
  testing::ShellFixture f;
  f.translateForReal();
  f.setGlobal("KVType", QStringLiteral("2"));
  f.setGlobal("LanguageId", QString::number(language.id));
  ScriptedPrompts prompts;
  Shell shell;
  QTemporaryDir service;
  shell.setServiceName(service.filePath(QStringLiteral("KINOVAR")));

  ASSERT_EQ(shell.start(), StartOutcome::Running);
  MainFrame* frame = shell.frame();
  ASSERT_NE(frame, nullptr);
  EXPECT_GT(TPStr::instance().size(), 500) << language.code;
  EXPECT_EQ(visibleMenuTitles(frame), language.menuBar) << language.code;
  EXPECT_EQ(PromptService::translate(PromptService::caption(ButtonYes)), language.yes);
  EXPECT_EQ(PromptService::translate(PromptService::caption(ButtonNo)), language.no);
  EXPECT_EQ(fixedTexts().side(1), language.both);
  EXPECT_EQ(fixedTexts().phase(1), language.contactTime);
  // One language on the status line: the month too; and so in every date a picture writes, and in
  // a calendar.
  EXPECT_EQ(statusDateText(daytime::dayNumber(QDate(2026, 12, 15))), language.statusDate);
  EXPECT_EQ(formatPicture(u"@D8", daytime::dayNumber(QDate(2026, 12, 15))), language.pictureDate);
  {
    QCalendarWidget calendar;
    calendar.setSelectedDate(QDate(2026, 12, 15));
    calendar.show();
    auto* month = calendar.findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->text(), language.december) << language.code;
  }

  // Stored in fixed fields: every name fits its field in every language.
  for (int code = 1; code <= 3; ++code) EXPECT_LE(fixedTexts().side(code).size(), 10) << fixedTexts().side(code).toStdString();
  for (int code = 1; code <= 10; ++code) EXPECT_LE(fixedTexts().jumpType(code).size(), 5);
  for (int code = 1; code <= 13; ++code) EXPECT_LE(fixedTexts().loadTestType(code).size(), 20);
  for (int code = 1; code <= 2; ++code) EXPECT_LE(fixedTexts().phase(code).size(), 20);
  // The report tables: a load test's type in the force/velocity table and the power text export
  // (ten characters), a sprint's start mode in the sprint report tables (twenty).
  for (int code = 1; code <= 13; ++code)
    EXPECT_LE(fixedTexts().loadTestType(code).size(), 10) << fixedTexts().loadTestType(code).toStdString();
  for (const char* mode : {"Stepping on mat", "Leaving mat", "Flying start"})
    EXPECT_LE(TranslateString(QString::fromLatin1(mode)).size(), 20) << mode;

  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();  // laid out with the translated texts
  EXPECT_TRUE(frame->grab().save(kinovar::testing::screenshotPath(QStringLiteral("languages/main_frame_%1.png").arg(language.code))));

  frame->close();
  PromptService::setTranslator({});
  TPStr::instance().TPStrKill();
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageStart, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<Language>& param) { return std::string(param.param.code); });

}  // namespace
}  // namespace kinovar
