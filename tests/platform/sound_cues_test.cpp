#include "platform/sound_cues.h"

#include <gtest/gtest.h>

namespace kinovar {
namespace {

TEST(SoundCues, PlayingIsCountedAndNeverFailsWithoutSound) {
  const int before = SoundCues::requested();
  SoundCues::play("snd\\msg0.wav");
  SoundCues::play("snd\\missing.wav");
  SoundCues::stop();
  EXPECT_EQ(SoundCues::requested(), before + 2);
}

TEST(SoundCues, AToneIsCountedLikeACue) {
  const int before = SoundCues::requested();
  SoundCues::tone(150, 16);
  EXPECT_EQ(SoundCues::requested(), before + 1);
}

TEST(SoundCues, APlayerWithoutDeviceStaysQuiet) {
  // The real player with no audio device (or a missing file) must return at once and not throw.
  qunsetenv("KINOVAR_SILENT");
  SoundCues::play("snd\\missing.wav");
  SoundCues::play("snd\\msg1.wav");
  SoundCues::tone(150, 16);
  SoundCues::stop();
  qputenv("KINOVAR_SILENT", "1");
  SUCCEED();
}

}  // namespace
}  // namespace kinovar
