// The file moves under platform/file_replacement.h: new files under names no file has, a second
// name or a copy that keeps an earlier file whole, and a file written over in place from
// another. Each answers false (or an empty name) with the system's reason; none reads a whole
// file into memory.
//
// Any thread; paths are native.
#pragma once
#include <QString>
#include <sys/types.h>

namespace kinovar::aside {

// The system's words for an error number ("No space left on device").
QString errorText(int error);

// Where the system puts the file `path` names: its folder resolved by the system (links and ".."
// taken as the system takes them), then a link in the last place followed from there, as often as
// the system would. Nothing is worked out from the text of a path: after a linked folder, ".."
// goes where the system goes.
struct SystemPlace {
  QString file{};  // the file opened under the name (a new one when none is there); empty when none can be
  int error = 0;   // why not: an error number
  QString missing{};  // a link that names a place whose folder does not exist: that place
};
SystemPlace systemPlace(const QString& path);

// Makes the folder `path` and those above it that are missing, each by the path as it stands, so
// the system takes every link and ".." in it. False with the reason when one cannot be made (a
// file in the way, a link to a missing place).
bool makeFolders(const QString& path, int* error);

// Two places are one file: one path, or one file under two names (a hard link).
bool sameFile(const QString& a, const QString& b);

// A new empty file "<stem>.<six letters>.part" that no file had before (never one the user
// owns), with a new file's mode; empty when none can be made, `error` then says why.
QString createFresh(const QString& stem, int* error);

// A second name for the file at `target`, beside it and new like createFresh's: the file itself,
// not a copy, so one rename gives it back whole. Empty when the file system refuses.
QString linkFresh(const QString& target, int* error);

// A new file named after `stem` (createFresh) holding the bytes of `source`, with `mode`. Empty
// when `source` cannot be read or the copy not written (the half copy is removed).
QString copyToFresh(const QString& source, const QString& stem, mode_t mode, int* error);

// The bytes of `source` written over `target` from its start, `target` then cut to their
// length: no new file and no rename, so the file keeps its mode and links and a folder that takes
// no new file still has it replaced. False when a read or write fails, `target` then half written.
bool overwriteFrom(const QString& source, const QString& target, int* error);

// Writes `bytes` into the file at `path` from its start; false with the reason when not. A write
// that takes nothing more is a full disk.
bool writeWhole(const QString& path, const QByteArray& bytes, int* error);

// Whether the file at `path` may be written, and read; false with the reason when not.
bool mayWrite(const QString& path, int* error);
bool mayRead(const QString& path, int* error);

}  // namespace kinovar::aside
