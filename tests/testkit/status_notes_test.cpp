// "Test saved" is judged by when what the window reads arrived on the line, not by when it is read:
// what arrived by the save's answer was made under its question and leaves the note.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "testkit/status_notes.h"

namespace kinovar::testkit {
namespace {

using std::chrono::milliseconds;

const ArrivalClock::time_point kAnswered = ArrivalClock::time_point{} + std::chrono::hours(1);

struct Arrived {
  const char* what;
  std::optional<ArrivalClock::time_point> at;
  bool noteStays;
};

const Arrived kArrivals[] = {
    {"long before the answer", kAnswered - milliseconds(3000), true},
    {"at the answer", kAnswered, true},
    {"just after the answer", kAnswered + milliseconds(1), false},
    {"not known", std::nullopt, false},
};

TEST(StatusNotes, ATrialLeavesTheNoteWhenItArrivedByTheAnswer) {
  for (const Arrived& a : kArrivals) {
    SCOPED_TRACE(a.what);
    StatusNotes notes;
    notes.saved(kAnswered);
    EXPECT_EQ(notes.trialCame(a.at), !a.noteStays);
    EXPECT_EQ(notes.line(QStringLiteral("Ready"), 0, QString(), false).contains(savedText()), a.noteStays);
  }
}

TEST(StatusNotes, ALineThatChangesOnWhatArrivedByTheAnswerKeepsTheNote) {
  for (const Arrived& a : kArrivals) {
    SCOPED_TRACE(a.what);
    StatusNotes notes;
    notes.saved(kAnswered);
    EXPECT_EQ(notes.said(QStringLiteral("Ready"), std::nullopt), statusParts(QStringLiteral("Ready"), savedText()));
    // The window reads on and its line changes.
    const QString said = notes.said(QStringLiteral("Running"), a.at);
    EXPECT_EQ(said.contains(savedText()), a.noteStays) << said.toStdString();
    // Once the note stood with the new text, the next change that arrived after the answer takes it.
    EXPECT_FALSE(notes.said(QStringLiteral("Finished"), kAnswered + milliseconds(50)).contains(savedText()));
  }
}

TEST(StatusNotes, ALaterSaveMovesTheAnswer) {
  StatusNotes notes;
  notes.saved(kAnswered);
  notes.saved(kAnswered + milliseconds(5000));
  EXPECT_FALSE(notes.trialCame(kAnswered + milliseconds(1000)));  // made under the second question
  EXPECT_TRUE(notes.trialCame(kAnswered + milliseconds(6000)));
}

}  // namespace
}  // namespace kinovar::testkit
