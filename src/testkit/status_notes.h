// What a test window that parks its lists (the jump and load windows) says in its status line after
// what it waits for: the trials a change of person kept for the person before, the trials of the
// list shown that came back for the person now shown, and a save that went through. Each says what
// just happened and goes when it no longer holds: the kept note with the operator's next step, the
// saved note also with the next trial, a list's trials that came back once that list is saved or
// reset. A unit that went away is said alone, but for a save made since.
//
// What the unit sent while the save's question stood open is read after the save, over as many
// ticks as the family's reader takes for it (the mat one event a tick). It was made before the
// save, so it is judged by when it arrived on the line, not by when it was read: the save is
// no longer news at the first trial, or change of the line, that came from bytes arrived after the
// question was answered.
#pragma once
#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

#include "link/byte_source.h"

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
  // A save went through, its question answered at `answeredAt` in the line's time
  // (FrameReader::lineNow()): what arrived by then leaves the note (trialCame(), said()).
  void saved(ArrivalClock::time_point answeredAt);
  // A trial came in the window's reading, its last bytes arrived at `madeAt` (nothing: not known,
  // taken as made now): the save is no longer news (true when it was said), unless the trial arrived
  // by the time the save's question was answered. The kept note waits for the operator's next step,
  // so the next person's first trial does not take it away unread.
  bool trialCame(std::optional<ArrivalClock::time_point> madeAt);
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
  // (the next measurement began, the operator moved on) the save is no longer news. `reading`: when
  // the frame the window read last arrived (FrameReader::frameArrival()); what the line says while
  // the window reads what arrived by the save's answer becomes what it said first.
  QString said(const QString& text, std::optional<ArrivalClock::time_point> reading);
  size_t cameBack(size_t list) const { return list < cameBack_.size() ? cameBack_[list] : 0; }

 private:
  QString kept_;
  QString savedNote_;
  // Whether what arrived at `at` came by the time the last save's question was answered.
  bool madeUnderQuestion(std::optional<ArrivalClock::time_point> at) const;

  QString savedWith_;  // what the line said first after the save, with the note
  std::optional<ArrivalClock::time_point> answeredAt_;  // the last save's question, in the line's time
  std::vector<size_t> cameBack_;
};

}  // namespace kinovar::testkit
