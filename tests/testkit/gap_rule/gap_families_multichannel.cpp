// The gap table's rows of these families (gap_table.h): a clean session each and its play through
// the family's reader and logic.
#include "gap_table.h"

namespace kinovar::gap_rule {

std::vector<FamilyMaker> multichannelFamilies() { return {}; }

}  // namespace kinovar::gap_rule
