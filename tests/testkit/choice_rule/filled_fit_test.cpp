// Every live family's window after its own whole run at the unit's pace (a finished test, its
// lists full, its line saying what it says then), in each of the program's languages at the font
// of a desktop without a theme: its least size fits a 1024x768 screen with a window manager's title
// bar and border. An empty window fitting says little: the texts a run leaves grow it.
#include <QApplication>
#include <QFont>
#include <gtest/gtest.h>

#include "choice_rows.h"
#include "shell/fixed_texts.h"
#include "support/on_screen.h"
#include "support/shipped_language.h"
#include "support/screenshots.h"

namespace kinovar::choice_rule {
namespace {

class FilledFit : public ChoicePlay, public ::testing::WithParamInterface<ChoiceRow> {};

TEST_P(FilledFit, TheWindowAfterItsRunFitsTheSmallScreenInEveryLanguage) {
  constexpr struct {
    const char* code;
    int id;
  } kLanguages[] = {{"eng", 0}, {"deu", 1}, {"ita", 2}, {"fra", 3}, {"nor", 4}, {"swe", 5}};
  constexpr QSize kRoom(1024 - 2 * testing::kFrameBorder, 768 - testing::kTitleBar - testing::kFrameBorder);
  for (const auto& language : kLanguages) {
    SCOPED_TRACE(language.code);
    QApplication::setFont(QFont(QStringLiteral("Sans Serif"), 9));
    testing::ShippedLanguage shipped(home.root());
    ASSERT_TRUE(shipped.installed());
    if (language.id != 0) shipped.load(language.id);
    openRow(GetParam());
    if (GetParam().start) GetParam().start(*this);
    playTo(GetParam().duration);
    QApplication::processEvents();
    if (!window) continue;  // a window that closes itself at its end
    const QSize least = window->minimumSize().expandedTo(window->minimumSizeHint());
    EXPECT_TRUE(least.width() <= kRoom.width() && least.height() <= kRoom.height())
        << "needs at least " << least.width() << "x" << least.height() << " after its run";
    window->grab().save(testing::screenshotPath(
        QStringLiteral("window_fit/filled/%1/%2.png").arg(QLatin1String(language.code), QString::fromStdString(GetParam().name))));
    window->close();
    window.reset();
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLiveFamily, FilledFit, ::testing::ValuesIn(everyRow()),
                         [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace kinovar::choice_rule
