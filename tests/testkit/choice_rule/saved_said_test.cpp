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

INSTANTIATE_TEST_SUITE_P(EveryFamilyThatSaves, SavedSaid, ::testing::ValuesIn(rowsThatSave()),
                         [](const ::testing::TestParamInfo<ChoiceRow>& row) { return row.param.name; });

}  // namespace
}  // namespace kinovar::choice_rule
