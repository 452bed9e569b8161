/*
 * Builds the join and the "Exercise" column that shows each row by its standard exercise's name
 * when the row is derived from one.
 */
#include "registers/exercise_name_column.h"

#include "browse_form/view_reader.h"
#include "registers/exercise_kinds.h"

namespace kinovar::registers {

browse_form::JoinLayout standardExerciseJoin() {
  return {QStringLiteral("STDMachine"), QStringLiteral("STDMAC1:KeySTDMachineId"),
          {{QStringLiteral("MAC:STDMACHINEID"), QStringLiteral("STDMAC1:STDMACHINEID")}}};
}

browse_form::ColumnLayout exerciseNameColumn(const QString& picture) {
  return {.header = QStringLiteral("Exercise"),
          .field = QStringLiteral("MAC:MACHINE"),
          .picture = picture,
          .text = [](const browse_form::ViewReader& row) {
            const QString standard = row.value(u"STDMAC1:MACHINE").toString();
            // The exercise's own name is shown when its standard id is below 2 or the joined
            // standard name is empty, for example when the join found no standard row.
            if (isDerivedExercise(row.value(u"MAC:STDMACHINEID").toInt()) && !standard.isEmpty()) return standard;
            return row.value(u"MAC:MACHINE").toString();
          }};
}

}  // namespace kinovar::registers
