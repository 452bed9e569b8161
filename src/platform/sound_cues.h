// Sound cues from the folder snd, played asynchronously. A new cue replaces the one playing.
// Silent, and never failing, where no audio device exists or KINOVAR_SILENT is set.
#pragma once
#include <QString>
#include <QStringList>

namespace kinovar {

class SoundCues {
 public:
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
