// The message box: how the prompt service (platform/prompt.h) shows a prompt to the user. The
// program, and the test programs that show windows, install it once at start.
#pragma once

namespace kinovar {

// Makes every prompt a message box over the window the user works in (window_owner.h), with
// translated captions; the focus goes back where it was when the box closes.
void installMessageBox();

}  // namespace kinovar
