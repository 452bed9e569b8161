/*
 * Holds the single process-wide GlobalData and resets it together with the drop lists.
 */
#include "shell/global_data.h"

#include "lists/drop_lists.h"

namespace kinovar {

GlobalData& glo() {
  static GlobalData data;
  return data;
}

void resetGlobalData() {
  glo() = GlobalData{};
  dropLists().reset();
}

}  // namespace kinovar
