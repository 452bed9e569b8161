// "Correct results for corrected load": the modal dialog through which an operator corrects one of
// the three load figures a stored strength test was computed with. It shows the figure in use of
// the chosen type ("Body weight", "Percentage of bw included", "External load") in its own group,
// takes a new one and hands the type and the value back; the form that opened it applies them by
// the rule of load_correction.h (see form_load_correction.h for the button that does both).
#pragma once
#include <cstdint>

class QWidget;

namespace kinovar::stored_tests {

// Runs the dialog modally on the caller's logical thread and returns when it closes. It opens no
// table and writes only through its two references: "Perform corrections" leaves the chosen type
// and its new value (body weight and external load in the display unit, GLO:LOADUNIT); "Cancel",
// or closing the window, leaves type 0 and the value as it was. A negative new body weight or
// percentage is refused with a message and the dialog stays open. The current figures are shown
// as passed (body weight and external load already in the display unit).
void CorrectLoad(int16_t& type, float& value, float currentBW, float currentPercentage, float currentExternalLoad,
                 QWidget* parent = nullptr);

}  // namespace kinovar::stored_tests
