// The sensor types of the sensor register, named as its form's "Type" list names them.
#pragma once

namespace kinovar::registers {

// The untranslated name of SEN:SENSORTYPE 1 (Angle) .. 7 (Fitts Pad); empty for any other value.
const char* sensorTypeName(int type);

}  // namespace kinovar::registers
