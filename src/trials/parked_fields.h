// The parked-trial tables of the jump and load tests, and their fields by name: the table's prefix,
// the field's name and, inside a list row, the list's ending (DSJ: + HCG + SJ).
#pragma once
#include <QString>

#include "tables/dictionary.h"

namespace kinovar::tests_jump_load {

inline const tables::TableDef* parkedTable(const char* label) {
  return tables::Dictionary::instance().table(QString::fromLatin1(label));
}

struct ParkedFields {
  QString prefix;
  QString ending;
  QString operator()(const char* name) const { return prefix + QLatin1String(name) + ending; }
};

}  // namespace kinovar::tests_jump_load
