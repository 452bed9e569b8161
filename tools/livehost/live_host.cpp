/*
 * Loads a plugin shared library, binds nine of its exports to PluginLibrary's function pointers,
 * and opens a serial device in raw mode for it. LiveHost owns the library: loadLibrary comes
 * first, then configure makes the set-up calls, then open hands the window and the descriptor to
 * GOMuscle. After a successful open, a timer polls MuscleStatus and emits pageClosed once it reads
 * 0. The descriptor is never closed here; it stays with whoever opened it.
 */
#include "live_host.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <QTimer>
#include <cerrno>
#include <cstring>

namespace kinovar::livehost {
namespace {

// How often MuscleStatus is polled, so a closed page is noticed within about this many
// milliseconds.
constexpr int kPollMilliseconds = 100;

// The returned array is a temporary at each call site, and it lives to the end of the full
// expression, so the pointer handed to the library stays valid for the whole call.
QByteArray utf8(const QString& text) { return text.toUtf8(); }

}  // namespace

// Slot numbers are keyed to the texts sent through TranslateMuscle; slots not listed here are not
// sent at all.
std::map<int32_t, QString> defaultTexts() {
  return {{21, "Live test"}, {22, "Displacement [cm]"}, {23, "Velocity [m/s]"}, {24, "Velocity"},
          {25, "deg"}, {26, "Force"}, {27, "Power"}, {28, "Force [N] / Power [W]"}, {29, "EMG [%]"},
          {30, "EMG [mV]"}, {31, "Off"}, {32, "Start"}, {33, "Stop"}, {34, "Option 1"}, {35, "Option 2"},
          {36, "Option 3"}, {37, "Zero"}, {38, "Help"}, {39, "kg"}, {40, "lb"}, {41, "Load"}, {42, "Total"},
          {43, "+ %3.1f %% of bw (%3.1fkg):"}, {45, "Filter"}, {46, "Choose a test"}, {47, "Moving"},
          {48, "Ready"}, {49, "Recording"}, {51, "Time [s]"}, {52, "Concentric"}, {53, "Eccentric-concentric"},
          {54, "Muscle endurance"}, {55, "Iso60"}, {56, "IsoMax"}, {57, "Free - 6 seconds"}};
}

PluginLibrary::~PluginLibrary() {
  // A host keeps the library loaded for its lifetime: the page's code may still be on the stack of
  // a queued event. Unloading at exit is the system's.
}

// RTLD_NOW resolves every symbol at load, so a missing dependency fails here rather than at the
// first call. RTLD_LOCAL keeps the library's symbols from serving later loads.
bool PluginLibrary::load(const QString& path, QString* error) {
  handle_ = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    if (error) *error = QString::fromLocal8Bit(dlerror());
    return false;
  }
  bool complete = true;
  // The helper casts dlsym's result to the exact pointer type of the member it is given, so one
  // lambda serves all nine signatures. A missing name does not stop the lookups, and `error` ends
  // up naming the last one missing.
  const auto find = [&](auto& function, const char* name) {
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle_, name));
    if (!function) {
      complete = false;
      if (error) *error = QStringLiteral("%1 has no %2").arg(path, QLatin1String(name));
    }
  };
  find(InitMuscle, "InitMuscle");
  find(TranslateMuscle, "TranslateMuscle");
  find(MuscleEMG, "MuscleEMG");
  find(MuscleSensors, "MuscleSensors");
  find(MuscleAxis, "MuscleAxis");
  find(MuscleGeneral, "MuscleGeneral");
  find(GOMuscle, "GOMuscle");
  find(MuscleStatus, "MuscleStatus");
  find(TimerRoutine, "TimerRoutine");
  // Returns true only when all nine names resolved. A false return still leaves handle_ set, so
  // loaded() reports true and callers must go by this result.
  return complete;
}

