#include "sound/alsa_output.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "platform/sound_cues.h"

namespace kinovar {
namespace {

// A machine without an audio device, whatever this one has: ALSA reads a configuration that
// names no device at all, so "default" cannot be opened. The sound service is made audible for
// the test, and all of it is put back however the test ends.
class NoAudioDevice {
 public:
  NoAudioDevice() : config_(qgetenv("ALSA_CONFIG_PATH")), silent_(qgetenv("KINOVAR_SILENT")) {
    QFile file(dir_.filePath(QStringLiteral("asound.conf")));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("# no device\n");
    file.close();
    qputenv("ALSA_CONFIG_PATH", file.fileName().toLocal8Bit());
    qunsetenv("KINOVAR_SILENT");
  }
  ~NoAudioDevice() {
    SoundCues::setOutput(nullptr);
    restore("ALSA_CONFIG_PATH", config_);
    restore("KINOVAR_SILENT", silent_);
  }

 private:
  static void restore(const char* name, const QByteArray& value) {
    if (value.isNull()) qunsetenv(name);
    else qputenv(name, value);
  }
  QTemporaryDir dir_;
  QByteArray config_;
  QByteArray silent_;
};

// Stops the player and waits, at most 30 s, until it is idle; false when it never got there.
// The stop runs on a thread of its own so that a player that hangs fails the test instead of
// holding it.
bool stopsWithin30s() {
  auto idle = std::make_shared<std::promise<void>>();
  std::future<void> stopped = idle->get_future();
  std::thread([idle] {
    SoundCues::stop();
    idle->set_value();
  }).detach();
  return stopped.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
}

// Without a device every cue and tone is taken and given up: the calls return, the player goes
// idle, and the next cue is taken the same way.
TEST(AlsaOutput, APlayerWithoutDeviceStaysQuiet) {
  NoAudioDevice noDevice;
  installAlsaOutput();
  SoundCues::forgetPlayed();
  const int before = SoundCues::requested();

  EXPECT_NO_THROW({
    SoundCues::play("snd\\missing.wav");
    SoundCues::play("snd\\msg1.wav");
    SoundCues::tone(150, 16);
  });
  EXPECT_EQ(SoundCues::requested() - before, 3);
  EXPECT_EQ(SoundCues::played(), (QStringList{"snd\\missing.wav", "snd\\msg1.wav"}));
  ASSERT_TRUE(stopsWithin30s()) << "the player did not give up the cues";

  SoundCues::tone(440, 16);
  EXPECT_EQ(SoundCues::requested() - before, 4);
  ASSERT_TRUE(stopsWithin30s()) << "the player took no cue after the failures";
  SoundCues::forgetPlayed();
}

}  // namespace
}  // namespace kinovar
