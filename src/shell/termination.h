// Ends the program cleanly on SIGTERM or SIGINT (the desktop session ending, a service manager,
// Ctrl+C in a terminal): `close` runs on the event loop as if the user closed the frame, so the
// link and the settings are closed properly. A signal that comes while the program is still
// starting is handled once the event loop runs.
#pragma once
#include <functional>

class QObject;

namespace kinovar {

void closeOnTerminationSignal(QObject* owner, std::function<void()> close);

}  // namespace kinovar
