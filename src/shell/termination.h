// Ends the program cleanly on SIGTERM or SIGINT (the desktop session ending, a service manager,
// Ctrl+C in a terminal): `close` runs on the event loop as if the user closed the frame, so the
// link and the settings are closed properly. A signal is handled by whichever event loop runs:
// also while a question is open (its own loop), and, when it comes before any loop, once one runs.
#pragma once
#include <functional>

class QObject;

namespace kinovar {

void closeOnTerminationSignal(QObject* owner, std::function<void()> close);

}  // namespace kinovar
