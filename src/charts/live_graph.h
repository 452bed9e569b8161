// The live graph windows of the test windows: one class, one process-wide instance per signal
// family. Each opens one movable tool window over the test window that shows the samples fed to
// it: a scrolling trace (Vel, Loadtrace, Gtrace, Platform), eight EMG traces in millivolts or
// per cent (EMGs), a force bar (F1, F2), an angle gauge (ANG1, ANG2), the centre-of-pressure
// track of the force platform (Sway) and the position bar (Pos).
//
// A window stays open while its test window runs, until the user closes it (status() is then
// false and open() opens it again). When the test window finishes, the test kit closes every graph
// and forgets it (resetAll), so samples and settings never pass from one test window to the next.
// update() only appends to the graph's ring buffer, also while the window is closed, and never
// paints: the test window's tick calls refreshAll(), which repaints each open window that got
// samples since its last paint, once. GUI thread only.
#pragma once
#include <QPointer>
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "charts/sample_ring.h"

class QWidget;

namespace kinovar::charts {

enum class LiveFamily { Vel, Loadtrace, Gtrace, EMGs, F1, F2, ANG1, ANG2, Platform, Sway, Pos };
inline constexpr int kLiveFamilies = 11;

enum class LiveShape { Trace, Emg, Bar, Gauge, Sway, Position };
LiveShape shapeOf(LiveFamily family);

// The window's two corners in screen pixels, as the test windows keep them in their settings.
struct GraphRect {
  int32_t x1 = 0;
  int32_t y1 = 0;
  int32_t x2 = 0;
  int32_t y2 = 0;

  bool operator==(const GraphRect&) const = default;
};

enum class EmgMode { Millivolt = 1, Percent = 2 };

// A curve a trace draws: the channel it shows, its legend entry and its colour number (CurveColor).
struct LiveCurve {
  int channel = 0;
  QString name;
  int color = 1;

  bool operator==(const LiveCurve&) const = default;
};

class LiveGraphWindow;

class LiveGraph {
 public:
  static constexpr size_t kCapacity = 16384;  // samples per channel: 16 s at 1,000 frames per second
  static constexpr int kEmgChannels = 8;

  // The process-wide graph of a family.
  static LiveGraph& of(LiveFamily family);
  // Repaints every open window that got samples since its last paint: once per tick.
  static void refreshAll();
  // Closes every window and forgets every sample and setting: a test window that finishes calls it.
  static void resetAll();

  LiveFamily family() const { return family_; }
  LiveShape shape() const { return shapeOf(family_); }

  // The rectangle the window opens with (PutPos), and where it is now, or was when it was closed
  // (GetPos); an empty rectangle before any of them.
  void putPos(const GraphRect& rect) { rect_ = rect; }
  GraphRect getPos() const;
  // Slot 0 caption, 1 X axis title, 2 Y axis title, 3 second Y axis title (EMG per cent).
  void setTitle(int slot, const QString& text);
  // Opens the window over `parent`; an open window is left as it is.
  void open(QWidget* parent);
  bool status() const;
  // The Y range shown (4-byte reals in the callers); a limit that is not finite is ignored.
  void scaleY(float lower, float upper);
  void setEmgMode(EmgMode mode);
  // The EMG channels drawn, in legend order, with their names and colours; channels not listed
  // are not drawn. Until told, every channel is drawn as EMG1..EMG8.
  void showCurves(std::vector<LiveCurve> curves);
  // The sway track's platform size (mm) and zoom (a power of two from 1 to 128; others are
  // taken to the nearest allowed one).
  void setPlatformSize(int sizeX, int sizeZ);
  void zoomSway(int factor);
  // Frames per second of the samples, for the time axis (100 unless told; only finite rates
  // above 0 are taken).
  void setSampleRate(double perSecond);

  void update(float value);
  void updateEmg(const float* eightChannels);
  void updateSway(float x, float z);
  // Restarts the time axis (a test starts).
  void resetTime();
  // Closes the window as the user would.
  void close();

  // What the window draws from.
  const QString& text(int slot) const { return texts_[size_t(slot)]; }
  float lower() const { return lower_; }
  float upper() const { return upper_; }
  EmgMode emgMode() const { return emgMode_; }
  // The curves a trace draws, in legend order.
  std::vector<LiveCurve> shownCurves() const;
  int zoom() const { return zoom_; }
  int platformX() const { return sizeX_; }
  int platformZ() const { return sizeZ_; }
  double sampleRate() const { return rate_; }
  const SampleRing& channel(int index) const { return rings_[size_t(index)]; }
  int channels() const { return int(rings_.size()); }
  uint64_t samplesSinceReset() const { return rings_.empty() ? 0 : rings_[0].total(); }
  // Counts the changes after which the window is drawn whole: texts, Y scale, EMG mode, curves,
  // sample rate, platform size, sway zoom, a reset of time.
  uint64_t styleVersion() const { return style_; }

  // Paints of the window since the graph was made (tests: nothing paints while closed).
  int paints() const { return paints_; }
  LiveGraphWindow* window() const;

 private:
  friend class LiveGraphWindow;
  explicit LiveGraph(LiveFamily family);
  void refresh();
  void restyle();
  void windowClosing(const QRect& geometry);
  void painted() { ++paints_; }

  LiveFamily family_;
  std::vector<SampleRing> rings_;
  std::array<QString, 4> texts_;
  GraphRect rect_;
  float lower_ = 0;
  float upper_ = 100;
  EmgMode emgMode_ = EmgMode::Millivolt;
  std::optional<std::vector<LiveCurve>> curves_;  // none: every channel
  int zoom_ = 1;
  int sizeX_ = 400;
  int sizeZ_ = 600;
  double rate_ = 100;
  uint64_t style_ = 0;
  bool fresh_ = false;  // samples came since the last paint
  int paints_ = 0;
  QPointer<QWidget> window_;  // a LiveGraphWindow
};

}  // namespace kinovar::charts
