// The stored force-platform tests (table ForcePlatformTest1): the list in the order the tests were
// stored, with person and exercise joined in, and the form of one test header (group, person,
// force-platform exercise, description, channel names). A deleted test takes its two raw curve
// tables (ForcePlatformTest2, ForcePlatformTest3) and its video name (VideoFPLT) with it.
#pragma once
#include "browse_form/browse_layout.h"
#include "browse_form/form_layout.h"

class QWidget;

namespace kinovar::stored_tests {

browse_form::BrowseLayout forcePlatformBrowse();
browse_form::FormLayout forcePlatformForm();

void BrowseForcePlatform(QWidget* parent = nullptr);
// The form by the request flag; it empties the three drop-list queues when it closes.
void UpdateForcePlatform(QWidget* parent = nullptr);

}  // namespace kinovar::stored_tests
