// Hands the file windows to the program by procedure name: the data-file import, and the Excel
// session window, which an export that finds no session open starts.
#pragma once

namespace kinovar::file_windows {

void provideFileWindows();

}  // namespace kinovar::file_windows
