// The gap table's window rows of these families (gap_window_rows.h).
#include "gap_window_rows.h"

namespace kinovar::gap_rule {

std::vector<WindowRow> multichannelWindowRows() { return {}; }

}  // namespace kinovar::gap_rule
