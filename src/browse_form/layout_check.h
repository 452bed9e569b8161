// The names a browse or form layout gives (tables, keys, fields of the view or the form, the
// fields a list inside a form is ranged to), looked up in the dictionary. A window reaching a
// name that does not exist stops the program with that name (tables::failOnUnknownName); this
// check finds every such name at once, without opening a window, so one test covers every layout
// the program has (app/record_layouts.h).
#pragma once
#include <QStringList>
#include <functional>
#include <vector>

#include "browse_form/browse_layout.h"
#include "browse_form/form_layout.h"

namespace kinovar::browse_form {

// The browse and form layouts a library builds windows from; each library that has them hands
// them over as one of these, and the program checks their union.
struct RecordLayouts {
  std::vector<std::function<BrowseLayout()>> browses;
  std::vector<std::function<FormLayout()>> forms;

  RecordLayouts& add(const RecordLayouts& other) {
    browses.insert(browses.end(), other.browses.begin(), other.browses.end());
    forms.insert(forms.end(), other.forms.begin(), other.forms.end());
    return *this;
  }
};

// One line per unknown name, saying where it stands ("BrowseAthletes: column field ATH:NAM");
// empty for a sound layout.
QStringList layoutNameProblems(const BrowseLayout& layout);
QStringList layoutNameProblems(const FormLayout& layout);

}  // namespace kinovar::browse_form
