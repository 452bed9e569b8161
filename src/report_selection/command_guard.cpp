#include "report_selection/command_guard.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <utility>

#include "report/progress_run.h"

namespace kinovar::report_selection {

CommandGuard::CommandGuard(QObject* window) : QObject(window) {}

CommandGuard& CommandGuard::of(QObject* window) {
  if (auto* guard = window->findChild<CommandGuard*>(QString(), Qt::FindDirectChildrenOnly)) return *guard;
  return *new CommandGuard(window);
}

void CommandGuard::run(const std::function<void()>& command) {
  if (running_) {
    QApplication::beep();
    return;
  }
  const QPointer<CommandGuard> alive(this);
  running_ = true;
  // Every command of a report or curve window may be a long export: the busy cursor, and the
  // progress window with Cancel, from the export's first step on (report/progress_run.h).
  report::runWithProgress(qobject_cast<QWidget*>(parent()), command);
  if (!alive) return;
  running_ = false;
  if (std::function<void()> repeat = std::exchange(waiting_, {})) run(repeat);
}

void CommandGuard::runWhenFree(std::function<void()> repeat) {
  if (running_)
    waiting_ = std::move(repeat);
  else
    run(repeat);
}

std::function<void()> guarded(QObject* window, std::function<void()> command) {
  const QPointer<QObject> owner(window);
  return [owner, command = std::move(command)] {
    if (owner) CommandGuard::of(owner).run(command);
  };
}

}  // namespace kinovar::report_selection
