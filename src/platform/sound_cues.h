// Sound cues from the folder snd, played asynchronously. A new cue replaces the one playing.
// Silent, and never failing, where no audio device exists or KINOVAR_SILENT is set. The service
// counts and names what was asked for; the device that plays it is an output the program installs
// (sound/alsa_output.h), so what calls cues links no sound library.
#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace kinovar {

// The device that gives the sound. Each call returns at once; a new sound replaces the one playing.
class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  // A WAV file, by its path.
  virtual void playFile(const QString& path) = 0;
  // Signed 16-bit mono samples at kToneRate (platform/tone.h).
  virtual void playSamples(std::vector<int16_t> samples) = 0;
  // Stops the sound playing and waits for the device to be idle.
  virtual void stop() = 0;
};

class SoundCues {
 public:
  // The device from now on (not owned, kept to the end of the program); null: silent.
  static void setOutput(SoundOutput* output);
  // Plays a WAV file named as the system names it ("snd\msg0.wav"). Returns at once.
  static void play(const QString& declaredName);
  // Plays a short tone of `hz` for `milliseconds`, made on the spot (the beep of an event).
  static void tone(double hz, int milliseconds);
  // Stops the cue playing and waits for the player to be idle (shut-down and tests).
  static void stop();
  // How many cues and tones were asked for since start; lets tests see one was given without
  // sound.
  static int requested();
  // The cue files asked for, as named to play(), oldest first (the last kKeptCues); lets tests
  // see which cues were given and in what order.
  static QStringList played();
  static void forgetPlayed();
  static constexpr int kKeptCues = 256;
};

}  // namespace kinovar
