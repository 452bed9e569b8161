/*
 * Counts requests for cues and tones and forwards them to the one installed SoundOutput. play()
 * records the declared name in a bounded list before the device is consulted, so tests see cues
 * even when nothing sounds. audible() is asked on each call, so KINOVAR_SILENT and setOutput take
 * effect on the next cue.
 */
#include "platform/sound_cues.h"

#include <atomic>
#include <mutex>

#include "platform/program_folder.h"
#include "platform/tone.h"

namespace kinovar {

namespace {

// Atomic, so the device can be set and read from different threads without the mutex.
std::atomic<SoundOutput*> output = nullptr;
std::atomic<int> requestCount = 0;
std::mutex playedMutex;
QStringList playedCues;

// The output to play on now: none without a device installed or with KINOVAR_SILENT set.
SoundOutput* audible() {
  if (!qEnvironmentVariableIsEmpty("KINOVAR_SILENT")) return nullptr;
  return output.load();
}

}  // namespace

void SoundCues::setOutput(SoundOutput* newOutput) { output = newOutput; }

void SoundCues::play(const QString& declaredName) {
  ++requestCount;
  {
    const std::lock_guard lock(playedMutex);
    playedCues.append(declaredName);
    // The list holds at most kKeptCues names: the 257th name drops the oldest.
    if (playedCues.size() > kKeptCues) playedCues.removeFirst();
  }
  // The name is resolved to a path only when a device will play it.
  if (SoundOutput* device = audible()) device->playFile(ProgramFolder::resolve(declaredName));
}

void SoundCues::tone(double hz, int milliseconds) {
  ++requestCount;
  SoundOutput* device = audible();
  if (!device) return;
  std::vector<int16_t> samples;
  // Milliseconds become seconds in floating point: 250 ms is 0.25 s, which is 5512 samples at
  // 22050 per second.
  appendTone(samples, hz, milliseconds / 1000.0, 0.6);
  device->playSamples(std::move(samples));
}

// Stopping is not counted in requested().
void SoundCues::stop() {
  if (SoundOutput* device = audible()) device->stop();
}

int SoundCues::requested() { return requestCount; }

QStringList SoundCues::played() {
  const std::lock_guard lock(playedMutex);
  return playedCues;
}

void SoundCues::forgetPlayed() {
  const std::lock_guard lock(playedMutex);
  playedCues.clear();
}

}  // namespace kinovar
