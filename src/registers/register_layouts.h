// Every browse and form layout of the registers, for the check of the names they give
// (app/record_layouts.h). A new register browse or form adds its layout here.
#pragma once
#include "browse_form/layout_check.h"

namespace kinovar::registers {

browse_form::RecordLayouts registerLayouts();

}  // namespace kinovar::registers
