// The writer of every text export: it creates the text export table ASCII2 anew under the name
// in GLO:ASCIIFILENAME (its folder made when missing) and adds one line per call, or the lines of
// a long block in batches (addBatched). Lines are written whole, however long: the table's record
// would cut them at 300 characters, which silently dropped exported values. The lines go to a file
// aside (platform/file_replacement.h), which finish() puts in place of the file only when every
// line got there and the export was not cancelled (core/work_progress.h); otherwise it is removed,
// and an earlier file of the name stays as it was. Every message names the file by the user's
// name.
//
//   tables::catalogue::asciiFileName().clear();
//   if (!AsciiName(this)) return;            // no name given
//   TextExport out;
//   out.add(u"Name: "_s + name); ...
//   out.finish();                            // false when a line was lost; the user was told
//
// Runs on the caller's logical thread (the table object is that context's).
#pragma once
#include <QString>
#include <QStringList>

namespace kinovar::tables {
class TableAccess;
}

namespace kinovar::file_windows {

class TextExport {
 public:
  // Creates the file; a failure is shown at once (add() then writes nothing).
  TextExport();
  // An export that never reached finish() is not whole: its lines are dropped without a word
  // (the caller's road tells what went wrong) and the earlier file stays.
  ~TextExport();
  TextExport(const TextExport&) = delete;
  TextExport& operator=(const TextExport&) = delete;

  // Appends one line; false when it was not written. The first line that fails is reported,
  // with the file and the reason; later lines are not tried.
  bool add(const QString& line);
  // Appends several lines in one write; the same on failure.
  bool add(const QStringList& lines);
  // Appends one line of a long block (a curve's samples), kept and written kLinesPerWrite at a
  // time: a write per line costs a system call each, and batches past the allocator's trim
  // threshold (128 KB) cost page faults each time. add() and finish() write the kept lines first,
  // so the lines stay in order. False once a line was not written.
  bool addBatched(const QString& line);
  // Closes the file and puts it in place; true when the file was created, every line was written
  // and the export was not cancelled. A file the user named in "Give the file a name" is then told
  // with its path. A cancelled export is told nothing.
  bool finish();

  static constexpr qsizetype kLinesPerWrite = 200;

 private:
  bool writeBatch();
  // Closes the file aside and puts it in place (`whole`) or removes it.
  bool close(bool whole);

  tables::TableAccess* table_ = nullptr;
  QString name_;   // GLO:ASCIIFILENAME as the export began
  QString aside_;  // where the lines go until the export is whole
  bool ok_ = false;
  bool closed_ = false;
  QStringList batch_;
};

// Tells once, in one message, that the files (native paths) were written ("The file ... was
// written."), after the progress window of the running work has closed.
void tellWritten(const QStringList& paths);

}  // namespace kinovar::file_windows
