// A small host for liblivepage32.so, as a program of another maker would be: it loads the library
// with dlopen, opens the serial device raw at 38400 8N1, configures the page through the exports
// in their order, hands its window and the descriptor to GOMuscle and polls MuscleStatus until the
// user has closed the page. The program `livehost` is this class and a command line; tests drive
// it in-process against the simulated unit.
#pragma once
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <cstdint>
#include <map>
#include <optional>

class QTimer;

namespace kinovar::livehost {

// What the host passes to the set-up exports.
struct HostSetup {
  struct Emg {
    int32_t gain = 1;
    QString name;
  };
  struct Sensor {
    float a = 0, b = 0, c = 0;
    QString name, unit;
  };
  std::map<int32_t, QString> texts;  // slot -> text
  std::map<int32_t, Emg> emg;        // channel 1..4 -> gain, name
  std::map<int32_t, Sensor> sensors; // kind 5..9
  // MuscleAxis: force graph, graph mode, force source, EMG, scale mode, lead-in, value.
  std::array<int32_t, 7> axis{1, 1, 1, 0, 2, 0, 0};
  // MuscleGeneral: a, b, first test, (texts), body weight, percent, load unit, value.
  int32_t generalA = 0, generalB = 0, firstTest = 0, loadUnit = 1, generalValue = 0;
  QString text1, text2;
  float bodyWeight = 75, percent = 0;
};

// The English texts a host without a language of its own gives the page.
std::map<int32_t, QString> defaultTexts();

// Parses the command line (without the program name) into the library path, the device and the
// set-up; false with a reason in `error`. See livehost --help.
struct HostOptions {
  QString library;
  QString device;
  HostSetup setup;
};
bool parseHostOptions(const QStringList& arguments, HostOptions& options, QString* error);
QString hostUsage();

// Opens a serial device for the unit: raw, 38400 baud, 8 data bits, no parity, 1 stop bit. -1 on
// failure, with the reason in `error`.
int openSerialRaw(const QString& device, QString* error);

class PluginLibrary {
 public:
  ~PluginLibrary();
  bool load(const QString& path, QString* error);
  bool loaded() const { return handle_ != nullptr; }

  int16_t (*InitMuscle)() = nullptr;
  int16_t (*TranslateMuscle)(int32_t, const char*) = nullptr;
  int16_t (*MuscleEMG)(int32_t, int32_t, const char*) = nullptr;
  int16_t (*MuscleSensors)(int32_t, float, float, float, const char*, const char*) = nullptr;
  int16_t (*MuscleAxis)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) = nullptr;
  int16_t (*MuscleGeneral)(int32_t, int32_t, int32_t, const char*, const char*, float, float, int32_t,
                           int32_t) = nullptr;
  int16_t (*GOMuscle)(void*, int32_t) = nullptr;
  int16_t (*MuscleStatus)() = nullptr;
  void (*TimerRoutine)() = nullptr;

 private:
  void* handle_ = nullptr;
};

// The host's window: it owns the library and the poll; the descriptor stays its opener's.
class LiveHost : public QWidget {
  Q_OBJECT
 public:
  explicit LiveHost(QWidget* parent = nullptr);
  ~LiveHost() override;

  bool loadLibrary(const QString& path, QString* error);
  PluginLibrary& library() { return library_; }
  // Calls the set-up exports in the host's order; false when one of them refused.
  bool configure(const HostSetup& setup);
  // GOMuscle with this window and `fd`, then polls MuscleStatus. False when the page did not open.
  bool open(int fd);
  bool pageOpen() const { return pageOpen_; }
  int fd() const { return fd_; }
  // The page the library opened over this window.
  QWidget* page() const;

 signals:
  // MuscleStatus turned 0: the user closed the page.
  void pageClosed();

 private:
  void poll();

  PluginLibrary library_;
  QTimer* poll_ = nullptr;
  int fd_ = -1;
  bool pageOpen_ = false;
};

}  // namespace kinovar::livehost
