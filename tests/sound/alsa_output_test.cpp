#include "sound/alsa_output.h"

#include <gtest/gtest.h>

#include "platform/sound_cues.h"

namespace kinovar {
namespace {

TEST(AlsaOutput, APlayerWithoutDeviceStaysQuiet) {
  installAlsaOutput();
  // The real player with no audio device (or a missing file) must return at once and not throw.
  qunsetenv("KINOVAR_SILENT");
  SoundCues::play("snd\\missing.wav");
  SoundCues::play("snd\\msg1.wav");
  SoundCues::tone(150, 16);
  SoundCues::stop();
  qputenv("KINOVAR_SILENT", "1");
  SoundCues::setOutput(nullptr);
  SUCCEED();
}

}  // namespace
}  // namespace kinovar
