/*
 * Sound cues and tone samples are played through ALSA on one worker thread. The Player holds at
 * most one pending cue under a mutex. play() starts the worker on first use, replaces any pending
 * cue and sets cancel, so the cue being played stops at its next chunk. stop() also waits until
 * the worker is idle. The worker reads WAV files itself, opens the default device for each cue and
 * writes in chunks of a twentieth of a second.
 */
#include "sound/alsa_output.h"

#include <alsa/asoundlib.h>

#include <QFile>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/sound_cues.h"
#include "platform/tone.h"

namespace kinovar {

namespace {

struct Pcm {
  int channels = 0;
  unsigned rate = 0;
  QByteArray samples;  // interleaved signed 16-bit little-endian
};

uint32_t le32(const char* p) {
  return uint32_t(uint8_t(p[0])) | uint32_t(uint8_t(p[1])) << 8 | uint32_t(uint8_t(p[2])) << 16 |
         uint32_t(uint8_t(p[3])) << 24;
}

uint16_t le16(const char* p) { return uint16_t(uint8_t(p[0]) | uint8_t(p[1]) << 8); }

// Reads a 16-bit PCM WAV file; anything else is not a cue this player can give.
std::optional<Pcm> readWav(const QString& path) {
  QFile file(path);
  // Files larger than 64 MiB are refused before anything is read into memory.
  if (!file.open(QIODevice::ReadOnly) || file.size() > 64 * 1024 * 1024) return std::nullopt;
  const QByteArray bytes = file.readAll();
  if (bytes.size() < 12 || std::memcmp(bytes.constData(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.constData() + 8, "WAVE", 4) != 0)
    return std::nullopt;
  Pcm pcm;
  bool haveFormat = false;
  qsizetype at = 12;
  // Chunks are walked from offset 12, just past the RIFF header. Each chunk has a four-byte id
  // followed by a four-byte little-endian size.
  while (at + 8 <= bytes.size()) {
    const char* chunk = bytes.constData() + at;
    const qsizetype size = le32(chunk + 4);
    // A chunk claiming more bytes than remain ends the read, so mid() below never reaches past the
    // file.
    if (size > bytes.size() - at - 8) return std::nullopt;
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
      // Only format tag 1 (PCM) with 16 bits per sample is accepted. The channel count sits at
      // offset 10 of the chunk and the sample rate at offset 12.
      if (le16(chunk + 8) != 1 || le16(chunk + 22) != 16) return std::nullopt;
      pcm.channels = le16(chunk + 10);
      pcm.rate = le32(chunk + 12);
      haveFormat = pcm.channels > 0 && pcm.rate > 0;
    } else if (std::memcmp(chunk, "data", 4) == 0 && haveFormat) {
      pcm.samples = bytes.mid(at + 8, size);
      return pcm;
    }
    // Chunks are padded to an even length: a size of 7 moves on by 8 + 7 + 1 = 16 bytes.
    at += 8 + size + (size & 1);
  }
  return std::nullopt;
}

// Installed as ALSA's error handler, so library errors print nothing.
void silenceAlsa(const char*, int, const char*, int, const char*, ...) {}

class Player {
 public:
  // Setting cancel as well as quit makes a cue that is still playing stop at its next chunk, so
  // the join does not wait for it to finish.
  ~Player() {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
      cancel_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
  }

  // A cue file, read on the worker, or samples ready to play.
  struct Cue {
    QString path;
    Pcm pcm;
  };

  void play(Cue cue) {
    std::lock_guard lock(mutex_);
    // The worker is created lazily on the first cue; a Player that never plays starts no thread.
    if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
    pending_ = std::move(cue);
    // cancel_ is atomic, so output() can see it without taking the mutex. A newer cue thus cuts
    // off the current one, and run() clears the flag when it takes the next cue.
    cancel_ = true;
    wake_.notify_all();
  }

