/*
 * Sends text or bytes to the unit only when the link's kvType is the Q62x model; any other unit
 * receives nothing.
 */
#include "trials/serial_unit.h"

#include <vector>

#include "link/unit_commands.h"
#include "link/unit_link.h"

namespace kinovar::trials {

bool isSerialUnit() { return unitLink().kvType == int32_t(UnitModel::Q62x); }

void sendSerialText(std::string_view text) {
  if (isSerialUnit()) SendUnitText(text);
}

void sendSerialBytes(std::string_view bytes) {
  if (isSerialUnit()) SendUnitBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

}  // namespace kinovar::trials
