// Printing a viewed text file through the report engine: every line whole, a long line carried
// on over as many printed lines as it needs, under a page header with the file's name and the
// page number.
#pragma once

class QWidget;

namespace kinovar::file_windows {

class TextLines;

// Prints (previews) the whole file; reads on to its end first.
void printTextFile(TextLines& lines, QWidget* parent);

}  // namespace kinovar::file_windows
