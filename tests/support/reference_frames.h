// The words of frames 0 .. count - 1 that the simulated unit sends for a script, worked out apart
// from the unit's own code by tests/reference/unitsim_frames.py, one line of words per frame. A test
// that uses it defines KINOVAR_REFERENCE_DIR.
#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>

namespace kinovar::testing {

inline QStringList referenceFrames(const QString& scriptPath, const char* format, double rate, uint64_t count) {
  QProcess python;
  python.start(QStringLiteral("python3"), {QStringLiteral(KINOVAR_REFERENCE_DIR "/unitsim_frames.py"), scriptPath,
                                           QString::fromLatin1(format), QString::number(rate), QString::number(count)});
  if (!python.waitForFinished(120000)) return {};
  return QString::fromLatin1(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Whether a frame's words (a line of referenceFrames) hold the sync byte 0xE9 in either byte: such a
// frame, next to frames the line garbled, leaves the reader a start it cannot rule out, so it tells
// the loss without an exact count.
inline bool holdsSyncByte(const QString& line) {
  for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const uint32_t w = word.toUInt();
    if ((w & 0xFF) == 0xE9 || (w >> 8) == 0xE9) return true;
  }
  return false;
}

// The first frame from `from` on that, with the frame before it, holds no sync byte: one whose sync
// byte a line may garble for a loss the bytes count exactly (-1: none).
inline int firstPairWithoutSyncByte(const QStringList& frames, int from) {
  for (int k = std::max(from, 1); k < frames.size(); ++k)
    if (!holdsSyncByte(frames[k - 1]) && !holdsSyncByte(frames[k])) return k;
  return -1;
}

}  // namespace kinovar::testing
