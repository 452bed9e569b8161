#include "tables/catalogue/catalogue.h"

namespace kinovar::tables::catalogue {

// The parked trial lists of the jump test; declared with the window that parks them.
std::vector<TableDecl> parkedJumpTables() { return {}; }

}  // namespace kinovar::tables::catalogue
