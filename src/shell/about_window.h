// The About window, "About Kinovar": the program version, its maker, author and rights. It runs
// on a logical thread of its own, so the frame stays usable while it is open.
#pragma once
#include <QWidget>

namespace kinovar {

class ThreadContext;

// Builds the window for its logical thread (see WindowEntryPoints::start).
QWidget* AboutWindow(ThreadContext& context);

}  // namespace kinovar
