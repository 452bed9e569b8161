// The words of frames 0 .. count - 1 that the simulated unit sends for a script, worked out apart
// from the unit's own code by tests/reference/unitsim_frames.py, one line of words per frame. A test
// that uses it defines KINOVAR_REFERENCE_DIR.
#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace kinovar::testing {

inline QStringList referenceFrames(const QString& scriptPath, const char* format, double rate, uint64_t count) {
  QProcess python;
  python.start(QStringLiteral("python3"), {QStringLiteral(KINOVAR_REFERENCE_DIR "/unitsim_frames.py"), scriptPath,
                                           QString::fromLatin1(format), QString::number(rate), QString::number(count)});
  if (!python.waitForFinished(120000)) return {};
  return QString::fromLatin1(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace kinovar::testing
