/*
 * Builds the status-line text of a test window from its readiness text plus notes: trials kept for
 * the person before, a save that went through, and trials that came back in the shown list.
 * StatusNotes holds the notes. swapped() and saved() set them; moved(), trialCame(), said() and
 * dealtWith() clear them; line() or said() joins them into the text. A saved note ends only for
 * bytes that arrived after the save's question was answered.
 */
#include "testkit/status_notes.h"

#include <utility>

#include "translation/tp_str.h"

namespace kinovar::testkit {

namespace {

constexpr const char* kBetween = "   ";  // between two parts of the status line

}  // namespace

QString statusParts(const QString& first, const QString& then) { return first + QLatin1String(kBetween) + then; }

QString unsavedKeptText(size_t trials, const QString& person) {
  if (trials == 1)
    return translated("1 unsaved trial kept for %1; it comes back when the person is chosen again").arg(person);
  return translated("%1 unsaved trials kept for %2; they come back when the person is chosen again")
      .arg(trials)
      .arg(person);
}

QString unsavedCameBackText(size_t trials, const QString& person) {
  if (trials == 1) return translated("1 unsaved trial of %1 came back").arg(person);
  return translated("%1 unsaved trials of %2 came back").arg(trials).arg(person);
}

void StatusNotes::swapped(size_t kept, const QString& before, std::vector<size_t> cameBack) {
  // Zero kept trials leaves no kept note. Any saved note from before the swap is dropped.
  kept_ = kept == 0 ? QString() : unsavedKeptText(kept, before);
  savedNote_.clear();
  cameBack_ = std::move(cameBack);
}

void StatusNotes::dealtWith(size_t list) {
  // List numbers past the end are ignored, just as cameBack() gives 0 for them.
  if (list < cameBack_.size()) cameBack_[list] = 0;
}

QString savedText() { return translated("Test saved"); }

void StatusNotes::saved(ArrivalClock::time_point answeredAt) {
  kept_.clear();
  savedNote_ = savedText();
  // A null savedWith_ makes the next said() take its text as the line the note goes with.
  savedWith_ = QString();
  answeredAt_ = answeredAt;
}

bool StatusNotes::madeUnderQuestion(std::optional<ArrivalClock::time_point> at) const {
  // An unknown time, or no save yet, counts as arrived after the answer.
  return at && answeredAt_ && *at <= *answeredAt_;
}

bool StatusNotes::trialCame(std::optional<ArrivalClock::time_point> madeAt) {
  // A trial that arrived at t=5, with the answer at t=7, keeps the note.
  if (savedNote_.isEmpty() || madeUnderQuestion(madeAt)) return false;
  savedNote_.clear();
  return true;
}

bool StatusNotes::moved() {
  const bool shown = !kept_.isEmpty() || !savedNote_.isEmpty();
  kept_.clear();
  savedNote_.clear();
  return shown;
}

QString StatusNotes::said(const QString& text, std::optional<ArrivalClock::time_point> reading) {
  if (savedNote_.isEmpty()) return text;
  // What was made under the question may change the line as it is read; the save is still news.
  if (savedWith_.isNull() || madeUnderQuestion(reading)) savedWith_ = text;
  // Empty text shows the note alone.
  if (text == savedWith_) return text.isEmpty() ? savedNote_ : statusParts(text, savedNote_);
  savedNote_.clear();
  return text;
}

QString StatusNotes::line(const QString& readiness, size_t listShown, const QString& listsPerson, bool unitGone) const {
  // Without the unit the line says so alone, but for a save that went through since.
  if (unitGone) return savedNote_.isEmpty() ? readiness : statusParts(readiness, savedNote_);
  QString text = readiness;
  // The saved note comes before the kept note.
  for (const QString& note : {savedNote_, kept_})
    if (!note.isEmpty()) text = statusParts(text, note);
  // A count of 0 for the shown list adds nothing.
  if (const size_t back = cameBack(listShown)) text = statusParts(text, unsavedCameBackText(back, listsPerson));
  return text;
}

}  // namespace kinovar::testkit
