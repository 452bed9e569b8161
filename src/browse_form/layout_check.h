// The names a browse or form layout gives (tables, keys, fields of the view or the form, the
// fields a list inside a form is ranged to), looked up in the dictionary. A window reaching a
// name that does not exist stops the program with that name (tables::failOnUnknownName); this
// check finds every such name at once, without opening a window, so one test covers every layout
// the program has (records/record_layouts.h).
#pragma once
#include <QStringList>

#include "browse_form/browse_layout.h"
#include "browse_form/form_layout.h"

namespace kinovar::records {

// One line per unknown name, saying where it stands ("BrowseAthletes: column field ATH:NAM");
// empty for a sound layout.
QStringList layoutNameProblems(const BrowseLayout& layout);
QStringList layoutNameProblems(const FormLayout& layout);

}  // namespace kinovar::records
