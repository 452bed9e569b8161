// Writing a file aside and putting it in place, so that the file of a name is always either the
// earlier one or the whole new one, whatever stops the writing (a cancel, a full disk):
//
//   QString reason;
//   const QString part = makeAsideFile(path, &reason);       // empty: told with `path` and `reason`
//   ... write `part` whole, or dropAsideFile(part, &reason) and stop ...
//   if (!replaceWithPart(part, path, &reason)) tell(path, reason);   // the earlier file stays
//
// The replaced file is the one the system opens under `path`: its folder as the system reaches it
// (links followed, and a ".." after a linked folder taken where the system takes it, never by the
// text of the path), then a link in the last place followed from there; the links stay, and no
// other file is touched. A link whose folder does not exist is left as it is and refused with the
// place it names. The new file keeps the earlier file's mode. A file that may not be written
// (write-protected) is not replaced: it is refused with the system's reason before anything is
// written. Before a new file goes in, the earlier one is kept aside whole (a second name, or a copy
// where the file system takes none), and a failure puts it back; an earlier file that can be
// neither linked nor read refuses the replacement before anything moves. A file with several names
// (hard links), and a file of another user in a shared folder that lets only its owner rename it,
// are written over in place, so they keep their names and owner. No file is held in memory.
//
// Every file made on the way (the aside file, the earlier file kept) is removed again, from wherever
// its folder went meanwhile; one its folder keeps (a folder made read-only meanwhile) is named in the
// reason, for the user to remove.
//
// The files of one export that belong together (an EXPORT button's set) are put in place by a
// ReplacedTogether open around their writing: all of them, or none.
//
// Per thread; the messages are the caller's, naming the file the user knows, never the aside one.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace kinovar {

// Makes the folder the file `path` goes in, where it is missing: as the system takes the path (a
// ".." after a linked folder where the system goes), never a folder the text of the path names
// instead. False with the reason when it cannot be made.
bool makeFolderFor(const QString& path, QString* reason = nullptr);

// Makes the empty file an export writes before it takes the place of `path` (a native path):
// "<file>.<six letters>.part" beside the file, a name no file had (never one of the user's), or,
// in a folder that takes no new file while the file itself may be written and read, one in the
// system's temporary folder (the file is then written over in place). Empty when neither can be
// made, or when the file may not be written; `reason` then says why. While a ReplacedTogether is
// open, the set cannot be whole then: what waits in it is removed at once, and a file its folder
// keeps is named in `reason`.
QString makeAsideFile(const QString& path, QString* reason = nullptr);

// The file written aside as `part` takes the place of `path`: renamed over it in one step (the
// earlier file kept under a second name until then), or, where the folder refuses that, written
// over the earlier file, which gets its bytes back when that fails. `part` is gone afterwards. On
// failure `path` is as it was and `reason` says why.
// While a ReplacedTogether is open on this thread, the file waits for its commit() (true); a
// second file of the set that is one file with another (links followed, hard links too) is refused
// (false), and so is the whole set at its commit.
bool replaceWithPart(const QString& part, const QString& path, QString* reason = nullptr);

// Writes `bytes` into the aside file `part` (made by makeAsideFile); false with the system's
// reason when not (a write that takes nothing more, as on a full disk: "No space left on device").
bool writeAside(const QString& part, const QByteArray& bytes, QString* reason = nullptr);

// An aside file that will not be put in place (a cancel, a failed write) is removed, from wherever
// its folder went meanwhile. False when its folder keeps it (made read-only meanwhile): `reason`,
// when given, then names it after what it said.
bool dropAsideFile(const QString& part, QString* reason = nullptr);

// The file the system opens under `path` (as above: links followed from the folder the system
// reaches); empty with the reason when the system cannot reach it (a link loop, a link whose
// folder does not exist: the place it names). For a file written in place by its own road (an
// exchange file, which SQLite keeps whole).
QString fileOpenedAs(const QString& path, QString* reason = nullptr);

// Whether two names are one file as the system opens them: links followed, and one file under two
// names (hard links) is one file.
bool oneFile(const QString& a, const QString& b);

// For tests: `watcher` sees each aside file as it is made, with the path it stands in for (a test
// puts it on a full disk); an empty function ends the watch. Process-wide.
void watchAsideFiles(std::function<void(const QString& part, const QString& path)> watcher);

struct ReplacementSet;

// The files of one export put in place together: while it is open, replaceWithPart() keeps every
// file handed to it, and commit() puts them all in place or none. Destroyed uncommitted (a cancel,
// a failure on the way), it removes what waits, and every earlier file stays as it was.
// A set opened while another is open on this thread joins it: its files wait for the outer set's
// commit (its own commit() only says whether they may), and destroyed uncommitted it makes the
// outer set put none in place.
class ReplacedTogether {
 public:
  ReplacedTogether();
  ~ReplacedTogether();
  ReplacedTogether(const ReplacedTogether&) = delete;
  ReplacedTogether& operator=(const ReplacedTogether&) = delete;

  // The files waiting, by their own paths, in the order they were handed over.
  QStringList paths() const;
  // Puts every waiting file in place; when one cannot be, those before it get their earlier
  // files back (or are removed when they are new), `failedPath` names it and `reason` says why.
  // Closes the set either way.
  bool commit(QString* failedPath = nullptr, QString* reason = nullptr);

 private:
  std::shared_ptr<ReplacementSet> set_;
  bool outermost_ = false;
  bool closed_ = false;
  size_t firstOwn_ = 0;  // of a joined set: where its own files begin in the outer one's
};

}  // namespace kinovar
