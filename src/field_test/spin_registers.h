// What the flywheel window reads from the registers, through table objects of its own so that no
// window buffer changes: the encoder and angle sensors, the person and exercise a set is stored
// under (the window keeps these copies from the start of the unit on), the person's reference
// level for the exercise and the standard exercise's picture.
#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "numeric/sensor_type.h"

namespace kinovar::field_test {

// FillExerciseQueue's kind of the flywheel exercises (MAC:MACHINETYPE 3).
inline constexpr int kFlywheelExercises = 3;

struct SpinSensor {
  QString description;
  int32_t ticksPerRevolution = 0;
};
// The registered sensors of `type`, by description without regard to case.
std::vector<SpinSensor> spinSensors(int32_t type);
// The sensor registered under `description`, nothing when none is (a blank one included).
std::optional<SpinSensor> findSpinSensor(const QString& description);

// What a stored set keeps of its person.
struct SpinPerson {
  int32_t id = 0;
  QByteArray generalData;  // ATH:GENERALDATA as laid out in the record
};
std::optional<SpinPerson> readSpinPerson(int32_t id);

struct SpinExercise {
  int32_t id = 0;
  int32_t standardId = 0;  // MAC:STDMACHINEID; 2 or more for a standard exercise
  float inertia = 0;       // MAC:INERTIAOFWHEEL, kg m^2
};
std::optional<SpinExercise> readSpinExercise(int32_t id);

// LoadSpinRefLevel: REF:REFLEVEL of the person and exercise, 0 when none is stored.
float readSpinRefLevel(int32_t person, int32_t exercise);

// The picture of the exercise's standard exercise (record 1 for one of the user's own), as the
// exercise register shows it; empty when there is none.
QByteArray standardExercisePicture(const SpinExercise& exercise);

}  // namespace kinovar::field_test
