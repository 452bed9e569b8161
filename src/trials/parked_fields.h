// The parked-trial tables of the test families, and their fields by name: the table's prefix, the
// field's name and, inside a list row, the list's ending (DSJ: + HCG + SJ). A row or state kind
// that is parked field by field names its fields once, as a table of (name, member), and is
// written and read back through that table.
#pragma once
#include <QString>
#include <cstdint>
#include <span>
#include <variant>

#include "tables/dictionary.h"
#include "tables/record.h"

namespace kinovar::trials {

inline const tables::TableDef* parkedTable(const char* label) {
  return tables::Dictionary::instance().table(QString::fromLatin1(label));
}

struct ParkedFields {
  QString prefix;
  QString ending;
  QString operator()(const char* name) const { return prefix + QLatin1String(name) + ending; }
};

// One field of a parked row: its name without prefix and ending, and the member that holds it.
// Numbers are converted to and from the field's own type; a text comes back without the blanks
// that pad it.
template <class Row>
struct ParkedField {
  const char* name;
  std::variant<uint8_t Row::*, int16_t Row::*, uint16_t Row::*, int32_t Row::*, float Row::*, double Row::*,
               QString Row::*>
      member;
};

template <class Row>
void putFields(tables::Record& record, const ParkedFields& names, const Row& row,
               std::span<const ParkedField<Row>> fields) {
  for (const ParkedField<Row>& field : fields) {
    const QString name = names(field.name);
    std::visit(
        [&](auto member) {
          if constexpr (std::is_same_v<std::remove_cvref_t<decltype(row.*member)>, QString>)
            record.setText(record.table().field(name), row.*member);
          else
            record.set(name, row.*member);
        },
        field.member);
  }
}

template <class Row>
void takeFields(const tables::Record& record, const ParkedFields& names, Row& row,
                std::span<const ParkedField<Row>> fields) {
  for (const ParkedField<Row>& field : fields) {
    const QString name = names(field.name);
    std::visit(
        [&](auto member) {
          using Value = std::remove_cvref_t<decltype(row.*member)>;
          if constexpr (std::is_same_v<Value, QString>)
            row.*member = record.text(record.table().field(name)).trimmed();
          else
            row.*member = record.get<Value>(name);
        },
        field.member);
  }
}

}  // namespace kinovar::trials
