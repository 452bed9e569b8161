// The sound device: cues and tones of the sound service (platform/sound_cues.h) played through
// ALSA on a worker thread, a new one replacing the one playing. Only the program links it; where
// no device opens, or a cue file is missing or not 16-bit PCM, it stays quiet and never fails.
#pragma once

namespace kinovar {

// Makes the sound service play through ALSA from now on.
void installAlsaOutput();

}  // namespace kinovar
