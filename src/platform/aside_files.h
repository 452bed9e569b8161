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

// The file `path` names once its symbolic links are followed (a link to a link too); `path`
// itself when it is no link. A link to a missing file gives the file it would create.
QString followedLinks(const QString& path);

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

// Whether the file at `path` may be written, and read; false with the reason when not.
bool mayWrite(const QString& path, int* error);
bool mayRead(const QString& path, int* error);

}  // namespace kinovar::aside
