// SelectCom2, "Com port for display": the COM port of the external sprint display (COM1 to COM5,
// each usable when it could be opened as the window opened), "Test Display" and OK. The port
// chosen stays open for the rest of the program (field_test/sprint_display.h).
#pragma once

class QWidget;

namespace kinovar::field_windows {

void SelectCom2(QWidget* parent = nullptr);

}  // namespace kinovar::field_windows
