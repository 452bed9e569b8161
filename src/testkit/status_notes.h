// What a test window that parks its lists (the jump and load windows) says in its status line after
// what it waits for: the trials a change of person kept for the person before, the trials of the
// list shown that came back for the person now shown, and a save that went through. Each says what
// just happened and goes when it no longer holds: the kept note with the operator's next step, the
// saved note also with the next trial, a list's trials that came back once that list is saved or
// reset. A unit
// that went away is said alone, but for a save made since.
#pragma once
#include <QString>
#include <cstddef>
#include <vector>

namespace kinovar::testkit {

// Two parts of a status line, as the notes follow what the line says.
QString statusParts(const QString& first, const QString& then);

// "N unsaved trials kept for <person>; they come back when the person is chosen again", said of
// one trial as of one.
QString unsavedKeptText(size_t trials, const QString& person);
// "Test saved": what the line says after a save that went through.
QString savedText();
// "N unsaved trials of <person> came back", said of one trial as of one.
QString unsavedCameBackText(size_t trials, const QString& person);

class StatusNotes {
 public:
  // The lists went to another person: `kept` trials parked for `before`, and `cameBack` trials
  // of the person now shown back in each list (by the window's list number).
  void swapped(size_t kept, const QString& before, std::vector<size_t> cameBack);
  // The list was saved or reset: what came back in it is dealt with.
  void dealtWith(size_t list);
  // A save went through. The window's ticks waited for its question, so what the reading after it
  // brings was made while the question stood open: it leaves the note (trialCame(), said()).
  void saved();
  // A trial came in the window's reading: the save is no longer news (true when it was said),
  // unless the trial was made while the save's question stood open. The kept note waits for the
  // operator's next step, so the next person's first trial does not take it away unread.
  bool trialCame();
  // The window's reading of a tick is done: from now on what comes was made after the save.
  void readingDone() { madeUnderQuestion_ = false; }
  // The unit went away: what the notes said before is no news beside it.
  void unitWent() { moved(); }
  // The operator's next step or the next trial: the kept and saved notes are said; true when one
  // was shown.
  bool moved();

  // The status line: `readiness` and the notes that hold, of the trials that came back for
  // `listsPerson` only those of `listShown`; while the unit is gone only `readiness` and a save
  // made since it went (unitWent() forgets the notes from before).
  QString line(const QString& readiness, size_t listShown, const QString& listsPerson, bool unitGone) const;
  // The line of a window that parks nothing: `text`, with the saved note after it from a save on
  // for as long as the window says what it said first after the save; once it says anything else
  // (the next measurement began, the operator moved on) the save is no longer news.
  QString said(const QString& text);
  size_t cameBack(size_t list) const { return list < cameBack_.size() ? cameBack_[list] : 0; }

 private:
  QString kept_;
  QString savedNote_;
  QString savedWith_;  // what the line said first after the save, with the note
  bool madeUnderQuestion_ = false;  // the first reading after a save is still to come
  std::vector<size_t> cameBack_;
};

}  // namespace kinovar::testkit
