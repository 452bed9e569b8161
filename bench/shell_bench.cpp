// The start road as the user meets it: a started program until its main frame is painted, with
// the simulated unit attached and without one, beside the floor of an empty Qt program that paints
// one window of the same size. Each run starts a process on a program folder that exists already
// (the first start's folder is made before timing); the time ends when the program says its frame
// is painted. The unit must hear nothing before that paint.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>

#include "simulated_unit.h"

namespace {

constexpr const char* kPainted = "frame painted";
constexpr const char* kLinkStarted = "unit link started";

// A program folder, a settings file and a private runtime folder of the benchmark's own.
class ProgramHome {
 public:
  ProgramHome() {
    QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env_ = QProcessEnvironment::systemEnvironment();
    env_.insert(QStringLiteral("KINOVAR_HOME"), dir_.filePath(QStringLiteral("home")));
    env_.insert(QStringLiteral("KINOVAR_SETTINGS"), dir_.filePath(QStringLiteral("settings.ini")));
    env_.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.path());
    env_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env_.insert(QStringLiteral("KINOVAR_SILENT"), QStringLiteral("1"));
    env_.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kinovar.start.info=true"));
    setting(QStringLiteral("Globals/KVType"), QStringLiteral("2"));
    setting(QStringLiteral("Globals/Version"), QStringLiteral("8.31"));
  }
  void setting(const QString& key, const QString& value) {
    QSettings ini(dir_.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    ini.setValue(QStringLiteral("SOFTWARE/Tavrix/Kinovar/") + key, value);
  }
  QString path(const QString& name) const { return dir_.filePath(name); }
  const QProcessEnvironment& environment() const { return env_; }

 private:
  QTemporaryDir dir_;
  QProcessEnvironment env_;
};

// Starts `program` and waits for its paint line; the seconds it took, or a negative value.
// `afterPaint` gets what the program wrote after that line.
double startToPaint(const QString& program, const ProgramHome& home, QProcess& process,
                    QByteArray* afterPaint = nullptr) {
  process.setProcessEnvironment(home.environment());
  process.setReadChannel(QProcess::StandardError);
  QElapsedTimer timer;
  timer.start();
  process.start(program, {});
  QByteArray seen;
  double seconds = -1;
  while (timer.elapsed() < 30000 && seconds < 0) {
    const bool running = process.state() != QProcess::NotRunning;
    if (running) process.waitForReadyRead(5);
    seen += process.readAllStandardError();
    if (seen.contains(kPainted)) seconds = double(timer.nsecsElapsed()) * 1e-9;
    else if (!running) break;
  }
  if (afterPaint && seconds >= 0) *afterPaint = seen.mid(seen.indexOf(kPainted));
  return seconds;
}

// Whether the unit heard a byte before the frame was painted. Bytes heard once the paint line has
// been read may be the link's own start, which the program logs before it sends anything: then
// that line follows the paint line on the error output, and there is no fault.
bool touchedBeforePaint(const kinovar::unitsim::SimulatedUnit& unit, QProcess& process, QByteArray rest) {
  if (unit.received().empty()) return false;
  for (int wait = 0; wait < 50 && !rest.contains(kLinkStarted); ++wait) {
    process.waitForReadyRead(100);
    rest += process.readAllStandardError();
  }
  return !rest.contains(kLinkStarted);
}

void end(QProcess& process) {
  process.terminate();
  if (!process.waitForFinished(10000)) process.kill();
  process.waitForFinished(10000);
}

// The floor: an empty Qt window, painted.
void BM_EmptyQtWindowToFirstPaint(benchmark::State& state) {
  ProgramHome home;
  for (auto _ : state) {
    QProcess probe;
    const double seconds = startToPaint(QStringLiteral(FIRST_PAINT_PROBE), home, probe);
    if (seconds < 0) state.SkipWithError("the empty window was never painted");
    state.SetIterationTime(seconds);
    end(probe);
  }
}
BENCHMARK(BM_EmptyQtWindowToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

// Kinovar from process start to its painted frame; argument 1 with the simulated USB unit attached,
// 0 without a unit (its message comes after the paint).
void BM_StartToShownFrame(benchmark::State& state) {
  ProgramHome home;
  std::unique_ptr<kinovar::unitsim::SimulatedUnit> unit;
  if (state.range(0) == 1) {
    unit = std::make_unique<kinovar::unitsim::SimulatedUnit>(kinovar::unitsim::Options{});
    std::string error;
    if (!unit->start(&error)) return state.SkipWithError(error.c_str());
    home.setting(QStringLiteral("Link/UsbDevice"), QString::fromStdString(unit->devicePath()));
  } else {
    home.setting(QStringLiteral("Link/UsbDevice"), home.path(QStringLiteral("no-unit")));
  }
  {  // the first start makes the program folder; it is not timed
    QProcess first;
    if (startToPaint(QStringLiteral(KINOVAR_EXECUTABLE), home, first) < 0) state.SkipWithError("no first start");
    end(first);
  }
  for (auto _ : state) {
    if (unit) unit->clearReceived();
    QProcess program;
    QByteArray afterPaint;
    const double seconds = startToPaint(QStringLiteral(KINOVAR_EXECUTABLE), home, program, &afterPaint);
    if (seconds < 0) state.SkipWithError("the frame was never painted");
    if (unit && touchedBeforePaint(*unit, program, afterPaint))
      state.SkipWithError("the unit was touched before the first paint");
    state.SetIterationTime(seconds);
    end(program);
  }
}
BENCHMARK(BM_StartToShownFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace
