/*
 * SoundCues counts every play or tone request in requested() whether or not anything sounds, and
 * passes requests to an installed SoundOutput only while KINOVAR_SILENT is unset.
 */
#include "platform/sound_cues.h"

#include <gtest/gtest.h>

#include "platform/tone.h"
#include "support/temp_home.h"

namespace kinovar {
namespace {

TEST(SoundCues, PlayingIsCountedAndNeverFailsWithoutSound) {
  // The counter is shared across tests, so only the rise from before is checked.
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

// Stands in for the program's sound device while it exists.
class RecordedOutput : public SoundOutput {
 public:
  // Registering in the constructor and clearing in the destructor keeps SoundCues from holding
  // this object after it is gone.
  RecordedOutput() { SoundCues::setOutput(this); }
  ~RecordedOutput() override { SoundCues::setOutput(nullptr); }
  void playFile(const QString& path) override { files << path; }
  void playSamples(std::vector<int16_t> samples) override { tones.push_back(samples.size()); }
  void stop() override { ++stops; }
  QStringList files;
  std::vector<size_t> tones;
  int stops = 0;
};

TEST(SoundCues, CuesReachTheInstalledDeviceUnlessSilenced) {
  testing::TempHome home;
  RecordedOutput device;
  SoundCues::play("snd\\msg0.wav");
  EXPECT_TRUE(device.files.isEmpty()) << "KINOVAR_SILENT is set in tests";
  // Silence is lifted only for these calls and restored before the checks.
  qunsetenv("KINOVAR_SILENT");
  SoundCues::play("snd\\msg0.wav");
  SoundCues::tone(150, 16);
  SoundCues::stop();
  qputenv("KINOVAR_SILENT", "1");
  EXPECT_EQ(device.files, QStringList{home.path("snd/msg0.wav")});
  // The tone gives kToneRate * 16 / 1000 samples; at a rate of 8000 that is 128.
  EXPECT_EQ(device.tones, std::vector<size_t>{size_t(kToneRate * 16 / 1000)});
  EXPECT_EQ(device.stops, 1);
}

}  // namespace
}  // namespace kinovar
