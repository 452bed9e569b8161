#include "tables/catalogue/catalogue.h"

namespace kinovar::tables::catalogue {

// The parked trial lists of the load test; declared with the window that parks them.
std::vector<TableDecl> parkedLoadTables() { return {}; }

}  // namespace kinovar::tables::catalogue
