// Hands the register windows to the program by procedure name: the main menu starts the
// registers on logical threads of their own; the windows that call a register by name (the
// global setup's export file names, the flywheel test's reference levels) find it here too.
#pragma once

namespace kinovar::registers {

void provideRegisterWindows();

}  // namespace kinovar::registers
