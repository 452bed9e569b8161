// Kinovar: the main program.
#include <QApplication>

#include "app/provided_windows.h"
#include "shell/main_frame.h"
#include "shell/shell.h"
#include "shell/termination.h"
#include "platform/program_folder.h"
#include "presenters/presenters.h"
#include "sound/alsa_output.h"

// Sets up Qt, installs presenters, sound output and windows, chooses the program folder from the
// arguments, then lets the shell's start outcome decide between the event loop and an early exit
// code.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kinovar"));
  QApplication::setOrganizationName(QStringLiteral("Tavrix"));
  // The program ends with its frame, whatever other windows are open.
  QApplication::setQuitOnLastWindowClosed(false);

  kinovar::installPresenters();
  kinovar::installAlsaOutput();
  kinovar::provideWindows();
  kinovar::ProgramFolder::select(kinovar::ProgramFolder::chooseRoot(QApplication::arguments()));

  kinovar::Shell shell;
  // Queued, so quit reaches the application through the event loop rather than from inside the
  // shell's emitting call.
  QObject::connect(&shell, &kinovar::Shell::finished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
  kinovar::closeOnTerminationSignal(&app, [&shell] { shell.terminate(); });
  // Only Running enters the event loop; Failed exits with 1, while HandedOver and Closed end with
  // 0 without running it.
  switch (shell.start()) {
    case kinovar::StartOutcome::Running: break;
    case kinovar::StartOutcome::Failed: return 1;
    case kinovar::StartOutcome::HandedOver:
    case kinovar::StartOutcome::Closed: return 0;
  }
  return QApplication::exec();
}