  void stop() {
    std::unique_lock lock(mutex_);
    pending_.reset();
    cancel_ = true;
    // Waits until busy_ clears. A cue whose output already began ends at its next chunk check
    // because of cancel.
    idle_.wait(lock, [this] { return !busy_; });
  }

 private:
  void run() {
    snd_lib_error_set_handler(silenceAlsa);
    std::unique_lock lock(mutex_);
    while (true) {
      wake_.wait(lock, [this] { return quit_ || pending_.has_value(); });
      if (quit_) return;
      const Cue cue = std::move(*pending_);
      pending_.reset();
      // cancel is cleared only here. A play() arriving during output sets it again, and the loop
      // then takes the newer cue.
      cancel_ = false;
      busy_ = true;
      // The lock is released while the file is read and played, so play() and stop() can set
      // cancel meanwhile.
      lock.unlock();
      if (cue.path.isEmpty()) output(cue.pcm);
      else if (const std::optional<Pcm> pcm = readWav(cue.path)) output(*pcm);
      lock.lock();
      busy_ = false;
      idle_.notify_all();
    }
  }

  void output(const Pcm& pcm) {
    snd_pcm_t* handle = nullptr;
    // Opened non-blocking, so a device held elsewhere fails at once instead of waiting. The handle
    // is then switched to blocking writes.
    if (snd_pcm_open(&handle, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return;
    snd_pcm_nonblock(handle, 0);
    if (snd_pcm_set_params(handle, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED,
                           unsigned(pcm.channels), pcm.rate, 1, 100000) == 0) {
      const auto frameBytes = snd_pcm_uframes_t(pcm.channels) * 2;
      const snd_pcm_uframes_t total = snd_pcm_uframes_t(pcm.samples.size()) / frameBytes;
      snd_pcm_uframes_t done = 0;
      while (done < total && !cancel_) {
        // Each chunk is at most rate/20 frames, 50 ms of sound, so a cancel is noticed within
        // about that time; at 44100 Hz a chunk is 2205 frames.
        const snd_pcm_uframes_t chunk = std::min<snd_pcm_uframes_t>(total - done, pcm.rate / 20);
        snd_pcm_sframes_t written =
            snd_pcm_writei(handle, pcm.samples.constData() + done * frameBytes, chunk);
        // snd_pcm_recover handles an underrun or suspend silently; a negative result from it ends
        // the cue.
        if (written < 0) written = snd_pcm_recover(handle, int(written), 1);
        if (written < 0) break;
        done += snd_pcm_uframes_t(written);
      }
      // On a cancel, drop discards whatever is still buffered; otherwise drain waits until the
      // device has played it all.
      if (cancel_) snd_pcm_drop(handle);
      else snd_pcm_drain(handle);
    }
    snd_pcm_close(handle);
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::optional<Cue> pending_;
  std::atomic<bool> cancel_ = false;
  bool quit_ = false;
  bool busy_ = false;
  std::thread worker_;
};

// The cues and tones the service hands over, played on the player's worker.
class AlsaOutput : public SoundOutput {
 public:
  void playFile(const QString& path) override { player_.play({path, {}}); }

  void playSamples(std::vector<int16_t> samples) override {
    // Tones are mono at kToneRate.
    Pcm pcm{1, unsigned(kToneRate), {}};
    for (int16_t sample : samples) {
      // Low byte first, as S16_LE expects: -2 (0xFFFE) becomes the bytes 0xFE then 0xFF.
      pcm.samples.append(char(sample & 0xFF));
      pcm.samples.append(char((sample >> 8) & 0xFF));
    }
    player_.play({QString(), std::move(pcm)});
  }

  void stop() override { player_.stop(); }

 private:
  Player player_;
};

}  // namespace

void installAlsaOutput() {
  // A function-local static, so the output and its worker thread live until the program ends;
  // calling this again keeps the same object.
  static AlsaOutput output;
  SoundCues::setOutput(&output);
}

}  // namespace kinovar
