// How wide a list's columns are: each as wide as its title, the first rows it shows and its
// picture's widest value, so a name is neither wrapped under a short title nor cut ("Mül...") in a
// list that was empty when it opened. Browses and the lists inside record forms both size theirs
// here.
#pragma once
#include <vector>

#include "browse_form/browse_layout.h"

class QTableView;

namespace kinovar::browse_form {

// Sizes the columns of `list` for `columns` (the layout's, in the list's order) and returns their
// width together. The rows measured are those of the first page, which the first screen reads
// anyway; a list not yet shown would otherwise be measured over its first thousand rows.
int fitColumns(QTableView& list, const std::vector<ColumnLayout>& columns);

// The width `list` needs beside its columns: its frame and vertical scroll bar.
int listChrome(const QTableView& list);

}  // namespace kinovar::browse_form
