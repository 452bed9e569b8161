/* liblivepage32.so: the live test page for an encoder and EMG strength test, driven by a host
 * program through these functions.
 *
 * The host must be a Qt 6 Widgets program using the same Qt libraries: the library creates no
 * QApplication and calls every function on the host's GUI thread. The host opens the serial line
 * to the measuring unit and keeps it; the library reads and writes it but never opens or closes it.
 *
 * Calling order: InitMuscle; TranslateMuscle for every text slot used; MuscleEMG per EMG channel;
 * MuscleSensors per sensor; MuscleAxis; MuscleGeneral; GOMuscle(parent, fd); then MuscleStatus until
 * it returns 0 (the user closed the page). Set-up calls return 1, or 0 when an argument is out of
 * range or a text is null (nothing is changed then). Texts are UTF-8, cut to 30 bytes (names to
 * 20) on a character boundary. */
#ifndef KINOVAR_LIVEPAGE32_H
#define KINOVAR_LIVEPAGE32_H

#include <stdint.h>

#if defined(__GNUC__)
#define LIVEPAGE32_API __attribute__((visibility("default")))
#else
#define LIVEPAGE32_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Every sensor and EMG channel off (gains 1), no test kind chosen, option 1, EMG scale mode 2,
 * lead-in 0, help context 33, text slots empty. */
LIVEPAGE32_API int16_t InitMuscle(void);
/* Slot 0..94: captions, titles and menu texts of the page. */
LIVEPAGE32_API int16_t TranslateMuscle(int32_t slot, const char* text);
/* Channel 1..4 on, with its gain (EMG = raw x 100 / gain) and name. */
LIVEPAGE32_API int16_t MuscleEMG(int32_t channel, int32_t gain, const char* name);
/* kind 5 angle 1, 6 angle 2 (angle = raw x a + b + c; name and unit); 7 force sensor
 * (force = (raw - b) x a); 8 accelerometer (a, b); 9 encoder (a = counts per metre). */
LIVEPAGE32_API int16_t MuscleSensors(int32_t kind, float a, float b, float c, const char* name, const char* unit);
/* forceGraph 1 none, 2 force and power; graphMode 1 time, 2 velocity against displacement,
 * 3 velocity against angle 1; forceSource 1 force sensor, 2 accelerometer; emg 0 no EMG graph.
 * scaleMode, leadIn and value are taken only when emg is not 0; scaleMode 1 sets every EMG gain
 * to 100000. */
LIVEPAGE32_API int16_t MuscleAxis(int32_t forceGraph, int32_t graphMode, int32_t forceSource, int32_t emg,
                                  int32_t scaleMode, int32_t leadIn, int32_t value);
/* a, b and value go into the test record; the first test gets the number firstTest + 1; body
 * weight in kg; the body-weight share (body weight x percent x 0.01) is part of the moved load;
 * loadUnit 1 kg, any other value lb. */
LIVEPAGE32_API int16_t MuscleGeneral(int32_t a, int32_t b, int32_t firstTest, const char* text1, const char* text2,
                                     float bodyWeight, float percent, int32_t loadUnit, int32_t value);
/* parent: the host's QWidget* (may be null); fd: the open serial line. Sends the start command,
 * waits at most 1 s for the unit's stream, opens the page and its 50 ms timer. 1 when the page
 * is open; 0 when a page is already open, the unit does not answer, or there is no QApplication. */
LIVEPAGE32_API int16_t GOMuscle(void* parent, int32_t fd);
/* 1 while the page is open, 0 before and after. */
LIVEPAGE32_API int16_t MuscleStatus(void);
/* One tick of the page's timer: reads the packets queued since the last one. The page's own timer
 * calls it; a host may call it too. A call from inside a tick does nothing. */
LIVEPAGE32_API void TimerRoutine(void);

#ifdef __cplusplus
}
#endif

#endif
