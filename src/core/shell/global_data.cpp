/*
 * One process-wide GlobalData built on first use; resetGlobalData overwrites it with a
 * default-constructed one.
 */
#include "core/shell/global_data.h"

namespace kinovar {

GlobalData& glo() {
  static GlobalData data;
  return data;
}

void resetGlobalData() { glo() = GlobalData{}; }

}  // namespace kinovar
