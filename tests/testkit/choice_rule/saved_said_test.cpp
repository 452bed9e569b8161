// Every save says it went well: each live family played on its road and saved, its line says
// "Test saved" (after what it waits for next), and the test is stored. Its question shows a
// question's icon.
#include <gtest/gtest.h>

#include <QLabel>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "choice_rows.h"
#include "support/every_test_window.h"
#include "testkit/kit_window.h"

namespace kinovar::choice_rule {
namespace {

std::vector<ChoiceRow> rowsThatSave() {
  std::vector<ChoiceRow> rows;
  for (ChoiceRow& row : everyRow())
    if (row.save) rows.push_back(std::move(row));
  return rows;
}

bool questionAskedFrom(const std::vector<PromptRequest>& asked, size_t from) {
  for (size_t i = from; i < asked.size(); ++i)
    if (asked[i].icon == PromptIcon::Question) return true;
  return false;
}

TEST(SavedSaidTable, EveryLiveFamilyHasARowThatSaves) {
  testing::provideEveryTestWindow();
  std::set<std::string> saved;
  for (const ChoiceRow& row : rowsThatSave()) saved.insert(row.family);
  for (const std::string& family : familiesOf(testkit::providedTestWindows()))
    EXPECT_TRUE(saved.count(family)) << family << " has no row that saves";
}

class SavedSaid : public ChoicePlay, public ::testing::WithParamInterface<ChoiceRow> {};

TEST_P(SavedSaid, TheLineSaysTheTestWasSaved) {
  const ChoiceRow& r = GetParam();
  openRow(r);
  if (r.start) r.start(*this);
  playTo(r.duration);
  const size_t askedBefore = asked.size();
  saveListed();
  ASSERT_GT(storedUnder(ann), 0u) << "the road stores nothing";
  // The row tells truly whether its save asks: the play under the question skips on it.
  EXPECT_EQ(questionAskedFrom(asked, askedBefore), r.saveAsks) << "the row's saveAsks is not what the save does";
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
// is read after the save went through, over as many ticks as the family's reader takes for it (the
// mat reads one event a tick), and the line still says the save went through once the family has
// read all that arrived by the answer, as its reader's arrivals tell. A trial that arrived after the
// answer may take the note away: the line is read as it stood before the reading passed the answer.
TEST_P(SavedSaid, TheNoteStaysWhileWhatWasMadeUnderItsQuestionIsRead) {
  const ChoiceRow& r = GetParam();
  if (r.model == 0) GTEST_SKIP() << "the window reads no unit, so nothing is sent under the question";
  if (!r.listed) GTEST_SKIP() << "the road lists its trials nowhere the play reads";
  if (!r.saveAsks) GTEST_SKIP() << "the family's save asks no question, so nothing is made under one";
  openRow(r);
  const FrameReader& reader = live().reader();
  if (r.start) r.start(*this);
  ASSERT_TRUE(playUntil([&] { return r.listed(*this) >= r.savesFrom && (!r.ended || r.ended(*this)); }, r.duration))
      << "the road lists too few trials to save";
  const double answeredAt = now() + r.duration;  // a whole pass of the script under the question
  const uint64_t readBefore = reader.framesRead();
  bool questioned = false;
  whileAsked = [&](const PromptRequest& request) {
    if (request.icon != PromptIcon::Question) return;
    questioned = true;
    holdTo(answeredAt);
  };
  saveListed();
  whileAsked = {};
  ASSERT_GT(storedUnder(ann), 0u) << "the save stored nothing";
  ASSERT_TRUE(questioned) << "the save asked no question, though the row says it does";
  const ArrivalClock::time_point answered = lineTimeAt(now());  // the line went on to the answer
  const auto* line = window->findChild<QLabel*>(QStringLiteral("STATUSLINE"));
  QString said;
  uint64_t readUnder = 0;  // frames made under the question that the family read (some as it was answered)
  for (tickAtOnce();; tick()) {
    const std::optional<ArrivalClock::time_point> read = reader.frameArrival();
    if (read && *read > answered) break;  // what came before it has been read
    said = status() + QLatin1Char('\n') + (line ? line->text() : QString());
    readUnder = reader.framesRead() - readBefore;
    if (!read && reader.pendingBytes() == 0) break;  // the reader holds nothing more
    ASSERT_LT(now(), answeredAt + r.duration) << "the family never read what was made under the question";
  }
  EXPECT_GT(readUnder, 0u) << "the family read nothing made under the question";
  EXPECT_TRUE(said.contains(QLatin1String("Test saved"))) << said.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryFamilyThatSaves, SavedSaid, ::testing::ValuesIn(rowsThatSave()),
                         [](const ::testing::TestParamInfo<ChoiceRow>& row) { return row.param.name; });

}  // namespace
}  // namespace kinovar::choice_rule
