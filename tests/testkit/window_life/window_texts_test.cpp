// Every live test window in each of the five languages, its person and exercise chosen: every text
// it shows is in the language where the language has words for it, and whole against the
// language's shipped table (no first letter lost, no mark of a capital cut off).
// Pictures: screenshots/languages/live_<procedure>_<language>.png.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/prompt.h"
#include "shell/fixed_texts.h"
#include "support/screenshots.h"
#include "support/shown_whole.h"
#include "testkit/person_choice.h"
#include "translation/language_install.h"
#include "translation/prompt_translation.h"
#include "translation/tp_str.h"
#include "window_life/live_windows.h"

namespace kinovar::testing {
namespace {

struct Language {
  int id;
  const char* code;
};
constexpr Language kLanguages[] = {{1, "deu"}, {2, "ita"}, {3, "fra"}, {4, "nor"}, {5, "swe"}};

class WindowTexts : public LiveWindows, public ::testing::WithParamInterface<LiveWindowRow> {
 protected:
  void TearDown() override {
    window.reset();
    PromptService::setTranslator({});
    TPStr::instance().TPStrKill();
    TPStr::instance().TPStrInit(0);
    fixedTexts().fill({});
    LiveWindows::TearDown();
  }
};

TEST_P(WindowTexts, EveryTextIsShownWholeInEveryLanguage) {
  const LiveWindowRow& row = GetParam();
  ASSERT_TRUE(installLanguageTables());
  for (const Language& language : kLanguages) {
    SCOPED_TRACE(language.code);
    TPStr::instance().TPStrInit(0);
    LoadLanguage(language.id);
    InstallPromptTranslation();
    fixedTexts().fill(&TranslateString);
    ScriptedPrompts prompts;
    testkit::LiveTestWindow& w = openRow(row);
    ASSERT_TRUE(w.isVisible());
    // What the window says once its choices are made.
    chooseAll(w);
    QApplication::processEvents();
    const QSet<QString> translations =
        catalogueTranslations(QStringLiteral(KINOVAR_TEXTS_DIR "/%1.po").arg(QLatin1String(language.code)));
    const QStringList cut = textsNotWhole(w, translations);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
    // An English text the language has words for, shown as it is ("Time[s]" over a list).
    QStringList untranslated;
    for (const QString& text : shownTexts(w))
      if (TranslateString(text) != text.trimmed() && !translations.contains(text)) untranslated << text;
    EXPECT_TRUE(untranslated.isEmpty()) << untranslated.join(u'\n').toStdString();
    const QString file = QStringLiteral("languages/live_%1_%2.png").arg(QLatin1String(row.procedure), QLatin1String(language.code));
    EXPECT_TRUE(w.grab().save(screenshotPath(file))) << file.toStdString();
    window->close();
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLiveWindow, WindowTexts, ::testing::ValuesIn(kLiveWindows), rowName);

}  // namespace
}  // namespace kinovar::testing
