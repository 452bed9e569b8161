/*
 * One process-wide registry keeps openers by procedure name, one table for windows called directly
 * and one for windows started on a logical thread. It also holds weak pointers to the thread
 * windows shown. call() and start() look an opener up and show the not-yet-available note when the
 * name is absent or its opener is empty. start() also creates a ThreadContext for the window and
 * makes it current only while the opener builds the window. The context's deletion is tied to the
 * window's destruction.
 */
#include "shell/window_entry_points.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include "core/thread_context.h"
#include "platform/prompt.h"
#include "platform/shown_text.h"

namespace kinovar {

namespace {

struct Registry {
  QHash<QString, WindowEntryPoints::CallOpener> calls;
  QHash<QString, WindowEntryPoints::ThreadOpener> threads;
  // QPointer entries turn null once their window is destroyed; threadWindows() skips those.
  QList<QPointer<QWidget>> open;
};

Registry& registry() {
  static Registry r;
  return r;
}

void tellNotYetAvailable() {
  PromptService::tell(WindowEntryPoints::notYetAvailableText(), QStringLiteral("Kinovar"),
                      PromptIcon::Information);
}

}  // namespace

QString WindowEntryPoints::notYetAvailableText() {
  return QString::fromLatin1(shownText("This function is not yet available."));
}

void WindowEntryPoints::provide(const QString& procedure, CallOpener opener) {
  // insert replaces any earlier opener of the same name.
  registry().calls.insert(procedure, std::move(opener));
}

void WindowEntryPoints::provideRespondingWindow(const QString& procedure, void (*window)(QWidget* parent)) {
  provide(procedure, [window](QWidget* parent) {
    window(parent);
    // The result is read from the response of the context current after the window returns, not
    // from the window itself.
    return ThreadContext::current().response == Response::Completed;
  });
}

void WindowEntryPoints::provideThread(const QString& procedure, ThreadOpener opener) {
  registry().threads.insert(procedure, std::move(opener));
}

bool WindowEntryPoints::provided(const QString& procedure) {
  return registry().calls.contains(procedure) || registry().threads.contains(procedure);
}

QStringList WindowEntryPoints::procedures() {
  QStringList names = registry().calls.keys() + registry().threads.keys();
  names.sort();
  // A name provided in both tables appears twice in the joined list; after sorting,
  // removeDuplicates keeps one.
  names.removeDuplicates();
  return names;
}

void WindowEntryPoints::withdraw(const QString& procedure) {
  registry().calls.remove(procedure);
  registry().threads.remove(procedure);
}

bool WindowEntryPoints::call(const QString& procedure, QWidget* parent) {
  const auto found = registry().calls.constFind(procedure);
  if (found == registry().calls.constEnd() || !*found) {
    tellNotYetAvailable();
    return false;
  }
  // Copied: the window may provide openers of its own while it runs.
  const CallOpener opener = *found;
  return opener(parent);
}

QWidget* WindowEntryPoints::start(const QString& procedure, QWidget* owner) {
  const auto found = registry().threads.constFind(procedure);
  if (found == registry().threads.constEnd() || !*found) {
    tellNotYetAvailable();
    return nullptr;
  }
  const ThreadOpener opener = *found;
  // The context owns the thread's tables and record buffers; they end with it.
  auto* context = new ThreadContext(procedure);
  // The context is deleted either at once, when the opener builds no window, or later through the
  // window's destroyed signal.
  auto endContext = [context] { delete context; };

  QWidget* window = nullptr;
  {
    ContextActivation active(*context);
    window = opener(*context);
  }
  if (!window) {
    endContext();
    return nullptr;
  }
  // Owned, the window stays a window of its own but never falls behind its owner, also not after
  // a message box over it has closed.
  if (owner) window->setParent(owner, window->windowFlags() | Qt::Window);
  // Closing the window thus destroys it, which in turn deletes its context through the connection
  // below.
  window->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(window, &QObject::destroyed, endContext);
  registry().open.append(window);
  window->show();
  return window;
}

QList<QWidget*> WindowEntryPoints::threadWindows() {
  QList<QWidget*> windows;
  for (const QPointer<QWidget>& window : registry().open)
    if (window) windows.append(window);
  return windows;
}

void WindowEntryPoints::closeThreadWindows() {
  const QList<QWidget*> windows = threadWindows();
  // The snapshot holds only live windows. Deleting each one also ends its context through its
  // destroyed connection.
  registry().open.clear();
  for (QWidget* window : windows) delete window;
}

}  // namespace kinovar
