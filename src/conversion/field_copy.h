// Builds a record of one table from a record of another by field name: the way older data
// versions are carried into the current layouts, where fields were added, widened or moved into
// a group but kept their names.
#pragma once
#include "tables/dictionary.h"
#include "tables/record.h"

#include <vector>

namespace kinovar::conversion {

class FieldCopy {
 public:
  // Pairs every field of `to` with the field of the same name in `from` (groups member by
  // member). Memos are carried only with `withMemos`: they are not part of the record.
  FieldCopy(const tables::TableDef& from, const tables::TableDef& to, bool withMemos);

  // Clears `to`, then copies every paired field: a number converted to the target's type (held
  // at the type's limits), a text cut or blank-padded to the target's width, an array element by
  // element as far as both reach, the rest left zero.
  void apply(const tables::Record& from, tables::Record& to) const;

 private:
  enum class How { Bytes, Number, Text, Value };
  struct Pair {
    const tables::FieldDef* from;
    const tables::FieldDef* to;
    int elements;
    How how;
  };
  std::vector<Pair> pairs_;
};

}  // namespace kinovar::conversion
