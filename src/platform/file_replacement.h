// Writing a file aside and putting it in place, so that the file of a name is always either the
// earlier one or the whole new one, whatever stops the writing (a cancel, a full disk):
//
//   QString reason;
//   const QString part = makeAsideFile(path, &reason);       // empty: told with `path` and `reason`
//   ... write `part` whole, or QFile::remove(part) and stop ...
//   if (!replaceWithPart(part, path, &reason)) tell(path, reason);   // the earlier file stays
//
// The files of one export that belong together (an EXPORT button's set) are put in place by a
// ReplacedTogether open around their writing: all of them, or none.
//
// Per thread; the messages are the caller's, naming the file the user knows, never the aside one.
#pragma once
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace kinovar {

// Makes the empty file an export writes before it takes the place of `path` (a native path):
// "<path>.part" beside it, or, in a folder that takes no new file while `path` itself may be
// written, a file of the system's temporary folder (the file is then replaced in place). Empty
// when neither can be made; `reason` then says why.
QString makeAsideFile(const QString& path, QString* reason = nullptr);

// The file written aside as `part` takes the place of `path`: renamed over it in one step, or,
// where the folder refuses that, copied over the earlier file, which gets its contents back when
// the copy fails. `part` is gone afterwards. On failure `path` is as it was and `reason` says why.
// While a ReplacedTogether is open on this thread, the file waits for its commit() (true).
bool replaceWithPart(const QString& part, const QString& path, QString* reason = nullptr);

// The files of one export put in place together: while it is open, replaceWithPart() keeps every
// file handed to it, and commit() puts them all in place or none. Destroyed uncommitted (a cancel,
// a failure on the way), it removes what waits, and every earlier file stays as it was.
class ReplacedTogether {
 public:
  ReplacedTogether();
  ~ReplacedTogether();
  ReplacedTogether(const ReplacedTogether&) = delete;
  ReplacedTogether& operator=(const ReplacedTogether&) = delete;

  // The files waiting, by their own paths, in the order they were handed over.
  QStringList paths() const;
  // Puts every waiting file in place; when one cannot be, those before it get their earlier
  // contents back (or are removed when they are new), `failedPath` names it and `reason` says why.
  // Closes the set either way.
  bool commit(QString* failedPath = nullptr, QString* reason = nullptr);

 private:
  friend bool replaceWithPart(const QString&, const QString&, QString*);
  void removeWaiting();

  ReplacedTogether* outer_;
  std::vector<std::pair<QString, QString>> waiting_;  // part, path
};

}  // namespace kinovar
