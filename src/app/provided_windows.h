// Hands every built window to the shell's entry points, so the main menu and the start-up road
// open the real window instead of the "not yet available" note.
#pragma once

namespace kinovar {

void provideWindows();

}  // namespace kinovar
