// Hands the windows of stored tests to the program by procedure name: the browses the menu
// calls on the main frame's thread, and a person's earlier tests, which the person register
// opens for its current person.
#pragma once

namespace kinovar::stored_tests {

void provideStoredTestWindows();

}  // namespace kinovar::stored_tests
