// Writes to the serial unit (model 1): its stream-off "500", the end of an endurance set "600" and
// the digits for its display are plain writes on the link that a USB unit never receives. They
// are queued on the link worker in the order given; their outcome is not waited for.
#pragma once
#include <string_view>

namespace kinovar::trials {

inline constexpr std::string_view kSetEndText = "600";

// Whether the unit in use is the serial unit (GLO:KVTYPE 1).
bool isSerialUnit();
// The text and CR, on the serial unit only.
void sendSerialText(std::string_view text);
// The bytes as they stand, on the serial unit only.
void sendSerialBytes(std::string_view bytes);

}  // namespace kinovar::trials
