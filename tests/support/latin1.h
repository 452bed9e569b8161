// The tests' short form of a QString from a Latin-1 literal. Test sources compile in batches, so
// a source takes it with `using kinovar::testing::t;` (a using-declaration may stand twice in one
// batch, a definition may not).
#pragma once
#include <QString>

namespace kinovar::testing {

inline QString t(const char* text) { return QString::fromLatin1(text); }

}  // namespace kinovar::testing
