#include "registers/exercise_kinds.h"

#include "tables/record.h"

namespace kinovar::registers {

const QStringList& exerciseKindTexts() {
  static const QStringList texts{QStringLiteral("Standard load machine"), QStringLiteral("Barbell - free load"),
                                 QStringLiteral("VuVe flywheel machine"), QStringLiteral("Air resistance machine"),
                                 QStringLiteral("Isometric"),             QStringLiteral("Force Platform"),
                                 QStringLiteral("Ergometer")};
  return texts;
}

ExerciseKindState exerciseKindState(int kind) {
  ExerciseKindState s;
  if (kind < 1 || kind > 7) return s;  // the tabs stay as they were; the groups are hidden
  s.flywheelTab = kind == 3;
  s.airTab = kind == 4;
  s.isometricTab = kind == 5;
  // Every kind's own inertia and characteristic can be typed; a flywheel's inertia is the only
  // figure its work and power come from, so a read-only one would leave every repetition at 0.
  // A derived exercise takes them from its standard (the form shows them read-only then).
  s.inertiaEditable = true;
  s.bodyWeightGroup = kind == 1 || kind == 2;
  s.bodyWeightEntry = kind == 1 || kind == 2 || kind == 7;
  s.wingateGroup = kind == 7;
  s.encoderGroup = kind != 5 && kind != 6;
  return s;
}

bool applyDerivedRule(tables::Record& machine, const tables::Record& standard) {
  if (!isDerivedExercise(machine.get<int32_t>(u"MAC:STDMACHINEID"))) {
    machine.set(u"MAC:STDMACHINEID", 1);
    return false;
  }
  machine.setText(machine.table().field(u"MAC:MACHINE"), QStringLiteral("STD"));
  machine.set(u"MAC:MACHINETYPE", standard.get<int16_t>(u"STDMAC1:MACHINETYPE"));
  machine.set(u"MAC:ANGLETYPE", standard.get<int16_t>(u"STDMAC1:ANGLETYPE"));
  machine.set(u"MAC:INERTIAOFWHEEL", standard.get<double>(u"STDMAC1:INERTIAOFWHEEL"));
  machine.set(u"MAC:BODYWEIGHTPERCENT", standard.get<int32_t>(u"STDMAC1:BODYWEIGHTPERCENT"));
  return true;
}

}  // namespace kinovar::registers
