// Every window the main frame and the start-up road open, by procedure name. A window "called
// directly" runs modally on its caller's logical thread and returns when it closes; a window
// "started on a thread" is a modeless top-level window with a ThreadContext of its own, and the
// caller goes on at once. The subsystem that builds a window provides its opener here; until
// then choosing it shows a short note that the window is not yet available.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace kinovar {

class ThreadContext;

class WindowEntryPoints {
 public:
  // Runs the window modally and returns when it closes: true when it did its work (the version
  // check uses this of the data check; every other caller ignores it).
  using CallOpener = std::function<bool(QWidget* parent)>;
  // Builds the window of a new logical thread; the shell shows it, makes it delete itself when
  // closed, and ends the context with it. The context is current while the opener runs.
  using ThreadOpener = std::function<QWidget*(ThreadContext& context)>;

  static void provide(const QString& procedure, CallOpener opener);
  // A window called directly that says through its caller's response flag whether it completed
  // (a browse or form: Completed after OK or Select).
  static void provideRespondingWindow(const QString& procedure, void (*window)(QWidget* parent));
  static void provideThread(const QString& procedure, ThreadOpener opener);
  static bool provided(const QString& procedure);
  // The procedure names of every window provided, called directly or started on a thread.
  static QStringList procedures();
  // Forgets a window's opener: choosing it shows the note again.
  static void withdraw(const QString& procedure);

  // Calls a window directly; false when it is not provided (after the note) or did not complete.
  static bool call(const QString& procedure, QWidget* parent);
  // Starts a window on a logical thread of its own; nullptr when it is not provided. An `owner`
  // (the main frame) keeps the window in front of it and opens it over it.
  static QWidget* start(const QString& procedure, QWidget* owner = nullptr);

  // The windows of logical threads still open.
  static QList<QWidget*> threadWindows();
  // Closes and destroys them, ending their contexts (the end of the program).
  static void closeThreadWindows();

  // The note shown for a window that is not built yet.
  static QString notYetAvailableText();
};

}  // namespace kinovar
