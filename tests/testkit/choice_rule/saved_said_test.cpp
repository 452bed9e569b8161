// Every save says it went well: each live family played on its road and saved, its line says
// "Test saved" (after what it waits for next), and the test is stored. Its question shows a
// question's icon.
#include <gtest/gtest.h>

#include <QLabel>
#include <vector>

#include "choice_rows.h"

namespace kinovar::choice_rule {
namespace {

std::vector<ChoiceRow> rowsThatSave() {
  std::vector<ChoiceRow> rows;
  for (ChoiceRow& row : everyRow())
    if (row.save) rows.push_back(std::move(row));
  return rows;
}

class SavedSaid : public ChoicePlay, public ::testing::WithParamInterface<ChoiceRow> {};

TEST_P(SavedSaid, TheLineSaysTheTestWasSaved) {
  const ChoiceRow& r = GetParam();
  openRow(r);
  if (r.start) r.start(*this);
  playTo(r.duration);
  saveListed();
  ASSERT_GT(storedUnder(ann), 0u) << "the road stores nothing";
  // On the line where the family says what ended, or on the window's status line.
  const auto* line = window->findChild<QLabel*>(QStringLiteral("STATUSLINE"));
  const QString said = status() + QLatin1Char('\n') + (line ? line->text() : QString());
  EXPECT_TRUE(said.contains(QLatin1String("Test saved"))) << said.toStdString();
  // A save asks a question, and shows the question's icon, not a warning's.
  for (const PromptRequest& question : asked) {
    if (question.title == QLatin1String("Question")) {
      EXPECT_EQ(question.icon, PromptIcon::Question) << question.text.toStdString();
    }
  }
}

// The question of a save holds the window's ticks while the unit goes on: what was made meanwhile
// is read after the save went through, and the line still says the save went through.
TEST_P(SavedSaid, TheNoteStaysWhileWhatWasMadeUnderItsQuestionIsRead) {
  const ChoiceRow& r = GetParam();
  openRow(r);
  if (r.start) r.start(*this);
  if (!r.listed) GTEST_SKIP() << "the road lists its trials nowhere the play reads";
  ASSERT_TRUE(playUntil([&] { return r.listed(*this) > 0; }, r.duration)) << "the road lists nothing";
  const double answeredAt = now() + r.duration / 4;  // a quarter of the script under the question
  whileAsked = [&](const PromptRequest&) { holdTo(answeredAt); };
  saveListed();
  whileAsked = {};
  // A family that stores only a finished test, or whose unit sends nothing more once it is, has
  // nothing made under the question.
  if (storedUnder(ann) == 0) GTEST_SKIP() << "the family saves only a finished test";
  if (unread() == 0) GTEST_SKIP() << "the unit sent nothing while the question stood open";
  tick();  // reads what waited
  EXPECT_EQ(unread(), 0u);
  const auto* line = window->findChild<QLabel*>(QStringLiteral("STATUSLINE"));
  const QString said = status() + QLatin1Char('\n') + (line ? line->text() : QString());
  EXPECT_TRUE(said.contains(QLatin1String("Test saved"))) << said.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryFamilyThatSaves, SavedSaid, ::testing::ValuesIn(rowsThatSave()),
                         [](const ::testing::TestParamInfo<ChoiceRow>& row) { return row.param.name; });

}  // namespace
}  // namespace kinovar::choice_rule
