// Every browse and form layout of the program: the registers', the stored tests' and those of any
// later library, so one test checks each name they give against the dictionary and builds each
// form (tests/app/layout_names_test.cpp). A library with layouts of its own adds them here.
#pragma once
#include "browse_form/layout_check.h"

namespace kinovar {

browse_form::RecordLayouts recordLayouts();

}  // namespace kinovar
