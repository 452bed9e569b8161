// Every browse and form layout of the registers and stored tests, so one test can check each
// name they give against the dictionary and build each form (tests/records/layout_names_test.cpp).
// A new browse or form adds its layout here.
#pragma once
#include <functional>
#include <vector>

#include "browse_form/browse_layout.h"
#include "browse_form/form_layout.h"

namespace kinovar::records {

struct RecordLayouts {
  std::vector<std::function<BrowseLayout()>> browses;
  std::vector<std::function<FormLayout()>> forms;
};

RecordLayouts recordLayouts();

}  // namespace kinovar::records
