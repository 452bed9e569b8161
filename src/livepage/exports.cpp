// The exported functions: each hands its arguments to the plug-in's process-wide state.
#include "livepage/livepage32.h"
#include "livepage/plugin.h"

using kinovar::livepage::Plugin;

namespace {
// The exports report success as 1 and failure as 0.
int16_t result(bool ok) { return ok ? 1 : 0; }
}  // namespace

extern "C" {

// Always succeeds. It returns every setting to its default, including the choices the page keeps
// between openings (kind, option, help context, last test number).
int16_t InitMuscle(void) {
  kinovar::livepage::resetConfig(Plugin::instance().config());
  return 1;
}

// Valid slots are 0..94. A null text or out-of-range slot returns 0 and leaves the slot unchanged.
int16_t TranslateMuscle(int32_t slot, const char* text) {
  return result(kinovar::livepage::setText(Plugin::instance().config(), slot, text));
}

// Channels are numbered 1..4 by the host.
int16_t MuscleEMG(int32_t channel, int32_t gain, const char* name) {
  return result(kinovar::livepage::setEmgChannel(Plugin::instance().config(), channel, gain, name));
}

int16_t MuscleSensors(int32_t kind, float a, float b, float c, const char* name, const char* unit) {
  return result(kinovar::livepage::setSensor(Plugin::instance().config(), kind, a, b, c, name, unit));
}

int16_t MuscleAxis(int32_t forceGraph, int32_t graphMode, int32_t forceSource, int32_t emg, int32_t scaleMode,
                   int32_t leadIn, int32_t value) {
  return result(kinovar::livepage::setAxis(Plugin::instance().config(), forceGraph, graphMode, forceSource, emg,
                                           scaleMode, leadIn, value));
}

int16_t MuscleGeneral(int32_t a, int32_t b, int32_t firstTest, const char* text1, const char* text2,
                      float bodyWeight, float percent, int32_t loadUnit, int32_t value) {
  return result(kinovar::livepage::setGeneral(Plugin::instance().config(), a, b, firstTest, text1, text2,
                                              bodyWeight, percent, loadUnit, value));
}

// The window handle and fd go unchanged to Plugin::open, and its bool result becomes 1 or 0.
int16_t GOMuscle(void* parent, int32_t fd) { return result(Plugin::instance().open(parent, fd)); }

// Returns 1 while the page is open.
int16_t MuscleStatus(void) { return result(Plugin::instance().isOpen()); }

// Drives the plug-in's periodic work on each host timer call. It returns nothing, so the host gets
// no status from it.
void TimerRoutine(void) { Plugin::instance().tick(); }

}  // extern "C"
