// The stored flywheel tests (table VuVeSpin1, one row per repetition in VuVeSpin2) and the
// flywheel training log (VuVeSpin3, not tied to a test): the list of every test, by number, by
// person or by exercise; the form of one test with its repetitions and the form of one
// repetition; the list of the log and the form of one log row. Work, work time and power are
// stored as typed: power is not worked out from the other two. All five windows can be resized;
// their controls stand in layouts that grow with them.
#pragma once
#include "browse_form/browse_layout.h"
#include "browse_form/form_layout.h"

class QWidget;

namespace kinovar::stored_tests {

browse_form::BrowseLayout flywheelBrowse();
browse_form::FormLayout flywheelForm();
browse_form::FormLayout flywheelRepForm();
browse_form::BrowseLayout flywheelLogBrowse();
browse_form::FormLayout flywheelLogForm();

void BrowseVuVeSpin1(QWidget* parent = nullptr);
void UpdateVuVeSpin1(QWidget* parent = nullptr);
void UpdateVuVeSpin2(QWidget* parent = nullptr);
void BrowseVuVeSpinLog(QWidget* parent = nullptr);
void UpdateVuVeSpinLog(QWidget* parent = nullptr);

}  // namespace kinovar::stored_tests
