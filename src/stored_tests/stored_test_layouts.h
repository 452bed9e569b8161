// Every browse and form layout of the stored tests, for the check of the names they give
// (app/record_layouts.h). A new stored-test browse or form adds its layout here.
#pragma once
#include "browse_form/layout_check.h"

namespace kinovar::stored_tests {

browse_form::RecordLayouts storedTestLayouts();

}  // namespace kinovar::stored_tests
