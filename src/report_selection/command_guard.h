// One command at a time in a report window. A report window is window-modal, yet the Excel
// session window stays usable beside it, and its Ctrl+E (the next-export request) can arrive
// while a command of the window waits in a nested event loop: a report's preview or progress, a
// file name dialog, a message. Repeating the export at that moment would empty and refill the
// work tables the running command is still reading. So every command of the window runs inside
// its guard, and a repeat asked for meanwhile waits until the command has ended, then runs once:
//
//   connect(item, &QAction::triggered, this, guarded(this, [this] { textReport(); }));
//   repeatOnNextExport(this, [this] { excelExport(); });   // export_steps.h, also guarded
//
// A command runs on the progress road of every long export (report/progress_run.h,
// `runWithProgress`): once its export tells its first step (after any name dialog), a busy cursor
// over the window, and the progress window with Cancel when it outlasts a moment. The guard is a child of its window, so both go
// together. GUI thread only.
#pragma once
#include <QObject>
#include <functional>

namespace kinovar::report_selection {

class CommandGuard : public QObject {
  Q_OBJECT
 public:
  // The guard of `window`, made as its child on first use.
  static CommandGuard& of(QObject* window);

  bool running() const { return running_; }
  // Runs `command` now; while another command runs it is refused with a beep (the window's own
  // items cannot be reached then, so only a stray request gets here). A repeat that waited runs
  // once the command has ended, unless the command took the window with it.
  void run(const std::function<void()>& command);
  // Runs `repeat` now, or once the running command has ended; asked again while it waits, it
  // still runs once.
  void runWhenFree(std::function<void()> repeat);

 private:
  explicit CommandGuard(QObject* window);

  bool running_ = false;
  std::function<void()> waiting_;
};

// `command` to connect as a slot of `window`: run inside the window's guard.
std::function<void()> guarded(QObject* window, std::function<void()> command);

}  // namespace kinovar::report_selection