int openSerialRaw(const QString& device, QString* error) {
  // O_NOCTTY keeps the device from becoming the controlling terminal, and O_CLOEXEC keeps it out
  // of child processes.
  const int fd = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  // Each failure closes the descriptor if it was opened and returns -1, with `error` in the form
  // "device: step: system message".
  const auto fail = [&](const char* what) {
    if (error) *error = QStringLiteral("%1: %2: %3").arg(device, QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
    if (fd >= 0) ::close(fd);
    return -1;
  };
  if (fd < 0) return fail("open");
  termios tio{};
  // tcgetattr fails on anything that is not a terminal, hence the message.
  if (tcgetattr(fd, &tio) != 0) return fail("not a serial line");
  cfmakeraw(&tio);  // 8 data bits, no parity
  // Clearing these gives one stop bit and no RTS/CTS flow control.
  tio.c_cflag &= ~tcflag_t(CSTOPB | CRTSCTS);
  // CLOCAL ignores the modem lines, so I/O does not wait for carrier; CREAD turns the receiver on.
  tio.c_cflag |= CLOCAL | CREAD;
  // With VMIN 0 and VTIME 1, a read returns as soon as bytes arrive, or with none after 0.1 s.
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 1;
  cfsetispeed(&tio, B38400);
  cfsetospeed(&tio, B38400);
  if (tcsetattr(fd, TCSANOW, &tio) != 0) return fail("settings");
  // Discards anything queued before the new settings took effect.
  tcflush(fd, TCIOFLUSH);
  return fd;
}

LiveHost::LiveHost(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("liveHost"));
  setWindowTitle(QStringLiteral("Live page host"));
  resize(320, 120);
  // Parented to the window so it is deleted with it; only open() starts it.
  poll_ = new QTimer(this);
  connect(poll_, &QTimer::timeout, this, &LiveHost::poll);
}

LiveHost::~LiveHost() = default;

bool LiveHost::loadLibrary(const QString& path, QString* error) { return library_.load(path, error); }

// Without a loaded library, nothing is called. Otherwise InitMuscle runs first, then the texts,
// EMG channels and sensors in ascending key order, then the axis and general calls. `&=` lets
// every call run even after one refuses, and any result other than 1 makes the whole result false.
bool LiveHost::configure(const HostSetup& s) {
  if (!library_.loaded()) return false;
  bool ok = library_.InitMuscle() == 1;
  for (const auto& [slot, text] : s.texts) ok &= library_.TranslateMuscle(slot, utf8(text).constData()) == 1;
  for (const auto& [channel, emg] : s.emg) ok &= library_.MuscleEMG(channel, emg.gain, utf8(emg.name).constData()) == 1;
  for (const auto& [kind, x] : s.sensors)
    ok &= library_.MuscleSensors(kind, x.a, x.b, x.c, utf8(x.name).constData(), utf8(x.unit).constData()) == 1;
  const auto& a = s.axis;
  ok &= library_.MuscleAxis(a[0], a[1], a[2], a[3], a[4], a[5], a[6]) == 1;
  ok &= library_.MuscleGeneral(s.generalA, s.generalB, s.firstTest, utf8(s.text1).constData(),
                               utf8(s.text2).constData(), s.bodyWeight, s.percent, s.loadUnit, s.generalValue) == 1;
  return ok;
}

bool LiveHost::open(int fd) {
  // fd_ and the poll are set only after GOMuscle accepted the window; otherwise fd_ stays -1.
  if (!library_.loaded() || library_.GOMuscle(this, fd) != 1) return false;
  fd_ = fd;
  pageOpen_ = true;
  poll_->start(kPollMilliseconds);
  return true;
}

// Searches this window's children recursively by object name, and returns null when the library
// has created no such page.
QWidget* LiveHost::page() const { return findChild<QWidget*>(QStringLiteral("PAGEMuscle")); }

void LiveHost::poll() {
  // A nonzero status means the page is still open. Stopping the timer and clearing pageOpen_ make
  // pageClosed fire only once per open.
  if (!pageOpen_ || library_.MuscleStatus() != 0) return;
  pageOpen_ = false;
  poll_->stop();
  emit pageClosed();
}

}  // namespace kinovar::livehost
